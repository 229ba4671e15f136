#pragma once

#include "../../Interface.h"
#include "Common/MIDI/MIDIDeviceParameter.h"

/** One MIDI input and output, chosen by "Device": logs what arrives on
    request, passes clock and time code on, and sends its start message
    whenever a new output opens and after a project has loaded. */
class MIDIInterface : public Interface,
                      public MIDIInputDevice::MIDIInputListener
{
public:
    MIDIInterface();
    ~MIDIInterface() override;

    MIDIDeviceParameter* deviceParam = nullptr;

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

    /** Follows "Device": leaves the old input and output, takes up the new
        ones; a new output gets the start message. Message thread. */
    void updateDevices();
    /** F0, the bytes of "Start sysex content", F7 to the current output. */
    void sendStartSysex();

    MIDIInputDevice* getInputDevice() const noexcept     { return inputDevice; }
    MIDIOutputDevice* getOutputDevice() const noexcept   { return outputDevice; }

    void onOwnParameterChangedInternal (juce::Parameter* p) override;

    // Input, on the device's MIDI thread.
    void handleNoteOn (int channel, int pitch, int velocity) override;
    void handleNoteOff (int channel, int pitch, int velocity) override;
    void handleControlChange (int channel, int number, int value) override;
    void handlePitchWheel (int channel, int value) override;
    void handleFullFrame (const juce::MidiMessage& m) override;
    void handleClock() override;
    void handleStart() override;
    void handleStop() override;
    void handleContinue() override;

    juce::String getTypeString() const override     { return "MIDI"; }

private:
    /** Remote lock off and interface enabled. */
    bool acceptsChannelMessages();
    bool acceptsClock();
    void logIncoming (const juce::String& text);

    MIDIInputDevice* inputDevice = nullptr;
    MIDIOutputDevice* outputDevice = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDIInterface)
};
