#pragma once

#include "ConsolePlaybackItem.h"
#include "LevelOrigin.h"
#include "Definitions/ChannelValue/ChannelSource.h"
#include "Definitions/Interface/interfaces/midi/MIDIInterface.h"
#include <atomic>
#include <functional>

class Brain;

/** What effects and carousels share: a playback object that loops at a
    speed in cycles per minute, with "Size" and "Flash" masters, fades in and
    out, flash and swop, tap tempo, a MIDI clock input and a solo pool.

    Each kind builds its parameters in its own order through addRunParameters
    and addTimingParameters (effects put "No loop" between them), and says what
    its switch-on, its channels, its registry and its clock pulses are through
    the hooks below.

    Threads (docs/concurrency.md): edited on the message thread; started,
    stopped, flashed and tapped from any thread but the pool; clocked on a
    MIDI input thread; updated by the Brain thread. start, stop and kill take
    the structure lock first. */
class LoopingPlaybackItem : public ConsolePlaybackItem,
                            public RunningChannelSource,
                            public MIDIInterface::ClockListener
{
public:
    LoopingPlaybackItem (juce::var params, const ConsoleItemKind& kind);
    ~LoopingPlaybackItem() override;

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
    std::atomic<double> lastTapTime { 0 };
    std::atomic<float> sizeMultiplicatorValue { 1.0f };
    std::atomic<double> lastClockTick { 0 };

    /** Guards the kind's flat arrays; held by the cycle around the channel phase. */
    juce::SpinLock valuesLock;

    /** The time source of start, stop, taps and clock pulses; tests give their own. */
    std::function<double()> clock = [] { return juce::Time::getMillisecondCounterHiRes(); };

    //==============================================================================
    void start (float fadeTime = -1);
    /** A start by a go ("Start", "Auto Start / Stop", a start from an action). */
    void userStart (float fadeTime = -1);
    void stop (float fadeTime = -1);
    /** Off at once: leaves its channels and forgets its fades. */
    void kill();
    void flash (bool on, bool swop = false);
    void tapTempo();
    void updateClockInterface();

    /** The fade level at clock time t, from 1 when on and 0 when off. */
    float getFadeLevel (double t) const;
    bool isFlashing() const                 { return flashing.load(); }

    /** For jobs posted from any thread: a copy of the reference made at construction. */
    juce::WeakReference<juce::ControllableContainer> getWeakSelf() const   { return selfRef; }

    // RunningChannelSource
    int getLayer() override                 { return layer.load (std::memory_order_relaxed); }
    bool isRunning() override               { return isOn.load(); }
    bool isSwopping() override              { return swopping.load(); }

    // BrainCycleClient
    void lockForCycle() override                { valuesLock.enter(); }
    void unlockAfterCycle() override            { valuesLock.exit(); }

    // MIDIInterface::ClockListener (MIDI input thread)
    void midiClockTick() override;
    void midiClockStart() override {}
    void midiClockContinue() override {}
    void midiClockStop() override;

    /** "ID - Name", the list reordered. */
    void updateNiceName();

protected:
    /** The descriptions that name the kind ("effect", "Carousel"...). */
    struct Texts
    {
        const char* isOn;
        const char* start;
        const char* stop;
        const char* position;
        const char* autoStart;
        const char* size;
        const char* flash;
        const char* speed;
    };
    /** "Layer" to "Speed". */
    void addRunParameters (const Texts& texts);
    /** "Fade in" to "Speed multiplier". */
    void addTimingParameters();

    /** Leaves the followed clock interface; the kind calls it first thing in its
        destructor, before the MIDI thread could reach a half-destroyed object. */
    void leaveClockInterface();

    void onOwnParameterChangedInternal (juce::Parameter* p) override;
    void onOwnTriggerFired (juce::Trigger* t) override;
    void onRenamedInternal() override;

    //==============================================================================
    // What each kind does its own way
    /** Switched on from off: start the position at 0 and compute. */
    virtual void switchedOn() = 0;
    /** Leave every channel the kind registered on (structure lock held). */
    virtual void detachFromChannels() = 0;
    /** A flash released what only it started. */
    virtual void flashEnded() = 0;
    /** MIDI clock pulses moved the position by this many cycles. */
    virtual void addClockCycles (double cycles) = 0;
    virtual void registerWithBrain (Brain& brain, bool swap) = 0;
    virtual void soloPoolStarted (Brain& brain) = 0;
    virtual void setSwoppedInBrain (Brain& brain, bool swopped) = 0;
    /** "is ON" changed: the kind's pool grid shows it. */
    virtual void markGridChanged (Brain& brain) = 0;
    /** The list the item sits in, reordered by "ID". */
    virtual void reorderList() = 0;

    std::atomic<int> layer { 1 };

    /** Made at construction on the message thread; other threads copy it
        (a weak reference's first making is not thread-safe). */
    juce::WeakReference<juce::ControllableContainer> selfRef { this };

    std::atomic<MIDIInterface*> currentClockInterface { nullptr };
    /** The followed interface, to leave its listeners only while it lives. */
    juce::WeakReference<juce::ControllableContainer> clockInterfaceRef;

private:
    juce::CriticalSection tapLock;
    juce::Array<double> tapTempoHistory;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoopingPlaybackItem)
};
