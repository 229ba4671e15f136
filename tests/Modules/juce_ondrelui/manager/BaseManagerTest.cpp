/*
 * Checks how juce::BaseManager owns, orders, names, finds and announces its items. Many tests
 * drive the manager of a ManagerWorld and compare names(), the item names in list order, with a
 * literal string. Where notices matter, a ManagerRecorder keeps two logs that should tell the same
 * story: calls holds text, and events holds numbers, where 0 means an item was added, 1 removed, 2
 * reordered, 3 several added and 4 several removed. Later tests run a quick path beside a plain
 * one, such as reordering one item beside a full sort, and expect equal results. Two tests use
 * worker threads, so their shared data needs joins, atomics or a lock.
 */
#include <gtest/gtest.h>
#include <thread>
#include "ManagerFixtures.h"
#include "helpers/MessageLoop.h"

// Every member compiles for an item type.
template class juce::BaseManager<lumivar::test::Thing>;

using namespace juce;
using namespace lumivar::test;

namespace
{
    // Builds the parameter object that addItem takes as its second argument. The var holds a
    // counted reference to the DynamicObject, so nobody has to delete it.
    var withIndex (int index)
    {
        var d (new DynamicObject());
        d.getDynamicObject()->setProperty ("index", index);
        return d;
    }
}

TEST (BaseManager, NewManagerDefaults)
{
    ThingManager m;
    EXPECT_FLOAT_EQ (m.viewZoom, 1.0f);
    EXPECT_EQ (m.viewOffset, Point<int>());
    EXPECT_TRUE (m.userCanAdd);
    EXPECT_TRUE (m.sortOnAdd);
    EXPECT_TRUE (m.editorShowsItems);
    EXPECT_FALSE (m.handlingSeveralItems);
    // Both are pointers to optional parameters and are null on a new manager, so code that uses
    // them has to check first.
    EXPECT_EQ (m.snapGridMode, nullptr);
    EXPECT_EQ (m.enabled, nullptr);
    EXPECT_TRUE (m.skipInTargetLabel);
    EXPECT_FALSE (m.userCanRename);
    EXPECT_EQ (m.getScriptTargetString(), "[Things : Manager(Thing)]");
}

TEST (BaseManager, AddedItemsAreChildrenWithUniqueNamesAndTheirIndex)
{
    ManagerWorld w;
    // A name that is taken gets the next free number. The second "Thing" becomes "Thing 1", while
    // the second "Thing 3" has its own number counted up to "Thing 4" rather than becoming "Thing
    // 3 1".
    auto* a = w.add ("Thing");
    w.add ("Thing");
    w.add ("Thing 3");
    w.add ("Thing 3");
    EXPECT_EQ (w.names(), "Thing,Thing 1,Thing 3,Thing 4");
    EXPECT_EQ (a->parentContainer.get(), &w.manager);

    // "index" inserts there; -1, the count or anything outside appends.
    struct Case { int index; const char* expected; };
    const Case cases[] = { { 0, "X,Thing,Thing 1,Thing 3,Thing 4" },
                           { 2, "Thing,Thing 1,X,Thing 3,Thing 4" },
                           { 4, "Thing,Thing 1,Thing 3,Thing 4,X" },
                           { 99, "Thing,Thing 1,Thing 3,Thing 4,X" },
                           { -5, "Thing,Thing 1,Thing 3,Thing 4,X" },
                           { -1, "Thing,Thing 1,Thing 3,Thing 4,X" } };

    for (auto& c : cases)
    {
        auto* x = new Thing();
        x->setNiceName ("X");
        w.manager.addItem (x, withIndex (c.index), false);
        EXPECT_EQ (w.names(), c.expected) << "index " << c.index;
        // Taking X out again gives the next case the same four items to start from, and frees the
        // name so that the next X is not renamed.
        w.manager.removeItem (x, false);
    }
}

TEST (BaseManager, SortedInsertionPutsAnEqualItemAfterTheOneItMeets)
{
    ManagerWorld w;
    // The casts drop the fraction before subtracting, so 3.2 and 3.9 compare as equal. Whole
    // numbers are used as values here to keep the order clear.
    w.manager.sortComparator.compareFunction = [] (Thing* a, Thing* b) { return (int) a->value->floatValue() - (int) b->value->floatValue(); };

    w.add ("c", 3);
    w.add ("a", 1);
    w.add ("b", 2);
    w.add ("d", 4);
    EXPECT_EQ (w.names(), "a,b,c,d");
}

