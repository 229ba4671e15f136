/*
 * Reorders, thins out or places the sub-fixtures of one selection line. The filter name picks one
 * branch in apply; a name without a branch changes nothing. Filters that change the selection
 * build a second list and swap it into the working one. The random pick and "bbw" share the group
 * numbers of buddyBlockWingGroup, and the random pick remembers its result on the line for the
 * next computation. Filters whose result can differ between two runs on the same show mark the
 * computation volatile.
 */
#include "SelectionFilters.h"
#include "ShowContentStamp.h"
#include "CommandSelectionManager.h"
#include "Brain.h"
#include "Definitions/ChannelFamily/ChannelType.h"
#include "Definitions/ChannelValue/SubFixture.h"
#include "Definitions/Layout/Layout.h"

#include <map>

using namespace juce;

namespace
{
    // Turns NaN and infinities into 0, so that they never reach the position maps.
    float finiteOrZero (float v)     { return std::isfinite (v) ? v : 0.0f; }
}

void SelectionFilters::apply (CommandSelection& line, Array<SubFixture*>& working, CommandSelectionManager& manager)
{
    // The filter names are exact except for "layout", which is matched by its prefix; layout ()
    // tells the variants apart.
    const String f = line.filter.getValueDataAsStringIfMade();
    const int n = working.size();

    if (f == "reverse")
    {
        Array<SubFixture*> reversed;
        for (int i = n; --i >= 0;)
            reversed.add (working.getUnchecked (i));
        working.swapWith (reversed);
    }
    else if (f == "pattern")           pattern (line, working);
    else if (f == "divide")            divide (line, working);
    else if (f == "shuffle")           shuffle (line, working);
    else if (f == "random")            pickRandom (line, working);
    else if (f == "begin")             working.removeRange (jmin (n, line.randomNumber.intValueIfMade()), n);
    else if (f == "end")               working.removeRange (0, n - jmin (n, line.randomNumber.intValueIfMade()));
    else if (f == "outcondition")      outputCondition (line, working);
    else if (f == "bbw")               buddyBlockWing (line, working, manager);
    else if (f.startsWith ("layout"))  layout (line, f, working, manager);
}

// With 8 sub-fixtures, b = 2 gives 0 0 1 1 2 2 3 3; k = 2 alone gives 0 2 4 6 0 2 4 6; w = 2 alone
// gives 0 1 2 3 3 2 1 0, the second wing mirrored. Settings below 1 count as 1, and n = 0 gives an
// empty list.
Array<int> SelectionFilters::buddyBlockWingGroup (int n, int b, int k, int w)
{
    b = jmax (1, b);
    k = jmax (1, k);
    w = jmax (1, w);

    // Kept as a fraction so that uneven wings still mirror: 5 sub-fixtures in 2 wings give 2.5 per
    // wing and a cycle of 3, hence groups 0 1 2 1 0.
    const float perWing = std::ceil ((float) n / (float) b) / (float) w;
    const int cycle = jmax (1, (int) std::lround (perWing));

    Array<int> groups;
    for (int i = 0; i < n; ++i)
    {
        int buddy = i / b;
        const int wing = (int) ((float) buddy / perWing);
        if (wing % 2 == 1)
            buddy = (int) ((perWing - 1.0f) - (float) (buddy % cycle));
        // Widened to 64 bits because a large "Block" times the buddy number can exceed an int.
        const int g = (int) (((juce::int64) k * buddy) % cycle);
        groups.add (g < 0 ? g + cycle : g);
    }
    return groups;
}

// A seed gives the same draws at every computation, as the generator is built afresh each time.
// With seed 0 and no Brain, draw is not run and the caller's result stays empty.
void SelectionFilters::withGenerator (int seed, bool discardFirst, const std::function<void (Random&)>& draw)
{
    if (seed != 0)
    {
        Random r ((int64) seed);
        if (discardFirst)
            r.nextInt();
        draw (r);
        return;
    }

    ShowContentStamp::markVolatile();   // no seed: a new pick at every computation
    if (auto* brain = Brain::getInstance())
        brain->withRandom ([&] (Random& r) { draw (r); return 0; });
}

// Repeats the pattern along the selection and keeps the places that fall on '1'. For 6
// sub-fixtures, "110" keeps 0, 1, 3 and 4; with symmetry the second half counts from the end and
// 0, 1, 4 and 5 stay. An empty pattern keeps everything.
void SelectionFilters::pattern (CommandSelection& line, Array<SubFixture*>& working)
{
    const String p = line.pattern.stringValueIfMade();
    const int len = p.length(), n = working.size();
    if (len == 0)
        return;

    const bool sym = line.symmetry.boolValueIfMade();
    Array<SubFixture*> kept;
    for (int k = 0; k < n; ++k)
    {
        const int i = sym && k >= n / 2 ? (n - 1 - k) % len : k % len;
        if (p[i] == '1')
            kept.add (working.getUnchecked (k));
    }
    working.swapWith (kept);
}

