#pragma once

#include "Definitions/Common/ConsolePlaybackItem.h"
#include "Definitions/Common/LevelOrigin.h"
#include "Definitions/ChannelValue/ChannelSource.h"
#include "Definitions/Multiplicator/MultiplicatorLinkManager.h"
#include "Definitions/Interface/interfaces/midi/MIDIInterface.h"
#include "CarouselRow.h"
#include <atomic>
#include <functional>
#include <unordered_map>
#include <vector>

class SubFixtureChannel;

/** A numbered playback that runs sequences of values around selections: each
    row's steps share one cycle, and every channel of the row plays it with
    its own offset and speed factor. The carousel owns the cycle's clock
    (speed, tap tempo or MIDI clock), its size and flash masters and fades.

    Threads (docs/concurrency.md): edited on the message thread; started,
    stopped, flashed and tapped from any thread but the pool; clocked on a
    MIDI input thread; updated by the Brain thread. computeValues, start,
    stop and kill take the structure lock first.

    The channel phase works from flat arrays built aside by computeValues:
    one entry per driven channel (its slot, handed to the channel when the
    carousel registers on it), one term per row reaching it (its offset and
    speed factor) and, per term, one segment per step of the row (where the
    transition into the step that plays there starts, its span, its values
    and curve). They are only replaced under valuesLock, which the cycle
    holds around the channel phase; applyToChannelAt reads them without a
    lock, a lookup or a parameter read. */
