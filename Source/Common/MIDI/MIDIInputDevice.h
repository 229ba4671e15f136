#pragma once

#include "MIDIDevice.h"

/** A system input, open while it has listeners. Every message goes to
    handleMessage, then to the one callback its kind selects, on the
    backend's MIDI thread. */
class MIDIInputDevice : public MIDIDevice
{
public:
    explicit MIDIInputDevice (const juce::MidiDeviceInfo& info);
    ~MIDIInputDevice() override;

    class MIDIInputListener
    {
    public:
        virtual ~MIDIInputListener() = default;
        virtual void handleNoteOn (int /*channel*/, int /*pitch*/, int /*velocity*/) {}
        virtual void handleNoteOff (int /*channel*/, int /*pitch*/, int /*velocity*/) {}
        virtual void handleControlChange (int /*channel*/, int /*number*/, int /*value*/) {}
        virtual void handleProgramChange (int /*channel*/, int /*program*/) {}
        virtual void handleSysEx (const juce::MidiMessage&) {}
        virtual void handleFullFrame (const juce::MidiMessage&) {}
        virtual void handleQuarterFrame (const juce::MidiMessage&) {}
        virtual void handlePitchWheel (int /*channel*/, int /*value*/) {}
        virtual void handleChannelPressure (int /*channel*/, int /*pressure*/) {}
        virtual void handleAftertouch (int /*channel*/, int /*note*/, int /*pressure*/) {}
        virtual void handleMessage (const juce::MidiMessage&) {}
        virtual void handleClock() {}
        virtual void handleStart() {}
        virtual void handleStop() {}
        virtual void handleContinue() {}
        virtual void handleMachineControl (int /*command*/) {}
        virtual void handleMachineControlGoto (int /*hours*/, int /*minutes*/, int /*seconds*/, int /*frames*/) {}
    };

    /** Message thread. The first listener opens the port. */
    void addMIDIInputListener (MIDIInputListener* l);
    /** Message thread. Once it returns, l is not called again; the last one closes the port. */
    void removeMIDIInputListener (MIDIInputListener* l);

    bool isOpen() const;

    /** Sorts one message to the listeners; the backend's thread. */
    void handleIncomingMidiMessage (const juce::MidiMessage& m);

private:
    void open();
    void close();

    /** Held while delivering and while the list changes. */
    juce::CriticalSection listenerLock;
    juce::Array<MIDIInputListener*> listeners;
    std::unique_ptr<MIDIBackend::Input> port;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDIInputDevice)
};
