/*
 * Checks which parameters a selection line owns, which of them the inspector shows in each state,
 * and how a line's ID follows the item it points at. The first test reads the parameter list and
 * the option tables as exact strings. The second sets up one state per table row on a fresh line
 * and compares the visible names through a shared helper. The last builds a small world with a
 * group and a fixture, renumbers both and reads the stored IDs back.
 */
#include "SelectionWorld.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** The nice names of the line's own parameters the inspector shows
        (its editor makes the members it shows). */
    String shown (CommandSelection& l)
    {
        // Members can be made late, so this has to run before the loop: one that does not exist
        // yet would be absent from the list and look hidden.
        l.makeLazyControllables (false);
        StringArray names;
        bool mine = false;
        for (auto* c : l.controllables)
        {
            // Once plusOrMinus is met, mine stays true, so controllables that come before the
            // line's first own parameter are skipped and the later ones are kept in list order.
            mine = mine || c == l.plusOrMinus;
            if (mine && ! c->hideInEditor)
                names.add (c->niceName);
        }
        return names.joinIntoString (", ");
    }
}

TEST (CommandSelection, ParametersInOrderWithTheirSavedKeysAndOptions)
{
    ScopedMainEngine engine;
    CommandSelection l;
    // Made late, each stands where it was declared.
    l.makeLazyControllables (true);
    StringArray keys;
    bool mine = false;
    for (auto* c : l.controllables)
    {
        // The same latch as in shown(), but without the hideInEditor test, so hidden parameters
        // are listed here too.
        mine = mine || c == l.plusOrMinus;
        if (mine)
            keys.add (c->shortName);
    }
    // One exact string pins names and order together: renaming, moving, adding or dropping a
    // parameter from plusOrMinus onwards fails here.
    EXPECT_EQ (keys.joinIntoString (" "),
               "action targetType id thru lastID subFixtures subFixturesFrom subFixturesThru subFixturesTo filter pattern "
               "symmetry seed numberOfSubfixtures buddying block wings channelType test value layoutID directionAngle "
               "circleOrigin startAngle completeRevolution counterClockwise perlinSeed perlinScale wakeAnchor wakeAngle");
    EXPECT_EQ (l.getTypeString(), "BaseItem");
    EXPECT_EQ (l.niceName, "Selection");
    EXPECT_EQ (l.plusOrMinus->description, "Do you wan to add or remove elements to selection ?");
    EXPECT_EQ (l.filter->getAllKeys().joinIntoString ("|"),
               "None|Reverse|Divide|Pattern|Shuffle|Pick Random|Pick at begin|Pick at end|Buddy Block Wing|Output Condition|"
               "Layout Direction|Layout Wake|Layout Circle|Layout Droplet wave|Layout Perlin");

    StringArray tests;
    // Key and stored number are joined because they do not run in parallel: "less than" is listed
    // before "greater than" yet holds 3 against 2. Reordering the options must leave those numbers
    // alone.
    for (auto& key : l.conditionTest->getAllKeys())
        tests.add (key + "=" + l.conditionTest->getEntryForKey (key)->data.toString());
    EXPECT_EQ (tests.joinIntoString (", "),
               "equal to=0, different than=1, less than=3, greater than=2, less or equal to=5, greater or equal to=4");
}

