/*
 * Drives InputPanelAction through setValue and checks the effect on a recording console, the
 * shared InputPanel, the log or real fixture channels. Apart from one action built from JSON, the
 * actions are created by ActionFactory from their display names. Console calls and the save are
 * checked only after the message loop has been pumped, because an effect may be posted instead of
 * applied at once. The InputPanel outlives a single test, so the tests that change its grand
 * master or black out put them back at the end.
 */
#include <gtest/gtest.h>
#include "Definitions/Actions/InputPanelAction.h"
#include "Definitions/Actions/ActionFactory.h"
#include "Source/Definitions/Fixture/FixtureFixtures.h"
#include "UI/InputPanel.h"
#include "helpers/LogCapture.h"
#include "helpers/MessageLoop.h"
#include "helpers/TempFolder.h"

#include <set>
#include <thread>

using namespace juce;
using namespace lumivar::test;

namespace
{
    // Turns each console call into one line of text, for example "seed 42" for resetRandomSeed
    // (42), so a test can compare both the calls and their order with a StringArray. Nothing else
    // happens on a call, so "kill" or "off" has no effect on real cuelists.
    struct RecordingConsole : public InputPanelAction::Console
    {
        void processInput (const String& word) override      { add ("input " + word); }
        void killAllCuelists() override                       { add ("kill"); }
        void offAllCuelists() override                        { add ("off"); }
        void stopAllEffects() override                        { add ("stop effects"); }
        void stopAllCarousels() override                      { add ("stop carousels"); }
        void resetRandomSeed (int seed) override              { add ("seed " + String (seed)); }
        void showWindow (const String& name) override         { add ("window " + name); }
        void loadAllCuelistsInProgrammer() override           { add ("load all"); }
        void loadWindowLayout (int number) override           { add ("layout " + String (number)); }

        void add (const String& call)                         { const ScopedLock sl (lock); calls.add (call); }
        // The exchange returns the record and leaves an empty one under a single lock, so each
        // check sees only the calls made since the previous take().
        StringArray take()                                    { const ScopedLock sl (lock); return std::exchange (calls, {}); }

        CriticalSection lock;
        StringArray calls;
    };

    /** An action made by the factory from its display name, with a recording console. */
    struct Made
    {
        // The cast leaves action null when the factory returns nothing or another kind of action,
        // hence the test before the console is replaced. The recorder is also kept here so that
        // the test can read what the action called.
        explicit Made (const String& name)
            : action (dynamic_cast<InputPanelAction*> (ActionFactory::getInstance()->createByType (name))),
              console (std::make_shared<RecordingConsole>())
        {
            if (action != nullptr)
                action->console = console;
        }

        std::unique_ptr<InputPanelAction> action;
        std::shared_ptr<RecordingConsole> console;
    };

    InputPanel* panel()     { return InputPanel::getInstance(); }

    // Both values belong to the one panel of the process. Without this, a level or black out left
    // by one test would become the starting state of the next.
    void resetPanel()
    {
        panel()->grandMaster->setValue (1.0f);
        panel()->blackOut->setValue (false);
    }
}