// Stretches the pattern over the whole selection instead of repeating it: "10" on 8 sub-fixtures
// keeps the first 4. Symmetry appends the mirrored pattern, so "10" becomes "1001" and keeps 0, 1,
// 6 and 7.
void SelectionFilters::divide (CommandSelection& line, Array<SubFixture*>& working)
{
    String p = line.pattern.stringValueIfMade();
    const int n = working.size();
    if (p.isEmpty())
        return;

    if (line.symmetry.boolValueIfMade())
    {
        String reversed;
        for (int i = p.length(); --i >= 0;)
            reversed += p[i];
        p += reversed;
    }

    const int len = p.length();
    Array<SubFixture*> kept;
    for (int k = 0; k < n; ++k)
        if (p[(int) (((juce::int64) k * len) / n)] == '1')
            kept.add (working.getUnchecked (k));
    working.swapWith (kept);
}

void SelectionFilters::shuffle (CommandSelection& line, Array<SubFixture*>& working)
{
    Array<SubFixture*> result;
    withGenerator (line.randomSeed.intValueIfMade(), true, [&] (Random& r)
    {
        // Each draw takes one entry out of the working list, so every entry lands in the result
        // exactly once.
        while (! working.isEmpty())
        {
            const int i = r.nextInt (working.size());
            result.add (working.removeAndReturn (i));
        }
    });
    working.swapWith (result);
}

void SelectionFilters::pickRandom (CommandSelection& line, Array<SubFixture*>& working)
{
    const int n = working.size();
    // Counts groups, not sub-fixtures: with "Buddying" at 2, a wanted number of 1 picks a whole
    // pair.
    const int wanted = jmin (line.randomNumber.intValueIfMade(), n);
    const auto groupOf = buddyBlockWingGroup (n, line.randomBuddy.intValueIfMade(), line.randomBlock.intValueIfMade(), line.randomWing.intValueIfMade());

    std::map<int, Array<SubFixture*>> members;
    HashMap<SubFixture*, int> subToGroup;
    Array<int> groups;
    for (int i = 0; i < n; ++i)
    {
        auto* sf = working.getUnchecked (i);
        const int g = groupOf[i];
        members[g].add (sf);
        subToGroup.set (sf, g);
        groups.addIfNotAlreadyThere (g);
    }

    const int seed = line.randomSeed.intValueIfMade();
    // Leaves out the groups of the last pick when enough others remain. With 1 wanted out of 4
    // groups the last one is skipped; with 2 out of 4 it may come again. A seeded pick skips this,
    // or it would change from one computation to the next. The contains test matters because
    // looking up a missing key gives 0, which would strike out group 0.
    if (seed == 0 && groups.size() > 2 * wanted)
        for (auto* sf : line.lastPickedSubFixtures)
            if (subToGroup.contains (sf))
                groups.removeAllInstancesOf (subToGroup[sf]);

    Array<SubFixture*> result;
    withGenerator (seed, false, [&] (Random& r)
    {
        for (int i = 0; i < wanted && ! groups.isEmpty(); ++i)
        {
            const int g = groups.removeAndReturn (r.nextInt (groups.size()));
            result.addArray (members[g]);
            members.erase (g);
        }
    });

    // Stored before the swap, which hands the picked list to working and leaves result with the
    // old one.
    line.lastPickedSubFixtures = result;
    working.swapWith (result);
}

void SelectionFilters::outputCondition (CommandSelection& line, Array<SubFixture*>& working)
{
    ShowContentStamp::markVolatile();   // reads what the output shows now
    auto* type = dynamic_cast<ChannelType*> (line.conditionChannel.getLinkedContainerIfMade());
    Array<SubFixture*> kept;
    // Without a linked channel type the selection ends up empty, not unfiltered.
    if (type != nullptr)
    {
        const float x = (float) line.conditionValue.floatValueIfMade();
        const int test = line.conditionTest.getValueDataAsStringIfMade().getIntValue();
        for (auto* sf : working)
        {
            auto* c = sf->getChannel (type);
            if (c == nullptr)
                continue;

            // Loaded once, so the test works on one value even if the output moves meanwhile.
            const float v = c->currentValue.load();
            bool keep = false;
            switch (test)
            {
                case 0: keep = v == x; break;
                case 1: keep = ! (v == x); break;
                case 2: keep = v > x; break;
                case 3: keep = v < x; break;
                case 4: keep = v >= x; break;
                case 5: keep = v <= x; break;
                default: break;
            }
            if (keep)
                kept.add (sf);
        }
    }
    working.swapWith (kept);
}

