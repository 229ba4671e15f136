/*
 * Runs a long random sequence of adds, removals, moves, pastes, undos and redos on a manager and
 * on a simple model, and compares the two after each step. The model keeps whole states instead of
 * changes, so its undo and redo only move a cursor. Names and values are compared as text at each
 * step and the full saved form at intervals. At the end the history is undone to its start, which
 * must be an empty list.
 */
#include <gtest/gtest.h>
#include <vector>
#include "ManagerFixtures.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** What the list should hold: names and values in order, with the undo
        history as whole states and a cursor. */
    struct Model
    {
        struct Entry { String name; float value; };
        using State = std::vector<Entry>;

        // Begins with one empty state, so there is always a state at the cursor, and cursor 0
        // means nothing to undo.
        std::vector<State> history { State() };
        size_t cursor = 0;

        const State& current() const   { return history[cursor]; }

        void commit (State s)
        {
            // Drops the states that could have been redone, as a new step does in the real
            // history. With five states and the cursor at 2, three are kept, the new one is the
            // fourth and the cursor moves to 3.
            history.resize (cursor + 1);
            history.push_back (std::move (s));
            ++cursor;
        }

        /** The name the manager gives an item called base: the base when it
            is free, else its trailing number (or 0) raised until it is. */
        static String uniqueName (const State& s, const String& base)
        {
            auto taken = [&s] (const String& n)
            {
                for (auto& e : s)
                    if (e.name == n)
                        return true;
                return false;
            };

            StringArray pieces;
            pieces.addTokens (base, " ", {});
            const String last = pieces[pieces.size() - 1];
            // A number counts as trailing only after another word. With "Thing 2" taken the next
            // try is "Thing 3", but with "12" taken it is "12 1".
            const bool numbered = pieces.size() >= 2 && last.containsOnly ("0123456789") && last.isNotEmpty();

            // The first turn tries the base unchanged. The state is finite, so a free number is
            // always reached.
            for (int n = 0;; ++n)
            {
                String candidate = base;
                if (n > 0)
                {
                    if (numbered)
                    {
                        // Counts on from the original number and not from the last candidate: for
                        // "Thing 2", n = 1 gives 3 and n = 2 gives 4.
                        pieces.set (pieces.size() - 1, String (last.getLargeIntValue() + n));
                        candidate = pieces.joinIntoString (" ");
                    }
                    else
                    {
                        candidate = base + " " + String (n);
                    }
                }

                if (! taken (candidate))
                    return candidate;
            }
        }
    };

    /** The saved form a manager holding exactly these entries writes. */
    String expectedJSON (const Model::State& state)
    {
        // Built through a real manager, so the comparison follows whatever the saved form
        // contains. Its adds are made without undo, or they would put steps into the history under
        // test.
        ThingManager reference ("Things");
        for (auto& e : state)
        {
            auto* t = new Thing();
            t->setNiceName (e.name);
            t->value->setValue (e.value);
            reference.addItem (t, var(), false);
        }
        return JSON::toString (reference.getJSONData());
    }

    // Both overloads write the same "name=value" text from floats, so the model and the manager
    // can be compared as strings.
    String describeSequence (const Model::State& s)
    {
        StringArray parts;
        for (auto& e : s)
            parts.add (e.name + "=" + String (e.value));
        return parts.joinIntoString (",");
    }

    String describeSequence (ThingManager& m)
    {
        StringArray parts;
        for (auto* t : m.getItemsArray())
            parts.add (t->niceName + "=" + String (t->value->floatValue()));
        return parts.joinIntoString (",");
    }
}

