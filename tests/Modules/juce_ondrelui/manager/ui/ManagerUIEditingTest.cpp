/*
 * Tests editing through the list panel: reordering by drag, moving items between panels, range
 * selection, aligning and distributing. Drops and commands are called directly on the panel,
 * without a window. The index and order calculations are also checked on their own through
 * ItemAlignment. Most tests clear the undo history after their setup, so that a single undo
 * followed by an empty history proves the whole edit was one step.
 */
#include <gtest/gtest.h>
#include "ManagerUIFixtures.h"
#include "helpers/MessageLoop.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    using Details = DragAndDropTarget::SourceDetails;

    // The position is in the coordinates of the panel receiving the drag, while the description
    // and the source component come from the view.
    Details dragOf (ThingView* view, Point<int> at)
    {
        return Details (view->getDragDescription(), view, at);
    }

    /** The panel-local point at a fraction of the view's height. */
    Point<int> over (ThingPanel& panel, ThingView* view, float fraction)
    {
        // The view may sit inside a nested container, so its bounds are converted from its parent
        // to the panel.
        const auto r = panel.getLocalArea (view->getParentComponent(), view->getBounds());
        return { r.getCentreX(), r.getY() + (int) (r.getHeight() * fraction) };
    }

    void placeAt (Thing* t, float x, float y, float w, float h)
    {
        t->viewUIPosition->setPoint (x, y);
        t->viewUISize->setPoint (w, h);
    }

    float xOf (Thing* t)  { return t->viewUIPosition->x; }
    float yOf (Thing* t)  { return t->viewUIPosition->y; }
}

TEST (ManagerUIEditing, DropTargetsInTheList)
{
    // insertion index, current position, count -> target
    struct Case { int insertion, current, count, target; };
    // An insertion index of -1 means after the last, so the target is count - 1. Otherwise, a slot
    // after the current position moves back by one once the item is taken out: from 0 into slot 2
    // gives target 1, and from 1 into slot 2 gives 1, no move. Slots at or before the current
    // position are used as they are.
    for (auto c : { Case { -1, 0, 3, 2 }, Case { 0, 2, 3, 0 }, Case { 1, 1, 3, 1 }, Case { 2, 1, 3, 1 },
                    Case { 2, 0, 3, 1 }, Case { -1, 2, 3, 2 }, Case { 0, 0, 1, 0 } })
        EXPECT_EQ (ItemAlignment::getMoveTarget (c.insertion, c.current, c.count), c.target)
            << c.insertion << " " << c.current << " " << c.count;

    using R = Rectangle<int>;
    // The rows have their centres at 12, 38 and 64. The index is that of the first row whose
    // centre lies below the pointer, so 11 gives 0, 12 already gives 1, and from 64 on the result
    // is -1.
    const Array<R> rows { R (0, 0, 100, 24), R (0, 26, 100, 24), R (0, 52, 100, 24) };
    struct Point_ { int y, index; };
    for (auto p : { Point_ { 0, 0 }, Point_ { 11, 0 }, Point_ { 12, 1 }, Point_ { 37, 1 }, Point_ { 38, 2 }, Point_ { 64, -1 }, Point_ { 500, -1 } })
        EXPECT_EQ (ItemAlignment::getInsertionIndex (false, { 50, p.y }, rows), p.index) << p.y;
    // Horizontally only x counts, against a centre of 50: y 500 is far outside the row and changes
    // nothing.
    EXPECT_EQ (ItemAlignment::getInsertionIndex (true, { 49, 500 }, Array<R> { R (0, 0, 100, 24) }), 0);
    EXPECT_EQ (ItemAlignment::getInsertionIndex (true, { 50, 0 }, Array<R> { R (0, 0, 100, 24) }), -1);
}

