/*
 * Drives an ObjectRegistry through small containers that register, renumber and unregister
 * themselves, and checks which ID each one ends up with. Control goes from a value set on the "ID"
 * parameter to the object's change callback, into the registry, and back as a possibly different
 * number on the same parameter. A table covers the rules with hand-picked numbers. Two randomised
 * tests then compare the registry's answers with a slow search that probes one key at a time
 * through get(). No messages are pumped, so each change must be complete when setValue() returns.
 */
#include <gtest/gtest.h>
#include "ObjectRegistry.h"

#include <map>
#include <random>

using namespace juce;

namespace
{
    /** An object that registers itself the way every playable kind does:
        from its constructor, again on each "ID" change, off in its destructor. */
    struct Item : public ControllableContainer
    {
        using Registry = ObjectRegistry<Item>;

        Item (Registry& r, int initialId)
            : ControllableContainer ("Item"), registry (r)
        {
            id = dynamic_cast<IntParameter*> (addControllable (new IntParameter ("ID", "", initialId, -10)));
            useAnother = dynamic_cast<IntParameter*> (addControllable (new IntParameter ("Use another", "", 0)));
            // Comes after both parameters exist, because a taken ID is corrected on the parameter
            // itself: asking for 1 while 1 and 2 are held leaves "ID" showing 3.
            registry.registerObject (this, initialId);
        }

        // Unregistering here, while the members are still alive, lets onUnregistered read
        // registeredId.
        ~Item() override    { registry.unregisterObject (this); }

        void onOwnParameterChanged (Parameter* p) override
        {
            // A change of "Use another" does not register the object again; it matters only to a
            // lookup that asks to follow it.
            if (p == id)
                registry.registerObject (this, id->intValue(), true);
        }

        /** What a user typing into the "ID" field does. */
        void typeId (int value)     { id->setValue (value); }

        // Must outlive the item, whose destructor calls into it.
        Registry& registry;
        IntParameter* id = nullptr;
        IntParameter* useAnother = nullptr;
        // Written by the registry, not by this struct; 0 until the first registration. It can
        // differ from the number asked for.
        int registeredId = 0;
    };

    // One registry with its locks, its objects and a log of its reference moves. The member order
    // matters: the registry is built after the locks it is given, and items is declared after the
    // registry, so the objects are destroyed first and can still unregister.
    struct Kind
    {
        explicit Kind (Item::Registry::Rule rule, bool follows = true)
            : registry (serial, map, rule, follows)
        {
            // This pointer and the lambda below both refer to members of this Kind, so it must
            // stay where it was built.
            registry.projectLoading = &projectLoading;
            registry.onIdMoved = [this] (int from, int to) { moves.add ({ from, to }); };
        }

        // The array owns the object, so removing it from items deletes it and thereby unregisters
        // it. The ID granted may differ from the one passed in.
        Item* make (int id)     { return items.add (new Item (registry, id)); }

        CriticalSection serial, map;
        std::atomic<bool> projectLoading { false };
        Item::Registry registry;
        OwnedArray<Item> items;
        // Each reference move as { old ID, new ID }, in the order reported; a renumbering that
        // should leave references alone adds nothing.
        Array<std::pair<int, int>> moves;
    };

    // The parameter the user sees, the number the registry noted on the object and the lookup by
    // key must all agree; a rule that updates just one or two of them fails here.
    void expectRegisteredAs (Kind& k, Item* item, int id)
    {
        EXPECT_EQ (item->id->intValue(), id);
        EXPECT_EQ (item->registeredId, id);
        EXPECT_EQ (k.registry.get (id), item);
    }
}

