#pragma once

#include "Definitions/Common/LoopingPlaybackItem.h"
#include "Definitions/Common/RunningSource.h"
#include "CarouselRow.h"
#include <atomic>
#include <unordered_map>
#include <vector>

class SubFixtureChannel;

/** A numbered playback that runs sequences of values around selections: each
    row's steps share one cycle, and every channel of the row plays it with
    its own offset and speed factor. Its clock, masters and fades are those of
    every LoopingPlaybackItem, its place in the engine that of every
    RunningSource; computeValues takes the structure lock first.

    The channel phase works from flat arrays built aside by computeValues:
    one entry per driven channel (its slot, handed to the channel when the
    carousel registers on it), one term per row reaching it (its offset and
    speed factor) and, per term, one segment per step of the row (where the
    transition into the step that plays there starts, its span, its values
    and curve). They are only replaced under valuesLock, which the cycle
    holds around the channel phase; applyToChannelAt reads them without a
    lock, a lookup or a parameter read. */
class Carousel : public RunningSource<Carousel, LoopingPlaybackItem>
{
public:
    explicit Carousel (juce::var params = juce::var());
    ~Carousel() override;

    static const ConsoleItemKind kind;
    static const EngineLists engineLists;

    juce::BaseManager<CarouselRow> rows { "Rows" };

    /** The position in cycles since the start; never wrapped. */
    std::atomic<double> position { 0 };

    //==============================================================================
    /** Moves the position by cycles (clock pulses, seeks), from any thread. */
    void addToPosition (double cycles);

    /** The per-cycle work (Brain thread): recompute when stale, advance, end a fade-out. */
    void update (double now);
    /** Rebuilds the flat arrays from the rows and, when running, registers on the channels. */
    void computeValues();

    /** What the last computation gives one channel from one row: for views and tests. */
    struct ChannelRowInfo
    {
        CarouselRow* row = nullptr;
        double offset = 0.0, speedFactor = 1.0;
    };
    std::vector<ChannelRowInfo> getChannelRows (SubFixtureChannel* channel);

protected:
    void onDescendantControllableChangedInternal (juce::ControllableContainer* cc, juce::Controllable* c) override;

    void switchedOn() override;
    /** What only the flash started ends with it, at once. */
    void flashEnded() override                  { kill(); }
    void addClockCycles (double cycles) override { addToPosition (cycles); }

private:
    friend class RunningSource<Carousel, LoopingPlaybackItem>;

    /** Where the transition into the step that plays at a phase starts, and what it does. */
    struct Segment
    {
        float prevEnd = 0.0f, span = 1.0f;
        float startValue = -1.0f, endValue = -1.0f;   // -1: the incoming value
        float fade = 1.0f;
        int curve = 0;
        bool htpOverride = false;
    };

    /** One row reaching one channel. */
    struct Term
    {
        double offset = 0.0, speedFactor = 1.0;
        int firstEnd = 0, numSteps = 0;   // the row's end positions
        int firstSegment = 0;             // numSteps segments, one per playing step
        int row = 0;
    };

    struct ChannelEntry
    {
        SubFixtureChannel* channel = nullptr;   // null once deleted
        int firstTerm = 0, numTerms = 0;
    };

    struct SampledCurve
    {
        std::vector<float> samples;
        double end = 1.0;
    };

    struct Computation
    {
        std::vector<CarouselRow*> rows;
        std::vector<float> ends;
        std::vector<SampledCurve> curves;
        std::vector<Segment> segments;
        std::vector<ChannelEntry> entries;
        std::vector<Term> terms;
        // Only while building.
        std::unordered_map<SubFixtureChannel*, int> entryOf;
        std::vector<SubFixtureChannel*> entryChannels;
        std::vector<std::vector<Term>> termsOfEntry;
    };
    void addRowToComputation (Computation& c, CarouselRow& row, const CarouselRow::Result& result);
    void flatten (Computation& c);
    float applyEntry (const ChannelEntry& entry, float incoming, double now) const noexcept;

    /** The installed computation (valuesLock). */
    std::vector<CarouselRow*> rowPointers;
    std::vector<float> stepEnds;
    std::vector<SampledCurve> stepCurves;
    std::vector<Segment> segments;
    std::vector<ChannelEntry> channelEntries;
    std::vector<Term> channelTerms;

    juce::CriticalSection computeLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Carousel)
};
