/*
 * Runs undoable adds, removals and moves on a manager and walks the history back and forth,
 * comparing item names, positions and values after each change. An undone add deletes its item and
 * a redo builds a new one, so steps have to find their items and their manager again instead of
 * keeping pointers. Items put in directly by the fixture stay outside the history and serve as a
 * fixed background. Later tests cover changes requested in the middle of an undo, changes made
 * while a file loads, and a manager that has been replaced.
 */
#include <gtest/gtest.h>
#include "ManagerFixtures.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    String values (ThingManager& m)
    {
        StringArray s;
        for (auto* t : m.getItemsArray())
            s.add (String (t->value->floatValue()));
        return s.joinIntoString (",");
    }

    /** Runs a function from inside the manager's removal notices. */
    struct OnRemoved : BaseManagerListener<Thing>
    {
        void itemWasRemoved (Thing* t) override     { if (action) action (t); }
        // A batch removal runs the action once, with its first item; an empty batch does not run
        // it.
        void itemsWereRemoved (Array<Thing*> l) override { if (action && ! l.isEmpty()) action (l.getFirst()); }
        std::function<void (Thing*)> action;
    };
}

TEST (ManagerUndo, AddOneItemUndoRedo)
{
    ManagerWorld w;
    w.add ("Thing");
    w.add ("Thing 1");

    // "Thing" and "Thing 1" are taken, so the default name becomes "Thing 2".
    auto* t = w.manager.addItem (nullptr, var(), true);
    ASSERT_NE (t, nullptr);
    EXPECT_EQ (w.undo().getUndoDescription(), "Add Thing");
    EXPECT_EQ (w.names(), "Thing,Thing 1,Thing 2");

    // Edits after the add go into the JSON saved by the undo.
    t->value->setValue (7.0f);

    EXPECT_TRUE (w.undo().undo());
    EXPECT_EQ (w.names(), "Thing,Thing 1");
    EXPECT_TRUE (w.undo().redo());
    EXPECT_EQ (w.names(), "Thing,Thing 1,Thing 2");
    EXPECT_EQ (values (w.manager), "0,0,7");

    // The second undo finds the re-created object by its name.
    EXPECT_TRUE (w.undo().undo());
    EXPECT_EQ (w.names(), "Thing,Thing 1");
}

TEST (ManagerUndo, RemoveOneItemComesBackAtItsIndex)
{
    ManagerWorld w;
    // The character code of the name serves as the value, so each item has a different one and a
    // restored item can be told from a fresh default.
    for (auto n : { "A", "B", "C", "D", "E" })
        w.add (n, (float) n[0]);

    auto* c = w.manager.items[2];
    // Turns null when the object is deleted. An undoable removal deletes the item at once, so c
    // must not be used after the call.
    WeakReference<Inspectable> ref (c);
    EXPECT_EQ (w.manager.removeItem (c, true), nullptr);
    EXPECT_EQ (ref.get(), nullptr);
    EXPECT_EQ (w.undo().getUndoDescription(), "Remove Thing");
    EXPECT_EQ (w.names(), "A,B,D,E");

    w.undo().undo();
    EXPECT_EQ (w.names(), "A,B,C,D,E");
    EXPECT_FLOAT_EQ (w.manager.items[2]->value->floatValue(), (float) 'C');

    // The undo built a new object, so a new weak reference is needed to see that the redo deletes
    // that one as well.
    WeakReference<Inspectable> recreated (w.manager.items[2]);
    w.undo().redo();
    EXPECT_EQ (w.names(), "A,B,D,E");
    EXPECT_EQ (recreated.get(), nullptr);
}

TEST (ManagerUndo, MoveUndoRedo)
{
    ManagerWorld w;
    for (auto n : { "A", "B", "C", "D" })
        w.add (n);

    // The index is the final position: A leaves 0 and ends at 3, last of four. The undo takes it
    // back to 0.
    w.manager.moveItemToIndex (w.manager.items[0], 3, true);
    EXPECT_EQ (w.undo().getUndoDescription(), "Move Thing");
    EXPECT_EQ (w.names(), "B,C,D,A");
    w.undo().undo();
    EXPECT_EQ (w.names(), "A,B,C,D");
    w.undo().redo();
    EXPECT_EQ (w.names(), "B,C,D,A");
}

