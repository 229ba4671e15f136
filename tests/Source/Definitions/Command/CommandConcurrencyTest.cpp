#include "CommandWorld.h"
#include "ComputingThread.h"

using namespace juce;
using namespace lumivar::test;

// A thread standing for the engine computes a command over and over while
// the message thread deletes and re-creates its values, selection lines,
// filtered timings and the presets they name, and edits its fade curve.
// Deletions take the structure lock first, so the computation never walks a
// freed pointer; records keep their own copy of the curve.
TEST (CommandConcurrency, ValuesAndPresetsDeletedWhileComputing)
{
    CommandWorld w (4);
    auto& command = *w.command;
    command.timing->timingType->setValueWithData ("filtered");

    auto makePreset = [] ()
    {
        auto* p = CommandWorld::addPreset (3);
        for (int id = 1; id <= 4; ++id)
            CommandWorld::addValue (CommandWorld::addTarget (p, id), "Red", 0.5f);
        return p;
    };
    auto* preset = makePreset();

    ComputingThread engine (command, [] (SubFixtureChannel* channel, const ChannelValue& record)
    {
        const float end = record.getEndValue();
        return end < -1.0f || end > 1.0f || record.subFixtureChannel != channel;
    });

    for (int i = 0; i < 150; ++i)
    {
        auto* raw = w.value ("Intensity", 0, 1);
        auto* fromPreset = new CommandValue();
        fromPreset->presetOrValue->setValueWithData ("preset");
        fromPreset->presetIdFrom->setValue (3);
        command.values.addItem (fromPreset, var(), false);

        auto* filtered = command.timing->filteredTimings.addItem (nullptr, var(), false);
        filtered->fields.fade->setValue ((float) (i % 5));
        filtered->fields.curve.getItemsArray().getLast()->value->setValue ((float) (i % 2));

        w.select (1, 1 + i % 4);

        if (i % 3 == 0)
        {
            PresetManager::getInstance()->removeItem (preset, false);
            preset = makePreset();
        }

        command.values.removeItem (raw, false);
        if (i % 2 == 0)
            command.values.removeItem (fromPreset, false);
        command.timing->filteredTimings.removeItem (filtered, false);
    }

    engine.stop();
    EXPECT_GT (engine.computations.load(), 0);
    EXPECT_EQ (engine.badRecords.load(), 0);
}

// Exploding creates commands, which register under the structure lock; a
// thread standing for the engine computes the exploded command meanwhile
// (structure lock, then the command's lock). Both finish: nothing is created
// while the command's lock is held. Called off the message thread, the
// explosion is posted there.
TEST (CommandConcurrency, ExplodeWhileTheCommandIsComputed)
{
    CommandWorld w (4);
    auto& list = *CommandManager::getInstance();
    auto* x = list.addItem (nullptr, var(), false);
    x->values.clear();
    w.value ("Intensity", 0.5f, -1, x);
    x->selection.getItemAt (0)->valueFrom->setValue (1);
    x->selection.getItemAt (0)->thru->setValue (true);
    x->selection.getItemAt (0)->valueTo->setValue (4);

    std::atomic<bool> stop { false };
    std::atomic<int> computations { 0 };
    std::thread engine ([&]
    {
        while (! stop)
        {
            x->computeValues();
            ++computations;
        }
    });

    for (int round = 0; round < 5; ++round)
    {
        x->explodeSelection (false);
        EXPECT_EQ (list.items.size(), 5);
        while (list.items.size() > 1)
            list.removeItem (list.getItemAt (1), false);
    }
    EXPECT_TRUE (waitFor ([&] { return computations.load() > 0; }));
    stop = true;
    engine.join();

    std::thread other ([x] { x->explodeSelection (false); });
    other.join();
    EXPECT_EQ (list.items.size(), 1) << "posted, not done on the calling thread";
    EXPECT_TRUE (pumpUntil ([&] { return list.items.size() == 5; }, 20000));
    EXPECT_EQ (list.getItemAt (1)->getCommandAsTexts (false).joinIntoString (" "), "fixture 1 Intensity 0.5");
}
