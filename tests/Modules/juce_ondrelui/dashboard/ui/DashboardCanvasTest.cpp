/*
 * Calls a dashboard canvas's wheel, key, menu, drag and resize handlers directly and checks where
 * items and their views end up and which undo step is left. The tests share one fixture that owns
 * the world, a 1200 x 800 canvas over its dashboard and a selection manager. Item positions count
 * from the canvas centre, so a corner is drawn at (600, 400) + viewOffset + position x zoom. Item
 * values are mostly read straight after a call, while views and flags that follow a parameter
 * catch up through the message loop, which is why those checks use pumpUntil.
 */
#include "../DashboardFixtures.h"
#include <juce_ondrelui/dashboard/ui/DashboardManagerView.h>
#include "helpers/MenuDescription.h"
#include "helpers/WidgetCleanup.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** A dashboard's canvas, 1200 x 800, over the world's dashboard, with a selection. */
    struct DashboardCanvasWorld
    {
        // Both modes are set and their messages delivered before the canvas exists, so it starts
        // in edit mode without edge snapping. The history is cleared last, so that checks of
        // canUndo and of a step's name see nothing of the set-up.
        DashboardCanvasWorld()
        {
            w.dashboards->editMode->setValue (true);
            w.dashboards->snapping->setValue (false);
            drainMessages();
            canvas = std::make_unique<DashboardItemManagerUI> (&w.dashboard->itemManager);
            canvas->animateNewItems = false;
            canvas->setSize (1200, 800);
            w.undo().clearUndoHistory();
        }

        ~DashboardCanvasWorld()
        {
            canvas.reset();
            w.undo().clearUndoHistory();
        }

        // The view arrives through the message loop, hence the wait, and the selection is emptied
        // afterwards so that a test starts with nothing selected. The wait is an EXPECT because
        // gtest's ASSERT macros need a function returning void; if it fails, the caller still gets
        // the item, but without a view.
        DashboardItem* addItem (Point<float> position, Point<float> size = { 100, 50 }, const String& name = "Item")
        {
            auto* item = new DashboardItem (name);
            item->viewUIPosition->setPoint (position.x, position.y);
            item->viewUISize->setPoint (size.x, size.y);
            manager().addItem (item, var(), false);
            EXPECT_TRUE (pumpUntil ([&] { return canvas->getUIForItem (item) != nullptr; })) << "the canvas made no view of " << name;
            selection.clearSelection();
            return item;
        }

        BaseItemMinimalUI<DashboardItem>* viewOf (DashboardItem* item)    { return canvas->getUIForItem (item); }
        DashboardItemManager& manager()                                     { return w.dashboard->itemManager; }

        // A single click on c, in c's own coordinates: c is both event component and originator,
        // and the press position equals the current one, so no drag distance is reported.
        MouseEvent mouseOn (Component& c, Point<float> at, ModifierKeys mods = {})
        {
            return MouseEvent (Desktop::getInstance().getMainMouseSource(), at, mods,
                               MouseInputSource::defaultPressure, MouseInputSource::defaultOrientation,
                               MouseInputSource::defaultRotation, MouseInputSource::defaultTiltX, MouseInputSource::defaultTiltY,
                               &c, &c, Time::getCurrentTime(), at, Time::getCurrentTime(), 1, false);
        }

        void wheel (Point<float> at, float deltaY, ModifierKeys mods = {})
        {
            MouseWheelDetails d {};
            d.deltaY = deltaY;
            canvas->mouseWheelMove (mouseOn (*canvas, at, mods), d);
        }

        /** A drag of the item's view over the canvas whose grab point is at the mouse. */
        DragAndDropTarget::SourceDetails dragOf (DashboardItem* item, Point<int> mouse, Point<int> grab = {})
        {
            auto description = viewOf (item)->getDragDescription();
            description.getDynamicObject()->setProperty ("offsetX", grab.x);
            description.getDynamicObject()->setProperty ("offsetY", grab.y);
            return { description, viewOf (item), mouse };
        }

        /** Press (the move reference), moves, drop. */
        void dragTo (DashboardItem* item, Point<int> mouse, Point<int> grab = {})
        {
            // The reference has to be taken before the first move, because the items already move
            // while the drag is live and the undo step must lead back to where they stood at the
            // press.
            item->setMovePositionReference (true);
            canvas->itemDragEnter (dragOf (item, mouse, grab));
            canvas->itemDragMove (dragOf (item, mouse, grab));
            canvas->itemDropped (dragOf (item, mouse, grab));
        }

        // Members are destroyed from the bottom up: canvas, world, selection manager, cleanup.
        // Keep that order, as the canvas works on the world's item manager.
        WidgetCleanup cleanup;
        InspectableSelectionManager selection { true };
        DashboardWorld w;
        std::unique_ptr<DashboardItemManagerUI> canvas;
    };
}

