#pragma once

#include "MIDIManager.h"

/** Two drop-down lists, inputs above outputs, that follow MIDIManager's
    devices. Item ids: "Don't use ..." is -1, the device at position p of the
    manager's list p + 1, 0 nothing selected. Message thread. */
class MIDIDeviceChooser : public juce::Component,
                          public juce::ComboBox::Listener,
                          public MIDIManager::Listener
{
public:
    MIDIDeviceChooser();
    ~MIDIDeviceChooser() override;

    class ChooserListener
    {
    public:
        virtual ~ChooserListener() = default;
        virtual void inputDeviceSelected (MIDIInputDevice*) {}
        virtual void outputDeviceSelected (MIDIOutputDevice*) {}
    };

    /** The boxes' text colour. */
    static constexpr juce::uint32 textArgb = 0xFF222222;

    bool showInput = true;
    juce::ComboBox inputBox;
    bool showOutput = true;
    juce::ComboBox outputBox;

    MIDIInputDevice* currentInputDevice = nullptr;
    MIDIOutputDevice* currentOutputDevice = nullptr;

    void updateInputList();
    void updateOutputList();
    void setSelectedInputDevice (MIDIInputDevice* d);
    void setSelectedOutputDevice (MIDIOutputDevice* d);
    /** What each box shows with nothing selected: "Disconnected : " and the
        name, or the "No MIDI ..." texts for an empty name. */
    void setDisconnectedNames (const juce::String& inputName, const juce::String& outputName);

    void addChooserListener (ChooserListener* l)     { chooserListeners.addIfNotAlreadyThere (l); }
    void removeChooserListener (ChooserListener* l)  { chooserListeners.removeAllInstancesOf (l); }

    void resized() override;
    void comboBoxChanged (juce::ComboBox* box) override;

    void deviceInAdded (MIDIInputDevice*) override      { updateInputList(); }
    void deviceInRemoved (MIDIInputDevice*) override    { updateInputList(); }
    void deviceOutAdded (MIDIOutputDevice*) override    { updateOutputList(); }
    void deviceOutRemoved (MIDIOutputDevice*) override  { updateOutputList(); }

private:
    juce::Array<ChooserListener*> chooserListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDIDeviceChooser)
};
