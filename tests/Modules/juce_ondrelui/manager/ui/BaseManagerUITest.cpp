/*
 * Sets a list panel beside a manager of items and checks that the views follow it in order, place,
 * filter and culling. Changes made to the manager on the test's own thread are expected in the
 * panel at once; pumpUntil() is there where a timer or a posted message does the work, as in the
 * animation and the search. A row takes 24 px plus a gap of 2, so with no row hidden, row n starts
 * at 26 n. The last test uses a free view, where items have positions instead of an order.
 */
#include <gtest/gtest.h>
#include "ManagerUIFixtures.h"
#include <juce_ondrelui/manager/ui/BaseManagerViewUI.h>
#include "helpers/MessageLoop.h"

using namespace juce;
using namespace lumivar::test;

TEST (BaseManagerUI, ListGeometryStacksViewsWithSpacing)
{
    ListPanelWorld w ({ "A", "B", "C" });
    auto views = w.panel->getItemViewsCopy();
    ASSERT_EQ (views.size(), 3);

    // Inside a 2 px margin, under the 24 px header, less the 12 px scroll-bar reserve.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (views[i]->getY(), i * 26) << i;
        EXPECT_EQ (views[i]->getHeight(), 24);
        EXPECT_EQ (views[i]->getWidth(), 200 - 4 - 12);
    }
    // The top is margin 2 plus header 24, and the panel's 300 px less 26 above and 2 below leave
    // 272.
    EXPECT_EQ (w.panel->viewport.getBounds(), Rectangle<int> (2, 26, 196, 272));
    EXPECT_EQ (w.panel->viewport.getScrollBarThickness(), 10);
    // Three rows have two gaps between them, 76 px in all, with no gap after the last.
    EXPECT_EQ (w.panel->container.getHeight(), 2 * 26 + 24);
}

TEST (BaseManagerUI, FollowsAddRemoveAndReorder)
{
    ListPanelWorld w ({ "A", "B", "C" });
    // Without the animation a new view has its final bounds as soon as it is added.
    w.panel->animateNewItems = false;

    w.world.add ("D");
    EXPECT_EQ (w.viewNames(), "A,B,C,D");
    EXPECT_EQ (w.panel->getItemViewsCopy().getLast()->getY(), 3 * 26);

    w.world.manager.moveItemToIndex (w.item (3), 0, false);
    EXPECT_EQ (w.viewNames(), "D,A,B,C");
    EXPECT_EQ (w.panel->getUIForItem (w.item (0))->getY(), 0);

    // item() goes by the manager's present order: after the move that is D,A,B,C, so index 1 is A.
    w.world.manager.removeItem (w.item (1), false);
    EXPECT_EQ (w.viewNames(), "D,B,C");
    EXPECT_EQ (w.panel->getUIForItem (w.item (2))->getY(), 2 * 26);

    w.world.manager.removeItems ({ w.item (0), w.item (2) }, false);
    EXPECT_EQ (w.viewNames(), "B");
}

TEST (BaseManagerUI, NewViewIsAnimatedFromTenByTenToItsPlace)
{
    ListPanelWorld w ({ "A" });
    w.world.add ("B");
    auto* view = w.panel->getUIForItem (w.item (1));
    ASSERT_NE (view, nullptr);
    EXPECT_TRUE (w.panel->itemAnimator.isAnimating (view));
    // The list keeps the viewport's 2 px left margin inside the container.
    EXPECT_EQ (view->getBounds(), Rectangle<int> (2, 26, 10, 10));
    // The view starts at its final position and grows from there: 10 x 10 becomes 184 x 24, where
    // 184 = 200 - 4 - 12.
    EXPECT_EQ (w.panel->itemAnimator.getComponentDestination (view), Rectangle<int> (2, 26, 184, 24));
    EXPECT_TRUE (pumpUntil ([&] { return ! w.panel->itemAnimator.isAnimating (view); }));
    EXPECT_EQ (view->getBounds(), Rectangle<int> (2, 26, 184, 24));
}