TEST (DashboardCanvas, ViewsSitAtTheMappedCornerScaledAroundItAndOnlyOnTheCanvas)
{
    DashboardCanvasWorld c;
    auto* item = c.addItem ({ 100, 50 }, { 200, 100 });
    auto* view = c.viewOf (item);
    ASSERT_NE (view, nullptr);
    EXPECT_EQ (view->getBounds(), Rectangle<int> (700, 450, 200, 100));
    EXPECT_TRUE (view->isVisible());

    // Zooming leaves the view's own size at 200 x 100 and scales it by a transform about its
    // corner. That corner goes to 600 + 100 + 100 x 2 = 900 and 400 + 50 + 50 x 2 = 550, and the
    // area covered in the parent becomes 400 x 200.
    c.manager().viewOffset = { 100, 50 };
    c.canvas->setViewZoom (2.0f);
    EXPECT_EQ (view->getBounds(), Rectangle<int> (900, 550, 200, 100));
    EXPECT_EQ (view->getTransform().mat00, 2.0f);
    EXPECT_EQ (view->getBoundsInParent(), Rectangle<int> (900, 550, 400, 200));
    EXPECT_EQ (view->viewZoom, 2.0f);

    // Off the canvas, or "Is Visible" off: hidden.
    item->viewUIPosition->setPoint (5000, 0);
    EXPECT_TRUE (pumpUntil ([&] { return ! view->isVisible(); }));
    item->viewUIPosition->setPoint (0, 0);
    EXPECT_TRUE (pumpUntil ([&] { return view->isVisible(); }));
    item->isVisible->setValue (false);
    EXPECT_TRUE (pumpUntil ([&] { return ! view->isVisible(); }));
    item->isVisible->setValue (true);
    EXPECT_TRUE (pumpUntil ([&] { return view->isVisible(); }));

    // A web page has no view on the canvas; the item stays.
    auto* frame = c.manager().addItem (new DashboardIFrameItem(), var(), false);
    drainMessages();
    EXPECT_EQ (c.viewOf (frame), nullptr);
    EXPECT_EQ (c.canvas->getItemViewsCopy().size(), 1);
}

TEST (DashboardCanvas, WheelPansShiftWheelZoomsAroundTheMouseWithinItsRange)
{
    DashboardCanvasWorld c;
    c.wheel ({ 300, 300 }, 0.25f);
    EXPECT_EQ (c.manager().viewOffset, Point<int> (0, 125));

    const Point<int> mouse (900, 200);
    // The point under the mouse is (900 - 600, 200 - 400 - 125) = (300, -325). At zoom 1.5 it
    // would stay there with an offset of (-150, 287.5), but the offset is held in whole pixels, so
    // the way back may be off by one.
    const auto under = c.canvas->getViewPos (mouse);
    c.wheel (mouse.toFloat(), 0.5f, ModifierKeys::shiftModifier);
    EXPECT_FLOAT_EQ (c.manager().viewZoom, 1.5f);
    const auto back = c.canvas->getPosInView (under);
    EXPECT_LE (std::abs (back.x - mouse.x), 1);
    EXPECT_LE (std::abs (back.y - mouse.y), 1);

    // At the ends of 0.1 to 2.0 nothing moves.
    struct Case { float zoom, delta; };
    for (auto k : { Case { 2.0f, 0.5f }, Case { 0.1f, -0.5f } })
    {
        c.canvas->setViewZoom (k.zoom);
        // The offset is compared too, because correcting it for a zoom step that was cut off at
        // the limit would make the canvas creep with each further wheel move.
        const auto offset = c.manager().viewOffset;
        c.wheel (mouse.toFloat(), k.delta, ModifierKeys::shiftModifier);
        EXPECT_FLOAT_EQ (c.manager().viewZoom, k.zoom);
        EXPECT_EQ (c.manager().viewOffset, offset);
    }
}