// What the inspector shows as the target, "Thru", sub-fixture switches and
// filter change: one row per state, applied to a fresh line.
TEST (CommandSelection, VisibilityTable)
{
    // Declared first, so the engine exists before the first line is made and is destroyed after
    // the last one.
    ScopedMainEngine engine;
    // set puts a new line into the state under test; shownNames is the full text expected from
    // shown(), so a name too many fails just like a missing one.
    struct Case
    {
        const char* name;
        std::function<void (CommandSelection&)> set;
        const char* shownNames;
    };
    // What an untouched line shows. Rows reuse it where a setting must reveal nothing extra.
    const char* base = "Action, Target type, ID, Thru, SubFixtures, Filter";

    // Names follow declaration order, not the order of the edits: "Last ID" lands between "Thru"
    // and "SubFixtures" although the filter was set first. The random rows show the condition at
    // work: alone it adds nothing, with Thru it adds "Last ID" and five settings, and with a group
    // target it adds the five settings without "Last ID".
    const std::vector<Case> cases {
        { "a new line", [] (CommandSelection&) {}, base },
        { "pattern", [] (CommandSelection& l) { l.filter->setValueWithData ("pattern"); },
          "Action, Target type, ID, Thru, SubFixtures, Filter, Pattern, Symmetry" },
        { "random on a single fixture shows none of its settings", [] (CommandSelection& l) { l.filter->setValueWithData ("random"); }, base },
        { "random with Thru", [] (CommandSelection& l) { l.filter->setValueWithData ("random"); l.thru->setValue (true); },
          "Action, Target type, ID, Thru, Last ID, SubFixtures, Filter, Seed, Number of subfixtures, Buddying, Block, Wings" },
        { "random on a group counts as several", [] (CommandSelection& l)
          { l.filter->setValueWithData ("random"); l.targetType->setValueWithData ("group"); },
          "Action, Target type, ID, Thru, SubFixtures, Filter, Seed, Number of subfixtures, Buddying, Block, Wings" },
        { "shuffle on a single fixture", [] (CommandSelection& l) { l.filter->setValueWithData ("shuffle"); }, base },
        { "begin", [] (CommandSelection& l) { l.filter->setValueWithData ("begin"); },
          "Action, Target type, ID, Thru, SubFixtures, Filter, Number of subfixtures" },
        { "SubFixtures off hides To even with its Thru on", [] (CommandSelection& l)
          { l.subSel->setValue (true); l.subThru->setValue (true); l.subSel->setValue (false); }, base },
        { "sub-fixture range", [] (CommandSelection& l) { l.subSel->setValue (true); l.subThru->setValue (true); },
          "Action, Target type, ID, Thru, SubFixtures, SubFixtures From, SubFixtures Thru, SubFixtures To, Filter" },
        { "output condition", [] (CommandSelection& l) { l.filter->setValueWithData ("outcondition"); },
          "Action, Target type, ID, Thru, SubFixtures, Filter, Channel type, Test, Value" },
        { "circle", [] (CommandSelection& l) { l.filter->setValueWithData ("layoutcircle"); },
          "Action, Target type, ID, Thru, SubFixtures, Filter, Layout ID, Circle Origin, Start angle, Complete revolution, Counter Clockwise" },
        { "droplet", [] (CommandSelection& l) { l.filter->setValueWithData ("layoutpoint"); },
          "Action, Target type, ID, Thru, SubFixtures, Filter, Layout ID, Circle Origin" },
        { "perlin", [] (CommandSelection& l) { l.filter->setValueWithData ("layoutperlin"); },
          "Action, Target type, ID, Thru, SubFixtures, Filter, Layout ID, Perlin Seed, Perlin scale" },
        { "direction", [] (CommandSelection& l) { l.filter->setValueWithData ("layoutdir"); },
          "Action, Target type, ID, Thru, SubFixtures, Filter, Layout ID, Direction angle" },
        { "wake", [] (CommandSelection& l) { l.filter->setValueWithData ("layoutwake"); },
          "Action, Target type, ID, Thru, SubFixtures, Filter, Layout ID, Direction angle, Wake anchor, Wake angle" },
        { "bbw", [] (CommandSelection& l) { l.filter->setValueWithData ("bbw"); },
          "Action, Target type, ID, Thru, SubFixtures, Filter, Buddying, Block, Wings" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new line per row keeps one row's filter or switches from leaking into the next.
        CommandSelection l;
        c.set (l);
        EXPECT_EQ (shown (l), c.shownNames);
    }
}

// Renumbering a group or fixture moves single-ID lines of that target type
// only; ranges and other kinds stay, and a deleted line is not touched.
TEST (CommandSelection, RenumberingFollowsSingleIdLines)
{
    SelectionWorld w;
    auto* g3 = w.group (3);
    auto* f3 = w.fixture (3);

    auto* single = SelectionWorld::line (w.selection, "g", 3);
    auto* range = SelectionWorld::line (w.selection, "g", 3, 5);
    auto* fixtureLine = SelectionWorld::line (w.selection, "f", 3);
    auto* gone = SelectionWorld::line (w.selection, "g", 3);
    // The pointer is not used after this; the renumbering below has to cope with a line that
    // pointed at group 3 and has left the list.
    w.selection.removeItem (gone, false);

    // From 3 to 7: single follows, while range keeps 3 to 5 even though it starts at the old
    // number. fixtureLine also holds 3 but targets fixtures, so it stays. The values are read
    // straight after setValue, so the lines must be updated by then.
    g3->id->setValue (7);
    EXPECT_EQ (single->valueFrom->intValue(), 7);
    EXPECT_EQ (range->valueFrom->intValue(), 3);
    EXPECT_EQ (range->valueTo->intValue(), 5);
    EXPECT_EQ (fixtureLine->valueFrom->intValue(), 3);

    // The reverse check: the fixture line goes from 3 to 4 and the group line keeps the 7 it has
    // just received.
    f3->id->setValue (4);
    EXPECT_EQ (fixtureLine->valueFrom->intValue(), 4);
    EXPECT_EQ (single->valueFrom->intValue(), 7);
}