class Carousel : public ConsolePlaybackItem,
                 public RunningChannelSource,
                 public MIDIInterface::ClockListener
{
public:
    explicit Carousel (juce::var params = juce::var());
    ~Carousel() override;

    static const ConsoleItemKind kind;

    std::atomic<bool> isDeleting { false };

    juce::IntParameter* layerId = nullptr;
    juce::BoolParameter* isOnParam = nullptr;
    juce::Trigger* startBtn = nullptr;
    juce::Trigger* stopBtn = nullptr;
    juce::FloatParameter* currentPosition = nullptr;
    juce::BoolParameter* autoStartAndStop = nullptr;
    juce::FloatParameter* sizeValue = nullptr;
    juce::FloatParameter* flashValue = nullptr;
    juce::FloatParameter* speed = nullptr;
    juce::FloatParameter* fadeInTime = nullptr;
    juce::FloatParameter* fadeOutTime = nullptr;
    juce::FloatParameter* beatPerCycle = nullptr;
    juce::Trigger* tapTempoBtn = nullptr;
    juce::TargetParameter* clockInterface = nullptr;
    juce::IntParameter* soloPool = nullptr;
    juce::FloatParameter* sizeMultiplier = nullptr;
    juce::FloatParameter* speedMultiplier = nullptr;

    MultiplicatorLinkManager speedMultiplicators { "Speed multiplicators" };
    MultiplicatorLinkManager sizeMultiplicators { "Size multiplicators" };
    juce::BaseManager<CarouselRow> rows { "Rows" };

    //==============================================================================
    // Running state (clock times in ms of the high-resolution clock)
    std::atomic<bool> isOn { false };
    std::atomic<bool> flashing { false }, swopping { false };
    /** Started by a go: a flash release leaves it running. */
    std::atomic<bool> userStarted { false };
    std::atomic<bool> computed { false };
    /** Who moved "Size" last; actions write it on their own threads. */
    LevelOrigin sizeOrigin;
    float lastSize = 0;
    std::atomic<double> fadeInStart { 0 }, fadeOutStart { 0 }, fadeInEnd { 0 }, fadeOutEnd { 0 };
    std::atomic<double> lastUpdateTime { 0 };
    /** The position in cycles since the start; never wrapped. */
    std::atomic<double> position { 0 };
    std::atomic<double> lastTapTime { 0 };
    std::atomic<float> sizeMultiplicatorValue { 1.0f };
    std::atomic<double> lastClockTick { 0 };

    /** Guards the flat arrays; held by the cycle around the channel phase. */
    juce::SpinLock valuesLock;

    /** The time source of start, stop, taps and clock pulses; tests give their own. */
    std::function<double()> clock = [] { return juce::Time::getMillisecondCounterHiRes(); };

    //==============================================================================
    void start (float fadeTime = -1);
    /** A start by a go ("Start", "Auto Start / Stop", a start from an action). */
    void userStart (float fadeTime = -1);
    void stop (float fadeTime = -1);
    void kill();
    void flash (bool on, bool swop = false);
    void tapTempo();
    /** Moves the position by cycles (clock pulses, seeks), from any thread. */
    void addToPosition (double cycles);
    juce::WeakReference<juce::ControllableContainer> getWeakSelf() const   { return selfRef; }

    /** The per-cycle work (Brain thread): recompute when stale, advance, end a fade-out. */
    void update (double now);
    /** Rebuilds the flat arrays from the rows and, when running, registers on the channels. */
    void computeValues();
    /** When running: stale, recomputed at the next cycle. */
    void computeIfRunning();
    void updateNiceName();
    void updateClockInterface();

    /** The fade level at clock time t, from 1 when on and 0 when off. */
    float getFadeLevel (double t) const;
    bool isFlashing() const                 { return flashing.load(); }

    /** What the last computation gives one channel from one row: for views and tests. */
    struct ChannelRowInfo
    {
        CarouselRow* row = nullptr;
        double offset = 0.0, speedFactor = 1.0;
    };
    std::vector<ChannelRowInfo> getChannelRows (SubFixtureChannel* channel);
    int getNumDrivenChannels();

    // RunningChannelSource
    float applyToChannel (SubFixtureChannel* channel, float incoming, double now) override;
    float applyToChannelAt (SubFixtureChannel* channel, int slot, float incoming, double now) override;
    int getLayer() override                 { return layer.load (std::memory_order_relaxed); }
    bool isRunning() override               { return isOn.load(); }
    bool isSwopping() override              { return swopping.load(); }
    void channelDeleted (SubFixtureChannel* channel) override;

    // BrainCycleClient
    void updateFromCycle (double now) override  { update (now); }
    void lockForCycle() override                { valuesLock.enter(); }
    void unlockAfterCycle() override            { valuesLock.exit(); }

    // MIDIInterface::ClockListener (MIDI input thread)
    void midiClockTick() override;
    void midiClockStart() override {}
    void midiClockContinue() override {}
    void midiClockStop() override;

protected:
    void onOwnParameterChangedInternal (juce::Parameter* p) override;
    void onDescendantControllableChangedInternal (juce::ControllableContainer* cc, juce::Controllable* c) override;
    void onOwnTriggerFired (juce::Trigger* t) override;
    void onRenamedInternal() override;

private:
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
    void attachToEntries();
    void detachFromChannels();
    /** Reads, once, the masters the channel phase applies. */
    void mirrorLevels();
    float applyEntry (const ChannelEntry& entry, float incoming, double now) const noexcept;

    /** The installed computation (valuesLock). */
    std::vector<CarouselRow*> rowPointers;
    std::vector<float> stepEnds;
    std::vector<SampledCurve> stepCurves;
    std::vector<Segment> segments;
    std::vector<ChannelEntry> channelEntries;
    std::vector<Term> channelTerms;

    std::atomic<float> sizeLevel { 1.0f }, flashLevel { 1.0f };
    std::atomic<int> layer { 1 };

    juce::WeakReference<juce::ControllableContainer> selfRef { this };

    juce::CriticalSection computeLock;
    /** The channels whose carousel list holds this carousel (structure lock). */
    juce::Array<SubFixtureChannel*> attachedChannels;

    std::atomic<MIDIInterface*> currentClockInterface { nullptr };
    juce::WeakReference<juce::ControllableContainer> clockInterfaceRef;

    juce::CriticalSection tapLock;
    juce::Array<double> tapTempoHistory;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Carousel)
};