TEST (DashboardCanvas, HomeKeepsTheZoomAndFrameCentresTheItems)
{
    DashboardCanvasWorld c;
    c.manager().viewOffset = { 40, -70 };
    c.canvas->setViewZoom (0.5f);
    EXPECT_TRUE (c.canvas->keyPressed (KeyPress ('h')));
    EXPECT_EQ (c.manager().viewOffset, Point<int>());
    EXPECT_FLOAT_EQ (c.manager().viewZoom, 0.5f);

    c.manager().viewOffset = { 40, -70 };
    EXPECT_TRUE (c.canvas->keyPressed (KeyPress ('f')));
    EXPECT_EQ (c.manager().viewOffset, Point<int>());

    c.addItem ({ 0, 0 }, { 100, 50 });
    c.addItem ({ 300, 150 }, { 100, 50 });
    EXPECT_TRUE (c.canvas->keyPressed (KeyPress ('f')));
    // The two items span (0, 0) to (400, 200), whose middle is (200, 100). At the zoom of 0.5,
    // still in force from above, it takes an offset of (-100, -50) to centre it.
    EXPECT_EQ (c.manager().viewOffset, Point<int> (-100, -50));
    EXPECT_FALSE (c.canvas->keyPressed (KeyPress ('g')));
}

TEST (DashboardCanvas, TheAddMenuInEditModePlacesTheNewItemAtTheClick)
{
    DashboardCanvasWorld c;
    const auto menu = describe (c.canvas->createAddMenu());
    EXPECT_TRUE (menu.startsWith ("Add Group:-1 Add Comment:-2 Add Dashboard Link:-4 Add IFrame:-5 - Add Item[")) << menu;
    EXPECT_TRUE (menu.endsWith ("] - Hide Tools:-10")) << menu;

    c.canvas->handleAddMenuResult (DashboardItemManagerUI::addCommentId, { 700, 450 });
    ASSERT_EQ (c.manager().getNumItems(), 1);
    auto* comment = dynamic_cast<DashboardCommentItem*> (c.manager().getItemAt (0));
    ASSERT_NE (comment, nullptr);
    EXPECT_EQ (comment->getViewUIPosition(), Point<float> (100, 50));
    EXPECT_EQ (c.w.undo().getUndoDescription(), "Add " + comment->niceName);

    // Scrolled by (100, 50) at zoom 2, the centre is (-50, -25).
    c.manager().viewOffset = { 100, 50 };
    c.canvas->setViewZoom (2.0f);
    struct Case { int id; const char* type; };
    for (auto k : { Case { DashboardItemManagerUI::addGroupId, "DashboardGroupItem" }, Case { DashboardItemManagerUI::addLinkId, "DashboardLinkItem" },
                    Case { DashboardItemManagerUI::addIFrameId, "IFrame" } })
    {
        // (600 - 600 - 100) / 2 = -50 and (400 - 400 - 50) / 2 = -25: the offset is taken off
        // before dividing by the zoom.
        c.canvas->handleAddMenuResult (k.id, { 600, 400 });
        auto* added = c.manager().getItemAt (c.manager().getNumItems() - 1);
        EXPECT_EQ (added->getTypeString(), k.type);
        EXPECT_EQ (added->getViewUIPosition(), Point<float> (-50, -25)) << k.type;
    }

    // A factory choice it does not know makes a plain item; 0 is a dismissed menu.
    c.canvas->handleAddMenuResult (0, { 600, 400 });
    EXPECT_EQ (c.manager().getNumItems(), 4);
    c.canvas->handleAddMenuResult (987654, { 600, 400 });
    EXPECT_EQ (c.manager().getItemAt (4)->getTypeString(), "BaseItem");

    c.w.undo().undo();
    EXPECT_EQ (c.manager().getNumItems(), 4);

    // Use mode: no menu at all.
    c.w.dashboards->editMode->setValue (false);
    // No messages are pumped after the switch: the mode is read at the moment the menu is built.
    EXPECT_TRUE (describe (c.canvas->createAddMenu()).isEmpty());
}