TEST (InputPanelAction, OneShotTypesActOnlyOnExactlyOne)
{
    // A panel for "Select Window" to offer.
    auto* panels = ShapeShifterFactory::getInstance();
    // The extra panel is registered only if there is none at all, and the flag remembers this so
    // that the end of the test removes it again.
    const bool added = panels->getDefinitionForName ("Action Test Panel") == nullptr && panels->defs.isEmpty();
    if (added)
        panels->addDefinition ("Action Test Panel", [] (const String&) -> ShapeShifterContent* { return nullptr; });
    // The list must not be empty here, because the first definition is dereferenced without a
    // check.
    const String firstPanel = panels->defs.getFirst()->contentName;

    // An empty setUp means that the entry has no parameter to set. A null call stands for "window
    // " plus the first panel's name, which is known only at run time.
    struct Case { const char* entry; std::function<void (InputPanelAction&)> setUp; const char* call; };
    // The button rows also fix the word that reaches processInput: the key "Load content" arrives
    // as "Loadcontent", without its space.
    const Case cases[] = {
        { "Button Press", [] (InputPanelAction& a) { a.button->setValueWithKey ("Load content"); }, "input Loadcontent" },
        { "Button Press", [] (InputPanelAction& a) { a.button->setValueWithKey ("Midi Lock"); },    "input MidiLock" },
        { "Button Press", [] (InputPanelAction& a) { a.button->setValueWithKey ("7"); },            "input 7" },
        { "Kill All Cuelists", {}, "kill" },
        { "Off All cuelists", {}, "off" },
        { "Stop All Effects", {}, "stop effects" },
        { "Stop All Carousels", {}, "stop carousels" },
        { "Reset random Seed", [] (InputPanelAction& a) { a.randomSeed->setValue (42); }, "seed 42" },
        { "Select Window", {}, nullptr },
        { "Load all cuelists in programmer", {}, "load all" },
        { "Window layout change", [] (InputPanelAction& a) { a.layoutNumber->setValue (3); }, "layout 3" },
    };

    for (auto& c : cases)
    {
        Made m (c.entry);
        ASSERT_NE (m.action, nullptr) << c.entry;
        if (c.setUp)
            c.setUp (*m.action);
        const String expected = c.call != nullptr ? String (c.call) : "window " + firstPanel;

        // 0.999 shows that the value is not rounded up to one, and 2 shows that the rule is not
        // "one or more".
        for (var v : { var (0), var (0.5), var (2), var (0.999) })
            m.action->setValue (v, "unknown", 0, false);
        // Pumping first gives a posted call the time to arrive. Otherwise the empty record would
        // prove nothing, and a late call would be counted in the next check.
        pumpMessagesFor (10);
        EXPECT_EQ (m.console->take(), StringArray()) << c.entry;

        // An integer 1 and a double 1.0 both count. Two equal values in a row must act twice, so
        // the action may not skip a value because it has not changed.
        for (var v : { var (1), var (1.0) })
            m.action->setValue (v, "unknown", 0, false);
        pumpMessagesFor (10);
        EXPECT_EQ (m.console->take(), StringArray (expected, expected)) << c.entry;
        // A one-shot action has no state to report back, so its value is void.
        EXPECT_TRUE (m.action->getValue().isVoid()) << c.entry;
    }

    // Numbers without an entry: no parameters, no effect.
    InputPanelAction none (JSON::parse ("{\"type\": \"X\", \"actionType\": 13}"));
    auto console = std::make_shared<RecordingConsole>();
    none.console = console;
    none.setValue (1, "unknown", 0, false);
    // The count is compared with that of a plain Action, so the check still holds if the base
    // class gains parameters.
    EXPECT_EQ (none.controllables.size(), Action (JSON::parse ("{\"type\": \"X\"}")).controllables.size());
    EXPECT_TRUE (console->take().isEmpty());

    // The list was empty when the test panel was added, so the last entry is that panel.
    if (added)
        panels->defs.removeLast();
}

