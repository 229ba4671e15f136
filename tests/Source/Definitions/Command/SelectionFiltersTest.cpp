/*
 * Checks the filters a selection line can carry: which sub-fixtures they keep, in what order, and
 * which positions they write. A FilterWorld holds fixtures 1 thru n and one line over them. A test
 * changes the settings of that line through l, then calls ids(), which recomputes the selection
 * and returns the order as text. The position maps and the line's last pick are results of that
 * same computation, so they are read only after ids() has run with the new settings. The grouping
 * function is also called directly, without any fixtures.
 */
#include "SelectionWorld.h"
#include "Definitions/Command/SelectionFilters.h"
#include "../Layout/LayoutPlacing.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** Fixtures 1..n of one cell and a line over 1 thru n with the filter. */
    struct FilterWorld : public SelectionWorld
    {
        // The fixtures are made before the line that ranges over them, and the filter is chosen
        // last. Its settings keep their defaults until the test changes them through l, which has
        // to happen before ids() is called.
        explicit FilterWorld (int n, const String& filterData)
        {
            // IDs follow the order of creation and start at 1, so an expected text such as "1 3 5"
            // names list places and fixture IDs at once.
            for (int id = 1; id <= n; ++id)
                fixture (id);
            // With n = 1 this still sets "Thru", giving the range 1 thru 1, because line() leaves
            // it out only when the last number is 0.
            l = line (selection, "f", 1, n);
            l->filter->setValueWithData (filterData);
        }

        /** The fixture IDs of the computation, in order. */
        String ids()
        {
            // Each call computes afresh, so two calls can differ when the filter draws at random.
            // Tests also call this for its effect alone, ignoring the text, to refresh the maps
            // after a change.
            selection.computeSelection();
            StringArray s;
            for (auto* sf : selection.computedSelectedSubFixtures)
                s.add (String (sf->parentFixture->getID()));
            // An empty selection gives an empty text, which is what the rows that keep nothing
            // compare against.
            return s.joinIntoString (" ");
        }

        // A sub-fixture without an entry reads as 0 here, the same as one placed at 0. Use
        // placed() where the difference matters.
        float position (int fixtureId)          { return selection.subFixtureToPosition[sub (fixtureId)]; }
        float normalised (int fixtureId)        { return selection.subFixtureToNormalizedPosition[sub (fixtureId)]; }
        bool placed (int fixtureId)             { return selection.subFixtureToPosition.contains (sub (fixtureId)); }
        // The ID must be one of 1..n, since the fixture is dereferenced unchecked. Sub-fixture 0
        // exists because the fixtures here have a single cell, whose channel is added under number
        // 0.
        SubFixture* sub (int fixtureId)         { return brain->getFixtureById (fixtureId)->getSubFixture (0); }

        // Owned by the selection's list, so it is valid only while the line stays in that list.
        // Adding a further line leaves this one as the first.
        CommandSelection* l = nullptr;
    };
}

// Calls the grouping on bare numbers, so a wrong group shows up here apart from any effect of the
// selection or its maps. The result has one group number per list place, counted from 0.
TEST (SelectionFilters, BuddyBlockWingGroups)
{
    struct Case { int n, b, k, w; const char* groups; };
    // Against the plain first row, the second mirrors its numbering halfway (0 1 2 3, then 3 2 1
    // 0), the third gives two neighbours one number (0 0 1 1), and the fourth runs through 0 2 4 6
    // twice. The last two rows are the edges: a single place stays in group 0 even when mirrored,
    // and an empty list gives no groups instead of dividing by zero.
    const Case cases[] = {
        { 8, 1, 1, 1, "0 1 2 3 4 5 6 7" },
        { 8, 1, 1, 2, "0 1 2 3 3 2 1 0" },
        { 8, 2, 1, 1, "0 0 1 1 2 2 3 3" },
        { 8, 1, 2, 1, "0 2 4 6 0 2 4 6" },
        { 1, 1, 1, 2, "0" },
        { 0, 1, 1, 1, "" },
    };
    for (auto& c : cases)
    {
        StringArray g;
        for (int v : SelectionFilters::buddyBlockWingGroup (c.n, c.b, c.k, c.w))
            g.add (String (v));
        // The four arguments are printed on failure, as the rows are otherwise hard to tell apart
        // in the output.
        EXPECT_EQ (g.joinIntoString (" "), c.groups) << c.n << " " << c.b << " " << c.k << " " << c.w;
    }
}

