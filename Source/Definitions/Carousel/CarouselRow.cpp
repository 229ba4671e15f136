/*
 * Works out what one row contributes to its carousel: which channels it drives, in which order,
 * and with what offset and speed factor. computeValues resolves the selection, lets each step
 * compute its values and end position, links the steps per channel, then spreads the channels over
 * the cycle. The order matters, since linking reads the values the steps have just computed.
 * Offsets and factors are built in local maps and swapped in under valuesLock, where the carousel
 * copies them from.
 */
#include "CarouselRow.h"
#include "Carousel.h"
#include "Brain.h"
#include "Definitions/Effect/EffectRow.h"
#include "Definitions/ChannelValue/SubFixture.h"
#include "Definitions/ChannelValue/SubFixtureChannel.h"
#include "Definitions/Common/ParameterFactory.h"
#include <cmath>
#include <unordered_set>

using namespace juce;
using namespace ParameterFactory;

namespace
{
    // floor, unlike a cast to int, keeps negative input in the cycle: -0.25 gives 0.75.
    double carouselRowFrac (double x)    { return x - std::floor (x); }
}

CarouselRow::CarouselRow (var params)
    : BaseItem (textOr (params, "name", "CarouselRow")),
      objectType (textOr (params, "type", "CarouselRow")),
      objectData (params)
{
    saveAndLoadRecursiveData = true;
    steps.selectItemOnAdd = false;

    elementsStart = addFloat (*this, "First Element position", "Position of the first element, relative to the curve", 0, 0, 1);
    elementsSpread = addFloat (*this, "Elements Spread", "Size of distribution", 1, 0);
    buddying = addInteger (*this, "Buddying", "make groups of X following subfixtures with the same value", 1, 1);
    blocks = addInteger (*this, "Blocks", "A Block repeat the effect, applies before wings", 1, 1);
    wings = addInteger (*this, "Wings", "A wing repeat the effect but inversed", 1, 1);
    invertWingsSelection = addBoolParameter ("Invert wings selection", "Selection are reversed in wings", false);
    speedShift = addFloat (*this, "Speed shift", "Speed difference of last item, interpolated value", 0, (float) INT32_MIN);
    randomizeSpeedShift = addBoolParameter ("Randomize speed shift", "randomize the speed difference of items", false);
    randomizeOffsets = addBoolParameter ("Randomize offsets", "Randomize start position of fixtures", false);

    addChildContainer (&selection);
    addChildContainer (&steps);

    // Only a row made without data gets a first selection and step, so one built from saved data
    // is not given extra items.
    if (params.isVoid())
    {
        selection.addItem (nullptr, var(), false);
        steps.addItem (nullptr, var(), false);
    }

    findParentCarousel();
    if (auto* carousel = parentCarousel.load())
        carousel->requestCompute();
}

CarouselRow::~CarouselRow()
{
    holdStructureLock();
    // The steps go with the row: one recomputation for all of them, at the next cycle.
    for (auto* step : steps.getItemsArray())
        step->parentCarousel = nullptr;
    steps.clear();
    if (auto* carousel = parentCarousel.load())
        carousel->requestCompute();
}

void CarouselRow::findParentCarousel()
{
    // A parent once found is kept. The way up is row, list of rows, carousel; if a link is missing
    // the pointer stays null and a later call can try again.
    if (parentCarousel.load() != nullptr)
        return;
    auto* manager = parentContainer.get();
    auto* owner = manager != nullptr ? manager->parentContainer.get() : nullptr;
    parentCarousel = dynamic_cast<Carousel*> (owner);
}