// A relative value is added to the current level and the sum is limited to 0..1: 0.9 + 0.3 gives
// 1.0, and 0.9 - 2.0 gives 0.0. An absolute value replaces the level, but a negative one leaves it
// alone.
TEST (InputPanelAction, GrandMasterAndBlackOut)
{
    resetPanel();
    struct Case { const char* entry; float start; var value; bool relative; float level; };
    const Case cases[] = {
        { "Grand Master", 1.0f, 0.5,  false, 0.5f },
        { "Grand Master", 0.9f, 0.3,  true,  1.0f },
        { "Grand Master", 0.9f, -2.0, true,  0.0f },
        { "Grand Master", 0.7f, -0.5, false, 0.7f },   // unchanged, yet reported
        { "Grand Master", 0.7f, 0,    false, 0.0f },   // every value applies
    };
    for (auto& c : cases)
    {
        Made m (c.entry);
        // Each row sets its own starting level, so the rows do not depend on each other.
        panel()->grandMaster->setValue (c.start);
        m.action->setValue (c.value, "desk", 0, c.relative);
        // Read without pumping: on this thread the level is already set when setValue returns.
        EXPECT_FLOAT_EQ (panel()->grandMaster->floatValue(), c.level) << c.value.toString() << c.relative;
        EXPECT_DOUBLE_EQ ((double) m.action->getValue(), (double) c.level);
    }

    Made temp ("Black out temp"), toggle ("Black out toggle");
    struct Step { InputPanelAction* action; int value; bool blackOut; };
    // The steps share one black out state, so their order matters. The temporary action follows
    // the value, on at 1 and off at 0. The toggle flips at 1 and ignores 0, so its 1, 0, 1 gives
    // on, on, off. The last step shows that a release leaves black out off when it is off already.
    const Step steps[] = {
        { temp.action.get(), 1, true }, { temp.action.get(), 0, false },
        { toggle.action.get(), 1, true }, { toggle.action.get(), 0, true }, { toggle.action.get(), 1, false },
        { temp.action.get(), 0, false },
    };
    for (auto& s : steps)
    {
        s.action->setValue (s.value, "unknown", 0, false);
        EXPECT_EQ (panel()->blackOut->boolValue(), s.blackOut) << s.action->niceName << " " << s.value;
    }
    resetPanel();
}

// A receiver thread never waits for the message thread: its sets are
// posted and applied there, in the order they came.
TEST (InputPanelAction, GrandMasterFromAnotherThreadIsPostedInArrivalOrder)
{
    resetPanel();
    Made gm ("Grand Master"), toggle ("Black out toggle");
    std::thread receiver ([&]
    {
        // Ten absolute levels from 0.1 to 1.0, then a relative step and a toggle. The step depends
        // on the level before it, so the final level reveals a wrong order.
        for (int i = 1; i <= 10; ++i)
            gm.action->setValue (i / 10.0, "osc", 0, false);
        gm.action->setValue (-0.6, "osc", 0, true);
        toggle.action->setValue (1, "unknown", 0, false);
    });
    receiver.join();   // would never end if it waited for this thread
    // This thread has not pumped yet, so everything is still waiting and the panel keeps its reset
    // state.
    EXPECT_FLOAT_EQ (panel()->grandMaster->floatValue(), 1.0f);
    EXPECT_FALSE (panel()->blackOut->boolValue());

    // The toggle was sent last, so once black out is on, the sets before it have been applied. The
    // level is then 1.0 - 0.6 = 0.4. If the relative step had come before the last absolute set,
    // it would be 1.0.
    EXPECT_TRUE (pumpUntil ([] { return panel()->blackOut->boolValue(); }));
    EXPECT_FLOAT_EQ (panel()->grandMaster->floatValue(), 0.4f);
    resetPanel();
}