TEST (BaseManager, SortedInsertionOfEqualItems)
{
    ManagerWorld equal;
    // With this comparator all items are equal, so the result shows only where the insertion
    // search stops. The list grows as x, then x,y, then x,z,y, then x,new,z,y: a new item goes
    // right after the first one it is compared with, not after the whole run of equals.
    equal.manager.sortComparator.compareFunction = [] (Thing*, Thing*) { return 0; };
    equal.add ("x");
    equal.add ("y");
    equal.add ("z");
    equal.add ("new");
    EXPECT_EQ (equal.names(), "x,new,z,y"); // each equal item lands second

    // Without sorting on add the comparator is ignored and the item is appended.
    equal.manager.sortOnAdd = false;
    equal.add ("last");
    EXPECT_EQ (equal.names(), "x,new,z,y,last");
}

// A batch is sorted even though sortOnAdd is off. Names are made unique in batch order before the
// sort, so values 3, 1, 2 are named Thing, Thing 1, Thing 2 and then sorted by value into Thing 1,
// Thing 2, Thing. Listeners get one notice for the whole batch and then one for the new order.
TEST (BaseManager, AddItemsSortsTheWholeListAndAnnouncesOnce)
{
    ManagerWorld w;
    w.manager.sortOnAdd = false;
    w.manager.sortComparator.compareFunction = [] (Thing* a, Thing* b) { return (int) a->value->floatValue() - (int) b->value->floatValue(); };
    ManagerRecorder rec (w.manager);

    Array<Thing*> batch;
    for (float v : { 3.0f, 1.0f, 2.0f })
    {
        auto* t = new Thing();
        t->value->setValue (v);
        batch.add (t);
    }

    const auto added = w.manager.addItems (batch, var(), false);
    EXPECT_EQ (added.size(), 3);
    EXPECT_EQ (w.names(), "Thing 1,Thing 2,Thing");
    EXPECT_EQ (rec.calls.joinIntoString ("|"), "addedSeveral 3|reordered");
    EXPECT_EQ (rec.events, (Array<int> { 3, 2 }));
    // Both flags have to be down again once the batch is in, or later single adds would be treated
    // as part of a load or a batch.
    EXPECT_FALSE (w.manager.isCurrentlyLoadingData);
    EXPECT_FALSE (w.manager.handlingSeveralItems);
}

TEST (BaseManager, LookupByName)
{
    ManagerWorld w;
    auto* cue = w.add ("Cue 1");
    auto* first = w.add ("Twin");
    w.add ("Twin");

    // By default the search uses the short name, which has no space, and ignores case, so "cue1"
    // and "CUE1" match but "Cue 1" does not. Passing true searches the nice name as well, which is
    // how "Cue 1" is found.
    EXPECT_EQ (w.manager.getItemWithName ("cue1"), cue);
    EXPECT_EQ (w.manager.getItemWithName ("Cue 1"), nullptr);
    EXPECT_EQ (w.manager.getItemWithName ("Cue 1", true), cue);
    EXPECT_EQ (w.manager.getItemWithName ("CUE1"), cue);
    // The second "Twin" was renamed when it was added, so only the first one still answers to this
    // name.
    EXPECT_EQ (w.manager.getItemWithName ("twin"), first);
    EXPECT_EQ (w.manager.getItemWithName ("nothing", true), nullptr);
}

TEST (BaseManager, NotificationsComeBeforeDeletionInOrder)
{
    ManagerWorld w;
    ManagerRecorder rec (w.manager);

    auto* a = w.add ("A");
    auto* b = w.add ("B");
    w.manager.moveItemToIndex (b, 0, false);
    w.manager.moveItemToIndex (b, 0, false); // already there: nothing
    w.manager.removeItem (a, false);
    // Only B is left, so the order cannot change, yet a full reorder is still announced. This
    // differs from moveItemToIndex, which stays silent when the item is already at its index.
    w.manager.reorderItems();

    EXPECT_EQ (rec.calls.joinIntoString ("|"), "added A|added B|reordered|removed A|reordered");
    EXPECT_EQ (rec.events, (Array<int> { 0, 0, 2, 1, 2 }));
}