TEST (ManagerUIEditing, ReorderByDragIsOneUndoStep)
{
    ListPanelWorld w ({ "1", "2", "3" });
    auto views = w.panel->getItemViewsCopy();

    // The first below the last: after the last view, target 2.
    const auto below = over (*w.panel, views[2], 0.9f);
    w.panel->itemDragEnter (dragOf (views[0], below));
    EXPECT_TRUE (w.panel->dragHovering);
    w.panel->itemDragMove (dragOf (views[0], below));
    EXPECT_EQ (w.panel->dropIndex, -1);
    w.panel->itemDropped (dragOf (views[0], below));
    EXPECT_FALSE (w.panel->dragHovering);

    EXPECT_EQ (w.world.names(), "2,3,1");
    EXPECT_EQ (w.viewNames(), "2,3,1");

    ASSERT_TRUE (w.world.undo().undo());
    EXPECT_EQ (w.world.names(), "1,2,3");
    EXPECT_EQ (w.viewNames(), "1,2,3");
    // If the drag had been recorded as several steps, some would still be left to undo.
    EXPECT_FALSE (w.world.undo().canUndo());

    // The third above the first: target 0. A view dropped on its own place moves nothing.
    views = w.panel->getItemViewsCopy();
    // The views are fetched again above because the undo changed their order.
    w.panel->itemDropped (dragOf (views[2], over (*w.panel, views[0], 0.1f)));
    EXPECT_EQ (w.world.names(), "3,1,2");
    // Cleared so that canUndo() below would reveal a step recorded by a drop that moves nothing.
    w.world.undo().clearUndoHistory();
    views = w.panel->getItemViewsCopy();
    // The upper part of the second view gives slot 1, which is the item's own position.
    w.panel->itemDropped (dragOf (views[1], over (*w.panel, views[1], 0.1f)));
    EXPECT_EQ (w.world.names(), "3,1,2");
    EXPECT_FALSE (w.world.undo().canUndo());
}

TEST (ManagerUIEditing, DropFromAnotherPanelMovesTheItemInOneStep)
{
    ListPanelWorld w ({ "A", "B" });
    ThingManager other ("Others");
    w.world.engine.engine.addChildContainer (&other);
    auto* x = new Thing();
    x->setNiceName ("X");
    x->value->setValue (5.0f);
    other.addItem (x, var(), false);
    ThingPanel otherPanel ("Others", &other);
    // X was added before this panel existed, so its view has to be made explicitly.
    otherPanel.addExistingItemUIs();
    otherPanel.setSize (200, 300);
    w.world.undo().clearUndoHistory();

    auto* source = otherPanel.getItemViewsCopy()[0];
    auto views = w.panel->getItemViewsCopy();
    ASSERT_TRUE (w.panel->isInterestedInDragSource (dragOf (source, {})));
    // The upper part of B's view means before B, so X lands at index 1.
    w.panel->itemDropped (dragOf (source, over (*w.panel, views[1], 0.1f)));

    EXPECT_EQ (w.world.names(), "A,X,B");
    EXPECT_FLOAT_EQ (w.item (1)->value->floatValue(), 5.0f);
    EXPECT_EQ (other.items.size(), 0);
    // The source panel must follow its manager and drop the view of the item that left.
    EXPECT_EQ (otherPanel.getItemViewsCopy().size(), 0);
    EXPECT_EQ (w.world.undo().getUndoDescription(), "Move X");

    ASSERT_TRUE (w.world.undo().undo());
    EXPECT_EQ (w.world.names(), "A,B");
    ASSERT_EQ (other.items.size(), 1);
    EXPECT_EQ (other.items[0]->niceName, "X");
    EXPECT_EQ (otherPanel.getItemViewsCopy().size(), 1);
    // Leaving one manager and entering the other count as a single step, so nothing remains after
    // one undo.
    EXPECT_FALSE (w.world.undo().canUndo());

    w.world.undo().clearUndoHistory();
    // The second manager is destroyed before the world, so it leaves the engine here, after the
    // history that mentions its item is cleared.
    w.world.engine.engine.removeChildContainer (&other);
}