// Gives an element its place p in the spread, from its selection position if it has one, else from
// its index. speedPosition is derived from p after any randomizing, so random offsets also change
// the speed spread.
void CarouselRow::spreadPosition (const Spread& s, int index, const double* selectionPosition, double& p, double& speedPosition)
{
    bool inWing = false, centered = false;
    p = selectionPosition != nullptr ? EffectRow::positionPath (*selectionPosition, s.blocks, s.wings, inWing)
                                     : EffectRow::indexPosition (index, s.count, s.buddying, s.blocks, s.wings, inWing, centered);
    // A fixed function of p, not a random generator: the same place gets the same offset at each
    // recomputation, so elements do not jump when something else is edited.
    if (s.randomizeOffsets)
        p = carouselRowFrac (std::sin (p * 127.1) * 43758.5453);
    speedPosition = s.randomizeSpeed ? carouselRowFrac (std::sin (p * 789.4) * 16845.1675) : p;
}

// Mirrors each offset between lo and hi: 0, -0.25 and -1 become -1, -0.75 and 0.
void CarouselRow::invertOffsets (std::unordered_map<SubFixtureChannel*, double>& offsets)
{
    double lo = 1.0, hi = 0.0;
    for (const auto& [ch, o] : offsets)
    {
        lo = jmin (lo, o);
        hi = jmax (hi, o);
    }
    // Equal bounds leave nothing to mirror and would divide by 0 below.
    if (hi == lo)
        return;
    for (auto& [ch, o] : offsets)
        o = (o - lo) * (lo - hi) / (hi - lo) + hi;
}

// Finds, for each step and channel, the step being moved to and the one being left. With steps A,
// B, C and a channel set by A and C, B gets next C and previous A, while A gets next A and
// previous C. The start values need a second pass, because they read links that the first one
// sets.
void CarouselRow::linkSteps (const Array<CarouselStep*>& list, const std::vector<SubFixtureChannel*>& channels)
{
    const int m = list.size();
    const auto holds = [&] (int k, SubFixtureChannel* ch) { return list.getUnchecked (k)->computedValues.count (ch) > 0; };

    for (int k = 0; k < m; ++k)
    {
        CarouselStep::StepLinks next, previous;
        for (auto* ch : channels)
        {
            // Starts at the step itself, so a step that sets the channel is its own target.
            for (int d = 0; d < m; ++d)
                if (const int i = (k + d) % m; holds (i, ch))
                {
                    next[ch] = list.getUnchecked (i);
                    break;
                }
            // The nearest earlier one, else this step itself.
            CarouselStep* prev = nullptr;
            // Starts one step back and ends, at d = m, on the step itself, the answer when no
            // other step sets the channel. Adding m before the second modulo keeps the index from
            // going negative, as (0 - 1) % 3 is -1 in C++.
            for (int d = 1; d <= m && prev == nullptr; ++d)
                if (const int i = ((k - d) % m + m) % m; holds (i, ch))
                    prev = list.getUnchecked (i);
            if (prev != nullptr)
                previous[ch] = prev;
        }
        auto* step = list.getUnchecked (k);
        // Declared after the two maps, so it is released before the replaced links are freed.
        const ScopedLock sl (step->valuesLock);
        step->nextStepForChannel.swap (next);
        step->previousStepForChannel.swap (previous);
    }

    // Every transition starts from the value the step before it leaves.
    for (auto* step : list)
        for (auto& [ch, value] : step->computedValues)
        {
            const auto prev = step->previousStepForChannel.find (ch);
            float start = -1.0f;
            if (prev != step->previousStepForChannel.end())
                if (auto pv = prev->second->computedValues.find (ch); pv != prev->second->computedValues.end() && pv->second != nullptr)
                    start = pv->second->getEndValue();
            value->values.set (0, start);
        }
}