// The order and subset filters, one row each: list length, filter, its
// settings, what is kept in which order.
TEST (SelectionFilters, OrderAndSubsetTable)
{
    // One row of the table. The settings are a function and not plain values because each filter
    // reads different parameters of the line.
    struct Case
    {
        int n;
        const char* filter;
        // Called after the filter is chosen and before the first computation. Filters without
        // settings pass a function that does nothing.
        std::function<void (CommandSelection&)> set;
        const char* expected;
    };
    // Builds the setting function for the rows with a pattern of ones and zeros, optionally
    // symmetric.
    auto patternOf = [] (const char* p, bool sym)
    {
        // Captured by value, since the returned function outlives the parameters p and sym. The
        // pointer stays good because the rows pass string literals.
        return [p, sym] (CommandSelection& l) { l.pattern->setValue (p); l.symmetry->setValue (sym); };
    };
    // The same for the filters that take a number of fixtures. k is copied into the inner function
    // for the same reason.
    auto count = [] (int k) { return [k] (CommandSelection& l) { l.randomNumber->setValue (k); }; };

    // "pattern" repeats its digits along the list: "10" on 5 keeps places 1, 3 and 5. With
    // symmetry the first half is mirrored: of 6, places 1 and 3 are kept, and so are 6 and 4.
    // "divide" stretches the digits over the whole list instead: "100" on 9 keeps the first third,
    // and on 10, which does not divide evenly, the first part gets the extra place and keeps 4. An
    // empty pattern keeps everything, while "00" keeps nothing. Asking "begin" for 3 of 2 gives
    // both.
    const std::vector<Case> cases {
        { 4, "reverse", [] (CommandSelection&) {}, "4 3 2 1" },
        { 5, "pattern", patternOf ("10", false), "1 3 5" },
        { 6, "pattern", patternOf ("10", true), "1 3 4 6" },
        { 3, "pattern", patternOf ("", false), "1 2 3" },
        { 3, "pattern", patternOf ("00", false), "" },
        { 9, "divide", patternOf ("100", false), "1 2 3" },
        { 10, "divide", patternOf ("100", false), "1 2 3 4" },
        { 8, "divide", patternOf ("10", true), "1 2 7 8" },
        { 4, "divide", patternOf ("", false), "1 2 3 4" },
        { 2, "begin", count (3), "1 2" },
        { 5, "begin", count (2), "1 2" },
        { 5, "end", count (3), "3 4 5" },
        { 3, "none", [] (CommandSelection&) {}, "1 2 3" },
    };

    for (auto& c : cases)
    {
        // Names the row in a failure, since all rows share the one expectation below.
        SCOPED_TRACE (String (c.filter) + " on " + String (c.n));
        // A new world for each row, so no setting or fixture of the row before carries over.
        FilterWorld w (c.n, c.filter);
        c.set (*w.l);
        EXPECT_EQ (w.ids(), c.expected);
    }
}