TEST (ManagerUIEditing, ForeignDragsAreRefused)
{
    ListPanelWorld w ({ "A" });
    Label stranger;
    // The object is shared by reference, so changing dataType below also changes what later
    // descriptions contain.
    DynamicObject::Ptr d = new DynamicObject();
    d->setProperty ("dataType", "Cue");
    EXPECT_FALSE (w.panel->isInterestedInDragSource (Details (var (d.get()), &stranger, {})));
    // A plain string is refused even when it equals the accepted type, as the type is read from
    // the dataType property.
    EXPECT_FALSE (w.panel->isInterestedInDragSource (Details (var ("Thing"), &stranger, {})));
    d->setProperty ("dataType", "Thing");
    // The check looks at the description and not at the source, so even a label passes. The drop
    // below must therefore test the source itself.
    EXPECT_TRUE (w.panel->isInterestedInDragSource (Details (var (d.get()), &stranger, {})));

    // A drop of something that is no item view changes nothing.
    w.panel->itemDragEnter (Details (var (d.get()), &stranger, {}));
    w.panel->itemDropped (Details (var (d.get()), &stranger, {}));
    EXPECT_FALSE (w.panel->dragHovering);
    EXPECT_EQ (w.world.names(), "A");
    EXPECT_FALSE (w.world.undo().canUndo());
}

TEST (ManagerUIEditing, ShiftClickSelectsTheRange)
{
    ListPanelWorld w ({ "1", "2", "3", "4", "5" });
    auto views = w.panel->getItemViewsCopy();
    auto selected = [&w]
    {
        StringArray s;
        for (auto* t : w.selection.getInspectablesAs<Thing>())
            s.add (t->niceName);
        return s.joinIntoString (",");
    };

    w.item (0)->select (false, true);
    // The range runs from the selected item to the clicked one, both included.
    w.panel->requestRangeSelection (views[3]);
    EXPECT_EQ (selected(), "1,2,3,4");

    w.item (4)->select (false, true);
    w.panel->requestRangeSelection (views[2]);
    // The range is selected from the anchor towards the click, so going upwards gives 5, 4, 3 and
    // not list order.
    EXPECT_EQ (selected(), "5,4,3");

    w.selection.clearSelection();
    // Without a selected item there is no anchor, and just the clicked view's item is selected.
    w.panel->requestRangeSelection (views[1]);
    EXPECT_EQ (selected(), "2");

    // Shift-click on the view of the only selected item changes nothing.
    w.panel->requestRangeSelection (views[1]);
    EXPECT_EQ (selected(), "2");
}

TEST (ManagerUIEditing, AlignModesMoveSelectedItemsInOneStep)
{
    // Modes 0 and 2 use the smallest x and y. Modes 1 and 3 line up the far edges: the rightmost
    // is 40 + 20 = 60, so an item 10 wide goes to x 50, and the lowest is 30 + 20 = 50, so an item
    // 30 high goes to y 20. Modes 4 and 5 use the mean of the centres. The other axis stays as it
    // was.
    struct Case { int mode; float x[3], y[3]; };
    // Items at (10, 0, 10x10), (40, 30, 20x20), (25, 5, 10x30).
    const Case cases[] = {
        { 0, { 10, 10, 10 }, { 0, 30, 5 } },
        { 1, { 50, 40, 50 }, { 0, 30, 5 } },
        { 2, { 10, 40, 25 }, { 0, 0, 0 } },
        { 3, { 10, 40, 25 }, { 40, 30, 20 } },
        { 4, { 30, 25, 30 }, { 0, 30, 5 } },          // mean centre x (15 + 50 + 30) / 3 = 31.67
        { 5, { 10, 40, 25 }, { 17.5f, 12.5f, 5 } },   // mean centre y (5 + 40 + 20) / 3 = 21.67
    };

    for (auto& c : cases)
    {
        ListPanelWorld w ({ "A", "B", "C" });
        placeAt (w.item (0), 10, 0, 10, 10);
        placeAt (w.item (1), 40, 30, 20, 20);
        placeAt (w.item (2), 25, 5, 10, 30);
        w.selection.selectInspectables ({ w.item (0), w.item (1), w.item (2) });
        w.world.undo().clearUndoHistory();

        w.panel->alignItems (c.mode);
        EXPECT_EQ (w.world.undo().getUndoDescription(), "Align 3 items") << c.mode;
        for (int i = 0; i < 3; ++i)
        {
            // The mean centre is no whole number, so the expected position is worked out here:
            // 31.67 - 5 = 26.67 for the items 10 wide and 31.67 - 10 = 21.67 for the one 20 wide.
            const float cx = c.mode == 4 ? 95.0f / 3.0f - w.item (i)->viewUISize->x * 0.5f : c.x[i];
            const float cy = c.mode == 5 ? 65.0f / 3.0f - w.item (i)->viewUISize->y * 0.5f : c.y[i];
            EXPECT_NEAR (xOf (w.item (i)), cx, 1e-4) << c.mode << " " << i;
            EXPECT_NEAR (yOf (w.item (i)), cy, 1e-4) << c.mode << " " << i;
        }

        ASSERT_TRUE (w.world.undo().undo());
        EXPECT_FLOAT_EQ (xOf (w.item (1)), 40.0f);
        EXPECT_FLOAT_EQ (yOf (w.item (1)), 30.0f);
        EXPECT_FALSE (w.world.undo().canUndo()) << c.mode;
    }
}

