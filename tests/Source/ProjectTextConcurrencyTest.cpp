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

namespace
{
    /** Listed as changed by another thread; when the message thread marks it,
        it holds that marking (and the list's lock with it) until the change
        count moves, the first sign of another thread's change under way. */
    struct MarkingThatWaitsForAChange : public ControllableContainer
    {
        MarkingThatWaitsForAChange() : ControllableContainer ("Held marking") {}

        void noteSavedFormChanged() noexcept override
        {
            if (std::exchange (armed, false))
            {
                const uint32 before = getSavedFormChangeCount();
                entered = true;
                movedInTime = lumivar::test::waitFor ([before] { return getSavedFormChangeCount() != before; }, 20000);
            }
            ControllableContainer::noteSavedFormChanged();
        }

        bool armed = false;
        std::atomic<bool> entered { false }, movedInTime { false };
    };
}

// A key recorded while the message thread marks other threads' changes, just
// before a text is made: a text whose change count still holds afterwards
// holds the key. A count that took the key while its record was not yet
// marked would let a kept text without it pass for the project.
TEST_F (ProjectTextConcurrency, AKeyRecordedWhileChangesAreMarkedIsInATextWhoseCountHolds)
{
    startNewProject();
    auto* cuelist = CuelistManager::getInstance()->addItem (nullptr, var(), false);
    auto* parrot = ParrotManager::getInstance()->addItem (nullptr, var(), false);
    auto* record = parrot->records.addItem (nullptr, var(), false);
    record->addKey (cuelist->htpLevel, 0.0, 0.5f);
    ASSERT_NE (engine.textMaker.makeNow().text, nullptr);   // the record's text is kept

    MarkingThatWaitsForAChange held;
    std::thread ([&] { held.noteSavedFormChangedOnAnyThread(); }).join();
    std::thread recorder ([&]
    {
        if (lumivar::test::waitFor ([&] { return held.entered.load(); }, 20000))
            record->addKey (cuelist->htpLevel, 7.0, 0.25f);
    });

    held.armed = true;
    const auto made = engine.textMaker.makeNow();
    recorder.join();
    ASSERT_TRUE (held.entered.load());
    EXPECT_TRUE (held.movedInTime.load());
    ASSERT_NE (made.text, nullptr);

    const bool holdsKey = made.text->toString().contains ("[7.0, 0.25]");
    EXPECT_TRUE (holdsKey || made.changeCount != ControllableContainer::getSavedFormChangeCount())
        << "a text without the key passes for the project at its count";

    // Marked since: the next text holds it.
    EXPECT_TRUE (engine.textMaker.makeNow().text->toString().contains ("[7.0, 0.25]"));
}
