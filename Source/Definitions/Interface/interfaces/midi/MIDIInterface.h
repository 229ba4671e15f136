#pragma once

#include "../../Interface.h"

/** One MIDI input and output. Built here: its parameters, its start message
    bytes and its clock pulse length; the device choice, mappings, feedback,
    clock and time code handling come with the MIDI devices. */
class MIDIInterface : public Interface
{
public:
    MIDIInterface();
    ~MIDIInterface() override;

    juce::StringParameter* infos = nullptr;
    juce::BoolParameter* autoAdd = nullptr;
    juce::IntParameter* startSysexSize = nullptr;
    juce::ControllableContainer startSysexCC { "Start sysex content" };
    juce::BoolParameter* useClock = nullptr;
    juce::IntParameter* ppqn = nullptr;
    juce::BoolParameter* useTimecode = nullptr;

    /** One clock pulse in quarter notes: 1 / "PPQN". */
    std::atomic<double> pulseLength { 1.0 / 24.0 };

    class ClockListener
    {
    public:
        virtual ~ClockListener() = default;
        virtual void midiClockTick() {}
        virtual void midiClockStart() {}
        virtual void midiClockContinue() {}
        virtual void midiClockStop() {}
    };

    juce::ListenerList<ClockListener, juce::Array<ClockListener*, juce::CriticalSection>> clockListeners;

    /** The start message is built from parameters; more bytes than this are
        refused (the count's range would allow billions of parameters). */
    static constexpr int maxStartSysexBytes = 1024;

    /** Brings "Start sysex content" to "Start sysex" bytes, keeping the first
        ones as they are. */
    void updateStartSysexBytes();

    void onOwnParameterChangedInternal (juce::Parameter* p) override;

    juce::String getTypeString() const override     { return "MIDI"; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDIInterface)
};
