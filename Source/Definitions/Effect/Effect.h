#pragma once

#include "Definitions/Common/ConsolePlaybackItem.h"
#include "Definitions/Common/LevelOrigin.h"
#include "Definitions/ChannelValue/ChannelSource.h"
#include "Definitions/Multiplicator/MultiplicatorLinkManager.h"
#include "Definitions/Interface/interfaces/midi/MIDIInterface.h"
#include "EffectRow.h"
#include <atomic>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class SubFixtureChannel;
class CurvePreset;

/** A numbered playback that adds a periodic curve to the channels of its
    rows' selections, with its own clock (speed, tap tempo or MIDI clock),
    size and flash masters and fades.

    Threads (docs/concurrency.md): edited on the message thread; started,
    stopped, flashed and tapped from any thread but the pool; clocked on a
    MIDI input thread; updated by the Brain thread. computeData, start, stop
    and endEffect take the structure lock first.

    The channel phase works from flat arrays: one entry per driven channel
    (its slot, handed to the channel when the effect registers on it), its
    terms (one per parameter driving it) and, per row and parameter, what the
    cycle reads of their parameters, mirrored once per cycle by update. They
    are only replaced under valuesLock, which the cycle holds (as `lock`)
    around the channel phase, where applyToChannelAt reads them without a
    lock. */
