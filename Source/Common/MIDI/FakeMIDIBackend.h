#pragma once

#include "MIDIBackend.h"

#include <map>
#include <vector>

/** Ports that exist only in this process, for tests and for black-box runs
    on machines without a MIDI system.

    In-process: tests add and remove ports, push messages into inputs and
    read the bytes each output was sent. With a directory, it has exactly
    the input "fake-in", fed by whatever is written into the FIFO DIR/in
    (made when missing; listed only while the FIFO exists), and the output
    "fake-out", whose bytes are appended to DIR/out. */
class FakeMIDIBackend : public MIDIBackend
{
public:
    FakeMIDIBackend();
    explicit FakeMIDIBackend (const juce::File& directory);
    ~FakeMIDIBackend() override;

    void addInput (const juce::String& identifier, const juce::String& name);
    void addOutput (const juce::String& identifier, const juce::String& name);
    void removeInput (const juce::String& identifier);
    void removeOutput (const juce::String& identifier);

    /** Delivers to the open, started input of that identifier; false when none. */
    bool push (const juce::String& identifier, const juce::MidiMessage& m);

    /** Every byte sent to the output of that identifier so far. */
    std::vector<juce::uint8> sentBytes (const juce::String& identifier);
    /** How many times the output was opened. */
    int openCount (const juce::String& identifier);

    juce::Array<juce::MidiDeviceInfo> getInputs() override;
    juce::Array<juce::MidiDeviceInfo> getOutputs() override;
    std::unique_ptr<Input> openInput (const juce::String& identifier, MessageCallback callback) override;
    std::unique_ptr<Output> openOutput (const juce::String& identifier) override;

private:
    class FakeInput;
    class FakeOutput;
    class FifoReader;

    void recordSent (const juce::String& identifier, const juce::MidiMessage& m);
    void inputClosed (FakeInput* in);

    juce::CriticalSection lock;
    juce::Array<juce::MidiDeviceInfo> inputs, outputs;
    std::map<juce::String, std::vector<juce::uint8>> sent;
    std::map<juce::String, int> opens;
    juce::Array<FakeInput*> openInputs;

    juce::File directory;
    std::unique_ptr<FifoReader> fifoReader;
};
