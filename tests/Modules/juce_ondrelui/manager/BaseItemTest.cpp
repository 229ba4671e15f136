/*
 * Exercises BaseItem alone and inside a manager: its parameters, copy data and script object, then
 * removal, moving, resizing and scaling of a selection, and the requests it sends to listeners.
 * Group operations start from one item and reach the others through the selection. Moves and
 * resizes follow a fixed order: set a reference, apply an offset to it, then commit, which makes
 * one undo step. A single removal is posted to the message thread, so its tests pump before they
 * look.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/ItemFixtures.h"
#include "helpers/MessageLoop.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
TEST (BaseItem, ConstructionGivesTheHiddenParametersAndFlags)
{
    ScopedMainEngine env;
    BaseItem item;
    EXPECT_EQ (item.niceName, "BaseItem");
    EXPECT_TRUE (item.userCanRename && item.saveAndLoadName && item.canBeCopiedAndPasted);
    EXPECT_TRUE (item.removableByUser && item.duplicableByUser && item.confirmBeforeRemove);
    EXPECT_TRUE (item.savedWithManager && item.draggableInEditor);
    EXPECT_FALSE (item.handlesArrowKeys);

    // Lists the controllables that exist at this moment, which shows whether a call has created a
    // parameter.
    auto names = [&item]
    {
        StringArray n;
        for (auto* c : item.controllables)
            n.add (c->niceName);
        return joined (n);
    };

    // The views' parameters are made when first needed; the views' reads of
    // their state make nothing.
    EXPECT_EQ (names(), "Enabled");
    EXPECT_FALSE (item.isMiniMode() || item.isLocked());
    // The getters answer with the defaults, 24 and 200 x 200, while the parameters behind them do
    // not exist yet.
    EXPECT_FLOAT_EQ (item.getListSize(), 24.0f);
    EXPECT_EQ (item.getViewUISize(), Point<float> (200.0f, 200.0f));
    EXPECT_EQ (item.getViewUIPosition(), Point<float>());
    EXPECT_EQ (names(), "Enabled");
    // Saved here, before any view parameter is made, and examined further down once they all
    // exist.
    const var data = item.getJSONData();

    // Using item.locked is what creates the parameter, unlike isLocked above.
    item.locked->setValue (true);
    EXPECT_TRUE (item.isLocked());
    EXPECT_EQ (names(), "Enabled | Locked");
    for (auto* p : { (Parameter*) item.miniMode, (Parameter*) item.listSize, (Parameter*) item.viewUIPosition,
                     (Parameter*) item.viewUISize, (Parameter*) item.locked })
    {
        EXPECT_TRUE (p->hideInEditor && p->hideInRemoteControl && p->defaultHideInRemoteControl) << p->niceName;
        EXPECT_TRUE (p->enabled);
    }
    // Locked was made first and is still listed last, so the order does not follow the order of
    // creation.
    EXPECT_EQ (names(), "Enabled | MiniMode | ListSize | ViewUIPosition | ViewUISize | Locked");

    EXPECT_EQ (data["type"].toString(), "BaseItem");
    EXPECT_FALSE (data.hasProperty ("parameters") && JSON::toString (data).contains ("listSize"));
    EXPECT_FLOAT_EQ (item.listSize->floatValue(), 24.0f);
    EXPECT_EQ (item.getViewUISize(), Point<float> (200.0f, 200.0f));
    EXPECT_EQ (item.viewUISize->defaultValue, var (Array<var> { 200.0, 200.0 }));
    EXPECT_FALSE (JSON::toString (data).contains ("hideInRemoteControl"));
    EXPECT_EQ (item.getScriptTargetString(), "[BaseItem : BaseItem]");
}

TEST (BaseItem, ItemColourIsAddedOnce)
{
    ScopedMainEngine env;
    BaseItem item ("Comment");
    item.enableItemColor();
    auto* first = item.colorParameter;
    item.enableItemColor();

    // Counts by prefix, so that a second colour parameter given a name such as "Color 1" would be
    // noticed too.
    int colours = 0;
    for (auto* c : item.controllables)
        colours += c->niceName.startsWith ("Color") ? 1 : 0;
    EXPECT_EQ (colours, 1);
    // The second call must also keep the existing parameter, as pointers to it may be held
    // elsewhere.
    EXPECT_EQ (item.colorParameter, first);
    EXPECT_TRUE (first->hideInEditor);
    // Unlike the view parameters, the colour stays visible in the remote control.
    EXPECT_FALSE (first->hideInRemoteControl);
    EXPECT_EQ (first->getColor(), Colour::fromFloatRGBA (0.4f, 0.4f, 0.4f, 1.0f));
}

TEST (BaseItem, CopyDataNamesTheItemType)
{
    ScopedMainEngine env;
    TestItem item ("Cue");
    EXPECT_EQ (item.getCopyData()["itemType"].toString(), "TestItem");
    // dataType changes what itemType reports, while type keeps naming the item's own type.
    item.dataType = "X";
    const var data = item.getCopyData();
    EXPECT_EQ (data["itemType"].toString(), "X");
    EXPECT_EQ (data["type"].toString(), "TestItem");
}

TEST (BaseItem, ScriptGetTypeFollowsTheItem)
{
    // Declared outside the block so that the script object outlives the item and its engine.
    var object;
    {
        ScopedMainEngine env;
        TestItem item;
        object = item.getScriptObject();
        auto* d = object.getDynamicObject();
        ASSERT_NE (d, nullptr);
        const var::NativeFunctionArgs call (object, nullptr, 0);
        EXPECT_EQ (d->getProperty ("getType").getNativeFunction() (call).toString(), "TestItem");
    }

    auto* d = object.getDynamicObject();
    const var::NativeFunctionArgs call (object, nullptr, 0);
    // With the item gone, the function still held by the script object must return undefined
    // instead of reaching for the deleted item.
    EXPECT_TRUE (d->getProperty ("getType").getNativeFunction() (call).isUndefined());
}

TEST (BaseItem, RemoveIsPostedAndSkippedWhenTheItemIsGone)
{
    ItemWorld world;
    auto* a = world.manager.addItem ("A");
    auto* b = world.manager.addItem ("B");
    auto* c = world.manager.addItem ("C");

    // An item the user may not remove posts no request, so C is missing from the list even after
    // pumping.
    c->removableByUser = false;
    c->remove();
    a->remove();
    // The request from A is still waiting in the message queue: remove() returns before the
    // manager is asked.
    EXPECT_TRUE (world.manager.removeRequests.isEmpty());
    pumpMessagesFor (50);
    EXPECT_EQ (joined (world.manager.removeRequests), "A");

    // Deleted before the message thread runs the request: nothing is asked.
    b->remove();
    world.manager.removeChildContainer (b);
    pumpMessagesFor (50);
    EXPECT_EQ (joined (world.manager.removeRequests), "A");
}

TEST (BaseItem, RemoveSelectedItemsAsksEachManagerOnceInOneStep)
{
    ItemWorld world;
    TestManager other ("Others");
    world.engine.engine.addChildContainer (&other);

    auto* a = world.manager.addItem ("A");
    auto* b = world.manager.addItem ("B");
    auto* kept = world.manager.addItem ("Kept");
    auto* x = other.addItem ("X");
    kept->removableByUser = false;

    // The state of both managers in one string, so that a single comparison after the undo covers
    // them both.
    const String start = world.json() + JSON::toString (other.getJSONData());
    // The selection mixes two managers and includes one item that is not removable, which has to
    // be left out of the requests.
    world.select ({ a, x, kept, b });
    a->removeSelectedItems();

    // "A,B" is one entry: the manager gets its items in a single call, not one call for each.
    EXPECT_EQ (joined (world.manager.groupRequests), "A,B");
    EXPECT_EQ (joined (other.groupRequests), "X");
    EXPECT_EQ (world.manager.getItems().size(), 1);
    EXPECT_EQ (other.getItems().size(), 0);
    EXPECT_EQ (world.undo().getUndoDescription(), "Remove selected items");

    // A single undo restores the items of both managers, which proves that the removal was one
    // transaction.
    world.undo().undo();
    EXPECT_EQ (world.json() + JSON::toString (other.getJSONData()), start);

    // other is destroyed before world, so its items leave the selection and it leaves the engine
    // while everything still exists.
    world.selection.clearSelection (false);
    world.engine.engine.removeChildContainer (&other);
}

TEST (BaseItem, CommittedMovesNameTheSelectionAndSkipLockedItems)
{
    ItemWorld world;
    auto* a = world.manager.addItem();
    auto* b = world.manager.addItem();
    auto* c = world.manager.addItem();
    c->locked->setValue (true);

    world.select ({ a });
    // Stores the positions that the next offset counts from; true includes the rest of the
    // selection.
    a->setMovePositionReference (true);
    a->movePosition ({ 5.0f, 6.0f }, true);
    BaseItem::commitSelectionMoveUndo();
    EXPECT_EQ (world.undo().getUndoDescription(), "Move 1 item");

    world.select ({ a, b, c });
    a->setMovePositionReference (true);
    a->movePosition ({ 1.0f, 1.0f }, true);
    EXPECT_EQ (c->getViewUIPosition(), Point<float> (0.0f, 0.0f));
    BaseItem::commitSelectionMoveUndo();
    // The name counts the whole selection, locked item included, but the transaction holds two
    // actions, one each for a and b.
    EXPECT_EQ (world.undo().getUndoDescription(), "Move 3 items");
    EXPECT_EQ (world.undo().getNumActionsInCurrentTransaction(), 2);

    world.undo().undo();
    // The second move took a from (5, 6) to (6, 7). Undoing it stops at (5, 6), so the first move
    // is a step of its own.
    EXPECT_EQ (a->getViewUIPosition(), Point<float> (5.0f, 6.0f));
    EXPECT_EQ (b->getViewUIPosition(), Point<float> (0.0f, 0.0f));

    a->setSizeReference (true);
    // The offset is added to the reference size: 200 - 50 = 150 and 200 + 20 = 220 for b as well,
    // while the locked c keeps its size.
    a->resizeFromReference ({ -50.0f, 20.0f }, true);
    EXPECT_EQ (b->getViewUISize(), Point<float> (150.0f, 220.0f));
    EXPECT_EQ (c->getViewUISize(), Point<float> (200.0f, 200.0f));
    BaseItem::commitSelectionResizeUndo();
    EXPECT_EQ (world.undo().getUndoDescription(), "Resize 3 items");
    world.undo().undo();
    EXPECT_EQ (b->getViewUISize(), Point<float> (200.0f, 200.0f));
}

TEST (BaseItem, ScalingSpreadsTheSelectionFromTheAnchor)
{
    ItemWorld world;
    auto* a = world.manager.addItem();
    auto* b = world.manager.addItem();
    auto* c = world.manager.addItem();

    auto place = [] (BaseItem* i, float x, float y) { i->setViewUIPosition ({ x, y }); };

    // One selected item: nothing moves.
    place (a, 10, 10);
    world.select ({ a });
    a->setMovePositionReference (true);
    a->scaleSelectedPositions ({ 5.0f, 5.0f });
    EXPECT_EQ (a->getViewUIPosition(), Point<float> (10.0f, 10.0f));

    // Same reference x: only y is scaled.
    place (a, 0, 0);
    place (b, 0, 10);
    world.select ({ a, b });
    b->setMovePositionReference (true);
    // Both items have x = 0, so there is no width to scale by and the offset of 4 is ignored. In y
    // the dragged item gets the full offset: 10 + 6 = 16.
    b->scaleSelectedPositions ({ 4.0f, 6.0f });
    EXPECT_EQ (a->getViewUIPosition(), Point<float> (0.0f, 0.0f));
    EXPECT_EQ (b->getViewUIPosition(), Point<float> (0.0f, 16.0f));

    // Three in a row, dragging the last: the first stays, the middle moves half as far.
    place (a, 0, 0);
    place (b, 10, 0);
    place (c, 20, 0);
    world.select ({ a, b, c });
    c->setMovePositionReference (true);
    // An item moves by its share of the distance from the anchor: b lies at 10 of 20, so it gets
    // half of the offset, 5, and ends at 15.
    c->scaleSelectedPositions ({ 10.0f, 0.0f });
    EXPECT_EQ (a->getViewUIPosition(), Point<float> (0.0f, 0.0f));
    EXPECT_EQ (b->getViewUIPosition(), Point<float> (15.0f, 0.0f));
    EXPECT_EQ (c->getViewUIPosition(), Point<float> (30.0f, 0.0f));

    // Dragging the minimum anchors on the maximum.
    a->scaleSelectedPositions ({ -10.0f, 0.0f });
    // No new reference was set, so the offsets still count from 0, 10 and 20 and not from the
    // scaled positions: a goes to -10, b to 10 - 5 = 5, and c returns from 30 to 20 as the anchor.
    EXPECT_EQ (a->getViewUIPosition(), Point<float> (-10.0f, 0.0f));
    EXPECT_EQ (b->getViewUIPosition(), Point<float> (5.0f, 0.0f));
    EXPECT_EQ (c->getViewUIPosition(), Point<float> (20.0f, 0.0f));
}

// Writes each request as a short text with the add flag as 0 or 1, so that one string comparison
// checks calls, arguments and order.
struct RecordingListener : public BaseItemListener
{
    void requestDuplicateItem (BaseItem* i) override             { calls.add ("duplicate " + i->niceName); }
    void requestPaste() override                                 { calls.add ("paste"); }
    void requestMoveBefore (BaseItem* i) override                { calls.add ("before " + i->niceName); }
    void requestMoveAfter (BaseItem* i) override                 { calls.add ("after " + i->niceName); }
    void requestSelectAll (bool add) override                    { calls.add ("all " + String ((int) add)); }
    void requestSelectPrevious (BaseItem* i, bool add) override  { calls.add ("previous " + i->niceName + String ((int) add)); }
    void requestSelectNext (BaseItem* i, bool add) override      { calls.add ("next " + i->niceName + String ((int) add)); }
    StringArray calls;
};

TEST (BaseItem, RequestsReachTheListenersUntilTheItemIsCleared)
{
    ScopedMainEngine env;
    BaseItem item ("Cue");
    RecordingListener l;
    item.addBaseItemListener (&l);
    // The repeated and the null registration must change nothing: each request below is recorded
    // once.
    item.addBaseItemListener (&l);
    item.addBaseItemListener (nullptr);

    item.duplicate();
    EXPECT_TRUE (item.paste());
    item.moveBefore();
    item.moveAfter();
    item.selectAll (true);
    item.selectPrevious (false);
    item.selectNext (true);
    EXPECT_EQ (joined (l.calls), "duplicate Cue | paste | before Cue | after Cue | all 1 | previous Cue0 | next Cue1");

    // Being cleared, the item keeps its listeners: removals are skipped.
    item.prepareForRemoval();
    item.removeBaseItemListener (&l);
    // Emptied so that the entry found below can only come from the duplicate() after the attempted
    // removal.
    l.calls.clear();
    item.duplicate();
    EXPECT_EQ (joined (l.calls), "duplicate Cue");
}
} // namespace