class Effect : public ConsolePlaybackItem,
               public RunningChannelSource,
               public MIDIInterface::ClockListener
{
public:
    explicit Effect (juce::var params = juce::var());
    ~Effect() override;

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
    juce::BoolParameter* noLoop = nullptr;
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
    juce::BaseManager<EffectRow> rows { "Curves" };

    //==============================================================================
    // Running state (clock times in ms of the high-resolution clock)
    std::atomic<bool> isOn { false };
    std::atomic<bool> flashing { false }, swopping { false };
    std::atomic<bool> userStarted { false };
    std::atomic<bool> computed { false };
    /** Who moved "Size" last; actions write it on their own threads. */
    LevelOrigin sizeOrigin;
    float lastSize = 0;
    std::atomic<double> fadeInStart { 0 }, fadeOutStart { 0 }, fadeInEnd { 0 }, fadeOutEnd { 0 };
    std::atomic<double> lastUpdateTime { 0 };
    /** The position in cycles since the effect was switched on. */
    std::atomic<double> totalElapsed { 0 };
    std::atomic<double> runLength { 0 };
    std::atomic<double> lastTapTime { 0 };
    std::atomic<float> sizeMultiplicatorValue { 1.0f };
    std::atomic<double> lastClockTick { 0 };

    /** What the last computation gives one channel from one parameter. */
    struct ChannelTermInfo
    {
        EffectParam* param = nullptr;
        double offset = 0.0, speedFactor = 1.0;
        bool inWing = false, centered = false;
    };
    /** The channel's terms in row and parameter order, empty when the effect
        does not drive it (a linear search: for views and tests). */
    std::vector<ChannelTermInfo> getChannelTerms (SubFixtureChannel* channel);
    /** How many channels the last computation drives. */
    int getNumDrivenChannels();

    /** Guards the flat arrays; held by the cycle around the channel phase.
        20 tries, then tries with a yield. */
    juce::SpinLock valuesLock;
    juce::SpinLock& lock = valuesLock;

    /** The time source of start, stop, taps and clock pulses; tests give their own. */
    std::function<double()> clock = [] { return juce::Time::getMillisecondCounterHiRes(); };

    //==============================================================================
    void start (float fadeTime = -1);
    void userStart (float fadeTime = -1);
    void stop (float fadeTime = -1);
    void endEffect();
    void flash (bool on, bool swop = false);
    void tapTempo();
    /** For jobs posted from any thread: a copy of the reference made at construction. */
    juce::WeakReference<juce::ControllableContainer> getWeakSelf() const   { return selfRef; }

    /** The per-cycle work (Brain thread): recompute when asked, advance, end fades and "No loop". */
    void update (double now);
    void computeData();
    void requestCompute();
    void updateNiceName();
    void updateClockInterface();

    /** 1 when on, else 0, through the fades, at clock time t. */
    float getFadeLevel (double t) const;
    bool isFlashing() const                 { return flashing.load(); }
    /** The position reached by MIDI clock pulses and not yet added to totalElapsed. */
    double getPendingClockCycles() const    { return pendingClockCycles.load(); }

    /** Called by a row or parameter going away before the effect: its
        entries stop playing until the next computation (structure lock). */
    void rowDeleted (EffectRow* row);
    void paramDeleted (EffectParam* param);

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

    /** A curve sampled once for the channel phase (carousels too), and read
        back by position in its own units, held at its ends. */
    static void sampleCurve (juce::Automation& curve, const std::atomic<juce::uint32>& editCount,
                             std::vector<float>& samples, double& end, juce::uint32& edits);
    static float readSampled (const std::vector<float>& samples, double end, double u) noexcept;

protected:
    void onOwnParameterChangedInternal (juce::Parameter* p) override;
    void onDescendantControllableChangedInternal (juce::ControllableContainer* cc, juce::Controllable* c) override;
    void onOwnTriggerFired (juce::Trigger* t) override;
    void onRenamedInternal() override;

private:
    /** Number of segments of a sampled curve: a drawn or preset curve is
        read from its samples in the channel phase. */
    static constexpr int curveSegments = 4096;

    /** One row as the channel phase plays it. */
    struct RowState
    {
        EffectRow* row = nullptr;
        /** The row's own curve, sampled over 0..curveEnd when computed. */
        std::vector<float> ownCurve;
        double ownCurveEnd = 1.0;
        juce::uint32 ownCurveEdits = 0;
        /** The curve preset of "Preset" rows, sampled when it or its keys change. */
        std::vector<float> presetCurve;
        double presetCurveEnd = 1.0;
        CurvePreset* preset = nullptr;
        juce::uint32 presetEdits = 0;
        // Mirrored each cycle.
        double speed = 1.0;
        int direction = EffectRow::forward, curveKind = EffectRow::drawed;
        float origin = 0.0f, chaserOn = 1.0f, chaserFadeWidth = 0.0f;
        bool usePreset = false;
    };

    /** One parameter as the channel phase plays it; row < 0 once it is gone. */
    struct ParamState
    {
        EffectParam* param = nullptr;
        int row = -1;
        // Mirrored each cycle.
        int mode = EffectParam::relative;
        float size = 1.0f, base = 0.0f;
        bool invertWingsValue = false, disableCentred = false;
    };

    struct ChannelTerm
    {
        double offset = 0.0, speedFactor = 1.0;
        int param = 0;
        bool inWing = false, centered = false;
    };

    struct ChannelEntry
    {
        SubFixtureChannel* channel = nullptr;   // null once deleted
        int firstTerm = 0, numTerms = 0;
    };

    /** The installed computation (valuesLock). */
    std::vector<RowState> rowStates;
    std::vector<ParamState> paramStates;
    std::vector<ChannelEntry> channelEntries;
    std::vector<ChannelTerm> channelTerms;

    /** The effect's own levels, mirrored each cycle. */
    float sizeLevel = 1.0f, flashLevel = 1.0f;
    bool playOnce = false;
    std::atomic<int> layer { 1 };

    /** A computation built aside, then installed at once. */
    struct Computation
    {
        std::vector<RowState> rows;
        std::vector<ParamState> params;
        std::vector<ChannelEntry> entries;
        std::vector<ChannelTerm> terms;
        // Only while building.
        std::unordered_map<SubFixtureChannel*, int> entryOf;
        std::vector<SubFixtureChannel*> entryChannels;
        std::vector<std::vector<ChannelTerm>> termsOfEntry;
    };
    void addRowToComputation (Computation& c, EffectRow& row, std::vector<EffectRow::ParamResult>& params);
    /** Registers the effect with its slot on every driven channel, leaves the others. */
    void attachToEntries();

    /** Reads, once, what the channel phase needs of the parameters. */
    void mirrorParameters();
    float fadeFactorAt (double now) const noexcept;
    float curveValue (const RowState& rs, double u) const noexcept;
    float applyEntry (const ChannelEntry& entry, float incoming, double now) const;

    /** Made at construction on the message thread; other threads copy it
        (a weak reference's first making is not thread-safe). */
    juce::WeakReference<juce::ControllableContainer> selfRef { this };

    /** Held for a whole computeData (inside the structure lock): two threads
        never build and install results at once. */
    juce::CriticalSection computeDataLock;
    /** The channels whose effect list holds this effect (structure lock). */
    juce::Array<SubFixtureChannel*> attachedChannels;
    void detachFromChannels();

    std::atomic<double> pendingClockCycles { 0 };
    std::atomic<MIDIInterface*> currentClockInterface { nullptr };
    /** The followed interface, to leave its listeners only while it lives. */
    juce::WeakReference<juce::ControllableContainer> clockInterfaceRef;

    juce::CriticalSection tapLock;
    juce::Array<double> tapTempoHistory;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Effect)
};