TEST (ManagerRandomSequence, SavedFormFollowsAnyAddRemoveMovePasteUndoRedo)
{
    ManagerWorld w;
    Model model;
    // The fixed seed repeats the same sequence on each run. An extra draw anywhere shifts all the
    // operations after it.
    Random rng (20261221);
    auto& m = w.manager;

    const int steps = 700;
    StringArray trail;

    for (int step = 0; step < steps; ++step)
    {
        // A copy to edit: nothing reaches the model until commit, and the undo and redo branches
        // leave the copy unused.
        auto state = model.current();
        const int n = (int) state.size();
        const int op = rng.nextInt (9);
        String what;

        // An empty list always gets an add, because the branches below draw an index with nextInt
        // (n), which needs n above zero.
        if (op == 0 || n == 0)
        {
            const float v = (float) rng.nextInt (1000);
            auto* t = new Thing();
            t->value->setValue (v);
            m.addItem (t, var(), true);
            state.push_back ({ Model::uniqueName (state, "Thing"), v });
            model.commit (state);
            what = "add";
        }
        else if (op == 1)
        {
            Array<Thing*> batch;
            for (int i = 0; i < 2; ++i)
            {
                const float v = (float) rng.nextInt (1000);
                auto* t = new Thing();
                t->value->setValue (v);
                batch.add (t);
                // Pushed before the next name is worked out, so the second of the batch sees the
                // first: next to one "Thing" they become "Thing 1" and "Thing 2".
                state.push_back ({ Model::uniqueName (state, "Thing"), v });
            }
            m.addItems (batch, var(), true);
            model.commit (state);
            what = "addItems";
        }
        else if (op == 2)
        {
            const int i = rng.nextInt (n);
            m.removeItem (m.items[i], true);
            state.erase (state.begin() + i);
            model.commit (state);
            what = "remove " + String (i);
        }
        else if (op == 3 && n >= 2)
        {
            // The two indexes must differ. On a tie j takes the next place, wrapping to 0 after
            // the last, which is another item because n is at least 2.
            int i = rng.nextInt (n), j = rng.nextInt (n);
            if (i == j)
                j = (i + 1) % n;
            m.removeItems ({ m.items[i], m.items[j] }, true);
            // The higher index goes first, as erasing the lower one would shift it.
            state.erase (state.begin() + jmax (i, j));
            state.erase (state.begin() + jmin (i, j));
            model.commit (state);
            what = "removeItems " + String (i) + " " + String (j);
        }
        else if (op == 4)
        {
            const int i = rng.nextInt (n);
            // Ranges from -1 to n + 1, so targets before the start and past the end are tried too.
            // With three items, -1 is expected to land at 0 and 4 at 2.
            const int target = rng.nextInt (n + 3) - 1;
            m.moveItemToIndex (m.items[i], target, true);
            const int clamped = jlimit (0, n - 1, target);
            auto e = state[(size_t) i];
            state.erase (state.begin() + i);
            // This index counts after the item has been taken out, unlike the gap used by a drop.
            // The list then holds n - 1 entries, so n - 1 is its end.
            state.insert (state.begin() + clamped, e);
            model.commit (state); // a move to its own place is still a step
            what = "move " + String (i) + " to " + String (target);
        }
        else if (op == 5)
        {
            var clip (new DynamicObject());
            clip.getDynamicObject()->setProperty ("itemType", "Thing");
            Array<var> entries;
            // One or two entries, and just one when the list holds a single item.
            const int count = 1 + rng.nextInt (jmin (2, n));
            for (int k = 0; k < count; ++k)
            {
                // The same item may be drawn twice. Since n is the size before the paste, entries
                // just added to the model are not drawn.
                const int i = rng.nextInt (n);
                entries.add (m.items[i]->getJSONData());
                state.push_back ({ Model::uniqueName (state, state[(size_t) i].name), state[(size_t) i].value });
            }
            clip.getDynamicObject()->setProperty ("items", entries);
            // Nothing is selected here, so the paste goes to the end, where the model has put its
            // entries.
            m.pasteItemsFromData (JSON::parse (JSON::toString (clip)));
            model.commit (state);
            what = "paste " + String (count);
        }
        else if (op == 6 || op == 7)
        {
            const bool undone = w.undo().undo();
            // The return value is checked as well: undo must report success exactly when the model
            // has an earlier state.
            EXPECT_EQ (undone, model.cursor > 0);
            if (model.cursor > 0)
                --model.cursor;
            what = "undo";
        }
        else
        {
            // Reached by op 8, and also by op 3 when the list holds just one item.
            const bool redone = w.undo().redo();
            EXPECT_EQ (redone, model.cursor + 1 < model.history.size());
            if (model.cursor + 1 < model.history.size())
                ++model.cursor;
            what = "redo";
        }

        trail.add (what);
        const String expected = describeSequence (model.current());
        // Stops at the first difference, since the steps after it would differ too. The trail
        // names the operations that led there.
        ASSERT_EQ (describeSequence (m), expected) << "after step " << step << ": " << trail.joinIntoString (", ");
        ASSERT_EQ (m.controllableContainers.size(), m.items.size());

        // The full form is compared less often, as it means building a whole second manager.
        if (step % 25 == 0)
        {
            ASSERT_EQ (JSON::toString (m.getJSONData()), expectedJSON (model.current())) << "after step " << step;
        }
    }

    // The last step is 699, which is not a multiple of 25, so the final state needs its own check.
    EXPECT_EQ (JSON::toString (m.getJSONData()), expectedJSON (model.current()));

    // Every step can still be walked back to the empty start.
    while (w.undo().undo()) {}
    EXPECT_EQ (m.items.size(), 0);
}