void SelectionFilters::buddyBlockWing (CommandSelection& line, const Array<SubFixture*>& working, CommandSelectionManager& manager)
{
    const int block = jmax (1, line.randomBlock.intValueIfMade());
    const auto groups = buddyBlockWingGroup (working.size(), line.randomBuddy.intValueIfMade(), block, line.randomWing.intValueIfMade());

    int maxG = 0;
    for (int g : groups)
        maxG = jmax (maxG, g);

    for (int i = 0; i < working.size(); ++i)
    {
        const float g = (float) groups[i];
        // Adding the block to the divisor keeps the plain position below 1, while the normalized
        // one reaches it. Groups 0 to 3 with a block of 1 give 0, 0.25, 0.5, 0.75 and 0, 1/3, 2/3,
        // 1.
        manager.subFixtureToPosition.set (working.getUnchecked (i), finiteOrZero (g / (float) (maxG + block)));
        // Everything in group 0: all at 0, not 0 / 0.
        manager.subFixtureToNormalizedPosition.set (working.getUnchecked (i), maxG > 0 ? finiteOrZero (g / (float) maxG) : 0.0f);
    }

    line.lastPickedSubFixtures.clear();
}

void SelectionFilters::layout (CommandSelection& line, const String& f, const Array<SubFixture*>& working,
                               CommandSelectionManager& manager)
{
    auto* brain = Brain::getInstance();
    auto* l = brain != nullptr ? brain->getLayoutById (line.layoutId.intValueIfMade()) : nullptr;
    if (l == nullptr)
        return;

    auto pointOf = [] (const LazyParameter<Point2DParameter>& p)
    {
        const var v = p.getValueIfMade();
        return Point<float> ((float) (double) v[0], (float) (double) v[1]);
    };
    // Only these two variants are rescaled below and fill the normalized map; the others store
    // their ratios as they come.
    const bool postProcess = f == "layoutdir" || f == "layoutwake";

    Layout::Values values;
    if (f == "layoutdir")
        values = l->getDirectionValues ((float) line.layoutDirection.floatValueIfMade());
    else if (f == "layoutwake")
        values = l->getWakeValues (pointOf (line.layoutWakeAnchor), (float) line.layoutDirection.floatValueIfMade(),
                                   (float) line.layoutWakeAngle.floatValueIfMade());
    else if (f == "layoutcircle")
        values = l->getCircleValues (pointOf (line.layoutCircleOrigin), (float) line.layoutCircleStartAngle.floatValueIfMade(),
                                     ! line.layoutCircleCompleteRevolution.boolValueIfMade(), line.layoutCircleCCW.boolValueIfMade());
    else if (f == "layoutpoint")
        values = l->getDropletValues (pointOf (line.layoutCircleOrigin));
    else if (f == "layoutperlin")
        values = l->getPerlinValues ((float) line.layoutPerlinScale.floatValueIfMade(), line.layoutPerlinSeed.intValueIfMade());

    if (values == nullptr)
        return;

    Array<SubFixture*> placed;
    Array<float> ratios;
    // A sub-fixture the layout has no value for stays selected but gets no position here. placed
    // and ratios run in parallel, index by index.
    for (auto* sf : working)
        if (values->contains (sf))
        {
            placed.add (sf);
            ratios.add (finiteOrZero ((*values)[sf]));
        }

    if (! postProcess)
    {
        for (int i = 0; i < placed.size(); ++i)
            manager.subFixtureToPosition.set (placed[i], ratios[i]);
        return;
    }

    if (placed.isEmpty())
        return;

    // A copy is sorted, because sorting ratios itself would break its pairing with placed.
    Array<float> sorted (ratios);
    sorted.sort();
    const float mn = jmin (1.0f, sorted.getFirst());
    const float mx = jmax (0.0f, sorted.getLast());
    float gap = sorted.getFirst();
    for (int i = 1; i < sorted.size(); ++i)
        gap = jmax (gap, sorted[i] - sorted[i - 1]);
    const float last = sorted.getLast();
    // Leaves room for the widest gap after the last ratio. Ratios 0, 0.25, 0.5 and 0.75 have a gap
    // of 0.25 and a total of 1, so the positions stay 0 to 0.75 while the normalized ones spread
    // to 0, 1/3, 2/3 and 1.
    const float total = mx + jmax (mx - last, gap);

    for (int i = 0; i < placed.size(); ++i)
    {
        const float v = ratios[i];
        // Equal bounds, as when all ratios are 0, would divide by zero; every position is then 0.
        manager.subFixtureToPosition.set (placed[i], total != mn ? finiteOrZero ((v - mn) / (total - mn)) : 0.0f);
        manager.subFixtureToNormalizedPosition.set (placed[i], mx != mn ? finiteOrZero ((v - mn) / (mx - mn)) : 0.0f);
    }
}