TEST (BaseManager, RemoveReturnsTheItemWhenAskedAndIgnoresItemsItDoesNotHold)
{
    ManagerWorld w;
    ThingManager other ("Others");
    auto* a = w.add ("A");
    w.add ("B");
    // Given a null item, addItem creates one itself and returns it. The manager owns it, so the
    // test does not delete it.
    auto* foreign = other.addItem (nullptr, var(), false);

    // An item of another manager: nothing happens to either list or the item.
    EXPECT_EQ (w.manager.removeItem (foreign, false, true, false), nullptr);
    EXPECT_EQ (other.items.size(), 1);
    EXPECT_EQ (foreign->parentContainer.get(), &other);

    // The last argument decides who owns the item afterwards. With true the manager hands it back
    // alive and the caller must delete it, as the end of this test does; with false the manager
    // deletes it and returns null.
    auto* removed = w.manager.removeItem (a, false, true, true);
    ASSERT_EQ (removed, a);
    EXPECT_EQ (w.names(), "B");
    // An item that is handed back is not being torn down, so it can still be used or added to a
    // manager again.
    EXPECT_FALSE (a->isClearing.load());

    // Removing it again, now that it is in no list, leaves it alive.
    EXPECT_EQ (w.manager.removeItem (a, false, true, false), nullptr);
    EXPECT_EQ (a->niceName, "A");
    delete a;
}

TEST (BaseManager, RemoveItemsTellsOnceThenDeletes)
{
    ManagerWorld w;
    ManagerRecorder rec (w.manager);
    auto* a = w.add ("A");
    w.add ("B");
    auto* c = w.add ("C");
    rec.calls.clear();
    rec.events.clear();

    // A weak reference turns null when its object is deleted, so the deletion can be checked
    // without touching the dead pointer.
    WeakReference<Inspectable> refA (a);
    // c is listed twice on purpose. It must be removed and deleted once, and the notice counts 2
    // items, not 3.
    w.manager.removeItems ({ c, a, c }, false);
    EXPECT_EQ (w.names(), "B");
    EXPECT_EQ (refA.get(), nullptr);
    EXPECT_EQ (rec.calls.joinIntoString ("|"), "removedSeveral 2");
    EXPECT_EQ (rec.events, (Array<int> { 4 }));
}

TEST (BaseManager, MoveClampsAndKeepsChildOrder)
{
    ManagerWorld w;
    for (auto n : { "A", "B", "C", "D", "E" })
        w.add (n);

    auto* a = w.manager.items[0];
    // Indexes past either end are clamped, so 99 means last and -3 means first. This differs from
    // adding, where a negative index appends.
    w.manager.moveItemToIndex (a, 99, false);
    EXPECT_EQ (w.names(), "B,C,D,E,A");
    w.manager.moveItemToIndex (a, -3, false);
    EXPECT_EQ (w.names(), "A,B,C,D,E");
    // The index is the place the item has after the move. Taking A out leaves B,C,D,E, and putting
    // it back at 2 gives B,C,A,D,E.
    w.manager.moveItemToIndex (a, 2, false);
    EXPECT_EQ (w.names(), "B,C,A,D,E");

    // The saved data must follow the new order too, or a reloaded project would show the items in
    // their old places.
    auto items = w.manager.getJSONData()["items"];
    ASSERT_EQ (items.size(), 5);
    EXPECT_EQ (items[2]["niceName"].toString(), "A");
}

TEST (BaseManager, ClearRemovesItemsOneByOneAndLeavesParameters)
{
    ManagerWorld w;
    w.manager.addSnapGridParameters();
    ManagerRecorder rec (w.manager);
    w.add ("A");
    w.add ("B");
    // Drops the two "added" notices, so that what remains comes from clear alone.
    rec.calls.clear();

    w.manager.clear();
    EXPECT_EQ (w.names(), "");
    EXPECT_EQ (rec.calls.joinIntoString ("|"), "removed A|removed B");
    // The flag is up only during the clearing. If it stayed up, the manager would look as if it
    // were still being emptied.
    EXPECT_FALSE (w.manager.isClearing.load());
    EXPECT_NE (w.manager.getControllableByName ("snapGridSize"), nullptr);
}

