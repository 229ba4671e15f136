/*
 * Tests how a list of actions passes values on, how it loads saved items, and how a single action
 * names itself and decides on level changes. Delivery is observed through recording actions, which
 * keep the arguments of each call for later comparison. Lists share one factory instance, so the
 * test that registers its own definitions there takes them out again at the end.
 */
#include <gtest/gtest.h>
#include "RecordingAction.h"
#include "Definitions/Actions/ActionManager.h"
#include "helpers/LogCapture.h"

using namespace juce;
using lumivar::test::RecordingAction;
using lumivar::test::LogCapture;

namespace
{
    /** A list of three recording actions "A", "B" and "C". */
    struct ThreeActions
    {
        // Both members are already constructed when this body runs. The static_cast is valid
        // because addItem() returns the very object created in the call, as a pointer to its base
        // class.
        ThreeActions()
        {
            for (auto* name : { "A", "B", "C" })
                actions.push_back (static_cast<RecordingAction*> (list.addItem (new RecordingAction (name), var(), false)));
        }

        ActionManager list { "Actions" };
        // Borrowed pointers in list order, so actions[1] is "B". They are good for as long as the
        // list keeps its items.
        std::vector<RecordingAction*> actions;
    };
}

TEST (ActionManager, DeliversInListOrderSkippingADisabledActionWhichKeepsItsLastValue)
{
    ThreeActions t;
    // Done before the first delivery, so "B" must miss both calls and still show the value it
    // started with.
    t.actions[1]->enabled->setValue (false);

    t.list.setValueAll (0.25, "fader", 7, true);
    t.list.setValueAllNoOrigin (1);

    for (auto* a : { t.actions[0], t.actions[2] })
    {
        const auto calls = a->getCalls();
        // Fatal, because calls[0] and calls[1] are read next; the first comes from the
        // four-argument form, the second from the short one.
        ASSERT_EQ (calls.size(), 2u);
        EXPECT_EQ ((double) calls[0].value, 0.25);
        EXPECT_EQ (calls[0].origin, "fader");
        EXPECT_EQ (calls[0].incrementIndex, 7);
        EXPECT_TRUE (calls[0].isRelative);
        // The one-argument form: origin "unknown", index 0, absolute, the integer kept as an integer.
        EXPECT_TRUE (calls[1].value.isInt());
        EXPECT_EQ ((int) calls[1].value, 1);
        EXPECT_EQ (calls[1].origin, "unknown");
        EXPECT_EQ (calls[1].incrementIndex, 0);
        EXPECT_FALSE (calls[1].isRelative);
        EXPECT_EQ ((int) a->lastValue, 1);
    }
    EXPECT_TRUE (t.actions[1]->getCalls().empty());
    EXPECT_TRUE (t.actions[1]->lastValue.isInt());
    // The integer 0 is the starting value. Had "B" stored what it skipped, this would read 1.
    EXPECT_EQ ((int) t.actions[1]->lastValue, 0);
}

TEST (ActionManager, AnEmptyListDoesNothingAndHasNoValue)
{
    ActionManager list ("Actions");
    list.setValueAll (1.0, {}, 0, false);
    list.setValueAllNoOrigin (1);
    EXPECT_TRUE (list.getValue().isVoid());
    // Lists use the common factory, which is why a definition added there is known to lists
    // created anywhere.
    EXPECT_EQ (list.factory, ActionFactory::getInstance());
}

TEST (ActionManager, ABareActionIsNamedActionAndLeavesTheInspectorOnItsOwner)
{
    Action a;
    EXPECT_EQ (a.niceName, "Action");
    EXPECT_EQ (a.getTypeString(), "Action");
    EXPECT_FALSE (a.showInspectorOnSelect);
    a.setValue (0.5, "x", 0, false);   // no kind: nothing happens but the value is kept
    EXPECT_EQ ((double) a.lastValue, 0.5);

    // Given parameters, the action takes its name from "type" in place of the default "Action",
    // and writes the same type back when saved.
    Action go (JSON::parse (R"({ "type": "Go", "actionType": 0 })"));
    EXPECT_EQ (go.niceName, "Go");
    EXPECT_EQ ((String) go.getJSONData()["type"], "Go");
}

TEST (ActionManager, ASavedTypeNoDefinitionNamesIsDroppedAndTheRestLoadsInOrder)
{
    // Kinds register their definitions in the factory; two stand-ins here.
    auto* factory = ActionFactory::getInstance();
    // The factory outlives this test, so the count is remembered in order to restore it; leftovers
    // would break tests that compare the number of definitions exactly.
    const int before = factory->definitions.size();
    for (auto* type : { "Test Go", "Test Off" })
        factory->definitions.add (new ActionFactory::SimpleDefinition (String(), type,
            [] (var params) -> Action* { return new RecordingAction (params["type"].toString()); },
            JSON::parse (String ("{ \"type\": \"") + type + "\" }")));

    ActionManager list ("Actions");
    LogCapture logs;
    list.loadJSONData (JSON::parse (R"({ "items": [
        { "type": "Test Off", "niceName": "Test Off" },
        { "type": "No Such Action", "niceName": "x" },
        { "type": "", "niceName": "y" },
        { "type": "Test Go", "niceName": "Test Go" } ] })"));

    // Four entries are saved and two dropped: the unknown name and the empty one. The survivors
    // keep the file's order, with "Test Off" first although "Test Go" was registered first.
    ASSERT_EQ (list.items.size(), 2);
    EXPECT_EQ (list.items[0]->getTypeString(), "Test Off");
    EXPECT_EQ (list.items[1]->getTypeString(), "Test Go");
    EXPECT_TRUE (logs.anyLineContains ("No Such Action"));

    // Removing from the end takes out just the two definitions added above, since new ones are
    // appended.
    while (factory->definitions.size() > before)
        factory->definitions.removeLast();
}

TEST (ActionManager, PickUpOfALevelByOriginAndIncrementIndex)
{
    Action a;
    struct Case { const char* what; double value, level; const char* origin, *lastOrigin; int index; bool relative, accepted; };
    // The gaps between value and level are 0.30, refused, then 0.03, accepted, then 0.27, accepted
    // because the origin is the same. In the last row -0.1 is a step and not a position, so its
    // distance from the level does not count.
    const Case cases[] = {
        { "another origin far from the level",   0.80, 0.50, "B", "A", 0, false, false },
        { "another origin within 0.05",          0.53, 0.50, "B", "A", 0, false, true },
        { "the last origin, continuing",         0.80, 0.53, "B", "B", 0, false, true },
        { "relative, whatever the origin",       -0.1, 0.50, "B", "A", 0, true,  true },
    };
    // Runs before levelChangeApplied(), so no earlier index influences these results.
    for (auto& c : cases)
        EXPECT_EQ (a.acceptsLevelChange (c.value, c.level, c.origin, c.lastOrigin, c.index, c.relative), c.accepted) << c.what;

    // After an applied value with index 7: 8 continues, 9 needs pick-up, 0 always continues.
    a.levelChangeApplied (7);
    // The gap of 0.7 is far too wide for a pick-up, which leaves the index to decide: 7 + 1 = 8
    // continues.
    EXPECT_TRUE (a.acceptsLevelChange (0.9, 0.2, "M", "M", 8, false));
    // Also shows that asking does not record anything. If the accepted 8 had been remembered, 9
    // would continue from it.
    EXPECT_FALSE (a.acceptsLevelChange (0.9, 0.2, "M", "M", 9, false));
    EXPECT_TRUE (a.acceptsLevelChange (0.9, 0.2, "M", "M", 0, false));
}