// The registry rules, one case per row: new objects on a taken ID, the swap
// of renumbered playbacks, the directional slide of groups/presets/fixtures,
// the saved ID winning while loading with its reference moves, "Use another".
TEST (ObjectRegistry, IdRulesTable)
{
    using Rule = Item::Registry::Rule;

    struct Case
    {
        const char* name;
        std::function<void()> run;
    };

    // Each row builds its own Kind, so no IDs, flags or logged moves carry over from one row to
    // the next.
    const std::vector<Case> cases {
        { "a new object on a taken ID takes the next free one above", []
          {
              Kind k (Rule::swap, false);
              k.make (1); k.make (2);
              auto* third = k.make (1);
              expectRegisteredAs (k, third, 3);
          } },
        { "renumbering to a taken ID swaps with its holder", []
          {
              Kind k (Rule::swap, false);
              auto* three = k.make (3);
              auto* five = k.make (5);
              // Typing on one object also has to rewrite the "ID" parameter of the other, which is
              // why both are checked below.
              three->typeId (5);
              expectRegisteredAs (k, three, 5);
              expectRegisteredAs (k, five, 3);
              EXPECT_EQ (k.registry.size(), 2);
          } },
        { "sliding up past a taken ID lands on the next free one", []
          {
              Kind k (Rule::slide);
              auto* three = k.make (3);
              auto* five = k.make (5);
              three->typeId (5);
              expectRegisteredAs (k, three, 6);
              expectRegisteredAs (k, five, 5);
              ASSERT_EQ (k.moves.size(), 1);
              // The move names the ID where the object landed, 6, and not the 5 that was typed;
              // references sent to 5 would point at the other object.
              EXPECT_EQ (k.moves[0], std::make_pair (3, 6));
          } },
        { "sliding down with no free ID before 0 keeps the old ID", []
          {
              Kind k (Rule::slide);
              k.make (1); k.make (2);
              auto* five = k.make (5);
              // The search goes down from 2: 2 and 1 are taken and 0 is not a usable ID, so the
              // parameter is put back to 5.
              five->typeId (2);
              expectRegisteredAs (k, five, 5);
              EXPECT_TRUE (k.moves.isEmpty());
          } },
        { "sliding down finds the first free ID below the requested one", []
          {
              Kind k (Rule::slide);
              k.make (3);
              auto* five = k.make (5);
              // The move is downwards, so the search continues below 3 and finds 2, although 4 is
              // free and nearer to the old ID.
              five->typeId (3);
              expectRegisteredAs (k, five, 2);
          } },
        { "a pasted object takes the next free ID at or above its saved one; the holder keeps its own; no reference moves", []
          {
              // Pasting ignores the rule: under swap the holder of 4 must not be exchanged either.
              for (auto rule : { Rule::slide, Rule::swap })
              {
                  Kind k (rule);
                  auto* four = k.make (4);
                  // Blocks the first ID above 4, so the pasted object has to go on to 6.
                  k.make (5);
                  auto* pasted = k.make (1);          // constructed with its default ID
                  pasted->isCurrentlyLoadingData = true;
                  pasted->typeId (4);                 // the saved "ID" arrives
                  pasted->isCurrentlyLoadingData = false;
                  expectRegisteredAs (k, pasted, 6);
                  expectRegisteredAs (k, four, 4);
                  EXPECT_TRUE (k.moves.isEmpty());
              }
          } },
        { "a pasted object whose saved ID is free takes it, and moves no reference from its temporary one", []
          {
              Kind k (Rule::slide);
              k.make (1);
              auto* pasted = k.make (1);          // temporary 2
              pasted->isCurrentlyLoadingData = true;
              pasted->typeId (5);
              pasted->isCurrentlyLoadingData = false;
              expectRegisteredAs (k, pasted, 5);
              EXPECT_TRUE (k.moves.isEmpty()) << "a line naming a deleted 2 must not become 5";
          } },
        { "while a project file loads the saved ID wins and the holder takes the loader's key; no reference moves", []
          {
              for (auto rule : { Rule::slide, Rule::swap })
              {
                  Kind k (rule);
                  auto* four = k.make (4);
                  auto* loaded = k.make (1);
                  // Together with the object's own loading flag this makes the saved ID win. With
                  // the object's flag alone, the same steps count as a paste and give way to the
                  // holder, as in the rows above.
                  k.projectLoading = true;
                  loaded->isCurrentlyLoadingData = true;
                  loaded->typeId (4);
                  loaded->isCurrentlyLoadingData = false;
                  k.projectLoading = false;
                  expectRegisteredAs (k, loaded, 4);
                  // The holder gets 1, the ID the loaded object had until then, so the two
                  // exchange keys even under the slide rule.
                  expectRegisteredAs (k, four, 1);
                  EXPECT_TRUE (k.moves.isEmpty());
              }
          } },
        { "renumbering to a free ID moves references once", []
          {
              Kind k (Rule::slide);
              auto* seven = k.make (7);
              seven->typeId (9);
              expectRegisteredAs (k, seven, 9);
              EXPECT_EQ (k.registry.get (7), nullptr);
              ASSERT_EQ (k.moves.size(), 1);
              EXPECT_EQ (k.moves[0], std::make_pair (7, 9));
          } },
        { "\"Use another\" is followed one level, never back to the object asked for", []
          {
              Kind k (Rule::slide);
              auto* three = k.make (3);
              three->useAnother->setValue (8);
              // Nothing has ID 8 yet, and a followed lookup then gives nothing instead of falling
              // back to the object asked for.
              EXPECT_EQ (k.registry.get (3, true), nullptr);
              EXPECT_EQ (k.registry.get (3, false), three);
              auto* eight = k.make (8);
              eight->useAnother->setValue (3);    // a loop stops after one step
              EXPECT_EQ (k.registry.get (3, true), eight);
              EXPECT_EQ (k.registry.get (8, true), three);
          } },
        { "kinds that do not follow ignore \"Use another\"", []
          {
              Kind k (Rule::swap, false);
              auto* one = k.make (1);
              k.make (2);
              one->useAnother->setValue (2);
              EXPECT_EQ (k.registry.get (1, true), one);
          } },
        { "a hole in a run of taken IDs is found, and the run is whole again once it is filled", []
          {
              Kind k (Rule::slide);
              // Each asks for 1 and gets the next free ID, which makes a run from 1 to 5.
              for (int i = 0; i < 5; ++i)
                  k.make (1);
              k.items.remove (2);                 // ID 3 goes
              expectRegisteredAs (k, k.make (1), 3);
              expectRegisteredAs (k, k.make (1), 6);
              auto* nine = k.make (9);
              nine->typeId (4);                   // down through 4..1: all taken
              expectRegisteredAs (k, nine, 9);
          } },
        { "at the top of the range nothing is free above: the object keeps its old ID", []
          {
              Kind k (Rule::swap, false);
              k.make (INT_MAX);
              k.make (INT_MAX - 1);
              auto* other = k.make (7);
              // Calls the registry directly with two arguments, as the constructor does, since
              // typing the ID under the swap rule would exchange with the holder. The upward
              // search starts at INT_MAX - 1, finds both top keys taken and must stop there
              // without overflowing.
              k.registry.registerObject (other, INT_MAX - 1);
              expectRegisteredAs (k, other, 7);
          } },
        { "a deleted object leaves its ID free", []
          {
              Kind k (Rule::swap, false);
              k.make (1);
              k.items.removeLast();
              EXPECT_EQ (k.registry.get (1), nullptr);
              expectRegisteredAs (k, k.make (1), 1);
          } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A failing ASSERT returns from this row's lambda only, so the remaining rows still run.
        c.run();
    }
}

TEST (ObjectRegistry, HooksRunOnRegistrationAndRemoval)
{
    CriticalSection serial, map;
    ObjectRegistry<Item> registry (serial, map, ObjectRegistry<Item>::Rule::swap, false);
    StringArray events;
    // Reads registeredId inside the hook, so the number must already be set when it runs; the
    // other hook needs it not yet reset.
    registry.onRegistered = [&] (Item* i) { events.add ("reg " + String (i->registeredId)); };
    registry.onUnregistered = [&] (Item* i) { events.add ("unreg " + String (i->registeredId)); };

    {
        Item a (registry, 2);
        // Asks for the taken 2 and gets 3. It is destroyed before a, which is why "unreg 3" comes
        // first in the expected events.
        Item b (registry, 2);
        EXPECT_EQ (b.registeredId, 3);
    }
    EXPECT_EQ (events.joinIntoString (","), "reg 2,reg 3,unreg 3,unreg 2");
    EXPECT_EQ (registry.size(), 0);
}

// Random additions, renumberings and deletions on a small ID range, checked
// after every step against the registry's rules worked out by probing one ID
// at a time: the run bookkeeping never loses or invents a taken ID.
TEST (ObjectRegistry, SlidingMatchesOneByOneProbing)
{
    Kind k (Item::Registry::Rule::slide);
    // A fixed seed repeats the same steps on each run with the same standard library, so the step
    // number in a failure message can be reproduced.
    std::mt19937 random (54);
    auto pick = [&random] (int from, int to) { return std::uniform_int_distribution<int> (from, to) (random); };
    // Takes 64 bits so a search can step past the int range, and answers false for keys outside 1
    // to INT_MAX - 1 before the cast.
    auto taken = [&k] (juce::int64 id) { return id > 0 && id < INT_MAX && k.registry.get ((int) id) != nullptr; };

    for (int step = 0; step < 3000; ++step)
    {
        // Four in ten steps add, four renumber and two delete. An empty list always adds, because
        // the other branches need an object to pick.
        const int action = pick (0, 9);
        if (action < 4 || k.items.isEmpty())
        {
            // The expected ID is worked out before the registry is touched; afterwards the new
            // object would itself count as taken.
            juce::int64 expected = pick (1, 40);
            const int asked = (int) expected;
            while (taken (expected))
                ++expected;
            auto* made = k.make (asked);
            ASSERT_EQ (made->registeredId, (int) expected) << "step " << step;
        }
        else if (action < 8)
        {
            auto* item = k.items[pick (0, k.items.size() - 1)];
            const int from = item->registeredId, to = pick (1, 40);
            juce::int64 expected = to;
            if (to != from)
            {
                // The search keeps going the way the object was moving: from 10 to 7 with 7 and 6
                // taken, it ends at 5.
                const int dir = to < from ? -1 : 1;
                while (expected > 0 && taken (expected) && k.registry.get ((int) expected) != item)
                    expected += dir;
                if (expected <= 0)
                    expected = from;
            }
            item->typeId (to);
            ASSERT_EQ (item->registeredId, (int) expected) << "step " << step;
        }
        else
        {
            k.items.remove (pick (0, k.items.size() - 1));
        }

        // Equal sizes rule out keys left behind by deleted objects, and the loop below shows that
        // each living object is found under its own ID.
        ASSERT_EQ (k.registry.size(), k.items.size());
        for (auto* item : k.items)
            ASSERT_EQ (k.registry.get (item->registeredId), item);
    }
}

// The IDs of a range come from the runs of taken keys: checked against a
// probe of every key after random additions, renumberings, exchanges and
// deletions under both rules, for ranges inside the keys, across their ends,
// reversed (empty), single and as wide as an int goes.
TEST (ObjectRegistry, IdsBetweenMatchProbingEveryKey)
{
    for (auto rule : { Item::Registry::Rule::swap, Item::Registry::Rule::slide })
    {
        Kind k (rule);
        std::mt19937 random (7);
        auto pick = [&random] (int from, int to) { return std::uniform_int_distribution<int> (from, to) (random); };
        auto probe = [&k] (int lo, int hi)
        {
            Array<int> ids;
            // The clamp keeps the probe short even for the full int range. With at most 29 other
            // objects and requests up to 40, the highest possible ID is 69, so nothing lies beyond
            // 100.
            for (juce::int64 id = juce::jmax (lo, -12); id <= juce::jmin (hi, 100); ++id)
                if (k.registry.get ((int) id) != nullptr)
                    ids.add ((int) id);
            return ids;
        };

        for (int step = 0; step < 1500; ++step)
        {
            const int action = pick (0, 9);
            // With 30 objects an adding step falls through to a renumbering. Below two objects it
            // always adds, so the other branches have something to pick; an exchange may still
            // draw the same object twice.
            if ((action < 4 && k.items.size() < 30) || k.items.size() < 2)
                k.make (pick (1, 40));   // at most 30 objects: every key stays below 100
            else if (action < 6)
                k.items[pick (0, k.items.size() - 1)]->typeId (pick (1, 40));
            else if (action < 8)
                k.registry.exchange (k.items[pick (0, k.items.size() - 1)], k.items[pick (0, k.items.size() - 1)]);
            else
                k.items.remove (pick (0, k.items.size() - 1));

            // The bounds are drawn independently, so lo is often above hi, which must give an
            // empty list, and either may lie below the lowest possible ID.
            const int lo = pick (-5, 45), hi = pick (-5, 45);
            SCOPED_TRACE ("step " + String (step) + ", " + String (lo) + " to " + String (hi));
            ASSERT_EQ (k.registry.getIdsBetween (lo, hi), lo <= hi ? probe (lo, hi) : Array<int>());
            ASSERT_EQ (k.registry.getIdsBetween (lo, lo), probe (lo, lo));
            ASSERT_EQ (k.registry.getIdsBetween (INT_MIN, INT_MAX), probe (INT_MIN, INT_MAX));
        }
    }

    // Keys at the top of the int range end their run there.
    Kind k (Item::Registry::Rule::slide);
    k.make (INT_MAX);
    k.make (INT_MAX - 1);
    k.make (3);
    // The result is in ascending order, although 3 was added last.
    EXPECT_EQ (k.registry.getIdsBetween (1, INT_MAX), Array<int> ({ 3, INT_MAX - 1, INT_MAX }));
    EXPECT_EQ (k.registry.getIdsBetween (INT_MAX, INT_MAX), Array<int> ({ INT_MAX }));
    EXPECT_EQ (k.registry.getIdsBetween (4, INT_MAX - 2), Array<int>());
    EXPECT_EQ (k.registry.getIdsBetween (INT_MAX, 1), Array<int>());
}
