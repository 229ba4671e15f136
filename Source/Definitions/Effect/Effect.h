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

class SubFixtureChannel;

/** A numbered playback that adds a periodic curve to the channels of its
    rows' selections, with its own clock (speed, tap tempo or MIDI clock),
    size and flash masters and fades.

    Threads (docs/concurrency.md): edited on the message thread; started,
    stopped, flashed and tapped from any thread but the pool; clocked on a
    MIDI input thread; updated by the Brain thread. computeData, start, stop
    and endEffect take the structure lock first. channelParams and the
    parameters' maps are only replaced under valuesLock, which the cycle
    holds (as `lock`) around the channel phase, where applyToChannel reads
    them without a lock. */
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

    using ParamList = juce::Array<EffectParam*>;
    /** For each channel driven, its parameters in row and parameter order. */
    std::unordered_map<SubFixtureChannel*, std::shared_ptr<ParamList>> channelParams;

    /** Guards channelParams and the parameters' maps; held by the cycle
        around the channel phase. 20 tries, then tries with a yield. */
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

    // RunningChannelSource
    float applyToChannel (SubFixtureChannel* channel, float incoming, double now) override;
    int getLayer() override                 { return layerId->intValue(); }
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