TEST (DashboardCanvas, TheToolsFollowEditModeAndTheirOwnToggle)
{
    DashboardCanvasWorld c;
    EXPECT_TRUE (c.canvas->toolsShown);
    EXPECT_EQ (c.canvas->toolComponents.size(), 11);
    EXPECT_EQ (c.canvas->toolBar.getParentComponent(), c.canvas.get());

    c.canvas->handleAddMenuResult (DashboardItemManagerUI::toggleToolsId, {});
    EXPECT_FALSE (c.canvas->toolsShown);
    EXPECT_TRUE (describe (c.canvas->createAddMenu()).endsWith ("Show Tools:-10"));

    // "Hide Tools", out of and back into edit mode: still hidden; the same for shown.
    for (bool shown : { false, true })
    {
        // Leaving edit mode hides the tools whatever was chosen, and coming back has to restore
        // the choice. toolsShown is false by then in both rounds, so the choice must be remembered
        // apart from it.
        c.canvas->setShowTools (shown);
        c.w.dashboards->editMode->setValue (false);
        EXPECT_TRUE (pumpUntil ([&] { return ! c.canvas->toolsShown; }));
        c.w.dashboards->editMode->setValue (true);
        EXPECT_TRUE (pumpUntil ([&] { return c.canvas->toolsShown == shown; })) << shown;
    }
    EXPECT_EQ (c.manager().getNumItems(), 0);
    EXPECT_FALSE (c.w.undo().canUndo());
}

TEST (DashboardCanvas, ADropOfSelectedItemsMovesThemAllAsOneUndoStep)
{
    DashboardCanvasWorld c;
    auto* a = c.addItem ({ 0, 0 });
    auto* b = c.addItem ({ 200, 0 });
    auto* d = c.addItem ({ 0, 200 });
    c.selection.selectInspectables ({ a, b, d });

    // The grab point (10, 5) ends at the mouse: a's corner goes to view (90, 45).
    c.dragTo (a, { 700, 450 }, { 10, 5 });
    EXPECT_EQ (a->getViewUIPosition(), Point<float> (90, 45));
    // The other selected items take the dragged item's shift of (90, 45), so the distances between
    // them are kept: 200 + 90 = 290.
    EXPECT_EQ (b->getViewUIPosition(), Point<float> (290, 45));
    EXPECT_EQ (d->getViewUIPosition(), Point<float> (90, 245));
    EXPECT_EQ (c.w.undo().getUndoDescription(), "Move 3 items");

    c.w.undo().undo();
    EXPECT_EQ (a->getViewUIPosition(), Point<float> (0, 0));
    EXPECT_EQ (b->getViewUIPosition(), Point<float> (200, 0));
    EXPECT_EQ (d->getViewUIPosition(), Point<float> (0, 200));
    EXPECT_TRUE (pumpUntil ([&] { return c.viewOf (a)->getPosition() == Point<int> (600, 400); }));
}

TEST (DashboardCanvas, GridSnappingPutsTheCornerOnTheGridTowardsZero)
{
    DashboardCanvasWorld c;
    auto* a = c.addItem ({ 0, 0 });
    c.selection.selectInspectable (a);
    c.manager().snapGridMode->setValue (true);
    c.manager().snapGridSize->setValue (20);

    // The corner at view (33, -13).
    c.dragTo (a, { 633, 387 });
    // Grid lines are 20 apart and the corner is cut towards zero: 33 gives 20 and -13 gives 0.
    // Rounding to the nearest line would give 40 and -20.
    EXPECT_EQ (a->getViewUIPosition(), Point<float> (20, 0));
    EXPECT_EQ (c.w.undo().getUndoDescription(), "Move 1 item");
}

TEST (DashboardCanvas, AnEdgeDraggedNearAnotherItemEndsTheGapAwayWithAGuideWhileDragging)
{
    DashboardCanvasWorld c;
    c.w.dashboards->snapping->setValue (true);
    ASSERT_TRUE (pumpUntil ([&] { return c.canvas->enableSnapping; }));

    auto* other = c.addItem ({ 0, 0 }, { 100, 50 });
    auto* a = c.addItem ({ 0, 300 }, { 100, 50 });
    c.selection.selectInspectable (a);
    a->setMovePositionReference (true);

    // The left edge 6 px right of the other's right edge plus 10, 200 px below it.
    const Point<int> mouse (600 + 116, 400 + 200);
    c.canvas->itemDragMove (c.dragOf (a, mouse));
    // The dragged corner is at (116, 200) and the neighbour's right edge at 100. With a gap of 10
    // the target is 110, which is 6 pixels off and close enough to snap; y has no edge near it and
    // stays at 200.
    EXPECT_EQ (a->getViewUIPosition(), Point<float> (110, 200)) << "live";
    ASSERT_TRUE (c.canvas->verticalGuide.isShown());
    // x is 600 + 110. The line runs along both items, from 400 down to 400 + 200 + 50 = 650, and
    // 20 pixels beyond them at either end.
    EXPECT_EQ (c.canvas->verticalGuide.start, Point<float> (710, 380));
    EXPECT_EQ (c.canvas->verticalGuide.end, Point<float> (710, 670));
    EXPECT_FALSE (c.canvas->horizontalGuide.isShown());

    c.canvas->itemDropped (c.dragOf (a, mouse));
    EXPECT_EQ (a->getViewUIPosition(), Point<float> (110, 200));
    EXPECT_EQ (other->getViewUIPosition(), Point<float> (0, 0));
    EXPECT_FALSE (c.canvas->verticalGuide.isShown());
}

