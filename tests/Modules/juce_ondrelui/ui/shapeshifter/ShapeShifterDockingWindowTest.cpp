/*
 * Checks mouse gestures on panel headers and the floating windows they lead to. One test hands
 * made-up drag events straight to a header and records what it tells its listeners; the others put
 * the manager's root container into a host window and follow a panel or tab out of the arrangement
 * and back. Some results arrive through the message loop, so those tests pump it before looking.
 * The world is declared before the host, so the host goes first, and the root container, which
 * belongs to the manager, is taken out of it by hand.
 */
#include <gtest/gtest.h>
#include "Modules/juce_ondrelui/ui/shapeshifter/ShapeShifterTestContent.h"
#include "Modules/juce_ondrelui/inspectable/WindowInput.h"
#include "helpers/LogCapture.h"
#include "helpers/MessageLoop.h"

using namespace juce;
using lumivar::test::PanelWorld;
using lumivar::test::TestContent;
using lumivar::test::TestWindow;

namespace
{
    /** Records what the header tells its panel. */
    struct HeaderRecorder : public ShapeShifterPanelHeader::Listener
    {
        // Only the drag callbacks leave a trace; "move" also records the index asked for.
        // Selecting and removing stay empty because the cases do not look at them.
        void tabDrag (ShapeShifterPanelTab*, const MouseEvent&) override      { events.add ("tear"); }
        void tabMove (ShapeShifterPanelTab*, int i) override                  { events.add ("move " + String (i)); }
        void tabSelect (ShapeShifterPanelTab*) override                       {}
        void askForRemoveTab (ShapeShifterPanelTab*) override                 {}
        void headerDrag (const MouseEvent&) override                          { events.add ("header"); }
        StringArray events;
    };

    // Both points are in c's own coordinates. c is also the event's component, which is how the
    // header can tell a drag on a tab from one on its empty part. The last two arguments stand for
    // a single click and a mouse that has moved since the press.
    MouseEvent dragOn (Component& c, Point<float> down, Point<float> now)
    {
        return MouseEvent (Desktop::getInstance().getMainMouseSource(), now, ModifierKeys::leftButtonModifier,
                           MouseInputSource::defaultPressure, MouseInputSource::defaultOrientation,
                           MouseInputSource::defaultRotation, MouseInputSource::defaultTiltX, MouseInputSource::defaultTiltY,
                           &c, &c, Time::getCurrentTime(), down, Time::getCurrentTime(), 1, true);
    }
}