TEST (InputPanelAction, SaveLogsItsOutcome)
{
    ScopedMainEngine engine;
    LogCapture log;
    Made save ("Save");

    save.action->setValue (1, "unknown", 0, false);
    // Right after the call the log has no entry yet, because the save runs later on the message
    // loop.
    EXPECT_FALSE (log.anyLineContains ("InputPanelAction")) << "posted";
    EXPECT_TRUE (pumpUntil ([&] { return log.anyLineContains ("InputPanelAction::!!Please save first manually to use the save session command"); }));

    const File folder = uniqueTempFolder ("input-panel-save");
    const File file = folder.getChildFile ("show.vesk");
    // This save gives the engine a file. Deleting it then leaves a path that is set but leads
    // nowhere, which must be treated like a session that was never saved.
    ASSERT_TRUE (engine.engine.saveDocument (file).wasOk());
    ASSERT_TRUE (file.deleteFile());
    save.action->setValue (1, "unknown", 0, false);
    // The first message is still in the log, so the test waits for a second one. Looking for the
    // text alone would succeed at once.
    EXPECT_TRUE (pumpUntil ([&] { return log.count ("InputPanelAction::!!Please save first manually to use the save session command") == 2; }))
        << "a file that no longer exists";

    // Any existing file is enough for the action to save. The "{}" is a marker: if it is still
    // there after the save, nothing was written.
    ASSERT_TRUE (file.replaceWithText ("{}"));
    save.action->setValue (1, "unknown", 0, false);
    EXPECT_TRUE (pumpUntil ([&] { return log.anyLineContains ("InputPanelAction::Session saved"); })) << joined (log.getLines());
    EXPECT_NE (file.loadFileAsString(), "{}");

    // A file that exists but cannot be written: the engine's error.
    engine.engine.setFile (File ("/proc/version"));
    save.action->setValue (1, "unknown", 0, false);
    EXPECT_TRUE (pumpUntil ([&] { return log.anyLineContains ("InputPanelAction::!!!Session save error : "); })) << joined (log.getLines());
    folder.deleteRecursively();
}

namespace
{
    /** Fixtures with one intensity channel each, under the given IDs. */
    struct DirectInputWorld : public FixtureWorld
    {
        explicit DirectInputWorld (std::initializer_list<int> ids)
        {
            auto* t = addType ("Dimmer");
            addChannel (t, "8bits", "Intensity");
            for (int id : ids)
            {
                auto* f = addFixture();
                f->id->setValue (id);
                // The type has to be set before the lookup, because the channel comes from it and
                // at() throws for a missing key.
                f->devTypeParam->setTargetContainer (t);
                channels[id] = f->getSubFixture (0)->channelsMap.at (channelType ("Intensity"));
            }
        }

        // The result is used without a null check, so entry must name an input panel action that
        // has a channel type parameter.
        std::unique_ptr<InputPanelAction> make (const String& entry)
        {
            std::unique_ptr<InputPanelAction> a (dynamic_cast<InputPanelAction*> (ActionFactory::getInstance()->createByType (entry)));
            a->channelType->setTargetContainer (channelType ("Intensity"));
            return a;
        }

        std::map<int, SubFixtureChannel*> channels;
    };
}

TEST (InputPanelAction, DirectInputStartsTheChannelAndIsClearedOverARange)
{
    DirectInputWorld world ({ 7, 8, 9, 10, 11 });
    world.runCycle();
    // The value without direct input, kept to check at the end that clearing brings the channel
    // back to it.
    const float own = world.channels[8]->currentValue.load();
    auto input = world.make ("Fixture direct input");
    EXPECT_TRUE (input->getValue().isVoid()) << "fixture 0 does not exist";

    for (int id : { 7, 8, 9, 10, 11 })
    {
        input->fixtureId->setValue (id);
        // Two different values in a row must both apply, and the second one stays: fixture 8 ends
        // at 8 / 20 = 0.4, which the cycle below puts on the channel.
        for (double v : { 0.9, id / 20.0 })   // a fader: every move
            input->setValue (v, "VirtualFaders", 0, false);
        EXPECT_TRUE (world.channels[id]->hasDirectInput.load());
        // The value passes through a float, so the expected one is rounded the same way. As a
        // plain double, 7 / 20.0 would differ in its last digits.
        EXPECT_DOUBLE_EQ ((double) input->getValue(), (double) (float) (id / 20.0));
    }
    world.runCycle();
    EXPECT_FLOAT_EQ (world.channels[8]->currentValue.load(), 0.4f);

    // A missing sub-fixture or channel type: nothing.
    input->subFixtureId->setValue (3);
    // The action still points to fixture 11, which exists, so the void value comes from the
    // missing sub-fixture 3.
    input->setValue (0.0, "", 0, false);
    EXPECT_TRUE (input->getValue().isVoid());

    auto disable = world.make ("Fixture disable direct input");
    struct Case { int from; bool thru; int to; std::vector<int> cleared; };
    const Case cases[] = {
        { 11, false, 7,  { 11 } },           // "Thru" off: only "Fixture ID From"
        { 10, true,  8,  { 8, 9, 10 } },     // a reversed range
        { 0,  true,  std::numeric_limits<int>::max(), { 7, 8, 9, 10, 11 } },   // ends after its last ID
    };
    for (auto& c : cases)
    {
        // All five channels get direct input again before each row, so a row cannot profit from
        // what an earlier one cleared.
        for (auto& [id, channel] : world.channels)
            channel->setDirectInput (0.5);
        disable->fixtureIdFrom->setValue (c.from);
        disable->thru->setValue (c.thru);
        disable->fixtureIdTo->setValue (c.to);
        // Unlike the one-shot actions, this one also acts on a value other than one.
        disable->setValue (0.3, "", 0, false);

        for (auto& [id, channel] : world.channels)
        {
            // Every channel is compared, so clearing one too many fails just like clearing one too
            // few.
            const bool cleared = std::find (c.cleared.begin(), c.cleared.end(), id) != c.cleared.end();
            EXPECT_EQ (! channel->hasDirectInput.load(), cleared) << "fixture " << id << " from " << c.from;
        }
    }
    world.runCycle();
    EXPECT_FLOAT_EQ (world.channels[8]->currentValue.load(), own) << "back to its own start";

    // No channel type: nothing cleared.
    world.channels[9]->setDirectInput (0.5);
    // The range still runs from 0 to the largest integer with "Thru" on, so fixture 9 is inside it
    // and only the missing type keeps its input.
    disable->channelType->setTargetContainer (nullptr);
    disable->setValue (1, "", 0, false);
    EXPECT_TRUE (world.channels[9]->hasDirectInput.load());
}

