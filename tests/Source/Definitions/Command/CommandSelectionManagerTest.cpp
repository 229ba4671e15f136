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
              auto* l = Sel::line (m, "f", 5, 2);
              l->subSel->setValue (true);
              l->subFrom->setValue (1);
          }, "5.1 4.1 2.1" },
        { "a sub-fixture range in either direction, missing numbers skipped", [] (Sel&, CommandSelectionManager& m)
          {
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
              Sel::line (m, "f", 1)->subSel->setValue (true);
              Sel::line (m, "f", 2)->subSel->setValue (true);
              Sel::line (m, "f", 1)->subSel->setValue (true);
              for (auto* l : m.getItemsArray())
                  l->subFrom->setValue (1);
          }, "2.1 1.1" },
        { "remove takes out, removing the unselected changes nothing", [] (Sel&, CommandSelectionManager& m)
          {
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
    SelectionWorld::line (g4->selection, "f", 2, 1);
    g4->selection.getItemsArray().getFirst()->filter->setValueWithData ("bbw");

    auto* l = SelectionWorld::line (w.selection, "g", 4);
    EXPECT_EQ (SelectionWorld::names (w.selection), "2.1 2.2 1.1 1.2");
    // Positions come up from the group.
    EXPECT_FLOAT_EQ (w.selection.subFixtureToPosition[w.brain->getFixtureById (1)->getSubFixture (1)], 0.5f);

    l->subSel->setValue (true);
    l->subFrom->setValue (2);
    EXPECT_EQ (SelectionWorld::names (w.selection), "2.2 1.2");

    ASSERT_EQ (w.selection.computedSelectedFixtures.size(), 2);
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
    SelectionWorld::line (self->selection, "g", 9);
    SelectionWorld::line (self->selection, "f", 8);
    EXPECT_EQ (SelectionWorld::names (self->selection), "8.0");

    // Each of groups 1-5 selects groups 1 thru 5 and its own fixture: with
    // a guard that only counts visits this branches 5^10 times.
    for (int id = 1; id <= 5; ++id)
    {
        auto* g = w.group (id);
        SelectionWorld::line (g->selection, "g", 1, 5);
        SelectionWorld::line (g->selection, "f", id);
    }

    auto* g1 = w.brain->getGroupById (1);
    g1->selection.computeSelection();
    StringArray ids;
    for (auto* f : g1->selection.computedSelectedFixtures)
        ids.add (String (f->getID()));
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
    auto* l = SelectionWorld::line (g->selection, "g", 2, 6);
    l->filter->setValueWithData ("layoutwake");

    const var data = g->getJSONData();
    const var saved = data["containers"]["selections"]["items"][0];
    EXPECT_EQ (saved["type"].toString(), "BaseItem");
    StringArray addresses;
    for (auto& p : *saved["parameters"].getArray())
        addresses.add (p["controlAddress"].toString());
    for (auto key : { "/targetType", "/id", "/thru", "/lastID", "/filter" })
        EXPECT_TRUE (addresses.contains (key)) << key << " in " << addresses.joinIntoString (" ");

    // Loading it back shows the filter's parameters without any edit.
    CommandSelection copy;
    copy.loadJSONData (saved);
    EXPECT_EQ (copy.targetType->getValueDataAsString(), "group");
    EXPECT_EQ (copy.valueTo->intValue(), 6);
    EXPECT_FALSE (copy.layoutWakeAngle->hideInEditor);
    EXPECT_FALSE (copy.layoutId->hideInEditor);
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
    auto* own = g->selection.items[0];
    g->selection.setInProgBtn->trigger();
    EXPECT_EQ (SelectionWorld::names (cmd->selection), "1.0 2.0 3.0");
    ASSERT_EQ (g->selection.items.size(), 1);
    EXPECT_EQ (g->selection.items[0], own);

    ProgrammerManager::getInstance()->clear();
}
