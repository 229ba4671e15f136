/*
 * Plays rows of steps on channels in two halves. computeValues turns the rows into flat arrays
 * built aside, then swaps them in under valuesLock; applyEntry reads those arrays to turn a
 * channel's incoming value into its new one. Between them, update runs once per cycle, rebuilds
 * stale arrays and moves the position. Edits of child parameters only request a computation, so
 * the work itself is left to update. Locks are taken in the order structure lock, computeLock,
 * valuesLock.
 */
#include "Carousel.h"
#include "CarouselManager.h"
#include "Brain.h"
#include "LVEngine.h"
#include "Definitions/ChannelValue/SubFixtureChannel.h"
#include "Definitions/Effect/Effect.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Common/ParameterFactory.h"
#include "Definitions/Common/IdTitle.h"
#include <cmath>

using namespace juce;
using namespace ParameterFactory;

const ConsoleItemKind Carousel::kind { "Carousel", "ID of this Carousel", "Name of this Carousel", "New Carousel" };

const Carousel::EngineLists Carousel::engineLists {
    &Brain::registerCarousel, &Brain::getCarouselById, &Brain::unregisterCarousel, &Brain::queueCarouselUpdate, &Brain::removeFromPendingLists,
    &Brain::soloPoolCarouselStarted, &Brain::addSwoppedCarousel, &Brain::removeSwoppedCarousel, &Brain::carouselGridChanged,
    &SubFixtureChannel::addCarousel, &SubFixtureChannel::removeCarousel
};

Carousel::Carousel (var params)
    : RunningSource (params, kind)
{
    addRunParameters ({ "Enable or disable this Carousel", "Start this Carousel", "Stop this Carousel",
                        "Actual position of the Carousel", "Start and stop the Carousel when size is modified",
                        "Master of this Carousel", "Flash master of this Carousel",
                        "Speed of this Carousel in cycles/minutes" });
    updateNiceName();
    addTimingParameters();
    addMultiplicatorsAndRows (rows, params);
    // Comes last because the engine can reach the carousel from here on, so its parameters and
    // rows must already exist.
    registerInEngine();
}

Carousel::~Carousel()
{
    // Taken before valuesLock, as in computeValues, and held until the rows have been cleared.
    const BrainStructureLock structure;
    leaveEngine();

    {
        // The rows and steps go after the carousel: they must not ask it to recompute.
        const SpinLock::ScopedLockType sl (valuesLock);
        for (auto* row : rows.getItemsArray())
        {
            row->parentCarousel = nullptr;
            for (auto* step : row->steps.getItemsArray())
                step->parentCarousel = nullptr;
        }
        rowPointers.clear();
        stepEnds.clear();
        stepCurves.clear();
        segments.clear();
        channelEntries.clear();
        channelTerms.clear();
    }

    leaveClockInterface();

    rows.clear();
}

//==============================================================================
void Carousel::switchedOn()
{
    position = 0;
    computeValues();
}

void Carousel::addToPosition (double cycles)
{
    double expected = position.load();
    // A failed exchange reloads expected, so the sum is redone on the fresh position and no
    // concurrent addition is lost.
    while (! position.compare_exchange_weak (expected, expected + cycles)) {}
}

//==============================================================================
void Carousel::update (double now)
{
    // Placed before the isOn test, so a stopped carousel also gets stale arrays rebuilt.
    if (! computed)
        computeValues();

    if (! isOn)
    {
        currentPosition->setValue (0);
        return;
    }

    // Reached on each pass while the carousel is on; a stopped one has returned above and does not
    // queue itself again.
    queueUpdate();

    if (const double cycles = advanceClock (now); cycles > 0)
        addToPosition (cycles);
    mirrorLevels();

    const float p = (float) position.load();
    // Wraps the displayed value alone: position 3.25 shows 0.25, and -0.25 shows 0.75.
    currentPosition->setValue (p - std::floor (p));

    killAtFadeOutEnd (now);
}

