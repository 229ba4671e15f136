/*
 * Checks how a selection turns its lines into an ordered list of sub-fixtures, through ranges,
 * removals, nested groups and "Use another". Most tests build a SelectionWorld, add lines and
 * compare the text from `SelectionWorld::names`, where "5.1" is sub-fixture 1 of fixture 5. The
 * computed arrays are filled by a computation, so tests that read them directly make sure that one
 * has run. One test compares many ranges with a plain reference walk, and another repeats the
 * widest ranges on 10,000 fixtures. The rest cover saving and the exchange of lines with the main
 * programmer.
 */
#include "SelectionWorld.h"
#include "Definitions/Command/Command.h"
#include "Definitions/Programmer/Programmer.h"
#include "Definitions/Programmer/ProgrammerManager.h"
#include "UserInputManager.h"

using namespace juce;
using namespace lumivar::test;

// Ranges, sub-fixture ranges, add/remove order, "Use another" and disabled
// lines, each case on a fresh selection over fixtures 1..5 with four cells
// each (fixture 3 is missing).
TEST (CommandSelectionManager, LinesTable)
{
    using Sel = SelectionWorld;
    // `build` receives the world as well as the selection, so a case can also change the fixtures
    // themselves, as the "Use another" case does.
    struct Case
    {
        const char* name;
        std::function<void (Sel&, CommandSelectionManager&)> build;
        const char* expected;
    };

    const std::vector<Case> cases {
        { "no lines", [] (Sel&, CommandSelectionManager&) {}, "" },
        { "a disabled line adds nothing", [] (Sel&, CommandSelectionManager& m)
          { Sel::line (m, "f", 1)->enabled->setValue (false); }, "" },
        { "a range runs downwards and skips missing IDs", [] (Sel&, CommandSelectionManager& m)
          {
              // 5 thru 2 visits 5, 4, 3 and 2. Fixture 3 doesn't exist and is passed over, which
              // leaves sub-fixture 1 of the other three.
              auto* l = Sel::line (m, "f", 5, 2);
              l->subSel->setValue (true);
              l->subFrom->setValue (1);
          }, "5.1 4.1 2.1" },
        { "a sub-fixture range in either direction, missing numbers skipped", [] (Sel&, CommandSelectionManager& m)
          {
              // 3 thru 1 counts down to give 1.3 1.2 1.1. The second line asks for 2 thru 9, but
              // the fixture has four cells, so it ends at 2.4.
              auto* down = Sel::line (m, "f", 1);
              down->subSel->setValue (true);
              down->subFrom->setValue (3);
              down->subThru->setValue (true);
              down->subTo->setValue (1);
              auto* up = Sel::line (m, "f", 2);
              up->subSel->setValue (true);
              up->subFrom->setValue (2);
              up->subThru->setValue (true);
              up->subTo->setValue (9);
          }, "1.3 1.2 1.1 2.2 2.3 2.4" },
        { "re-adding moves to the end", [] (Sel&, CommandSelectionManager& m)
          {
              // The lines give 1.1, 2.1 and again 1.1. The repeat doesn't add a second entry; it
              // moves the first one behind 2.1.
              Sel::line (m, "f", 1)->subSel->setValue (true);
              Sel::line (m, "f", 2)->subSel->setValue (true);
              Sel::line (m, "f", 1)->subSel->setValue (true);
              for (auto* l : m.getItemsArray())
                  l->subFrom->setValue (1);
          }, "2.1 1.1" },
        { "remove takes out, removing the unselected changes nothing", [] (Sel&, CommandSelectionManager& m)
          {
              // With sub-fixture 4 on each line, the range gives 1.4 2.4 4.4. The second line
              // takes out 2.4; the third names 5.4, which was not selected, and changes nothing.
              Sel::line (m, "f", 1, 4);
              Sel::line (m, "f", 2, 0, true);
              Sel::line (m, "f", 5, 0, true);
              for (auto* l : m.getItemsArray())
              {
                  l->subSel->setValue (true);
                  l->subFrom->setValue (4);
              }
          }, "1.4 4.4" },
        { "a fixture's \"Use another\" is followed one level", [] (Sel& w, CommandSelectionManager& m)
          {
              // Fixture 1 points to 4 and 4 points to 2. Only the first step is taken, so the
              // result is 4.2 and not 2.2.
              w.brain->getFixtureById (1)->useAnother->setValue (4);
              w.brain->getFixtureById (4)->useAnother->setValue (2);
              auto* l = Sel::line (m, "f", 1);
              l->subSel->setValue (true);
              l->subFrom->setValue (2);
          }, "4.2" },
        { "a whole fixture in ascending sub-fixture order", [] (Sel&, CommandSelectionManager& m)
          { Sel::line (m, "f", 2); }, "2.1 2.2 2.3 2.4" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new world for each case, so a changed "Use another" can't reach the next one. ID 3 is
        // left out on purpose to give the ranges a gap.
        SelectionWorld w;
        for (int id : { 1, 2, 4, 5 })
            w.fixture (id, 4);
        c.build (w, w.selection);
        EXPECT_EQ (SelectionWorld::names (w.selection), c.expected);
    }
}

TEST (CommandSelectionManager, GroupsNestWithTheirPositionsAndSubFixtureRange)
{
    SelectionWorld w;
    for (int id : { 1, 2 })
        w.fixture (id, 2);

    auto* g4 = w.group (4);
    // The group's range runs downwards, so fixture 2 comes first. The selection that uses the
    // group must keep this order.
    SelectionWorld::line (g4->selection, "f", 2, 1);
    // The filter is set on the group's own line only; the line that uses the group keeps its
    // default.
    g4->selection.getItemsArray().getFirst()->filter->setValueWithData ("bbw");

    auto* l = SelectionWorld::line (w.selection, "g", 4);
    EXPECT_EQ (SelectionWorld::names (w.selection), "2.1 2.2 1.1 1.2");
    // Positions come up from the group.
    EXPECT_FLOAT_EQ (w.selection.subFixtureToPosition[w.brain->getFixtureById (1)->getSubFixture (1)], 0.5f);

    // On a group line the sub-fixture number picks from the group's result: 2.1 2.2 1.1 1.2
    // shrinks to 2.2 1.2, still in the group's order.
    l->subSel->setValue (true);
    l->subFrom->setValue (2);
    EXPECT_EQ (SelectionWorld::names (w.selection), "2.2 1.2");

    ASSERT_EQ (w.selection.computedSelectedFixtures.size(), 2);
    // The fixture list follows the selection order as well and names each fixture once, so fixture
    // 2 leads.
    EXPECT_EQ (w.selection.computedSelectedFixtures[0]->getID(), 2);
    ASSERT_EQ (w.selection.getChannelTypes().size(), 1);
    EXPECT_EQ (w.selection.getChannelTypes()[0], FixtureWorld::channelType ("Intensity"));
}

// Groups that reach themselves: each group is expanded once per outermost
// computation, so branching chains end at once and the result holds every
// fixture once.
TEST (CommandSelectionManager, CyclicGroupChainsEndWithEveryFixtureOnce)
{
    SelectionWorld w;
    for (int id = 1; id <= 8; ++id)
        w.fixture (id);

    auto* self = w.group (9);
    // The group's reference to itself contributes nothing and must not stop the lines after it, so
    // fixture 8 is still found.
    SelectionWorld::line (self->selection, "g", 9);
    SelectionWorld::line (self->selection, "f", 8);
    EXPECT_EQ (SelectionWorld::names (self->selection), "8.0");

    // Each of groups 1-5 selects groups 1 thru 5 and its own fixture: with
    // a guard that only counts visits this branches 5^10 times.
    for (int id = 1; id <= 5; ++id)
    {
        auto* g = w.group (id);
        // Group 1 names groups 2 to 5 before they are made. The line holds only IDs, which are
        // looked up when the selection is computed.
        SelectionWorld::line (g->selection, "g", 1, 5);
        SelectionWorld::line (g->selection, "f", id);
    }

    auto* g1 = w.brain->getGroupById (1);
    g1->selection.computeSelection();
    StringArray ids;
    for (auto* f : g1->selection.computedSelectedFixtures)
        ids.add (String (f->getID()));
    // Sorted because the order inside a cycle is not what is tested here. The IDs have one digit,
    // so sorting as text gives the numeric order.
    ids.sort (true);
    EXPECT_EQ (ids.joinIntoString (" "), "1 2 3 4 5");
    EXPECT_EQ (g1->selection.computedSelectedSubFixtures.size(), 5);

    // A group reached through "Use another" counts under its own ID.
    w.group (7)->useAnother->setValue (1);
    SelectionWorld::line (w.selection, "g", 7);
    EXPECT_EQ (w.selection.computedSelectedSubFixtures.size(), 0) << "not computed yet";
    w.selection.computeSelection();
    EXPECT_EQ (w.selection.computedSelectedSubFixtures.size(), 5);
}

TEST (CommandSelectionManager, SavedLinesKeepTheirKeysAndTypeAndTheGroupSavesItsSelection)
{
    SelectionWorld w;
    auto* g = w.group (3);
    // Groups 2 to 6 don't exist in this world. A line keeps its IDs anyway, so it can be saved and
    // loaded without them.
    auto* l = SelectionWorld::line (g->selection, "g", 2, 6);
    l->filter->setValueWithData ("layoutwake");

    const var data = g->getJSONData();
    const var saved = data["containers"]["selections"]["items"][0];
    EXPECT_EQ (saved["type"].toString(), "BaseItem");
    StringArray addresses;
    for (auto& p : *saved["parameters"].getArray())
        addresses.add (p["controlAddress"].toString());
    // These addresses are the keys in the project file. Renaming one of the parameters would cut
    // existing projects off from their saved values.
    for (auto key : { "/targetType", "/id", "/thru", "/lastID", "/filter" })
        EXPECT_TRUE (addresses.contains (key)) << key << " in " << addresses.joinIntoString (" ");

    // Loading it back shows the filter's parameters without any edit.
    CommandSelection copy;
    // The copy begins with default settings, so the fields checked below follow the filter only if
    // loading updates their visibility.
    copy.loadJSONData (saved);
    EXPECT_EQ (copy.targetType->getValueDataAsString(), "group");
    EXPECT_EQ (copy.valueTo->intValue(), 6);
    EXPECT_FALSE (copy.layoutWakeAngle->hideInEditor);
    EXPECT_FALSE (copy.layoutId->hideInEditor);
    // A layout field that this filter doesn't use stays hidden, so the load hasn't simply revealed
    // them all.
    EXPECT_TRUE (copy.layoutCircleOrigin->hideInEditor);
}

// "Get from prog." and "Set in prog." copy lines between a selection and the
// main programmer's current command.
TEST (CommandSelectionManager, GetFromAndSetInTheMainProgrammer)
{
    SelectionWorld w;
    for (int id = 1; id <= 4; ++id)
        w.fixture (id);
    auto* g = w.group (1);
    SelectionWorld::line (g->selection, "f", 2, 4);

    // No main programmer yet: one is made, with a current command whose lines come over.
    g->selection.getFromProgBtn->trigger();
    auto* p = UserInputManager::getInstance()->getProgrammer (false);
    ASSERT_NE (p, nullptr);
    auto* cmd = p->getCurrentCommand();
    ASSERT_NE (cmd, nullptr);
    ASSERT_EQ (g->selection.items.size(), cmd->selection.items.size());
    EXPECT_EQ (g->selection.items[0]->valueFrom->intValue(), cmd->selection.items[0]->valueFrom->intValue());
    EXPECT_NE (g->selection.items[0], cmd->selection.items[0]) << "copies, not the same lines";

    // Set: the command's lines become copies of the group's; the group keeps its own.
    g->selection.clear();
    SelectionWorld::line (g->selection, "f", 1, 3);
    // Remembered to show at the end that the group still has this very object, and that it was not
    // moved into the command.
    auto* own = g->selection.items[0];
    g->selection.setInProgBtn->trigger();
    EXPECT_EQ (SelectionWorld::names (cmd->selection), "1.0 2.0 3.0");
    ASSERT_EQ (g->selection.items.size(), 1);
    EXPECT_EQ (g->selection.items[0], own);

    ProgrammerManager::getInstance()->clear();
}

namespace
{
    /** A line's sub-fixtures the plain way: every number of the ranges in
        turn, one lookup each (a small world: sub-fixture numbers below 16). */
    Array<SubFixture*> selectionTestPlainLine (bool group, int first, int last, bool sub, int subFirst, int subLast)
    {
        // This reference is kept simple on purpose: it looks up number after number, so its
        // results can be checked by reading it. It is only usable for small ranges.
        auto* brain = Brain::getInstance();
        const auto each = [] (int a, int b, auto&& fn)
        {
            // Visits both ends and takes its direction from them: 1 to 3 gives 1 2 3, and 3 to 1
            // gives 3 2 1. The end is tested after the call, so equal ends are visited once.
            for (juce::int64 i = a;; i += a <= b ? 1 : -1)
            {
                fn ((int) i);
                if (i == b)
                    break;
            }
        };
        Array<SubFixture*> out;
        each (first, last, [&] (int id)
        {
            if (group)
            {
                if (auto* g = brain->getGroupById (id, true))
                {
                    // Must come before the next line, which reads the array that this call fills.
                    g->selection.computeSelection();
                    out.addArray (g->selection.computedSelectedSubFixtures);
                }
                return;
            }
            auto* f = brain->getFixtureById (id, true);
            if (f == nullptr)
                return;
            // Without a sub-fixture range it tries 0 to 15 upwards. This finds both the 0 of a
            // fixture without cells and the cells from 1 on.
            each (sub ? subFirst : 0, sub ? subLast : 15, [&] (int n)
            {
                if (auto* sf = f->getSubFixture (n))
                    out.add (sf);
            });
        });
        // For groups the range only filters what was collected, so its direction has no effect: 3
        // thru 1 and 1 thru 3 keep the same entries in the group's order.
        if (group && sub)
            out.removeIf ([&] (SubFixture* sf) { return sf->subId < jmin (subFirst, subLast) || sf->subId > jmax (subFirst, subLast); });
        return out;
    }

    /** Each sub-fixture once, where it last stands, as a selection keeps them. */
    String selectionTestNames (const Array<SubFixture*>& subFixtures)
    {
        StringArray s;
        // An entry is dropped if the same sub-fixture comes again later, so 1.1 2.1 1.1 becomes
        // "2.1 1.1". This matches how a repeated selection moves to the end.
        for (int i = 0; i < subFixtures.size(); ++i)
            if (! std::any_of (subFixtures.begin() + i + 1, subFixtures.end(), [&] (SubFixture* sf) { return sf == subFixtures[i]; }))
                s.add (String (subFixtures[i]->parentFixture->getID()) + "." + String (subFixtures[i]->subId));
        return s.joinIntoString (" ");
    }
}

// Every range of a table, of fixtures and of groups, each with every
// sub-fixture range of another, gives what walking each number gives: order,
// direction, gaps, missing ends, "Use another" and a removing line.
TEST (CommandSelectionManager, RangesMatchTheNumberByNumberWalk)
{
    SelectionWorld w;
    w.fixture (1, 4);
    w.fixture (2, 1);   // sub-fixture 0 only
    w.fixture (4, 4);
    w.fixture (5, 4);
    w.fixture (9, 2);
    // Fixture 7 has no cells of its own to offer; selecting it gives the four cells of fixture 1,
    // which may then move to a later place.
    w.fixture (7, 1)->useAnother->setValue (1);
    SelectionWorld::line (w.group (1)->selection, "f", 4, 1);
    auto* g3 = w.group (3);
    SelectionWorld::line (g3->selection, "f", 9);
    SelectionWorld::line (g3->selection, "f", 2);
    // Group 2 is missing, so this nested range resolves to groups 1 and 3. Group 8 is empty and
    // stands for group 3.
    SelectionWorld::line (w.group (6)->selection, "g", 1, 3);
    w.group (8)->useAnother->setValue (3);

    // The ranges cover both directions, ends below and above the existing IDs, and gaps. 10 thru
    // 12 meets nothing, while 3 thru 3 misses as a fixture but exists as a group.
    const std::pair<int, int> ranges[] = { { 1, 5 }, { 5, 1 }, { 3, 3 }, { 0, 12 }, { 12, 0 }, { 9, 9 }, { 2, 7 }, { 7, 2 }, { 10, 12 } };
    struct Sub { bool on; int first, last; };
    const Sub subs[] = { { false, 0, 0 }, { true, 1, 1 }, { true, 1, 3 }, { true, 3, 1 }, { true, 0, 0 }, { true, 2, 12 }, { true, 12, 2 }, { true, 0, 4 } };

    // Two target kinds, nine ranges and eight sub-fixture ranges make 144 combinations, each with
    // a selection of its own.
    for (bool group : { false, true })
        for (auto [first, last] : ranges)
            for (auto& sub : subs)
            {
                SCOPED_TRACE (String (group ? "group " : "fixture ") + String (first) + " thru " + String (last)
                              + (sub.on ? "." + String (sub.first) + " thru ." + String (sub.last) : String()));
                const auto expected = selectionTestNames (selectionTestPlainLine (group, first, last, sub.on, sub.first, sub.last));
                CommandSelectionManager m;
                auto* l = SelectionWorld::line (m, group ? "g" : "f", first, last);
                // The range is set by hand because the table also has ends of 0, which other tests
                // pass to `line` for a single ID.
                l->thru->setValue (true);
                l->valueTo->setValue (last);
                l->subSel->setValue (sub.on);
                l->subFrom->setValue (sub.first);
                // Left on even when `subSel` is off, where the expected result is the whole
                // fixture: the range alone must not have an effect.
                l->subThru->setValue (true);
                l->subTo->setValue (sub.last);
                EXPECT_EQ (SelectionWorld::names (m), expected);
            }

    // "Except": a removing range takes out what it names.
    CommandSelectionManager m;
    // Gives fixtures 1, 2, 4, 5 and 9. ID 7 selects fixture 1 again, which moves its cells between
    // those of 5 and 9.
    SelectionWorld::line (m, "f", 0, 12);
    auto* except = SelectionWorld::line (m, "f", 5, 2, true);
    // Takes out sub-fixtures 1 to 3 of fixtures 5, 4 and 2. That leaves 4.4 and 5.4, and 2.0 stays
    // because 0 is outside the range.
    except->subSel->setValue (true);
    except->subFrom->setValue (3);
    except->subThru->setValue (true);
    except->subTo->setValue (1);
    EXPECT_EQ (SelectionWorld::names (m), "2.0 4.4 5.4 1.1 1.2 1.3 1.4 9.1 9.2") << "fixture 7 is fixture 1 once more";
}

// The widest ranges on a show of 10,000 fixtures (the last one at the top
// ID) resolve to what exists, in order, from the lines and from the keypad:
// walking each number would take minutes.
TEST (CommandSelectionManager, WidestRangesOnTenThousandFixtures)
{
    SelectionWorld w;
    auto* type = w.typeWithCells (1);
    Array<Fixture*> made;
    for (int id = 1; id <= 10000; ++id)
    {
        auto* data = new DynamicObject();
        // The IDs run from 1 to 9999 and then jump to INT_MAX, so there are 10,000 fixtures with a
        // huge gap before the last.
        data->setProperty ("ID", id < 10000 ? id : INT_MAX);
        made.add (new Fixture (var (data)));
        made.getLast()->devTypeParam->setTargetContainer (type);
    }
    // Added in one call. `made` is an array of plain pointers and deletes nothing; the fixtures
    // belong to the manager from here on.
    FixtureManager::getInstance()->addItems (made, var(), false);
    ASSERT_NE (w.brain->getFixtureById (INT_MAX), nullptr);
    SelectionWorld::line (w.group (1)->selection, "f", 1, INT_MAX);
    SelectionWorld::line (w.group (INT_MAX)->selection, "f", 3);

    struct Case { const char* type; int first, last; bool sub; int subFirst, subLast; int count; const char* firstName; const char* lastName; };
    // The fourth row finds nothing because the last fixture has ID INT_MAX, not 10000. Each
    // fixture has only sub-fixture 0, so INT_MAX down to 1 is empty while INT_MAX down to 0 finds
    // it. In the last row group INT_MAX adds fixture 3 first, but group 1 selects it again in its
    // usual place, so the result starts at 1.0.
    const Case cases[] = {
        { "f", 1, INT_MAX, false, 0, 0, 10000, "1.0", "2147483647.0" },
        { "f", INT_MAX, 1, false, 0, 0, 10000, "2147483647.0", "1.0" },
        { "f", INT_MAX, INT_MAX, false, 0, 0, 1, "2147483647.0", "2147483647.0" },
        { "f", 10000, INT_MAX - 1, false, 0, 0, 0, "", "" },
        { "f", 0, INT_MAX, true, 0, INT_MAX, 10000, "1.0", "2147483647.0" },
        { "f", 1, INT_MAX, true, INT_MAX, 1, 0, "", "" },
        { "f", 5, 5, true, INT_MAX, 0, 1, "5.0", "5.0" },
        { "g", 1, INT_MAX, false, 0, 0, 10000, "1.0", "3.0" },          // group INT_MAX's 3 moves to the end
        { "g", INT_MAX, 1, true, INT_MAX, 0, 10000, "1.0", "2147483647.0" },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (String (c.type) + " " + String (c.first) + " thru " + String (c.last));
        CommandSelectionManager m;
        auto* l = SelectionWorld::line (m, c.type, c.first, c.last);
        l->thru->setValue (true);
        l->subSel->setValue (c.sub);
        l->subFrom->setValue (c.subFirst);
        l->subThru->setValue (true);
        l->subTo->setValue (c.subLast);
        m.computeSelection();

        const auto& result = m.computedSelectedSubFixtures;
        ASSERT_EQ (result.size(), c.count);
        if (result.isEmpty())
            continue;
        const auto name = [] (SubFixture* sf) { return String (sf->parentFixture->getID()) + "." + String (sf->subId); };
        EXPECT_EQ (name (result.getFirst()), c.firstName);
        EXPECT_EQ (name (result.getLast()), c.lastName);
        // Neighbouring IDs must rise or fall throughout, as the range does. Group rows are left
        // out because fixture 3 may move to the end there.
        if (String (c.type) == "f")
        {
            for (int i = 1; i < result.size(); ++i)
                ASSERT_EQ (result[i - 1]->parentFixture->getID() < result[i]->parentFixture->getID(), c.first < c.last) << i;
        }
    }

    // Typed on the keypad, word by word: every digit resolves a wider range.
    auto& input = *UserInputManager::getInstance();
    // The digits arrive as separate words and join into 2147483647, the largest int, so the last
    // one must still fit without overflowing.
    for (auto word : StringArray::fromTokens ("Fixture 1 Thru 2 1 4 7 4 8 3 6 4 7", " ", ""))
        input.processInput (word);
    auto* programmer = input.getProgrammer (false);
    ASSERT_NE (programmer, nullptr);
    EXPECT_EQ (programmer->getTextCommand (false), "Fixture 1 Thru 2147483647");
    auto* command = programmer->getCurrentCommand();
    ASSERT_NE (command, nullptr);
    // Brings the computed selection up to date for the complete text before the fixtures are
    // counted.
    command->computeValues();
    EXPECT_EQ (command->selection.computedSelectedFixtures.size(), 10000);
    ProgrammerManager::getInstance()->clear();
}