TEST (BaseManager, ItemRequestsAreAnswered)
{
    ManagerWorld w;
    auto* a = w.add ("A");
    auto* b = w.add ("B");

    a->moveBefore();            // first already
    EXPECT_EQ (w.names(), "A,B");
    // The items do not move themselves. They ask, and the manager that holds them changes its
    // list.
    a->moveAfter();
    EXPECT_EQ (w.names(), "B,A");

    a->duplicate();
    EXPECT_EQ (w.names(), "B,A,A 1");

    w.manager.userCanAdd = false;
    b->duplicate();
    EXPECT_EQ (w.names(), "B,A,A 1");

    // Both removals are packed into one undoable action, so a single undo brings both items back
    // at their old positions. The checks after it compare names and do not use a or b, because the
    // removal may have deleted those objects.
    auto actions = w.manager.requestRemoveItems ({ a, b });
    ASSERT_EQ (actions.size(), 1);
    EXPECT_EQ (w.names(), "B,A,A 1"); // built, not performed
    w.undo().performActions ("Remove selected items", actions);
    EXPECT_EQ (w.names(), "A 1");
    w.undo().undo();
    EXPECT_EQ (w.names(), "B,A,A 1");
}

TEST (BaseManager, SelectionOnAddFollowsTheOptions)
{
    ManagerWorld w;
    TestSelection testSelection;
    auto& selection = testSelection.get();
    w.manager.selectItemOnAdd = true;

    auto* a = w.add ("A");
    EXPECT_TRUE (a->isSelected);
    auto* b = w.add ("B");
    EXPECT_TRUE (b->isSelected);
    EXPECT_FALSE (a->isSelected);

    // Items added together are selected together; added on a worker thread, none.
    auto added = w.manager.addItems ({ new Thing(), new Thing() }, var(), false);
    EXPECT_EQ (selection.getNumSelected(), 2);
    EXPECT_TRUE (added[0]->isSelected && added[1]->isSelected);

    Thing* fromThread = nullptr;
    std::thread t ([&] { fromThread = w.manager.addItem (nullptr, var(), false); });
    t.join();
    ASSERT_NE (fromThread, nullptr);
    EXPECT_FALSE (fromThread->isSelected);

    b->selectPrevious (false);
    EXPECT_TRUE (a->isSelected);
    // A is the first item and has nothing before it, so the request leaves it selected instead of
    // wrapping round or clearing the selection.
    a->selectPrevious (false);
    EXPECT_TRUE (a->isSelected);
    a->selectAll (false);
    EXPECT_EQ (selection.getNumSelected(), w.manager.items.size());
    selection.clearSelection (false);
}

TEST (BaseManager, QueuedEventsFromAnotherThreadArriveOnTheMessageThread)
{
    ManagerWorld w;
    ManagerRecorder rec (w.manager);

    std::thread t ([&]
    {
        auto* item = w.manager.addItem (nullptr, var(), false);
        w.manager.removeItem (item, false);
    });
    t.join();

    // Events are queued and need a running message loop, so the test pumps messages for up to two
    // seconds instead of checking at once. The recorder's lock is taken because its lists can be
    // written from another thread.
    ASSERT_TRUE (pumpUntil ([&] { const ScopedLock sl (rec.lock); return rec.events.size() == 2; }, 2000));
    EXPECT_EQ (rec.events, (Array<int> { 0, 1 }));
    EXPECT_EQ (rec.calls.joinIntoString ("|"), "added Thing|removed Thing");
}

TEST (BaseManager, TwoThreadsRemovingTheSameItemDeleteItOnce)
{
    ManagerWorld w;
    ManagerRecorder rec (w.manager);

    constexpr int rounds = 300;
    std::atomic<int> returned { 0 };

    for (int round = 0; round < rounds; ++round)
    {
        // The last argument keeps the add out of the recorder, so each round leaves exactly one
        // call, the removal. That is why 300 calls are expected at the end and not 600.
        auto* item = w.manager.addItem (nullptr, var(), false, false);
        std::atomic<bool> go { false };

        // Even rounds let the manager delete the item, odd rounds hand it to the winning thread.
        // Of 300 rounds 150 are odd, which is the expected value of returned.
        const bool managerDeletes = round % 2 == 0;
        auto remover = [&]
        {
            // Spinning on the flag makes both threads start almost together, which makes a real
            // race for the item more likely. The slower thread may hold the address of an object
            // that is already deleted, so the manager may compare that pointer but not follow it.
            while (! go) {}
            // Both threads race for the same item: one removes it, the other
            // must find nothing and never touch it.
            if (managerDeletes)
            {
                w.manager.removeItem (item, false, true, false);
                return;
            }

            if (auto* r = w.manager.removeItem (item, false, true, true))
            {
                ++returned;
                r->prepareForRemoval();
                delete r;
            }
        };

        // Both threads run a copy of the lambda, but it captures by reference, so they share item
        // and go. They have to be joined before the round ends, because those variables end with
        // it.
        std::thread t1 (remover), t2 (remover);
        go = true;
        t1.join();
        t2.join();
    }

    EXPECT_EQ (returned.load(), rounds / 2);
    EXPECT_EQ (w.manager.items.size(), 0);
    EXPECT_EQ (w.manager.controllableContainers.size(), 0);
    EXPECT_EQ (rec.calls.size(), rounds);
    // Handles the messages queued by the worker threads while the manager and the recorder still
    // exist.
    pumpMessagesFor (50);
}