TEST (DashboardCanvas, AResizeIsOneUndoStepAndBelowZeroItIsTakenBackSilently)
{
    DashboardCanvasWorld c;
    auto* a = c.addItem ({ 0, 0 }, { 100, 50 });
    c.selection.selectInspectable (a);
    auto* view = c.viewOf (a);

    a->setSizeReference (true);
    c.canvas->itemUIResizeDrag (view, { 30, 15 });
    EXPECT_EQ (a->getViewUISize(), Point<float> (130, 65));
    c.canvas->itemUIResizeEnd (view);
    EXPECT_EQ (c.w.undo().getUndoDescription(), "Resize 1 item");
    EXPECT_TRUE (pumpUntil ([&] { return view->getWidth() == 130; }));

    c.w.undo().clearUndoHistory();
    // The reference is taken anew at 130 x 65. The live size may go below zero, 130 - 200 = -70;
    // it is the end of the drag that puts the reference back and leaves no undo step.
    a->setSizeReference (true);
    c.canvas->itemUIResizeDrag (view, { -200, 0 });
    EXPECT_EQ (a->getViewUISize(), Point<float> (-70, 65));
    c.canvas->itemUIResizeEnd (view);
    EXPECT_EQ (a->getViewUISize(), Point<float> (130, 65));
    EXPECT_FALSE (c.w.undo().canUndo());
}

TEST (DashboardCanvas, AlignAndDistributeNameTheirStepWithTheItemsOfThisCanvas)
{
    DashboardCanvasWorld c;
    auto* a = c.addItem ({ 10, 0 });
    auto* b = c.addItem ({ 50, 100 });
    // An item of another dashboard sits in the same selection. The canvas has to leave it out,
    // which shows in the step's count of 2.
    auto* elsewhere = c.w.dashboards->addItem (nullptr, var(), false)->itemManager.addItem (new DashboardItem(), var(), false);
    c.selection.selectInspectables ({ a, elsewhere, b });

    c.canvas->alignItems (ItemAlignment::left);
    EXPECT_EQ (c.w.undo().getUndoDescription(), "Align 2 items");
    EXPECT_EQ (b->getViewUIPosition().x, 10.0f);

    // Two of this canvas: distribute does nothing; with three the middle one is centred.
    c.w.undo().clearUndoHistory();
    c.canvas->distributeItems (false);
    EXPECT_FALSE (c.w.undo().canUndo());

    auto* d = c.addItem ({ 400, 0 });
    b->viewUIPosition->setPoint (300, 100);
    c.selection.selectInspectables ({ a, b, d });
    c.canvas->distributeItems (false);
    EXPECT_EQ (c.w.undo().getUndoDescription(), "Distribute 3 items");
    // a covers 10 to 110 and d 400 to 500. The 290 between them less b's 100 leaves two gaps of
    // 95, so b starts at 110 + 95 = 205; its y is untouched.
    EXPECT_EQ (b->getViewUIPosition(), Point<float> (205, 100));
}

