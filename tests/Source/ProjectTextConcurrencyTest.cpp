// The project's text is made in steps on the message thread while other
// threads record keys into a parrot's record and register script callbacks
// on an OSC interface: each text still finishes within two steps more than
// there are items, and once the threads stop, the text holds all they did.

#include "LVEngineFixture.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/osc/OSCInterface.h"
#include <juce_ondrelui/dashboard/DashboardManager.h>
#include <juce_ondrelui/parrot/ParrotManager.h>

#include <atomic>
#include <functional>
#include <thread>

using namespace juce;

using ProjectTextConcurrency = lumivar::test::ConsoleEngineTest;

TEST_F (ProjectTextConcurrency, TextsFinishWhileOtherThreadsRecordKeysAndRegisterCallbacks)
{
    startNewProject();
    auto* cuelist = CuelistManager::getInstance()->addItem (nullptr, var(), false);
    auto* interfaces = InterfaceManager::getInstance();
    auto* osc = dynamic_cast<OSCInterface*> (interfaces->addItem (interfaces->factory.createByType ("OSC"), var(), false));
    ASSERT_NE (osc, nullptr);
    auto* parrot = ParrotManager::getInstance()->addItem (nullptr, var(), false);
    auto* record = parrot->records.addItem (nullptr, var(), false);
    for (int k = 0; k < 100; ++k)
        record->addKey (cuelist->htpLevel, 0.02 * k, 0.5f);
    lumivar::test::pumpMessagesFor (5);

    int items = 0;
    for (auto& ref : engine.getAllContainers (true))
        items += dynamic_cast<BaseItem*> (ref.get()) != nullptr ? 1 : 0;

    // Paced by the texts, not the clock: each chunk of keys waits for one more
    // text, so recording and making overlap whatever the machine's load.
    constexpr int keys = 3000, keysPerText = 100;
    std::atomic<bool> done { false }, stalled { false };
    std::atomic<int> texts { 0 };
    std::thread recorder ([&]
    {
        for (int k = 0; k < keys && ! stalled; ++k)
        {
            record->addKey (cuelist->htpLevel, 10.0 + 0.02 * k, (float) (k % 10) / 10.0f);
            if (k % keysPerText == 0)
            {
                osc->addScriptCallback ("/from/thread/" + String (k), "onKey" + String (k));
                stalled = ! lumivar::test::waitFor ([&] { return texts.load() > k / keysPerText; }, 60000);
            }
        }
        done = true;
    });

    // A text that does not end in its bound stops there (the thread still
    // waits for it) and fails below.
    int worst = 0;
    while (! done)
    {
        int steps = 1;
        while (engine.textMaker.makeStep (0.000001).text == nullptr && steps <= items + 2)
            ++steps;
        worst = jmax (worst, steps);
        ++texts;
    }
    recorder.join();
    ASSERT_FALSE (stalled);
    EXPECT_GE (texts.load(), keys / keysPerText);
    EXPECT_LE (worst, items + 2);

    lumivar::test::pumpMessagesFor (5);
    const String text = engine.textMaker.makeNow().text->toString();
    EXPECT_EQ (text, ProjectTextMaker::makePlain (engine));
    EXPECT_TRUE (text.contains ("onKey2900"));

    // Every key: the track under the target's address holds them all.
    std::function<int (const var&)> longestTrack = [&] (const var& node)
    {
        int n = 0;
        if (auto* o = node.getDynamicObject())
            for (auto& p : o->getProperties())
                n = jmax (n, p.name.toString() == cuelist->htpLevel->getControlAddress() && p.value.isArray() ? p.value.size()
                                                                                                            : longestTrack (p.value));
        else if (auto* a = node.getArray())
            for (auto& v : *a)
                n = jmax (n, longestTrack (v));
        return n;
    };
    EXPECT_EQ (longestTrack (JSON::parse (text)), 100 + keys);
}