// Moving a tab up or down by 12 px tears it off, moving it sideways past the neighbour's centre
// reorders it, and the empty header needs 8 px to drag the whole panel.
TEST (ShapeShifterDockingWindow, HeaderDragThresholdsReorderTearOffAndLock)
{
    PanelWorld world;
    auto* p = world.panelOf ({ "A", "B", "C" });
    p->setSize (600, 300);
    HeaderRecorder recorder;
    p->header.addHeaderListener (&recorder);
    auto& header = p->header;
    auto* tab = header.tabs[0];
    const float centreB = (float) (header.tabs[1]->getX() + header.tabs[1]->getWidth() / 2);
    // Counted from the tab's left edge, while centreB counts from the header's. The reorder case
    // subtracts the tab's x to bring the two together.
    const float startX = (float) (tab->getWidth() / 2);

    struct Case { const char* what; Component* on; Point<float> down, now; const char* expected; };
    // The pairs sit on either side of a limit: from 15 up to 4 is 11 px and does nothing, from 5
    // down to 17 is 12 px and tears. In the last tab case both directions are far enough, and
    // tearing off wins over reordering.
    const Case cases[] = {
        { "7 px sideways", tab, { startX, 5 }, { startX + 7, 5 }, "" },
        { "8 px sideways but short of the neighbour's centre", tab, { startX, 5 }, { startX + 8, 5 }, "" },
        { "past the neighbour's centre", tab, { startX, 5 }, { centreB - (float) tab->getX() + 1, 5 }, "move 1" },
        { "11 px up", tab, { startX, 15 }, { startX, 4 }, "" },
        { "12 px down", tab, { startX, 5 }, { startX, 17 }, "tear" },
        { "12 px up after a sideways move", tab, { startX, 15 }, { startX + 30, 3 }, "tear" },
        { "header 7 px", &header, { 500, 5 }, { 507, 5 }, "" },
        { "header 8 px", &header, { 500, 5 }, { 508, 5 }, "header" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        recorder.events.clear();
        header.mouseDrag (dragOn (*c.on, c.down, c.now));
        EXPECT_EQ (recorder.events.joinIntoString (","), String (c.expected));
    }

    // Has to exist before the first command, as both log lines are checked at the end.
    lumivar::test::LogCapture logs;
    // The same command locks and unlocks, so it is sent twice.
    world.manager->handleViewMenuCommand (ShapeShifterManager::layoutCommandBase + 4);
    EXPECT_TRUE (world.manager->panelsLocked);
    recorder.events.clear();
    // 25 px down and 40 px sideways are well past the limits, so only the lock can explain the
    // silence.
    header.mouseDrag (dragOn (*tab, { startX, 5 }, { startX, 30 }));
    header.mouseDrag (dragOn (header, { 500, 5 }, { 540, 5 }));
    EXPECT_TRUE (recorder.events.isEmpty());

    world.manager->handleViewMenuCommand (ShapeShifterManager::layoutCommandBase + 4);
    EXPECT_FALSE (world.manager->panelsLocked);
    EXPECT_TRUE (logs.anyLineContains ("Panels are now locked."));
    EXPECT_TRUE (logs.anyLineContains ("Panels are now unlocked."));
    // The recorder is destroyed before the world, so the header must not keep a pointer to it.
    p->header.removeHeaderListener (&recorder);
}


// Plays a whole drag as peer events: press, move, hover, release. The panel leaves its row, floats
// under the pointer and ends as a tab in a new panel beside the other.
TEST (ShapeShifterDockingWindow, AHeaderDragFloatsThePanelAndTheReleaseDocksItLeftOfTheOther)
{
    PanelWorld world;
    TestWindow host (806, 400);
    auto& root = world.manager->rootContainer;
    host.addAndMakeVisible (root);
    auto* row = new ShapeShifterContainer (ShapeShifterContainer::HORIZONTAL);
    root.insertContainerAt (row);
    auto* a = world.panelOf ({ "A" });
    auto* b = world.panelOf ({ "B", "C" });
    row->insertPanelAt (a, -1, false);
    row->insertPanelAt (b, -1, false);
    // Sized after both panels are in the row: 806 less the gap of 6 leaves 400 for each.
    root.setBounds (host.getLocalBounds());
    ASSERT_EQ (a->getWidth(), 400);

    // Out by the header: a floating window at the panel's place follows the pointer.
    auto* peer = host.getPeer();
    auto time = Time::currentTimeMillis();
    // Sends one pointer event at p, with the left button held or released. The time grows by 10 ms
    // per event so that they arrive in order.
    auto send = [&] (Point<int> p, bool down)
    {
        const TestWindow::KeysHeld keys (ModifierKeys::leftButtonModifier);
        peer->handleMouseEvent (MouseInputSource::InputSourceType::mouse, p.toFloat(),
                                down ? ModifierKeys::leftButtonModifier : ModifierKeys(),
                                MouseInputSource::defaultPressure, MouseInputSource::defaultOrientation, time += 10);
    };
    // Presses on A's header to the right of its tab. The 10 px move that follows passes the 8 px a
    // header drag needs.
    send ({ 300, 12 }, true);
    send ({ 310, 12 }, true);
    ASSERT_EQ (world.manager->openWindows.size(), 1);
    auto* window = world.manager->openWindows.getFirst();
    EXPECT_EQ (window->panel, a);
    EXPECT_EQ (a->parentContainer, nullptr);
    EXPECT_TRUE (window->dragging);
    EXPECT_TRUE (a->transparentBackground);
    EXPECT_FLOAT_EQ (window->getAlpha(), 209.0f / 255.0f);
    // B alone took the row's place and fills the area.
    ASSERT_EQ (root.shifters.getFirst(), b);

    // Over B's left edge: B is the candidate and marks "Dock left".
    send ({ 40, 200 }, true);
    // B now fills the 806 px, and 40 px is well under a quarter of that, so the zone is LEFT.
    EXPECT_EQ (world.manager->candidatePanel, b);
    EXPECT_EQ (b->candidateZone, AttachZone::LEFT);

    send ({ 40, 200 }, false);
    EXPECT_FLOAT_EQ (window->getAlpha(), 1.0f);
    EXPECT_FALSE (a->transparentBackground);
    // The window closes through the message loop and takes A with it, so neither window nor a may
    // be used after this.
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return world.manager->openWindows.isEmpty(); }));

    // A new panel left of B holds A's tab; A itself went with its window.
    ASSERT_EQ (root.shifters.size(), 1);
    // The row had gone when B was left alone, so a drop at B's side has to make a new one to hold
    // both.
    auto* newRow = dynamic_cast<ShapeShifterContainer*> (root.shifters.getFirst());
    ASSERT_NE (newRow, nullptr);
    ASSERT_EQ (newRow->shifters.size(), 2);
    auto* left = dynamic_cast<ShapeShifterPanel*> (newRow->shifters[0]);
    ASSERT_NE (left, nullptr);
    EXPECT_TRUE (left->hasContent ("A"));
    EXPECT_EQ (newRow->shifters[1], b);
    EXPECT_EQ (left->getWidth(), b->getWidth());
    EXPECT_FALSE (b->targetMode);
    EXPECT_EQ (world.manager->openPanels.size(), 2);
    host.removeChildComponent (&root);
}