TEST (ManagerUIEditing, AlignRightAndItsLimits)
{
    ListPanelWorld w ({ "A", "B", "C" });
    ThingManager other ("Others");
    auto* stranger = other.addItem (nullptr, var(), false);
    placeAt (w.item (0), 0, 0, 10, 10);
    placeAt (w.item (1), 50, 0, 20, 10);

    // Nothing selected of this manager: no step at all.
    w.selection.selectInspectables ({ stranger });
    w.panel->alignItems (1);
    EXPECT_FALSE (w.world.undo().canUndo());

    // Items of other managers are left out of the count and the move.
    w.selection.selectInspectables ({ w.item (0), stranger, w.item (1) });
    // The right edges are at 10 and 70, so A moves to x 60 and B stays at 50.
    w.panel->alignItems (1);
    EXPECT_EQ (w.world.undo().getUndoDescription(), "Align 2 items");
    EXPECT_FLOAT_EQ (xOf (w.item (0)) + 10.0f, 70.0f);
    EXPECT_FLOAT_EQ (xOf (w.item (1)) + 20.0f, 70.0f);
    // The second manager dies before the selection does, so its item must not stay selected.
    w.selection.clearSelection();
}

TEST (ManagerUIEditing, DistributeSpreadsCentresBetweenTheEnds)
{
    ListPanelWorld w ({ "A", "B", "C", "D" });
    // Selected out of order; sorted by y the order is C, A, B.
    placeAt (w.item (0), 5, 20, 10, 10);     // centre 25
    placeAt (w.item (1), 7, 90, 10, 20);     // centre 100, last
    placeAt (w.item (2), 9, 0, 10, 10);      // centre 5, first

    // Two items are both ends, with nothing between them to spread, so no step may be recorded.
    w.selection.selectInspectables ({ w.item (0), w.item (1) });
    w.panel->distributeItems (true);
    EXPECT_FALSE (w.world.undo().canUndo());

    w.selection.selectInspectables ({ w.item (0), w.item (1), w.item (2) });
    // The outer centres, 5 and 100, stay fixed. The one item between them goes halfway, to (5 +
    // 100) / 2 = 52.5, which puts A's top at 47.5.
    w.panel->distributeItems (true);
    EXPECT_EQ (w.world.undo().getUndoDescription(), "Distribute 3 items");
    EXPECT_FLOAT_EQ (yOf (w.item (2)), 0.0f);
    EXPECT_FLOAT_EQ (yOf (w.item (1)), 90.0f);
    EXPECT_FLOAT_EQ (yOf (w.item (0)) + 5.0f, 52.5f);
    // Spreading vertically must leave x alone.
    EXPECT_FLOAT_EQ (xOf (w.item (0)), 5.0f);

    ASSERT_TRUE (w.world.undo().undo());
    EXPECT_FLOAT_EQ (yOf (w.item (0)), 20.0f);

    using F = Rectangle<float>;
    // Horizontally, positions less than 1 apart keep their selection order.
    EXPECT_EQ (ItemAlignment::distributionOrder (false, Array<F> { F (10.5f, 0, 4, 4), F (10.0f, 0, 4, 4), F (0, 0, 4, 4), F (30, 0, 4, 4) }),
               (Array<int> { 2, 0, 1, 3 }));
    w.selection.clearSelection();
}