TEST (InputPanelAction, UseAnotherSetsTheTargetsRedirect)
{
    // The gaps matter: 2 and 6 to 8 do not exist, and the steps below use them as a range end, an
    // empty range and a missing target.
    DirectInputWorld world ({ 1, 3, 4, 5, 9 });
    auto* brain = Brain::getInstance();
    Made m ("Use another");
    auto& a = *m.action;
    a.targetId->setValue (1);
    auto* target = brain->getFixtureById (1);
    ASSERT_NE (target, nullptr);

    a.otherId->setValue (9);
    a.setValue (1, "unknown", 0, false);
    EXPECT_EQ (target->useAnother->intValue(), 9);

    // Randomized over the existing IDs of a reversed range.
    a.randomize->setValue (true);
    EXPECT_TRUE (a.otherId->hideInEditor);
    EXPECT_FALSE (a.otherFrom->hideInEditor);
    a.otherFrom->setValue (5);
    a.otherTo->setValue (2);
    std::set<int> picked;
    // Stops once three IDs have been seen. With even picks, the chance that one of three is still
    // missing after 200 tries is about 2 in 10^35. A stray ID would end up in the set and fail the
    // comparison.
    for (int i = 0; i < 200 && picked.size() < 3; ++i)
    {
        a.setValue (1, "unknown", 0, false);
        picked.insert (target->useAnother->intValue());
    }
    EXPECT_EQ (picked, (std::set<int> { 3, 4, 5 }));

    // An empty range must reset the redirect to 0, not leave the last random pick in place.
    a.otherFrom->setValue (6);
    a.otherTo->setValue (8);
    a.setValue (1, "unknown", 0, false);
    EXPECT_EQ (target->useAnother->intValue(), 0) << "none in the range";

    // A target that does not exist: nothing changes.
    a.randomize->setValue (false);
    a.targetId->setValue (2);
    a.otherId->setValue (4);
    a.setValue (1, "unknown", 0, false);
    // Fixture 1 was reset to 0 by the step before, so a redirect found on any fixture can only
    // come from this last call.
    for (int id : { 1, 3, 4, 5, 9 })
        EXPECT_EQ (brain->getFixtureById (id)->useAnother->intValue(), 0) << id;
}