void Carousel::computeValues()
{
    // Selections compute under the structure lock; the channels they give stay
    // alive until the carousel is attached to them.
    const BrainStructureLock structure;
    // Lets one computation run at a time, so two threads cannot install their results in mixed
    // order.
    const ScopedLock cl (computeLock);
    if (isDeleting)
        return;

    Computation built;
    for (auto* row : rows.getItemsArray())
    {
        CarouselRow::Result result;
        if (row != nullptr && row->computeValues (*this, result))
            addRowToComputation (built, *row, result);
    }
    flatten (built);

    {
        // The engine never waits for a computation: only the results change hands here.
        const SpinLock::ScopedLockType sl (valuesLock);
        rowPointers.swap (built.rows);
        stepEnds.swap (built.ends);
        stepCurves.swap (built.curves);
        segments.swap (built.segments);
        channelEntries.swap (built.entries);
        channelTerms.swap (built.terms);
        computed = true;
    }
    // The replaced arrays are freed here, outside the lock.
    built = {};

    mirrorLevels();

    // A stopped carousel keeps its fresh results but is not attached to channels here.
    if (! isOn)
        return;

    attachToEntries();
    queueUpdate();
}

void Carousel::addRowToComputation (Computation& c, CarouselRow& row, const CarouselRow::Result& result)
{
    const int rowIndex = (int) c.rows.size();
    c.rows.push_back (&row);

    const int numSteps = result.steps.size();
    // Both indices are read before this row appends anything, so they point at its first end
    // position and first curve.
    const int firstEnd = (int) c.ends.size();
    const int firstCurve = (int) c.curves.size();
    std::unordered_map<CarouselStep*, int> indexOf;
    const std::atomic<uint32> noEdits { 0 };
    for (int k = 0; k < numSteps; ++k)
    {
        auto* step = result.steps.getUnchecked (k);
        indexOf[step] = k;
        c.ends.push_back (step->endPosition);
        c.curves.emplace_back();
        uint32 edits = 0;
        Effect::sampleCurve (step->curve, noEdits, c.curves.back().samples, c.curves.back().end, edits);
    }

    std::unordered_map<SubFixtureChannel*, double> offsets, speedFactors;
    {
        // Copied under the row's lock, so the loop over the channels below does not have to hold
        // it.
        const ScopedLock sl (row.valuesLock);
        offsets = row.channelOffsets;
        speedFactors = row.channelSpeedFactors;
    }

    for (auto* ch : result.channels)
    {
        Term term;
        term.row = rowIndex;
        term.firstEnd = firstEnd;
        term.numSteps = numSteps;
        term.firstSegment = (int) c.segments.size();
        if (auto o = offsets.find (ch); o != offsets.end())            term.offset = o->second;
        if (auto f = speedFactors.find (ch); f != speedFactors.end())  term.speedFactor = f->second;

        bool complete = true;
        // Segment k tells what the channel does while step k plays. With steps A, B, C ending at
        // 0.25, 0.5 and 1.0 and a channel set by A and C alone, B and C both give the move from A
        // to C: prevEnd 0.25, span 0.75.
        for (int k = 0; k < numSteps; ++k)
        {
            auto* step = result.steps.getUnchecked (k);
            Segment seg;
            const auto next = step->nextStepForChannel.find (ch);
            const auto prev = step->previousStepForChannel.find (ch);
            if (next == step->nextStepForChannel.end() || prev == step->previousStepForChannel.end())
            {
                complete = false;
                break;
            }
            const auto value = next->second->computedValues.find (ch);
            if (value == next->second->computedValues.end() || value->second == nullptr)
            {
                complete = false;
                break;
            }
            seg.prevEnd = prev->second->endPosition;
            float span = next->second->endPosition - prev->second->endPosition;
            // Brings the span above 0 when the move crosses the end of the cycle: from C (1.0) to
            // A (0.25) gives -0.75, then 0.25. A single step gives 0, then 1. The second turn
            // serves a first step of no duration: 0 - 1 = -1, then 0, then 1.
            for (int i = 0; i < 2 && span <= 0; ++i)
                span += 1.0f;
            seg.span = span;
            seg.startValue = value->second->getStartValue();
            seg.endValue = value->second->getEndValue();
            seg.htpOverride = value->second->htpOverride;
            seg.fade = next->second->fade->floatValue();
            seg.curve = firstCurve + indexOf[next->second];
            c.segments.push_back (seg);
        }
        if (! complete)
        {
            // The row gives this channel nothing, so the segments already added for it are taken
            // off again.
            c.segments.resize ((size_t) term.firstSegment);
            continue;
        }

        // A channel reached by several rows keeps the entry its first row made, and later rows add
        // their terms to it.
        auto [it, isNew] = c.entryOf.try_emplace (ch, (int) c.termsOfEntry.size());
        if (isNew)
        {
            c.termsOfEntry.emplace_back();
            c.entryChannels.push_back (ch);
        }
        c.termsOfEntry[(size_t) it->second].push_back (term);
    }
}