// A seed other than 0 makes shuffle and pick repeat their result on each computation. A seed of 0
// means unseeded, and the order may then change each time.
TEST (SelectionFilters, SeededShuffleAndPickAreStableAndUnseededOnesMove)
{
    FilterWorld w (10, "shuffle");
    w.l->randomSeed->setValue (5);
    const String first = w.ids();
    // The second call recomputes, so equality shows that the generator restarts from the seed and
    // does not run on from the last draw.
    EXPECT_EQ (w.ids(), first);
    // Rules out a shuffle that leaves the list as it was, which would pass the stability check
    // above.
    EXPECT_NE (first, "1 2 3 4 5 6 7 8 9 10");
    EXPECT_EQ (StringArray::fromTokens (first, false).size(), 10);

    // The order a seed gives comes from juce::Random alone: seed, one draw
    // discarded, then nextInt (remaining) per place.
    {
        // Replays the shuffle by hand. Projects that store a seed depend on this sequence, so a
        // changed number or order of draws would give their lines another order.
        Random r (5);
        // This first draw has to be thrown away, or each later draw is off by one and the orders
        // no longer match.
        r.nextInt();
        StringArray left = StringArray::fromTokens ("1 2 3 4 5 6 7 8 9 10", false), expected;
        while (! left.isEmpty())
        {
            // The bound shrinks with the list: 10 for the first place, 9 for the second, down to 1
            // for the last. Each result is an index into what remains, from 0 to the size less 1.
            const int i = r.nextInt (left.size());
            expected.add (left[i]);
            // Removal closes the gap and keeps the rest in order. Swapping in the last element
            // instead would make later indices pick other fixtures.
            left.remove (i);
        }
        EXPECT_EQ (first, expected.joinIntoString (" "));
    }

    // From here the line is unseeded, so the order is no longer predictable and only its variation
    // is tested.
    w.l->randomSeed->setValue (0);
    StringArray orders;
    // Collects the distinct orders of six computations. Ten fixtures have 3628800 orders, so six
    // equal ones by chance are as good as impossible.
    for (int i = 0; i < 6; ++i)
        orders.addIfNotAlreadyThere (w.ids());
    EXPECT_GT (orders.size(), 1) << "an unseeded shuffle changes between computations";

    // The same line changes filter, which keeps its world but needs its own count and seed. The
    // pick must give exactly 3 fixtures and repeat them for seed 9.
    w.l->filter->setValueWithData ("random");
    w.l->randomNumber->setValue (3);
    w.l->randomSeed->setValue (9);
    const String pick = w.ids();
    EXPECT_EQ (StringArray::fromTokens (pick, false).size(), 3);
    EXPECT_EQ (w.ids(), pick);
}

// An unseeded pick leaves out what the pick just before it took, provided enough groups remain.
// The seed is not set here, so the test relies on a new line being unseeded.
TEST (SelectionFilters, UnseededPickAvoidsThePreviousPickWhenGroupsAreMany)
{
    FilterWorld w (10, "random");
    // 2 of 10 leaves 8 fixtures to choose from after the previous pick is excluded, so there is
    // always room to avoid a repeat.
    w.l->randomNumber->setValue (2);
    StringArray previous = StringArray::fromTokens (w.ids(), false);
    // Thirty rounds, because a pick that ignored the previous one would still often avoid it by
    // chance: it takes two others in 28 of 45 cases.
    for (int i = 0; i < 30; ++i)
    {
        const auto next = StringArray::fromTokens (w.ids(), false);
        // Asserted, not expected: an empty pick would pass the loop below without checking
        // anything.
        ASSERT_EQ (next.size(), 2);
        for (auto& id : next)
            EXPECT_FALSE (previous.contains (id)) << "pick " << i << " repeats " << id;
        // Only the pick directly before counts. A fixture may return after one round away.
        previous = next;
    }

    // More wanted than groups: every group once; pairs stay together.
    w.l->randomNumber->setValue (20);
    // Pairs turn the 10 fixtures into 5 groups: 1 2, 3 4 and so on to 9 10. The 20 wanted exceed
    // that, so all 5 are taken and the exclusion of the last pick has to give way.
    w.l->randomBuddy->setValue (2);
    const auto all = StringArray::fromTokens (w.ids(), false);
    ASSERT_EQ (all.size(), 10);
    // Steps over the pairs and looks at the first of each. A pair that was split or shifted would
    // put an even ID at one of these places.
    for (int i = 0; i < 10; i += 2)
        EXPECT_EQ (all[i].getIntValue() % 2, 1) << "a pair starts on an odd fixture: " << all.joinIntoString (" ");

    // "Buddy Block Wing" forgets the pick: nothing is excluded afterwards.
    w.l->filter->setValueWithData ("bbw");
    // The pick is forgotten during the computation, not when the filter is changed, so this call
    // is needed before the check.
    w.ids();
    EXPECT_TRUE (w.l->lastPickedSubFixtures.isEmpty());
}

