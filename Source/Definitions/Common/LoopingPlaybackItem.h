#pragma once

#include "FadingPlaybackItem.h"
#include "Definitions/Interface/interfaces/midi/MIDIInterface.h"
#include "Definitions/Multiplicator/MultiplicatorLinkManager.h"
#include <atomic>
#include <functional>

/** What effects and carousels add to a fading playback: a loop at a speed
    in cycles per minute, tap tempo, a MIDI clock input and the size and
    speed multipliers, and the multiplicators of both.

    Each kind builds its parameters in its own order through addRunParameters
    and addTimingParameters (effects put "No loop" between them), then adds
    the multiplicators before its rows.

    Threads (docs/concurrency.md): as FadingPlaybackItem; clocked on a MIDI
    input thread. */
class LoopingPlaybackItem : public FadingPlaybackItem,
                            public MIDIInterface::ClockListener
{
public:
    LoopingPlaybackItem (juce::var params, const ConsoleItemKind& kind);
    ~LoopingPlaybackItem() override;

    juce::FloatParameter* currentPosition = nullptr;
    juce::FloatParameter* speed = nullptr;
    juce::FloatParameter* beatPerCycle = nullptr;
    juce::Trigger* tapTempoBtn = nullptr;
    juce::TargetParameter* clockInterface = nullptr;
    juce::FloatParameter* sizeMultiplier = nullptr;
    juce::FloatParameter* speedMultiplier = nullptr;

    MultiplicatorLinkManager speedMultiplicators { "Speed multiplicators" };
    MultiplicatorLinkManager sizeMultiplicators { "Size multiplicators" };

    std::atomic<double> lastTapTime { 0 };
    std::atomic<float> sizeMultiplicatorValue { 1.0f };
    std::atomic<double> lastClockTick { 0 };

    void tapTempo();
    void updateClockInterface();

    // MIDIInterface::ClockListener (MIDI input thread)
    void midiClockTick() override;
    void midiClockStart() override {}
    void midiClockContinue() override {}
    void midiClockStop() override;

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
    /** "Speed multiplicators", "Size multiplicators", then the kind's rows,
        with a first row in a new item (not in one made from data). */
    template <class Rows>
    void addMultiplicatorsAndRows (Rows& rows, const juce::var& params)
    {
        rows.selectItemOnAdd = false;
        addChildContainer (&speedMultiplicators);
        addChildContainer (&sizeMultiplicators);
        addChildContainer (&rows);
        if (params.isVoid())
            rows.addItem();
    }

    /** The cycles run at the speed since the last update (Brain thread);
        none while MIDI clock pulses move the position themselves. */
    double advanceClock (double now);
    float sizeWithMultipliers() const override;

    /** Leaves the followed clock interface; the kind calls it first thing in its
        destructor, before the MIDI thread could reach a half-destroyed object. */
    void leaveClockInterface();

    void onOwnParameterChangedInternal (juce::Parameter* p) override;
    void onOwnTriggerFired (juce::Trigger* t) override;

    /** MIDI clock pulses moved the position by this many cycles. */
    virtual void addClockCycles (double cycles) = 0;

    std::atomic<MIDIInterface*> currentClockInterface { nullptr };
    /** The followed interface, to leave its listeners only while it lives. */
    juce::WeakReference<juce::ControllableContainer> clockInterfaceRef;

private:
    juce::CriticalSection tapLock;
    juce::Array<double> tapTempoHistory;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoopingPlaybackItem)
};
