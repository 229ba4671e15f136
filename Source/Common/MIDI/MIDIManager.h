#pragma once

#include "MIDIInputDevice.h"
#include "MIDIOutputDevice.h"

#include <juce_ondrelui/juce_ondrelui.h>

/** One object per system MIDI input and output, in the order first seen,
    brought up to date with the backend twice a second. Message thread. */
class MIDIManager : private juce::Timer
{
public:
    LUMIVAR_DECLARE_SINGLETON (MIDIManager)

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void deviceInAdded (MIDIInputDevice*) {}
        virtual void deviceOutAdded (MIDIOutputDevice*) {}
        virtual void deviceInRemoved (MIDIInputDevice*) {}
        virtual void deviceOutRemoved (MIDIOutputDevice*) {}
    };

    juce::OwnedArray<MIDIInputDevice> inputs;
    juce::OwnedArray<MIDIOutputDevice> outputs;

    void addMIDIManagerListener (Listener* l)      { listeners.add (l); }
    void removeMIDIManagerListener (Listener* l)   { listeners.remove (l); }

    MIDIInputDevice* getInputDeviceWithID (const juce::String& id);
    MIDIOutputDevice* getOutputDeviceWithID (const juce::String& id);
    /** For a remembered device whose id the system has changed. */
    MIDIInputDevice* getInputDeviceWithName (const juce::String& name);
    MIDIOutputDevice* getOutputDeviceWithName (const juce::String& name);

    void checkDevices();

private:
    friend class juce::OnceSingletonHolder<MIDIManager>;
    MIDIManager();
    ~MIDIManager() override;

    void timerCallback() override   { checkDevices(); }

    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDIManager)
};
