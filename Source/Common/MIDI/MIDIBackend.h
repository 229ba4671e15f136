#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>
#include <memory>

/** The system side of MIDI, behind one small interface so that a machine
    without an ALSA sequencer (and every test) can run another one.

    The product uses JUCE's ports. With LUMIVAR_FAKE_MIDI=DIR set at start
    it uses the file-backed fake instead: one input "fake-in" read from the
    FIFO DIR/in and one output "fake-out" appending to DIR/out. */
class MIDIBackend
{
public:
    virtual ~MIDIBackend() = default;

    /** An opened system input: delivers whole messages on its own thread
        between start and stop (or destruction). */
    class Input
    {
    public:
        virtual ~Input() = default;
        virtual void start() = 0;
        virtual void stop() = 0;
    };

    /** An opened system output. Callers serialise their sends. */
    class Output
    {
    public:
        virtual ~Output() = default;
        virtual void sendMessageNow (const juce::MidiMessage& m) = 0;
    };

    using MessageCallback = std::function<void (const juce::MidiMessage&)>;

    virtual juce::Array<juce::MidiDeviceInfo> getInputs() = 0;
    virtual juce::Array<juce::MidiDeviceInfo> getOutputs() = 0;

    /** Null when the port cannot be opened. */
    virtual std::unique_ptr<Input> openInput (const juce::String& identifier, MessageCallback callback) = 0;
    virtual std::unique_ptr<Output> openOutput (const juce::String& identifier) = 0;

    /** The backend in use: a test's, else the environment's choice. */
    static MIDIBackend& get();

    /** Tests install theirs (not owned) and clear it (null) after. */
    static void setForTests (MIDIBackend* backend);
};