TEST (BaseManager, DestructionRemovesEveryItemWithNotice)
{
    ScopedMainEngine engine;
    auto manager = std::make_unique<ThingManager>();
    struct Counter : BaseManagerListener<Thing>
    {
        void itemWasRemoved (Thing*) override { ++removed; }
        int removed = 0;
    } counter;

    manager->addManagerListener (&counter);
    manager->addItem (nullptr, var(), false);
    manager->addItem (nullptr, var(), false);
    // The manager has to be destroyed here. At the end of the scope counter would go first, as it
    // was declared later, and the notices would reach a dead listener.
    manager.reset();
    EXPECT_EQ (counter.removed, 2);
}

namespace
{
    int compareValues (Thing* a, Thing* b)
    {
        return (int) a->value->floatValue() - (int) b->value->floatValue();
    }

    String listNames (ThingManager& m)
    {
        StringArray s;
        for (auto* t : m.getItemsArray())
            s.add (t->niceName);
        return s.joinIntoString (",");
    }
}

// Putting one item back in place must give exactly what the full stable sort
// gives, equal keys included, and the same notices.
TEST (BaseManager, ReorderingOneItemMatchesTheFullSort)
{
    // The items start as a to e with values 1 to 5. In the first case a becomes 4, which equals d;
    // a stood before d, so a stable sort keeps it there and gives b,c,a,d,e.
    struct Case { int changed; float newValue; const char* expected; };
    const Case cases[] = { { 0, 4, "b,c,a,d,e" },     // lands before the equal item it stood before
                           { 4, 2, "a,b,e,c,d" },     // lands after the equal item it stood after
                           { 2, 0, "c,a,b,d,e" },
                           { 2, 9, "a,b,d,e,c" },
                           { 1, 2, "a,b,c,d,e" },     // key unchanged
                           { 3, 2, "a,b,d,c,e" } };   // equal to an item two places before

    for (auto& c : cases)
    {
        ManagerWorld w;
        ThingManager full ("Full");
        w.engine.engine.addChildContainer (&full);

        full.sortComparator.compareFunction = compareValues;
        w.manager.sortComparator.compareFunction = compareValues;
        float v = 1;
        for (auto n : { "a", "b", "c", "d", "e" })
        {
            w.add (n, v);
            auto* t = full.addItem (nullptr, var(), false);
            t->setNiceName (n);
            t->value->setValue (v++);
        }
        // The items entered this manager before their values were set, so insertion could not
        // place them by value. The sort runs before the recorders are attached and so stays out of
        // the compared notices.
        full.reorderItems();

        ManagerRecorder recOne (w.manager), recFull (full);
        w.manager.items[c.changed]->value->setValue (c.newValue);
        full.items[c.changed]->value->setValue (c.newValue);

        w.manager.reorderItem (w.manager.items[c.changed]);
        full.reorderItems();

        EXPECT_EQ (listNames (full), c.expected) << "item " << c.changed;
        EXPECT_EQ (w.names(), listNames (full)) << "item " << c.changed;
        EXPECT_EQ (recOne.calls, recFull.calls);

        w.engine.engine.removeChildContainer (&full);
    }
}

