/*
 * Drives docking without a host window: the tests build small arrangements of panels, call the
 * same panel and manager methods that a drag ends in, and compare the resulting tree. DockedRow
 * supplies the shared starting row, and describe turns the tree into one line of text, so a single
 * comparison covers nesting, tab order and current tab. A drop takes two steps: a zone and a tab
 * index are first stored on the target panel as its candidate, then attachPanel reads them back.
 * Drops and detaches can delete a panel, which is why the tests hold such panels by WeakReference.
 */
#include <gtest/gtest.h>
#include "Modules/juce_ondrelui/ui/shapeshifter/ShapeShifterTestContent.h"
#include "helpers/LogCapture.h"
#include "helpers/MessageLoop.h"
#include "helpers/ObjectModelFixtures.h"

using namespace juce;
using lumivar::test::PanelWorld;
using lumivar::test::TestContent;

namespace
{
    /** The tree as text: col[...], row[...], a panel as its tab names, the current one starred. */
    String describe (ShapeShifter* s)
    {
        // Recurses through containers and stops at panels. A shifter that is not a container is
        // taken to be a panel without a check, so s must be one of the two and never null.
        if (auto* c = dynamic_cast<ShapeShifterContainer*> (s))
        {
            StringArray children;
            for (auto* child : c->shifters)
                children.add (describe (child));
            // For the arrangement of DockedRow this gives "col[row[(A* B),(C*)]]". A direction
            // other than HORIZONTAL reads as a column.
            return String (c->direction == ShapeShifterContainer::HORIZONTAL ? "row[" : "col[") + children.joinIntoString (",") + "]";
        }

        auto* p = dynamic_cast<ShapeShifterPanel*> (s);
        StringArray tabs;
        // Tab names come from the header, but the star comes from the panel's currentContent. Text
        // that matches therefore shows that the two agree, while the contents array needs its own
        // check.
        for (auto* t : p->header.tabs)
            tabs.add (t->content->contentName + (t->content == p->currentContent ? "*" : ""));
        return "(" + tabs.joinIntoString (" ") + ")";
    }


    const char* zoneName (AttachZone z)
    {
        // Names instead of enum values make a failed comparison readable. The switch has no
        // default, so a compiler can warn when a zone is added without a name here.
        switch (z)
        {
            case AttachZone::NONE:   return "NONE";
            case AttachZone::TOP:    return "TOP";
            case AttachZone::BOTTOM: return "BOTTOM";
            case AttachZone::LEFT:   return "LEFT";
            case AttachZone::RIGHT:  return "RIGHT";
            case AttachZone::CENTER: return "CENTER";
        }
        return "?";
    }

    /** A root column holding one row of a 400 x 400 panel with tabs A and B and one other panel. */
    struct DockedRow
    {
        // The root is sized last, once both panels are in the row with their preferred widths, so
        // that the layout works from them: 400 + 6 for the gap + 400 = 806 leaves each panel
        // exactly 400 wide.
        explicit DockedRow (PanelWorld& w) : world (w)
        {
            row = new ShapeShifterContainer (ShapeShifterContainer::HORIZONTAL);
            world.manager->rootContainer.insertContainerAt (row);
            target = world.panelOf ({ "A", "B" });
            other = world.panelOf ({ "C" });
            target->setPreferredWidth (400);
            other->setPreferredWidth (400);
            row->insertPanelAt (target, -1, false);
            row->insertPanelAt (other, -1, false);
            world.manager->rootContainer.setSize (806, 400);
        }

        // Borrowed, like the pointers below: DockedRow deletes nothing, the world has to outlive
        // it, and a pointer goes stale if a test makes the manager delete that panel.
        PanelWorld& world;
        ShapeShifterContainer* row;
        ShapeShifterPanel* target;
        ShapeShifterPanel* other;
    };
}