TEST (ManagerUndo, SeveralItemsAddAndRemoveAsOneStep)
{
    ManagerWorld w;
    for (auto n : { "A", "B", "C" })
        w.add (n);

    Array<Thing*> batch;
    for (auto n : { "X", "Y", "Z" })
    {
        auto* t = new Thing();
        t->setNiceName (n);
        batch.add (t);
    }

    w.manager.addItems (batch, var(), true);
    EXPECT_EQ (w.undo().getUndoDescription(), "Add 3 items");
    EXPECT_EQ (w.names(), "A,B,C,X,Y,Z");

    w.undo().undo();
    EXPECT_EQ (w.names(), "A,B,C");
    w.undo().redo();
    EXPECT_EQ (w.names(), "A,B,C,X,Y,Z");
    // A second round, because this undo has to remove the items that the redo put back, not those
    // of the first add.
    w.undo().undo();
    EXPECT_EQ (w.names(), "A,B,C");
    w.undo().redo();

    // Positions 2 and 4 of six, given in reverse order.
    w.manager.removeItems ({ w.manager.items[4], w.manager.items[2] }, true);
    EXPECT_EQ (w.undo().getUndoDescription(), "Remove 2 items");
    // Of A,B,C,X,Y,Z, index 4 is Y and index 2 is C.
    EXPECT_EQ (w.names(), "A,B,X,Z");
    w.undo().undo();
    // C and Y return to indices 2 and 4, although the removal list named the later one first.
    EXPECT_EQ (w.names(), "A,B,C,X,Y,Z");
    w.undo().redo();
    EXPECT_EQ (w.names(), "A,B,X,Z");

    // Back to the start, through every step.
    while (w.undo().undo()) {}
    // The history holds two steps, the batch add and the batch removal. A, B and C were added
    // directly, so unwinding stops there.
    EXPECT_EQ (w.names(), "A,B,C");
}

TEST (ManagerUndo, RedoAfterASameNamedItemAppearedRecreatesInsteadOfReadding)
{
    ManagerWorld w;

    // One item.
    w.manager.addItem (nullptr, var(), true);
    w.undo().undo();
    auto* intruder = w.add ("Thing", 5.0f); // added directly: the redo stays possible
    ASSERT_TRUE (w.undo().canRedo());

    w.undo().redo();
    // The name "Thing" now belongs to the intruder, so the re-created item is called "Thing 1".
    EXPECT_EQ (w.names(), "Thing,Thing 1");
    EXPECT_EQ (w.manager.indexOf (intruder), 0);

    w.undo().undo();
    EXPECT_EQ (w.names(), "Thing");
    // Compared by pointer: the undo has to remove the renamed item, although the intruder bears
    // the name which that item had at first.
    EXPECT_EQ (w.manager.items[0], intruder);
    w.manager.clear();
    // Without this the steps of the first part could still be undone in the second.
    w.undo().clearUndoHistory();

    // A batch: the one name taken in the meantime must not cost the others.
    Array<Thing*> batch;
    for (auto n : { "A", "B", "C" })
    {
        auto* t = new Thing();
        t->setNiceName (n);
        batch.add (t);
    }
    w.manager.addItems (batch, var(), true);
    w.undo().undo();
    auto* b = w.add ("B", 9.0f);
    w.undo().redo();

    // Three items from the redo and the one added directly make four. Four different names in the
    // list below mean that the batch's own "B" came back under another name.
    EXPECT_EQ (w.manager.items.size(), 4);
    EXPECT_EQ (w.manager.getItemsArray().size(), 4);
    StringArray names;
    for (auto* t : w.manager.getItemsArray())
        names.addIfNotAlreadyThere (t->niceName);
    EXPECT_EQ (names.size(), 4) << w.names();

    w.undo().undo();
    // The undo takes away the three batch items, including the renamed one, and leaves the "B"
    // that was added directly.
    EXPECT_EQ (w.names(), "B");
    EXPECT_EQ (w.manager.items[0], b);
}