TEST (DashboardCanvas, DropsOfControlsAndContainersMakeUnselectedItemsAtTheMouse)
{
    DashboardCanvasWorld c;
    ControllableEditor row ({ c.w.level }, false);
    const Point<int> mouse (700, 450);
    // The description is empty, so what is made depends on the component the drag came from and
    // not on dragged data.
    c.canvas->itemDropped ({ var(), &row, mouse });

    ASSERT_EQ (c.manager().getNumItems(), 1);
    auto* item = dynamic_cast<DashboardParameterItem*> (c.manager().getItemAt (0));
    ASSERT_NE (item, nullptr);
    EXPECT_EQ (item->getViewUIPosition(), Point<float> (100, 50));
    EXPECT_FALSE (item->isSelected);
    // The drop leaves its item unselected, yet selectItemOnAdd must read true afterwards, or items
    // added later in other ways would stay unselected as well.
    EXPECT_TRUE (c.manager().selectItemOnAdd);
    c.w.undo().undo();
    EXPECT_EQ (c.manager().getNumItems(), 0);

    // A dashboard row: another dashboard becomes a container item; the dashboard shown adds nothing.
    auto* second = c.w.dashboards->addItem (nullptr, var(), false);
    DashboardUI secondRow (second), ownRow (c.w.dashboard);
    c.canvas->itemDropped ({ var(), &ownRow, mouse });
    EXPECT_EQ (c.manager().getNumItems(), 0);
    c.canvas->itemDropped ({ var(), &secondRow, mouse });
    ASSERT_EQ (c.manager().getNumItems(), 1);
    EXPECT_NE (dynamic_cast<DashboardCCItem*> (c.manager().getItemAt (0)), nullptr);

    // Anything else is accepted and ignored; in use mode nothing is added.
    Label other;
    // Interest is declared even for a source of no use; the sorting out happens in itemDropped.
    EXPECT_TRUE (c.canvas->isInterestedInDragSource ({ var(), &other, mouse }));
    c.canvas->itemDropped ({ var(), &other, mouse });
    c.w.dashboards->editMode->setValue (false);
    c.canvas->itemDropped ({ var(), &row, mouse });
    EXPECT_EQ (c.manager().getNumItems(), 1);
}

TEST (DashboardCanvas, ArrowKeysMoveTheItemByTwoTenOrOneAsOneUndoStepEach)
{
    DashboardCanvasWorld c;
    auto* a = c.addItem ({ 0, 0 });
    auto* view = dynamic_cast<DashboardItemUI*> (c.viewOf (a));
    ASSERT_NE (view, nullptr);

    // Each row starts where the one before ended. With both modifiers the last step is 10, from
    // (1, 10) to (1, 0), so shift wins over alt.
    struct Case { KeyPress key; Point<float> to; };
    const Case cases[] = {
        { KeyPress (KeyPress::rightKey), { 2, 0 } },
        { KeyPress (KeyPress::downKey, ModifierKeys::shiftModifier, 0), { 2, 10 } },
        { KeyPress (KeyPress::leftKey, ModifierKeys::altModifier, 0), { 1, 10 } },
        { KeyPress (KeyPress::upKey, ModifierKeys (ModifierKeys::altModifier | ModifierKeys::shiftModifier), 0), { 1, 0 } },
    };
    for (auto& k : cases)
    {
        EXPECT_TRUE (view->keyPressed (k.key));
        EXPECT_EQ (a->getViewUIPosition(), k.to) << k.key.getTextDescription();
    }
    EXPECT_FALSE (view->keyPressed (KeyPress ('a')));

    c.w.undo().undo();
    EXPECT_EQ (a->getViewUIPosition(), Point<float> (1, 10));
    // Also in use mode.
    c.w.dashboards->editMode->setValue (false);
    EXPECT_TRUE (view->keyPressed (KeyPress (KeyPress::rightKey)));
    EXPECT_EQ (a->getViewUIPosition(), Point<float> (3, 10));
}

TEST (DashboardCanvas, InUseModeAnItemViewIsAPlainControl)
{
    DashboardCanvasWorld c;
    auto* a = c.addItem ({ 0, 0 });
    auto* view = dynamic_cast<DashboardItemUI*> (c.viewOf (a));
    ASSERT_NE (view, nullptr);
    EXPECT_TRUE (view->resizer.isVisible());
    EXPECT_EQ (view->resizer.getBounds(), Rectangle<int> (90, 40, 10, 10));

    c.w.dashboards->editMode->setValue (false);
    // The resizer's visibility serves as the sign that the mode change has arrived; the drag and
    // lasso flags are read after it.
    ASSERT_TRUE (pumpUntil ([&] { return ! view->resizer.isVisible(); }));
    EXPECT_FALSE (view->dragEnabled);
    EXPECT_FALSE (c.canvas->lassoEnabled);

    view->mouseDown (c.mouseOn (*view, { 20, 20 }, ModifierKeys::leftButtonModifier));
    EXPECT_FALSE (a->isSelected);

    c.w.dashboards->editMode->setValue (true);
    ASSERT_TRUE (pumpUntil ([&] { return view->resizer.isVisible(); }));
    view->mouseDown (c.mouseOn (*view, { 20, 20 }, ModifierKeys::leftButtonModifier));
    EXPECT_TRUE (a->isSelected);
}