// Checks the zone a point falls in by its distance to the edges, with the header as a case of its
// own. checkAttachZone returns the zone and also stores it with the tab index on the panel, so
// both are compared.
TEST (ShapeShifterDocking, AttachZoneByEdgeTiesQuarterHeaderAndFloating)
{
    PanelWorld world;
    DockedRow docked (world);
    auto* target = docked.target;
    ASSERT_EQ (target->getBounds(), Rectangle<int> (0, 0, 400, 400));
    ASSERT_EQ (target->header.getBounds(), Rectangle<int> (2, 2, 396, 24));

    auto* tabA = target->header.tabs[0];
    auto* tabB = target->header.tabs[1];
    // A tab's x counts from the header, which starts 2 px inside the panel, so 2 is added to get a
    // point in panel coordinates.
    const int centreA = 2 + tabA->getX() + tabA->getWidth() / 2;
    const int centreB = 2 + tabB->getX() + tabB->getWidth() / 2;

    struct Case { const char* what; Point<int> point; AttachZone zone; int index; };
    // An edge zone reaches up to a quarter of the side: 99 of 400 is still LEFT, 100 is CENTER. At
    // equal distance, as at (50, 50), the left or right edge wins over top or bottom. In the
    // header the index is the number of tab centres left of the point: 0 just before A's centre, 1
    // just before B's, 2 past both. Elsewhere it is -1, meaning no tab position.
    const Case cases[] = {
        { "outside", { 500, 200 }, AttachZone::NONE, -1 },
        { "left edge", { 10, 200 }, AttachZone::LEFT, -1 },
        { "right edge", { 390, 200 }, AttachZone::RIGHT, -1 },
        { "top edge below the header", { 200, 40 }, AttachZone::TOP, -1 },
        { "bottom edge", { 200, 390 }, AttachZone::BOTTOM, -1 },
        { "left ties top", { 50, 50 }, AttachZone::LEFT, -1 },
        { "right ties top", { 350, 50 }, AttachZone::RIGHT, -1 },
        { "left ties bottom", { 50, 350 }, AttachZone::LEFT, -1 },
        { "right ties bottom", { 350, 350 }, AttachZone::RIGHT, -1 },
        { "a quarter in is the centre", { 100, 100 }, AttachZone::CENTER, -1 },
        { "just short of a quarter", { 99, 100 }, AttachZone::LEFT, -1 },
        { "header before the first tab's centre", { centreA - 1, 10 }, AttachZone::CENTER, 0 },
        { "header between the centres", { centreB - 1, 10 }, AttachZone::CENTER, 1 },
        { "header past the last tab", { 390, 10 }, AttachZone::CENTER, 2 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // This call has to come first, since it sets the two fields read below. The target is
        // reused from case to case, so a value left over from the previous one would show up.
        EXPECT_STREQ (zoneName (target->checkAttachZone (c.point)), zoneName (c.zone));
        EXPECT_STREQ (zoneName (target->candidateZone), zoneName (c.zone));
        EXPECT_EQ (target->candidateTargetIndex, c.index);
    }

    // A floating panel (no container) offers only "Add as tab".
    auto* floating = world.panelOf ({ "F" });
    // No container lays this panel out, so it gets its size by hand. The point (10, 200), LEFT in
    // the docked panel, is NONE here, and a header point past the only tab gives index 1.
    floating->setSize (400, 400);
    EXPECT_STREQ (zoneName (floating->checkAttachZone ({ 10, 200 })), "NONE");
    EXPECT_STREQ (zoneName (floating->checkAttachZone ({ 200, 200 })), "CENTER");
    EXPECT_STREQ (zoneName (floating->checkAttachZone ({ 390, 10 })), "CENTER");
    EXPECT_EQ (floating->candidateTargetIndex, 1);

    // With a width of 0 there is no share of the width to measure, and the answer has to be NONE.
    floating->setSize (0, 400);
    EXPECT_STREQ (zoneName (floating->checkAttachZone ({ 0, 200 })), "NONE");
}

TEST (ShapeShifterDocking, AttachPanelForEachZone)
{
    // Side drops give both panels half the target (400 / 2) after the insertion's layout, then the
    // row shares out what is left: 806 - 2 x 6 - (200 + 200 + 298) = 96, a third to each.
    struct Case { const char* what; AttachZone zone; int index; bool result; const char* tree; int bothWidths, bothHeights; };
    // The 96 px left over add 32 to each panel, so 200 becomes 232. Stacked panels share the
    // height of 400 less one gap of 6, which is 394 / 2 = 197. A size of -1 is not checked.
    const Case cases[] = {
        { "left halves the width", AttachZone::LEFT, -1, true, "col[row[(X Y*),(A* B),(C*)]]", 232, -1 },
        { "right", AttachZone::RIGHT, -1, true, "col[row[(A* B),(X Y*),(C*)]]", 232, -1 },
        { "top wraps into a column", AttachZone::TOP, -1, true, "col[row[col[(X Y*),(A* B)],(C*)]]", -1, 197 },
        { "bottom", AttachZone::BOTTOM, -1, true, "col[row[col[(A* B),(X Y*)],(C*)]]", -1, 197 },
        { "centre appends", AttachZone::CENTER, -1, true, "col[row[(A B X Y*),(C*)]]", -1, -1 },
        { "centre at a tab position keeps the order", AttachZone::CENTER, 1, true, "col[row[(A X Y* B),(C*)]]", -1, -1 },
        { "none", AttachZone::NONE, -1, false, "col[row[(A* B),(C*)]]", -1, -1 },
    };

    for (auto& c : cases)
    {
        // An attach rearranges the tree and can delete the dragged panel, so each case starts from
        // a new world.
        SCOPED_TRACE (c.what);
        PanelWorld world;
        DockedRow docked (world);
        WeakReference<ShapeShifterPanel> dragged (world.panelOf ({ "X", "Y" }));
        // Counted once the dragged contents exist. The same count after the drop shows that
        // contents were moved over, not deleted or left behind.
        const int alive = TestContent::alive();

        // Set by hand in place of a checkAttachZone call, which keeps this test independent of the
        // geometry. attachPanel takes its zone and index from the target.
        docked.target->setCandidateZone (c.zone);
        docked.target->setCandidateTargetIndex (c.index);
        EXPECT_EQ (docked.target->attachPanel (dragged.get()), c.result);

        EXPECT_EQ (describe (&world.manager->rootContainer), String (c.tree));
        EXPECT_EQ (TestContent::alive(), alive);
        // An emptied dragged panel is gone; one that kept its tabs is still there.
        EXPECT_EQ (dragged == nullptr, c.result);

        // Looked up by content because the receiver differs: a new panel after a side drop, the
        // target itself after a centre drop, and the dragged panel when nothing was attached.
        ShapeShifterPanel* receiver = nullptr;
        for (auto* p : world.manager->openPanels)
            if (p->hasContent ("X"))
                receiver = p;
        ASSERT_NE (receiver, nullptr);
        if (c.bothWidths > 0)
        {
            EXPECT_EQ (docked.target->getPreferredWidth(), c.bothWidths);
            EXPECT_EQ (receiver->getPreferredWidth(), c.bothWidths);
        }
        if (c.bothHeights > 0)
        {
            EXPECT_EQ (docked.target->getPreferredHeight(), c.bothHeights);
            EXPECT_EQ (receiver->getPreferredHeight(), c.bothHeights);
        }
    }
}

// A side drop has to put the new panel into the target's container, so a panel without one refuses
// it and the dragged panel keeps its content. The second half checks the lower limit when the
// target is halved.
TEST (ShapeShifterDocking, SideDropsNeedAContainerAndHalveNoLowerThanTheMinimum)
{
    PanelWorld world;
    auto* floating = world.panelOf ({ "F" });
    auto* dragged = world.panelOf ({ "X" });
    floating->setCandidateZone (AttachZone::LEFT);
    EXPECT_FALSE (floating->attachPanel (dragged));
    EXPECT_EQ (dragged->contents.size(), 1);

    DockedRow docked (world);
    docked.target->setPreferredWidth (200);
    docked.other->setPreferredWidth (600);
    // 200 + 6 + 600 fills the 806. The height goes from 400 to 401 because a component is only
    // laid out again when its size really changes, and the new preferred widths need that layout.
    world.manager->rootContainer.setSize (806, 401);
    ASSERT_EQ (docked.target->getWidth(), 200);

    docked.target->setCandidateZone (AttachZone::LEFT);
    ASSERT_TRUE (docked.target->attachPanel (dragged));
    // Half of 200 would be 100, so both panels get the minimum of 150 instead.
    EXPECT_EQ (docked.target->getPreferredWidth(), 150);
    EXPECT_EQ (docked.row->shifters[0]->getPreferredWidth(), 150);
}

// Walks one panel from three tabs down to none. With false as its second argument detachTab opens
// no window, and the caller has to look after the detached tab and its content.
TEST (ShapeShifterDocking, DetachingATabSelectsItsNeighbourAndAnUnselectedOneChangesNothing)
{
    PanelWorld world;
    auto* p = world.panelOf ({ "A", "B", "C" });
    auto* a = p->contents[0];
    auto* b = p->contents[1];
    auto* c = p->contents[2];

    p->setCurrentContent (b);
    auto* tabB = p->header.getTabForContent (b);
    p->detachTab (tabB, false);
    // B was the middle tab, so the one after it takes over, not the one before.
    EXPECT_EQ (p->currentContent, c);
    EXPECT_TRUE (p->header.getTabForContent (c)->selected);
    EXPECT_FALSE (b->contentIsShown);

    auto* tabA = p->header.getTabForContent (a);
    p->detachTab (tabA, false);
    EXPECT_EQ (p->currentContent, c);

    // The last one detached empties the panel, which the manager deletes.
    WeakReference<ShapeShifterPanel> ref (p);
    // Fetched while p still exists: the next call deletes the panel, and p must not be used after
    // it.
    auto* tabC = p->header.getTabForContent (c);
    p->detachTab (tabC, false);
    EXPECT_EQ (ref, nullptr);

    // The detached tabs and their contents now belong to whoever takes them.
    auto* receiver = world.manager->createPanel (nullptr);
    // -1 appends and 0 puts in front, so C ends up before B and, attached last, is the current
    // one.
    receiver->attachTab (tabB, -1);
    receiver->attachTab (tabC, 0);
    EXPECT_EQ (describe (receiver), "(C* B)");
    // B and C went to the receiver. A was never attached again, so its tab and content are deleted
    // here.
    delete tabA;
    delete a;
}

// The tab order and the contents order are two lists that have to stay in step. describe reads
// only the tabs, hence the separate looks at contents.
TEST (ShapeShifterDocking, TabMoveReordersTabsAndContentsTogether)
{
    PanelWorld world;
    auto* p = world.panelOf ({ "A", "B", "C" });
    p->setSize (600, 300);

    // The index is the place the tab has afterwards: moving A to 2 turns A B C into B C A. A stays
    // current throughout.
    p->tabMove (p->header.tabs[0], 2);
    EXPECT_EQ (describe (p), "(B C A*)");
    EXPECT_EQ (p->contents[2]->contentName, "A");
    EXPECT_LT (p->header.tabs[0]->getX(), p->header.tabs[2]->getX());

    // An index past the end means the last place, where A already is.
    p->tabMove (p->header.tabs[2], 99);
    EXPECT_EQ (describe (p), "(B C A*)");
    p->tabMove (p->header.tabs[1], 0);
    EXPECT_EQ (describe (p), "(C B A*)");
    EXPECT_EQ (p->contents[0]->contentName, "C");
}

// Follows a drag through the manager: the search marks one panel as candidate, a later search
// moves the mark, and the drop uses whatever the last search left in candidatePanel.
TEST (ShapeShifterDocking, CandidateSearchSkipsTheDraggedPanelAndDropsOnTheCandidate)
{
    PanelWorld world;
    DockedRow docked (world);
    auto* dragged = world.panelOf ({ "X" });

    // The dragged panel and floating panels without a window are never candidates.
    EXPECT_EQ (world.manager->checkCandidateTargetForPanel (dragged, { 1000, 10 }), nullptr);
    // The point lies on the target, but here the target is itself the dragged panel.
    EXPECT_EQ (world.manager->checkCandidateTargetForPanel (docked.target, { 10, 200 }), nullptr);

    EXPECT_EQ (world.manager->checkCandidateTargetForPanel (dragged, { 10, 200 }), docked.target);
    EXPECT_TRUE (docked.target->targetMode);
    EXPECT_STREQ (zoneName (docked.target->candidateZone), "LEFT");

    // Moving over the other panel hands the target mode over.
    EXPECT_EQ (world.manager->checkCandidateTargetForPanel (dragged, { 600, 200 }), docked.other);
    // The other panel starts at x = 406, so the point is 194 px into it. That is its centre, and
    // the drop below therefore adds X as a tab.
    EXPECT_FALSE (docked.target->targetMode);
    EXPECT_STREQ (zoneName (docked.target->candidateZone), "NONE");
    EXPECT_TRUE (docked.other->targetMode);

    WeakReference<ShapeShifterPanel> ref (dragged);
    // Takes a weak reference because the drop moves X out of the dragged panel, and the emptied
    // panel is deleted on the way.
    EXPECT_TRUE (world.manager->checkDropOnCandidateTarget (ref));
    EXPECT_EQ (ref, nullptr);
    EXPECT_EQ (world.manager->candidatePanel, nullptr);
    EXPECT_EQ (describe (&world.manager->rootContainer), "col[row[(A* B),(C X*)]]");

    // Nothing to drop on, or a dragged panel that went: no change.
    auto* another = world.panelOf ({ "Y" });
    WeakReference<ShapeShifterPanel> anotherRef (another);
    // The drop above cleared the candidate and no search has run since, so there is no target.
    EXPECT_FALSE (world.manager->checkDropOnCandidateTarget (anotherRef));
    EXPECT_FALSE (world.manager->checkDropOnCandidateTarget (WeakReference<ShapeShifterPanel>()));
}

TEST (ShapeShifterDocking, FullViewKeepsTheContentAndInspectorThenRestores)
{
    PanelWorld world;
    for (auto* n : { "A", "B", "C", "Inspector" })
        world.registerContent (n);

    // The layout names its contents by text, so they are registered before it is loaded. The
    // widths fill the 800 px: 397 + 6 + 397.
    const var layout = JSON::parse (R"({ "mainLayout": { "type": 1, "width": 800, "height": 600, "direction": 2, "shifters": [
        { "type": 1, "width": 800, "height": 600, "direction": 1, "shifters": [
            { "type": 0, "width": 397, "height": 600, "currentContent": "A", "tabs": [ { "name": "A" }, { "name": "Inspector" } ] },
            { "type": 0, "width": 397, "height": 600, "currentContent": "B", "tabs": [ { "name": "B" }, { "name": "C" } ] } ] } ] },
        "windows": null })");
    world.manager->rootContainer.setSize (800, 600);
    world.manager->loadLayout (layout);
    const String before = describe (&world.manager->rootContainer);
    ASSERT_EQ (before, "col[row[(A* Inspector),(B* C)]]");

    // C is not the current tab of its panel, so the full view has to bring it to the front as well
    // as remove A and B.
    auto* c = world.manager->openPanels[1]->getContentForName ("C");
    world.manager->toggleTemporaryFullContent (c);
    EXPECT_EQ (describe (&world.manager->rootContainer), "col[row[(Inspector*),(C*)]]");
    EXPECT_EQ (world.manager->fullViewContent, c);

    // Again, on any content: the arrangement from before.
    world.manager->toggleTemporaryFullContent (world.manager->openPanels[0]->currentContent);
    EXPECT_EQ (describe (&world.manager->rootContainer), before);
    EXPECT_EQ (world.manager->fullViewContent, nullptr);
}

