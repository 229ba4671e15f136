#pragma once

#include "MIDIBackend.h"

/** One system MIDI port as the console knows it: found again by its
    identifier, shown by its name. */
class MIDIDevice
{
public:
    enum Type { input = 0, output = 1 };

    MIDIDevice (const juce::MidiDeviceInfo& info, Type t) : id (info.identifier), name (info.name), type (t) {}
    virtual ~MIDIDevice() = default;

    const juce::String id;
    const juce::String name;
    const int type;

    JUCE_DECLARE_NON_COPYABLE (MIDIDevice)
};