// Keeps the sub-fixtures whose channel of the chosen type has an output that passes the test
// against the condition's value. The order of the list is kept.
TEST (SelectionFilters, OutputConditionComparesTheChannelsOutput)
{
    FilterWorld w (4, "outcondition");
    EXPECT_EQ (w.ids(), "") << "no channel type: nothing";

    auto* dimmer = FixtureWorld::channelType ("Intensity");
    w.l->conditionChannel->setTargetContainer (dimmer);
    const float values[] = { 0.2f, 0.5f, 0.7f, 1.0f };
    // The output is written straight into the channel, so the filter sees known values without an
    // engine having computed them.
    for (int id = 1; id <= 4; ++id)
        w.sub (id)->getChannel (dimmer)->currentValue = values[id - 1];

    // 0.5 is exact in binary floating point, as is fixture 2's output, so "equal to" can match
    // without a tolerance.
    w.l->conditionValue->setValue (0.5);
    struct Case { const char* test; const char* expected; };
    // With outputs 0.2, 0.5, 0.7 and 1.0, fixture 2 lies on the limit. It is the one that
    // separates "greater than" (3 4) from "greater or equal to" (2 3 4), and likewise for "less".
    const Case cases[] = {
        { "greater than", "3 4" }, { "less than", "1" }, { "equal to", "2" }, { "different than", "1 3 4" },
        { "greater or equal to", "2 3 4" }, { "less or equal to", "1 2" },
    };
    for (auto& c : cases)
    {
        // Chosen by the key the option is listed under, where the filters above are chosen by
        // their data.
        w.l->conditionTest->setValueWithKey (c.test);
        EXPECT_EQ (w.ids(), c.expected) << c.test;
    }
}

// "bbw" leaves the order alone and writes two positions for each sub-fixture, both derived from
// its group number.
TEST (SelectionFilters, BuddyBlockWingPositions)
{
    FilterWorld w (8, "bbw");
    w.l->randomWing->setValue (2);
    EXPECT_EQ (w.ids(), "1 2 3 4 5 6 7 8");
    // Two wings over 8 give the groups 0 1 2 3 3 2 1 0, so 4 groups. The position is the group
    // over 4 and stops at 0.75; the normalised one is the group over 3, the highest group, and
    // reaches 1. Fixture 3 is in group 2: 2 / 4 = 0.5 and 2 / 3.
    const float pos[] = { 0, 0.25f, 0.5f, 0.75f, 0.75f, 0.5f, 0.25f, 0 };
    const float norm[] = { 0, 1 / 3.0f, 2 / 3.0f, 1, 1, 2 / 3.0f, 1 / 3.0f, 0 };
    for (int id = 1; id <= 8; ++id)
    {
        EXPECT_FLOAT_EQ (w.position (id), pos[id - 1]) << id;
        EXPECT_FLOAT_EQ (w.normalised (id), norm[id - 1]) << id;
    }

    // Everything in group 0: 0, not 0 / 0.
    w.l->randomWing->setValue (1);
    // One buddy group of 8 makes the highest group 0, so the normalised position would divide by
    // zero. A result that is not a number compares unequal to 0 and would fail below.
    w.l->randomBuddy->setValue (8);
    w.ids();
    for (int id = 1; id <= 8; ++id)
    {
        EXPECT_EQ (w.position (id), 0.0f);
        EXPECT_EQ (w.normalised (id), 0.0f);
    }
}