TEST (BaseManagerUI, AddedEventForAGoneItemWarnsAndAddsNothing)
{
    ListPanelWorld w ({ "A" });
    LogCapture log;
    // Handed over directly with no item, as when the item has been deleted before its event is
    // delivered.
    w.panel->newMessage (BaseManager<Thing>::ManagerEvent (BaseManager<Thing>::ManagerEvent::addedOne, nullptr));
    EXPECT_EQ (w.panel->getItemViewsCopy().size(), 1);
    EXPECT_TRUE (log.anyLineContains ("BaseManagerUI::!!Item added but null")) << joined (log.getLines());
}

TEST (BaseManagerUI, DroppedMessagesRebuildFromTheList)
{
    ListPanelWorld w ({ "A", "B", "C" });

    // Queued events the panel never got, as when a full queue drops them.
    w.world.manager.removeAsyncManagerListener (w.panel.get());
    w.world.add ("D");
    w.world.add ("E");
    w.world.manager.moveItemToIndex (w.item (4), 0, false);
    w.world.manager.removeItem (w.item (2), false);
    // The manager now holds E,A,C,D. The panel missed both additions and the move, yet B's view is
    // gone: removals reach it by another way than this listener, so no view is left for a deleted
    // item.
    EXPECT_EQ (w.viewNames(), "A,C");

    w.world.manager.addAsyncManagerListener (w.panel.get());
    // Stands in for the queue's own call after an overflow. The rebuild has to add the views of E
    // and D and put all four in the manager's order.
    w.panel->messagesDropped();
    EXPECT_EQ (w.viewNames(), "E,A,C,D");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (w.panel->getItemViewsCopy()[i]->getY(), i * 26);
}

TEST (BaseManagerUI, SearchFiltersByNiceNameIgnoringCase)
{
    ListPanelWorld w ({ "CAB", "Ax", "lab" });
    w.panel->searchField = std::make_unique<TextEditor>();
    w.panel->addAndMakeVisible (w.panel->searchField.get());
    w.panel->searchField->addListener (w.panel.get());

    // A copy taken before the filter runs, so index 1 stays "Ax" throughout. The text "ab" is
    // found in "CAB" and "lab" but not there.
    auto views = w.panel->getItemViewsCopy();
    w.panel->searchField->setText ("ab", true);
    // TextEditor posts its change as a message, so the filter has not run yet when setText()
    // returns.
    EXPECT_TRUE (pumpUntil ([&] { return ! views[1]->isVisible(); }));
    EXPECT_TRUE (views[0]->isVisible());
    EXPECT_FALSE (views[1]->isVisible());
    EXPECT_TRUE (views[2]->isVisible());
    // Hidden views take no room.
    EXPECT_EQ (views[2]->getY(), 26);
    EXPECT_EQ (w.panel->getFilteredItemUIs().size(), 2);
    EXPECT_EQ (w.panel->searchField->getBounds(), Rectangle<int> (4, 4, 146, 20));

    w.panel->searchField->setText ("", true);
    EXPECT_TRUE (pumpUntil ([&] { return views[1]->isVisible(); }));
    for (auto* v : w.panel->getItemViewsCopy())
        EXPECT_TRUE (v->isVisible());
    EXPECT_EQ (w.panel->getItemViewsCopy()[2]->getY(), 52);
}

TEST (BaseManagerUI, ViewsOutsideTheViewportAreCulled)
{
    ListPanelWorld w;
    w.panel->animateNewItems = false;
    for (int i = 0; i < 20; ++i)
        w.world.add ("T" + String (i));
    w.panel->setSize (200, 100);       // the viewport shows y 0..72 of the list
    w.panel->resized();

    auto views = w.panel->getItemViewsCopy();
    ASSERT_EQ (views.size(), 20);
    EXPECT_TRUE (views[0]->isVisible());
    // Row 2 spans 52 to 76 and is cut by the lower edge at 72, but a view that shows in part must
    // stay visible.
    EXPECT_TRUE (views[2]->isVisible());
    EXPECT_FALSE (views[3]->isVisible());      // starts at 78, below 26 + 72
    EXPECT_FALSE (views[19]->isVisible());

    // Scrolling alone has to redo the culling. The viewport now shows 260 to 332: row 8 ends at
    // 232, row 12 starts at 312 and shows in part, and row 13 starts at 338.
    w.panel->viewport.setViewPosition (0, 26 * 10);
    EXPECT_FALSE (views[0]->isVisible());
    EXPECT_FALSE (views[8]->isVisible());
    EXPECT_TRUE (views[10]->isVisible());
    EXPECT_TRUE (views[12]->isVisible());
    EXPECT_FALSE (views[13]->isVisible());
}