TEST (ShapeShifterDockingWindow, ATornOffTabFloatsAndADoubleClickGivesTheFullView)
{
    PanelWorld world;
    for (auto* n : { "A", "B", "C", "Inspector" })
        world.registerContent (n);
    TestWindow host (600, 400);
    auto& root = world.manager->rootContainer;
    host.addAndMakeVisible (root);
    root.setBounds (host.getLocalBounds());
    // Sizes, directions and windows are left out, so the loader has to manage without them.
    world.manager->loadLayout (JSON::parse (R"({ "mainLayout": { "type": 1, "shifters": [
        { "type": 0, "currentContent": "B", "tabs": [ { "name": "A" }, { "name": "B" }, { "name": "C" } ] },
        { "type": 0, "tabs": [ { "name": "Inspector" } ] } ] } })"));
    ASSERT_EQ (world.manager->openPanels.size(), 2);
    auto* p = world.manager->openPanels[0];

    // Detaching the selected middle tab into a window selects the former third.
    p->detachTab (p->header.getTabForContent (p->getContentForName ("B")), true);
    // With true as its second argument detachTab puts the tab into a window of its own.
    ASSERT_EQ (world.manager->openWindows.size(), 1);
    EXPECT_TRUE (world.manager->openWindows[0]->panel->hasContent ("B"));
    EXPECT_EQ (p->currentContent->contentName, "C");

    // A double click on A's tab: only A and the Inspector stay; again, all comes back.
    const auto tabA = p->header.getTabForContent (p->getContentForName ("A"));
    // Called directly on the tab, with a click count of 2. The full view is entered later, through
    // the message loop, hence the wait.
    tabA->mouseDoubleClick ({ Desktop::getInstance().getMainMouseSource(), {}, {}, 0, 0, 0, 0, 0, tabA, tabA, {}, {}, {}, 2, false });
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return world.manager->fullViewContent != nullptr; }));
    StringArray names;
    for (auto* panel : world.manager->openPanels)
        for (auto* c : panel->contents)
            names.add (c->contentName);
    EXPECT_EQ (names.joinIntoString (" "), "A Inspector");
    EXPECT_TRUE (world.manager->openWindows.isEmpty());

    // Null will do here, because leaving the full view does not depend on the content passed.
    world.manager->toggleTemporaryFullContent (nullptr);
    names.clear();
    for (auto* panel : world.manager->openPanels)
        for (auto* c : panel->contents)
            names.add (c->contentName);
    // Docked panels come first, then the window's. B last shows that it floats again and was not
    // put back between A and C.
    EXPECT_EQ (names.joinIntoString (" "), "A C Inspector B");
    EXPECT_EQ (world.manager->openWindows.size(), 1);
    world.manager->clearAllPanelsAndWindows();
    host.removeChildComponent (&root);
}