// The layout filters leave the selected list as it is and write positions only for sub-fixtures
// found on the layout with the chosen ID.
TEST (SelectionFilters, LayoutFiltersPlaceOnlyWhatTheLayoutHolds)
{
    FilterWorld w (4, "layoutdir");
    // Owned by the manager's list, which the world's destructor clears. The filter finds it by its
    // ID, so the pointer is used here only to edit it.
    auto* layout = LayoutManager::getInstance()->addItem (nullptr, var(), false);
    layout->id->setValue (2);
    // Fixtures 1 to 3 stand in a row along x. Fixture 4 is left out on purpose, to be selected but
    // not placed.
    placeOnLayout (*layout, w.brain->getFixtureById (1), { 0, 0 });
    placeOnLayout (*layout, w.brain->getFixtureById (2), { 5, 0 });
    placeOnLayout (*layout, w.brain->getFixtureById (3), { 10, 0 });

    // An ID no layout has. The list must pass through unchanged, not come out empty.
    w.l->layoutId->setValue (9);
    EXPECT_EQ (w.ids(), "1 2 3 4");
    EXPECT_EQ (w.selection.subFixtureToPosition.size(), 0) << "no layout 9: nothing written";

    w.l->layoutId->setValue (2);
    EXPECT_EQ (w.ids(), "1 2 3 4") << "the list is unchanged";
    // Three are placed, so the position goes in steps of 1 / 3 from 0 to 2 / 3, while the
    // normalised one spans the full 0 to 1 with the middle fixture at 0.5. The unplaced fourth
    // does not count: with it the steps would be quarters.
    EXPECT_FLOAT_EQ (w.position (1), 0.0f);
    EXPECT_FLOAT_EQ (w.position (2), 1 / 3.0f);
    EXPECT_FLOAT_EQ (w.position (3), 2 / 3.0f);
    EXPECT_FLOAT_EQ (w.normalised (2), 0.5f);
    EXPECT_FLOAT_EQ (w.normalised (3), 1.0f);
    EXPECT_FALSE (w.placed (4)) << "not on the layout";

    // A position written stays when a later line removes the sub-fixture.
    SelectionWorld::line (w.selection, "f", 2, 0, true);
    // The added line takes fixture 2 out of the list after the first line has placed it. A reader
    // of the maps can therefore meet sub-fixtures that are no longer selected.
    EXPECT_EQ (w.ids(), "1 3 4");
    EXPECT_TRUE (w.placed (2));

    // One placed sub-fixture: 0 in both maps.
    layout->paths.clear();
    // With the paths cleared, this is the layout's only fixture. First and last place coincide, so
    // the span to divide by is 0 and both values must come out as 0.
    placeOnLayout (*layout, w.brain->getFixtureById (1), { 4, 0 });
    w.ids();
    EXPECT_EQ (w.position (1), 0.0f);
    EXPECT_EQ (w.normalised (1), 0.0f);

    // The circle ratios are copied, the normalised map left alone.
    w.l->filter->setValueWithData ("layoutcircle");
    // The circle filter gets its own settings on the same line, and fixture 2 is placed again,
    // since clearing the paths had removed it.
    w.l->layoutCircleCompleteRevolution->setValue (true);
    placeOnLayout (*layout, w.brain->getFixtureById (2), { 0, -1 });
    w.l->layoutCircleOrigin->setPoint (3, 0);
    w.ids();
    EXPECT_TRUE (w.placed (1));
    // The direction filter had filled this map in earlier computations. It is empty now, so a
    // computation starts without the entries of the one before.
    EXPECT_EQ (w.selection.subFixtureToNormalizedPosition.size(), 0);
}
