/*
 * Checks which dashboard the panel shows, when it switches, and how it divides its area between
 * the strip of rows and the canvas. The tests build a DashboardPanelWorld with two dashboards, set
 * flags or contents first where the opening state matters, and then call open(). Later changes go
 * through the selection or the dashboards manager and reach the panel as queued messages, so the
 * tests settle or pump before they check the outcome.
 */
#include "../DashboardFixtures.h"
#include <juce_ondrelui/dashboard/ui/DashboardManagerView.h>
#include "helpers/WidgetCleanup.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** The dashboards of the world (a first one already there) and a panel opened on demand. */
    struct DashboardPanelWorld
    {
        DashboardPanelWorld()
        {
            // Added after the world's own dashboard, so it comes second in the list; the tests
            // that depend on list order rely on this.
            second = w.dashboards->addItem (nullptr, var(), false);
            second->setNiceName ("Second");
        }

        ~DashboardPanelWorld()
        {
            // The panel goes while the dashboards it was built on still exist, and before the undo
            // history is emptied.
            panel.reset();
            w.undo().clearUndoHistory();
        }

        DashboardManagerView& open (int width = 800, int height = 600)
        {
            // The new panel is built before the old one is released, so a test that opens twice
            // resets the panel first to avoid having two alive on the same dashboards.
            panel = std::make_unique<DashboardManagerView> ("Dashboard", w.dashboards);
            panel->setSize (width, height);
            return *panel;
        }

        // Needs an open panel: it is dereferenced without a check.
        DashboardUI* rowOf (Dashboard* d)       { return panel->managerUI.getUIForItem (d); }

        /** The flags and events settle through the queued notifiers. */
        void settle()                           { drainMessages(); }

        // Members are destroyed in reverse order: the panel first, then the world, then the
        // selection manager, with the cleanup last. Keep this order when adding members.
        WidgetCleanup cleanup;
        InspectableSelectionManager selection { true };
        DashboardWorld w;
        Dashboard* second = nullptr;
        std::unique_ptr<DashboardManagerView> panel;
    };
}

// One world per test: the engine deletes the dashboards with itself.
TEST (DashboardPanel, OpensOnTheFirstDashboardWhenNoneIsFlaggedAndFlagsIt)
{
    DashboardPanelWorld p;
    auto& panel = p.open();
    EXPECT_EQ (panel.getCurrentDashboard(), p.w.dashboard);
    EXPECT_TRUE (p.w.dashboard->isBeingEdited);
    ASSERT_NE (panel.currentCanvas, nullptr);
    EXPECT_EQ (panel.currentCanvas->manager, &p.w.dashboard->itemManager);
    EXPECT_EQ (panel.helpID, "Dashboard");
    EXPECT_TRUE (panel.contentIsFlexible);
}

TEST (DashboardPanel, OpensOnTheFlaggedDashboardAndUnflagsTheOthers)
{
    DashboardPanelWorld p;
    p.second->setIsBeingEdited (true);
    // No messages are pumped here: the choice and the unflagging must be complete when open()
    // returns.
    EXPECT_EQ (p.open().getCurrentDashboard(), p.second);
    EXPECT_FALSE (p.w.dashboard->isBeingEdited);

    // Both loaded as shown: the first in the list is shown, the other loses its flag.
    p.panel.reset();
    p.w.dashboard->setIsBeingEdited (true);
    p.second->setIsBeingEdited (true);
    EXPECT_EQ (p.open().getCurrentDashboard(), p.w.dashboard);
    EXPECT_FALSE (p.second->isBeingEdited);
}

TEST (DashboardPanel, WithoutDashboardsShowsTheStripAlone)
{
    DashboardPanelWorld p;
    p.w.dashboards->clear();
    auto& panel = p.open();
    EXPECT_EQ (panel.getCurrentDashboard(), nullptr);
    EXPECT_EQ (panel.currentCanvas, nullptr);
    EXPECT_EQ (panel.managerUI.getBounds(), Rectangle<int> (0, 0, 800, 40));
}