TEST (BaseManager, ReorderingOneItemOfAListOutOfOrderSortsItAll)
{
    ManagerWorld w;
    w.manager.sortComparator.compareFunction = compareValues;
    for (auto n : { "a", "b", "c", "d" })
        w.add (n, (float) (n[0] - 'a'));

    // A move, an indexed add and a key changed behind the manager's back
    // each leave the list out of the comparator's order.
    w.manager.moveItemToIndex (w.manager.items[0], 3, false);
    // The list is now b,c,d,a. The item passed in, b, already fits beside its neighbour, so
    // putting back only that one would leave a at the end; the manager has to notice the disorder
    // and sort everything.
    w.manager.reorderItem (w.manager.items[0]);
    EXPECT_EQ (w.names(), "a,b,c,d");

    auto* x = new Thing();
    x->setNiceName ("x");
    x->value->setValue (9);
    w.manager.addItem (x, withIndex (0), false);
    w.manager.reorderItem (w.manager.items[2]);
    EXPECT_EQ (w.names(), "a,b,c,d,x");

    w.manager.items[0]->value->setValue (7);   // "a", not announced
    w.manager.items[1]->value->setValue (8);   // "b", reordered alone below
    // The values in list order are now 7,8,2,3,9. Placing only b would leave a, with 7, ahead of c
    // and d, so the whole list is sorted.
    w.manager.reorderItem (w.manager.items[1]);
    EXPECT_EQ (w.names(), "c,d,a,b,x");
}

// The manager answers the unique-name question from an index; a plain
// container answers it by asking every sibling. Both must name alike through
// adds, renames (which the index must follow) and removals.
TEST (BaseManager, UniqueNamesFromTheIndexMatchTheSiblingScan)
{
    ScopedMainEngine engine;
    ThingManager manager;
    ControllableContainer plain ("Plain");
    engine.engine.addChildContainer (&manager);
    engine.engine.addChildContainer (&plain);

    // Children of the plain container belong to this array, while the manager owns its own items.
    // Both lists append, so the same position stands for the same item in each.
    OwnedArray<ControllableContainer> plainChildren;
    auto add = [&] (const String& name)
    {
        auto* t = new Thing();
        t->setNiceName (name);
        manager.addItem (t, var(), false);

        auto* c = plainChildren.add (new ControllableContainer (name));
        plain.addChildContainer (c, false);
    };

    // Enough items first for the manager to answer from its index; the
    // positions below count after them.
    for (int i = 0; i < 20; ++i)
        add ("Filler");
    const int first = 20;

    auto rename = [&] (int index, const String& name)
    {
        manager.items[first + index]->setNiceName (name);
        plainChildren[first + index]->setNiceName (name);
    };

    auto removeAt = [&] (int index)
    {
        manager.removeItem (manager.items[first + index], false);
        // The container lets go of the child before the array deletes it on the next line.
        plain.removeChildContainer (plainChildren[first + index]);
        plainChildren.remove (first + index);
    };

    auto names = [] (ControllableContainer& c)
    {
        StringArray s;
        for (auto& ref : c.controllableContainers)
            if (auto* child = ref.get())
                s.add (child->niceName + "/" + child->shortName);
        return s.joinIntoString (",");
    };

    // Which child (by position) each lookup finds, with every choice of the
    // nice-name and ignore-case flags, and which rename would clash.
    auto lookups = [] (ControllableContainer& c)
    {
        StringArray s;
        for (auto* q : { "Thing", "thing", "THING", "thing1", "Thing 1", "Other", "other", "Value", "value", "Twin", "Filler 3", "filler3", "nothing" })
        {
            for (int flags = 0; flags < 4; ++flags)
            {
                // Bit 1 of flags selects the nice name and bit 2 ignores case. The result is
                // turned into a position because the two containers hold different objects, so
                // their pointers could never match; -1 means not found.
                auto* found = c.getControllableContainerByName (q, (flags & 1) != 0, (flags & 2) != 0);
                int index = -1;
                for (int i = 0; i < c.controllableContainers.size(); ++i)
                    if (c.controllableContainers.getReference (i).get() == found)
                        index = i;
                s.add (String (index));
            }

            s.add (c.hasOtherChildNamed (q, true) ? "n" : "-");
            s.add (c.hasOtherChildNamed (q, false) ? "s" : "-");
        }
        return s.joinIntoString (",");
    };

    add ("Thing");
    add ("Thing");
    add ("thing");          // clashes by short name, ignoring case
    add ("Thing 1");
    add ("Value");
    EXPECT_EQ (names (manager), names (plain));
    EXPECT_EQ (lookups (manager), lookups (plain));

    rename (0, "Other");    // frees "Thing"
    add ("Thing");
    rename (1, "Thing 3");  // kept unique at once
    add ("other");
    rename (2, "Thing");    // clashes with the item added after it
    EXPECT_EQ (names (manager), names (plain));
    EXPECT_EQ (lookups (manager), lookups (plain));

    removeAt (0);           // frees "Other"
    add ("Other");
    add ("Thing 1");
    EXPECT_EQ (names (manager), names (plain));
    EXPECT_EQ (lookups (manager), lookups (plain));
    EXPECT_EQ (manager.getItemWithName ("other")->niceName, "Other");

    // A project file may hold equal names: they stay while it loads, and a
    // lookup finds the first in list order.
    engine.engine.isLoadingFile = true;
    add ("Twin");
    add ("twin");
    add ("Twin");
    engine.engine.isLoadingFile = false;
    EXPECT_EQ (names (manager), names (plain));
    EXPECT_EQ (lookups (manager), lookups (plain));

    // Takes out the first of the three twins, the third item from the end. Lookups must then move
    // on to the next match: "twin" when case is ignored, the last "Twin" for an exact nice name.
    removeAt (manager.items.size() - first - 3);
    EXPECT_EQ (lookups (manager), lookups (plain));

    engine.engine.removeChildContainer (&plain);
    engine.engine.removeChildContainer (&manager);
}

