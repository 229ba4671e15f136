#pragma once

#include "MIDIBackend.h"

/** JUCE's system ports (the ALSA sequencer on Linux). Without a sequencer it
    lists no port and opens none. */
class JUCEMIDIBackend : public MIDIBackend
{
public:
    juce::Array<juce::MidiDeviceInfo> getInputs() override     { return juce::MidiInput::getAvailableDevices(); }
    juce::Array<juce::MidiDeviceInfo> getOutputs() override    { return juce::MidiOutput::getAvailableDevices(); }

    std::unique_ptr<Input> openInput (const juce::String& identifier, MessageCallback callback) override;
    std::unique_ptr<Output> openOutput (const juce::String& identifier) override;
};