bool CarouselRow::computeValues (Carousel& owner, Result& out)
{
    parentCarousel = &owner;
    std::unordered_map<SubFixtureChannel*, double> offsets, speedFactors;
    // Swaps the local maps in, and the old ones are freed after the lock is released. The early
    // returns call it with empty maps, which clears the row's former offsets and factors.
    const auto install = [&]
    {
        const ScopedLock sl (valuesLock);
        channelOffsets.swap (offsets);
        channelSpeedFactors.swap (speedFactors);
    };

    if (enabled != nullptr && ! enabled->boolValue())
    {
        install();
        return false;
    }

    selection.computeSelectionWithHistory ({});
    Array<SubFixture*> subFixtures;
    std::unordered_map<SubFixture*, double> positions;
    {
        // Copies the list and positions together, so the rest works on one consistent selection
        // without the lock.
        const ScopedLock sl (CommandSelectionManager::getSelectionLock());
        subFixtures = selection.computedSelectedSubFixtures;
        for (auto* sf : subFixtures)
            if (selection.subFixtureToPosition.contains (sf))
                positions[sf] = (double) selection.subFixtureToPosition[sf];
    }

    // A sub-fixture listed twice keeps its last place.
    std::unordered_map<SubFixture*, int> indexOf;
    for (int i = 0; i < subFixtures.size(); ++i)
        indexOf[subFixtures.getUnchecked (i)] = i;

    const auto list = steps.getItemsArray();
    float sum = 0.0f;
    for (auto* step : list)
        sum += step->duration->floatValue();
    // Without steps or with a total duration of 0 there is no cycle to share out, and the division
    // below would fail.
    if (list.isEmpty() || sum == 0.0f)
    {
        install();
        return false;
    }
    totalDuration = sum;

    float running = 0.0f;
    std::unordered_set<SubFixtureChannel*> held;
    for (auto* step : list)
    {
        running += step->duration->floatValue() / sum;
        // End positions are running shares of the cycle: durations 1, 1 and 2 give 0.25, 0.5 and
        // 1.0.
        step->endPosition = running;
        step->parentCarousel = &owner;
        step->computeValues (subFixtures);
        for (auto& [ch, v] : step->computedValues)
            held.insert (ch);
    }

    // The channels that some step sets, in selection order.
    std::unordered_set<SubFixtureChannel*> listed;
    // Walks the sub-fixtures rather than the set, whose order is unspecified; listed keeps a
    // channel from being added twice.
    for (auto* sf : subFixtures)
        if (sf != nullptr)
            for (auto* ch : sf->channelsList)
                if (held.count (ch) > 0 && listed.insert (ch).second)
                    out.channels.push_back (ch);

    linkSteps (list, out.channels);

    Spread s;
    s.count = subFixtures.size();
    s.buddying = buddying->intValue();
    s.blocks = blocks->intValue();
    s.wings = wings->intValue();
    s.randomizeOffsets = randomizeOffsets->boolValue();
    s.randomizeSpeed = randomizeSpeedShift->boolValue();
    // k is the factor at speed position 1: a shift of 1 gives k = 2, so an element at 0.5 runs at
    // 1.5 and one at 0 at normal speed.
    const double k = (double) (speedShift->floatValue() + 1.0f);
    const double first = elementsStart->floatValue(), spread = elementsSpread->floatValue();

    for (auto* ch : out.channels)
    {
        // A channel skipped here stays in out.channels and plays with the carousel's defaults,
        // offset 0 and factor 1.
        const auto index = indexOf.find (ch->parentSubFixture);
        if (index == indexOf.end())
            continue;
        const auto pos = positions.find (ch->parentSubFixture);
        double p = 0, speedPosition = 0;
        spreadPosition (s, index->second, pos != positions.end() ? &pos->second : nullptr, p, speedPosition);
        // The minus sign makes later elements lag: with first 0 and spread 1, p = 0.25 gives
        // -0.25, a quarter cycle behind.
        offsets[ch] = -(first + spread * p);
        speedFactors[ch] = (k - 1.0) * speedPosition + 1.0;
    }

    if (invertWingsSelection->boolValue())
        invertOffsets (offsets);

    // Must follow the inversion, because the swap leaves the local maps holding the old values.
    install();
    out.steps = list;
    return true;
}