TEST (ManagerUndo, ChangesMadeDuringUndoOrRedoAreDirect)
{
    ManagerWorld w;
    OnRemoved listener;
    w.manager.addManagerListener (&listener);

    Thing* placeholder = nullptr;
    // Runs inside the undo. JUCE's UndoManager accepts no new action while it undoes or redoes, so
    // an add that relied on the history alone would be lost.
    listener.action = [&] (Thing* removed)
    {
        if (removed->niceName != "Placeholder")
            placeholder = w.manager.addItem (nullptr, var(), true);
    };

    w.manager.addItem (nullptr, var(), true);
    ASSERT_TRUE (w.undo().undo());

    // The add asked for undo while JUCE undoes: it must still have happened.
    ASSERT_NE (placeholder, nullptr);
    EXPECT_TRUE (w.manager.containsItem (placeholder));
    // The undo took one item away and the listener added one.
    EXPECT_EQ (w.manager.items.size(), 1);

    // The same for a removal and a move asked for during a redo.
    listener.action = nullptr;
    // Frees the default name, so that the item created by the redo is called "Thing" again and can
    // be recognised in the last check.
    placeholder->setNiceName ("Placeholder");
    w.add ("Other");
    struct OnAdded : BaseManagerListener<Thing>
    {
        void itemWasAdded (Thing*) override { if (action) action(); }
        std::function<void()> action;
    } onAdded;
    w.manager.addManagerListener (&onAdded);
    onAdded.action = [&]
    {
        onAdded.action = nullptr;
        w.manager.moveItemToIndex (w.manager.items.getLast(), 0, true);
        w.manager.removeItem (w.manager.getItemWithName ("other"), true);
    };

    ASSERT_TRUE (w.undo().redo());
    EXPECT_EQ (w.manager.getItemWithName ("other"), nullptr);
    // When the redo announces its item the list is Placeholder, Other, Thing. The move makes it
    // Thing, Placeholder, Other; the removal then leaves two items with Thing in front.
    EXPECT_EQ (w.manager.items.size(), 2);
    EXPECT_EQ (w.manager.items[0]->niceName, "Thing");

    // Both listeners are declared after the world and so die before it; they have to be
    // unregistered while they still exist.
    w.manager.removeManagerListener (&onAdded);
    w.manager.removeManagerListener (&listener);
}

TEST (ManagerUndo, BatchesWhileAFileLoadsAreDirectAndNotLost)
{
    ManagerWorld w;
    w.add ("A");
    // From here on the calls below ask for undo with true, yet each acts directly and leaves no
    // step, as the last check confirms.
    w.engine.engine.isLoadingFile = true;

    Array<Thing*> batch { new Thing(), new Thing() };
    const auto added = w.manager.addItems (batch, var(), true);
    EXPECT_EQ (added.size(), 2);
    EXPECT_EQ (w.manager.items.size(), 3);

    w.manager.removeItems ({ w.manager.items[1], w.manager.items[2] }, true);
    EXPECT_EQ (w.names(), "A");

    auto* single = w.manager.addItem (nullptr, var(), true);
    EXPECT_TRUE (w.manager.containsItem (single));
    w.manager.moveItemToIndex (single, 0, true);
    EXPECT_EQ (w.manager.items[0], single);

    EXPECT_EQ (w.manager.makeAddItemAction (nullptr, var()), nullptr);
    EXPECT_EQ (w.manager.makeAddItemsAction ({ single }, var()), nullptr);
    // The functions that return a list answer with one null entry, not with an empty list, so a
    // size of 1 does not mean that there is an action.
    EXPECT_EQ (w.manager.makeRemoveItemActions (single), (Array<UndoableAction*> { nullptr }));
    EXPECT_EQ (w.manager.makeMoveItemActions (single, 1), (Array<UndoableAction*> { nullptr }));

    w.engine.engine.isLoadingFile = false;
    EXPECT_FALSE (w.undo().canUndo());
}

TEST (ManagerUndo, ActionsFindARecreatedManagerByAddress)
{
    ScopedMainEngine engine;
    // The history is a single shared object that outlives each test, so it is emptied here and
    // again at the end.
    UndoMaster::getInstance()->clearUndoHistory();

    auto first = std::make_unique<ThingManager> ("Things");
    engine.engine.addChildContainer (first.get());
    first->addItem (nullptr, var(), true);
    engine.engine.removeChildContainer (first.get());
    // The manager and its item are gone but their step stays in the history, so the step cannot
    // rely on a pointer to either.
    first.reset();

    // A new manager at the same address, holding an item of the same name.
    ThingManager second ("Things");
    engine.engine.addChildContainer (&second);
    second.addItem (nullptr, var(), false);

    // The item in the second manager was added without undo. The old step still removes it,
    // because the manager's address and the item's name match.
    UndoMaster::getInstance()->undo();
    EXPECT_EQ (second.items.size(), 0);
    UndoMaster::getInstance()->redo();
    EXPECT_EQ (second.items.size(), 1);

    // With no manager at all, every step answers true and changes nothing.
    engine.engine.removeChildContainer (&second);
    // The answer matters: JUCE's UndoManager clears its whole history when an action reports
    // failure, so one missing manager would cost all other steps.
    EXPECT_TRUE (UndoMaster::getInstance()->undo());
    EXPECT_EQ (second.items.size(), 1);
    UndoMaster::getInstance()->clearUndoHistory();
}
