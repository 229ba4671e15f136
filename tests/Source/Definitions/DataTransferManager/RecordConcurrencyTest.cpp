/*
 * Records from two threads at once while engine cycles run, then checks the cues, preset and group
 * that remain. The test's own thread sends 30 transfers with a GO after each, and the typist sends
 * 20 keypad commands and 20 transfers. The engine has to show a finished cycle before the typist
 * starts, and the typist is joined before the engine stops and the results are read.
 */
#include "../Programmer/ProgrammerWorld.h"
#include "Definitions/DataTransferManager/DataTransferManager.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "helpers/MessageLoop.h"
#include <thread>

using namespace juce;
using namespace lumivar::test;

// The engine plays the programmer and the recorded cuelists on its own
// thread while the message thread records into cuelists, presets and groups
// and another thread types keypad words and fires transfers: recording
// never holds the programmer's lock while it builds, and nothing deadlocks.
TEST (RecordConcurrency, RecordingUnderARunningEngine)
{
    ProgrammerWorld w (4);
    w.programmer->id->setValue (1);
    ProgrammerWorld::value (w.command, "Intensity", 1.0f);
    ProgrammerWorld::value (w.command, "Pan", 0.5f);
    auto* dtm = DataTransferManager::getInstance();

    w.brain->startEngine();
    // The target is fixed from the counter at the call, so n further cycles have to pass; the
    // result is false if they do not in time.
    auto waitCycles = [&] (int n)
    {
        const auto target = w.brain->cycleCount.load() + n;
        return waitFor ([&] { return w.brain->cycleCount.load() >= target; }, 20000);
    };
    ASSERT_TRUE (waitCycles (1));

    std::atomic<bool> typed { false };
    std::thread typist ([&]
    {
        for (int i = 0; i < 20; ++i)
        {
            for (auto& k : StringArray { "record", "group", String (10 + i % 3), "enter" })
                w.programmer->processUserInput (k);
            DataTransferManager::Transfer t;
            t.sourceType = "programmer";
            t.sourceId = 1;
            t.targetType = "preset";
            t.targetId = 20;
            t.presetMode = "record";
            dtm->execute (t);
        }
        typed = true;
    });

    for (int i = 0; i < 30; ++i)
    {
        DataTransferManager::Transfer t;
        t.sourceType = "programmer";
        t.sourceId = 1;
        // The kind follows i % 3 and the ID i % 2: i = 0, 6, 12, 18 and 24 add to cuelist 1, while
        // 3, 9, 15, 21 and 27 replace in cuelist 2.
        t.targetType = i % 3 == 0 ? "cuelist" : i % 3 == 1 ? "preset" : "group";
        t.targetId = 1 + i % 2;
        t.cuelistMode = i % 2 == 0 ? "add" : "replace";
        t.presetMode = "record";
        t.groupMode = "replace";
        dtm->execute (t);
        w.programmer->goBtn->trigger();
        pumpMessagesFor (1);
        if (i % 10 == 0)
            waitCycles (1);
    }

    // A timeout fails the test but still reaches join(): destroying a joinable std::thread would
    // terminate the process.
    EXPECT_TRUE (pumpUntil ([&] { return typed.load(); }, 60000));
    typist.join();
    pumpMessagesFor (20);
    waitCycles (2);
    w.brain->stopEngine();

    ASSERT_NE (w.brain->getCuelistById (1), nullptr);
    // One cue for each of the five "add" transfers to cuelist 1.
    EXPECT_EQ (w.brain->getCuelistById (1)->cues.items.size(), 5);
    ASSERT_NE (w.brain->getPresetById (20), nullptr);
    EXPECT_NE (w.brain->getGroupById (10), nullptr);

    CuelistManager::getInstance()->clear();
    w.brain->clearPendingLists();
}