TEST (BaseManagerUI, AddButtonFollowsWhetherTheUserMayAdd)
{
    ListPanelWorld w;
    EXPECT_EQ (w.panel->addItemButton->getParentComponent(), w.panel.get());
    EXPECT_EQ (w.panel->addItemButton->getBounds(), Rectangle<int> (176, 4, 20, 20));

    // Without a factory the button adds a default item at once, as one undo step.
    w.panel->buttonClicked (w.panel->addItemButton.get());
    EXPECT_EQ (w.world.manager.items.size(), 1);
    EXPECT_EQ (w.viewNames(), "Thing");
    w.world.undo().undo();
    EXPECT_EQ (w.world.manager.items.size(), 0);
    EXPECT_EQ (w.viewNames(), "");

    w.panel->setShowAddButton (false);
    EXPECT_EQ (w.panel->addItemButton->getParentComponent(), nullptr);
}

TEST (BaseManagerUI, EmptyTextIsDrawnOnlyWithoutItems)
{
    ListPanelWorld w;
    w.panel->backgroundColour = Colours::black;
    auto centre = [&w]
    {
        Image image (Image::ARGB, w.panel->getWidth(), w.panel->getHeight(), true);
        Graphics g (image);
        // paint() draws the panel without its children, so the button and the item views add no
        // brightness. The value returned is the largest red found anywhere in the image.
        w.panel->paint (g);
        int bright = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                bright = jmax (bright, (int) image.getPixelAt (x, y).getRed());
        return bright;
    };

    EXPECT_EQ (centre(), 0);
    w.panel->emptyText = "Nothing here yet";
    // White at 0.4 over black: at most about 102.
    const int brightest = centre();
    // 0.4 x 255 is 102. Thin, smoothed letters may not reach it, so the lower bound is loose,
    // while 103 leaves one step for rounding.
    EXPECT_GT (brightest, 60);
    EXPECT_LE (brightest, 103);

    w.world.add ("A");
    EXPECT_EQ (centre(), 0);
}

TEST (BaseManagerUI, FreeViewPlacesViewsAroundItsCentreAndADropMovesInsteadOfReordering)
{
    ListPanelWorld w ({ "A", "B" });
    w.item (0)->viewUIPosition->setPoint (30, 40);
    w.item (1)->viewUIPosition->setPoint (100, 10);

    BaseManagerViewUI<ThingManager, Thing, ThingView> view ("View", &w.world.manager);
    Component pane;
    view.cornerPane = &pane;
    view.addExistingItemUIs();
    view.setSize (400, 300);

    // The view origin is the centre, (200, 150).
    auto views = view.getItemViewsCopy();
    ASSERT_EQ (views.size(), 2);
    EXPECT_EQ (views[0]->getPosition(), Point<int> (230, 190));
    EXPECT_EQ (views[1]->getPosition(), Point<int> (300, 160));
    EXPECT_EQ (views[0]->getParentComponent(), &view);
    // Height less the 28 px header is 272: side max (80, 54) = 80, so a 60 px pane.
    EXPECT_EQ (pane.getBounds(), Rectangle<int> (330, 230, 60, 60));

    auto description = views[0]->getDragDescription();
    // With both offsets at 0 the drop point is where the view's corner goes: (110, 15) less the
    // origin (200, 150) gives (-90, -135).
    description.getDynamicObject()->setProperty ("offsetX", 0);
    description.getDynamicObject()->setProperty ("offsetY", 0);
    const DragAndDropTarget::SourceDetails drop (description, views[0], { 110, 15 });
    w.item (0)->setMovePositionReference (false);
    view.itemDragEnter (drop);
    view.itemDropped (drop);
    EXPECT_FALSE (view.dragHovering);
    // The index -1 stands for no place in the list, and the order A,B stays. The drop changes the
    // item's position instead, as a named undo step.
    EXPECT_EQ (view.getDropIndexForPosition ({ 0, 0 }), -1);
    EXPECT_EQ (w.world.names(), "A,B");
    EXPECT_EQ (w.item (0)->getViewUIPosition(), Point<float> (-90, -135));
    EXPECT_EQ (w.world.undo().getUndoDescription(), "Move 1 item");
}