TEST (DashboardPanel, SelectingADashboardAnywhereShowsItAndRecoloursTheRows)
{
    DashboardPanelWorld p;
    auto& panel = p.open();
    p.settle();
    // The grey is 0.4 of 255, or 102, in each channel.
    const Colour orange (255, 146, 47), grey = Colour::fromFloatRGBA (0.4f, 0.4f, 0.4f, 1.0f);
    EXPECT_EQ (p.rowOf (p.w.dashboard)->getRowColour(), orange);
    EXPECT_EQ (p.rowOf (p.second)->getRowColour(), grey);

    p.selection.selectInspectable (p.second);
    ASSERT_TRUE (pumpUntil ([&] { return panel.getCurrentDashboard() == p.second; }));
    EXPECT_FALSE (p.w.dashboard->isBeingEdited);
    EXPECT_TRUE (p.second->isBeingEdited);
    EXPECT_EQ (p.rowOf (p.w.dashboard)->getRowColour(), grey);
    EXPECT_EQ (p.rowOf (p.second)->getRowColour(), orange);

    // The same dashboard again, an item of its canvas, or another object: the canvas stays.
    auto* canvas = panel.currentCanvas.get();
    auto* item = p.second->itemManager.addItem (nullptr, var(), false);
    // The casts give the three pointers one common type, which the braced list needs.
    for (Inspectable* other : { (Inspectable*) p.second, (Inspectable*) item, (Inspectable*) p.w.level })
    {
        p.selection.selectInspectable (other);
        p.settle();
        EXPECT_EQ (panel.currentCanvas.get(), canvas);
        EXPECT_EQ (panel.getCurrentDashboard(), p.second);
    }
    p.selection.clearSelection();
    p.settle();
    EXPECT_EQ (panel.getCurrentDashboard(), p.second);

    // The manager's switch (a web client, a link) reaches the panel posted.
    p.w.dashboards->setCurrentDashboard (p.w.dashboard, false, true, {});
    // Nothing has been pumped since the call, so the old dashboard must still be showing.
    EXPECT_EQ (panel.getCurrentDashboard(), p.second);
    ASSERT_TRUE (pumpUntil ([&] { return panel.getCurrentDashboard() == p.w.dashboard; }));
}

TEST (DashboardPanel, RemovingTheShownDashboardDropsTheCanvas)
{
    DashboardPanelWorld p;
    // Stays in the list throughout, so the panel ends up empty below although a dashboard remains
    // that it could show.
    auto* third = p.w.dashboards->addItem (nullptr, var(), false);
    auto& panel = p.open();

    // Removing a dashboard that is not shown must leave the shown one in place.
    p.w.dashboards->removeItem (p.second, false);
    p.settle();
    EXPECT_EQ (panel.getCurrentDashboard(), p.w.dashboard);

    p.w.dashboards->removeItems ({ p.w.dashboard }, false);
    p.settle();
    EXPECT_EQ (panel.getCurrentDashboard(), nullptr);
    EXPECT_EQ (panel.currentCanvas, nullptr);

    // Until another one is selected.
    p.selection.clearSelection();
    p.settle();
    EXPECT_EQ (panel.currentCanvas, nullptr);
    p.selection.selectInspectable (third);
    EXPECT_TRUE (pumpUntil ([&] { return panel.getCurrentDashboard() == third; }));
}

TEST (DashboardPanel, TheStripIsFortyHighWithRowsSideBySideAndTheTogglesAtItsRight)
{
    DashboardPanelWorld p;
    auto& panel = p.open (800, 600);
    auto& strip = panel.managerUI;
    EXPECT_EQ (strip.getBounds(), Rectangle<int> (0, 0, 800, 40));
    // The canvas takes what the strip leaves: 600 - 40 = 560.
    EXPECT_EQ (panel.currentCanvas->getBounds(), Rectangle<int> (0, 40, 800, 560));

    auto* first = p.rowOf (p.w.dashboard);
    auto* second = p.rowOf (p.second);
    ASSERT_TRUE (first != nullptr && second != nullptr);
    EXPECT_EQ (first->getWidth(), 100);
    EXPECT_EQ (second->getX() - first->getRight(), 2);
    EXPECT_EQ (first->getY(), second->getY());
    EXPECT_FALSE (strip.viewport.isVerticalScrollBarShown());

    // The toggles share the right 100 px, 4 px in and split at half height.
    ASSERT_NE (strip.editModeUI, nullptr);
    const auto edit = strip.editModeUI->getBounds(), snap = strip.snappingUI->getBounds();
    EXPECT_EQ (edit.getRight(), snap.getRight());
    // The 3 px of slack lets the two toggles overlap by up to 2 px.
    EXPECT_LT (edit.getBottom(), snap.getY() + 3);
    EXPECT_GE (edit.getX(), strip.viewport.getRight());
    EXPECT_EQ (strip.editModeUI->parameter.get(), p.w.dashboards->editMode);

    // 30 high: all of it to the strip, none to the canvas.
    panel.setSize (800, 30);
    EXPECT_EQ (strip.getHeight(), 30);
    EXPECT_EQ (panel.currentCanvas->getHeight(), 0);

    // The base's (34, 34, 34) over 1.4.
    EXPECT_EQ (strip.backgroundColour, Colour (24, 24, 24));
}