TEST (BaseManager, LockedWalksSeeEveryItemAndToleratesRemovals)
{
    ManagerWorld w;
    for (auto n : { "A", "B", "C", "D" })
        w.add (n);

    EXPECT_EQ (w.manager.getItemAt (-1), nullptr);
    EXPECT_EQ (w.manager.getItemAt (4), nullptr);
    EXPECT_EQ (w.manager.getItemAt (3)->niceName, "D");

    StringArray seen;
    w.manager.forEachItem ([&] (Thing* t) { seen.add (t->niceName); });
    EXPECT_EQ (seen.joinIntoString (","), "A,B,C,D");

    // Removing the visited item shifts the rest down: the walk goes on by index.
    seen.clear();
    // Visiting index 0 removes A and leaves B,C,D, so index 1 is now C. Removing that leaves B,D,
    // and index 2 is past the end. B and D are skipped but no removed item is touched.
    w.manager.forEachItem ([&] (Thing* t)
    {
        seen.add (t->niceName);
        w.manager.removeItem (t, false);
    });
    EXPECT_EQ (seen.joinIntoString (","), "A,C");
    EXPECT_EQ (w.names(), "B,D");

    auto* b = w.manager.items[0];
    EXPECT_TRUE (w.manager.containsItem (b));
    auto* removed = w.manager.removeItem (b, false, true, true);
    EXPECT_FALSE (w.manager.containsItem (removed));
    w.manager.addItem (removed, var(), false);
    EXPECT_TRUE (w.manager.containsItem (removed));
}

// A short list is searched for membership and a long one hashed: an item is
// held once, and only its own list's removal takes it, at either length and
// once a long list shrinks again.
TEST (BaseManager, MembershipHoldsAtEveryListLength)
{
    for (const int length : { 1, 15, 16, 40 })
    {
        ManagerWorld w;
        ThingManager other ("Others");
        auto* foreign = other.addItem (nullptr, var(), false);
        for (int i = 0; i < length; ++i)
            w.add ("T" + String (i));

        auto* first = w.manager.items[0];
        // Adding an item the manager already holds returns that item and leaves the list as it
        // was, so it cannot be listed, and later deleted, twice.
        EXPECT_EQ (w.manager.addItem (first, var(), false), first) << length;
        EXPECT_EQ (w.manager.items.size(), length) << length;
        EXPECT_FALSE (w.manager.containsItem (foreign)) << length;
        EXPECT_EQ (w.manager.removeItem (foreign, false, true, false), nullptr) << length;
        EXPECT_EQ (other.items.size(), 1) << length;

        // Down to one item: the hash made on the way up must follow.
        for (int i = length; --i > 0;)
        {
            auto* t = w.manager.items[i];
            ASSERT_EQ (w.manager.removeItem (t, false, true, true), t) << length;
            EXPECT_FALSE (w.manager.containsItem (t)) << length;
            EXPECT_EQ (w.manager.removeItem (t, false, true, false), nullptr) << length;
            // Deleted only after the two checks above, which still need the pointer to be valid.
            delete t;
        }
        EXPECT_TRUE (w.manager.containsItem (first)) << length;
        EXPECT_EQ (w.manager.items.size(), 1) << length;
    }
}