// Changes the font size once through the message loop and then twice by handing the manager the
// event directly, so that the loading flag has a known value when the event is handled.
TEST (ShapeShifterDocking, AFontSizeChangeRefontsTheTabsButNotWhileAProjectLoads)
{
    // The settings first: the manager listens to them from its construction.
    auto* gs = GlobalSettings::getInstance();
    lumivar::test::ScopedMainEngine main;
    PanelWorld world;
    auto* p = world.panelOf ({ "A", "Longer name" });
    p->setSize (600, 300);
    auto* second = p->header.tabs[1];
    const int xBefore = second->getX();

    gs->fontSize->setValue (24);
    // The change reaches the manager through the message loop, so the labels follow only once it
    // has run. The larger first tab then pushes the second one to the right.
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return second->panelLabel.getFont().getHeight() == 24.0f; }));
    EXPECT_EQ (p->header.tabs[0]->panelLabel.getFont().getHeight(), 24.0f);
    EXPECT_GT (second->getX(), xBefore);

    // A font event while a project loads is left alone.
    main.engine.isLoadingFile = true;
    gs->fontSize->setValue (10);
    world.manager->newMessage ({ Parameter::ParameterEvent::VALUE_CHANGED, gs->fontSize, 10 });
    EXPECT_EQ (second->panelLabel.getFont().getHeight(), 24.0f);
    main.engine.isLoadingFile = false;
    // The setting already holds 10, so the event is handed over again by hand. Only the loading
    // flag differs from the call before.
    world.manager->newMessage ({ Parameter::ParameterEvent::VALUE_CHANGED, gs->fontSize, 10 });
    EXPECT_EQ (second->panelLabel.getFont().getHeight(), 10.0f);
}