void Carousel::flatten (Computation& c)
{
    // An entry's terms in row order.
    c.entries.clear();
    c.terms.clear();
    for (size_t e = 0; e < c.termsOfEntry.size(); ++e)
    {
        // firstTerm is the size of terms before this entry's own are appended. If X has two terms
        // and Y one, X gets first 0, count 2 and Y gets first 2, count 1.
        c.entries.push_back ({ c.entryChannels[e], (int) c.terms.size(), (int) c.termsOfEntry[e].size() });
        c.terms.insert (c.terms.end(), c.termsOfEntry[e].begin(), c.termsOfEntry[e].end());
    }
}

std::vector<Carousel::ChannelRowInfo> Carousel::getChannelRows (SubFixtureChannel* channel)
{
    const SpinLock::ScopedLockType sl (valuesLock);
    std::vector<ChannelRowInfo> result;
    // The null test keeps a null argument from matching the entries of deleted channels.
    for (auto& entry : channelEntries)
        if (entry.channel == channel && channel != nullptr)
            for (int t = entry.firstTerm; t < entry.firstTerm + entry.numTerms; ++t)
            {
                const auto& term = channelTerms[(size_t) t];
                result.push_back ({ rowPointers[(size_t) term.row], term.offset, term.speedFactor });
            }
    return result;
}

void Carousel::onDescendantControllableChangedInternal (ControllableContainer*, Controllable*)
{
    requestCompute();
}

float Carousel::applyEntry (const ChannelEntry& entry, float incoming, double now) const noexcept
{
    // The channel keeps itself dirty while the carousel runs (isRunning): no mark here.
    const float level = fadeFrom (1.0f, now);

    const double pos = position.load (std::memory_order_relaxed);
    float target = incoming;
    bool htpOverride = false;

    for (int t = entry.firstTerm; t < entry.firstTerm + entry.numTerms; ++t)
    {
        const auto& term = channelTerms[(size_t) t];

        // One subtraction in double, however far below 0 the phase lies: a
        // negative speed shift or a large spread never loops here.
        double phase = pos * term.speedFactor + term.offset;
        // floor also brings negative phases into the cycle: position 0.25 with offset -0.5 gives
        // -0.25, then 0.75.
        phase -= std::floor (phase);
        float p = (float) phase;
        if (! (p < 1.0f))
            p = 0.0f;   // rounded up to 1 when narrowed

        int playing = 0;
        // Picks the first step that ends strictly after p: with ends 0.25, 0.5 and 1.0, p = 0.25
        // already plays the second. A step of no duration is passed over. If rounding leaves the
        // last end at or below p, step 0 is used.
        for (int k = 0; k < term.numSteps; ++k)
            if ((double) stepEnds[(size_t) (term.firstEnd + k)] > (double) p)
            {
                playing = k;
                break;
            }

        const auto& seg = segments[(size_t) (term.firstSegment + playing)];
        if (seg.htpOverride)
            htpOverride = true;

        // Time since the move began, wrapped like the span: with prevEnd 1.0, p = 0.1 gives -0.9,
        // then 0.1.
        float elapsed = (float) ((double) p - (double) seg.prevEnd);
        for (int i = 0; i < 2 && elapsed < 0; ++i)
            elapsed += 1.0f;
        const float r = elapsed / seg.span;
        float q = 1.0f;
        // fade is the share of the span spent moving: with fade 0.5, r = 0.2 reads the curve at
        // 0.4, and from r = 0.5 on the end value holds. A fade of 0 never gets here, so nothing is
        // divided by 0.
        if (seg.fade > r)
        {
            const auto& curve = stepCurves[(size_t) seg.curve];
            q = Effect::readSampled (curve.samples, curve.end, (double) (r / seg.fade));
        }

        const float s = seg.startValue == -1.0f ? incoming : seg.startValue;
        const float e = seg.endValue == -1.0f ? incoming : seg.endValue;
        target = s + (e - s) * q;
    }

    const float k = masterLevel();
    const float a = (std::isnan (k) ? k : jmin (1.0f, k)) * level;

    // With incoming 0.6, target 1 and a = 0.5, an HTP channel compares 0.6 with 0.5 and keeps 0.6,
    // while the blend below gives 0.8.
    if (entry.channel->isHTP && ! htpOverride)
    {
        const float scaled = a * target;
        return incoming > scaled ? incoming : scaled;
    }
    return incoming + (target - incoming) * a;
}
