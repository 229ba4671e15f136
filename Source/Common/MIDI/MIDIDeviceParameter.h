#pragma once

#include "MIDIManager.h"

/** The chosen MIDI input and output of an interface. Its value is
    [input id, output id] ("" for none) and names the devices in use. A
    chosen device that is unplugged, or a saved one absent at load, is
    remembered by id and name and taken up again when it comes back; as
    system ids change between runs, a device with the remembered name is
    taken when no id matches. */
class MIDIDeviceParameter : public juce::Parameter,
                            public MIDIManager::Listener
{
public:
    MIDIDeviceParameter (const juce::String& name);
    ~MIDIDeviceParameter() override;

    MIDIInputDevice* inputDevice = nullptr;
    MIDIOutputDevice* outputDevice = nullptr;

    /** Notifies only when the value changed. */
    void setInputDevice (MIDIInputDevice* d);
    /** Always notifies. */
    void setOutputDevice (MIDIOutputDevice* d);

    juce::String getRememberedInputId() const   { return rememberedInputId; }
    juce::String getRememberedOutputId() const  { return rememberedOutputId; }
    juce::String getRememberedInputName() const   { return rememberedInputName; }
    juce::String getRememberedOutputName() const  { return rememberedOutputName; }

    void deviceInAdded (MIDIInputDevice* d) override;
    void deviceOutAdded (MIDIOutputDevice* d) override;
    void deviceInRemoved (MIDIInputDevice* d) override;
    void deviceOutRemoved (MIDIOutputDevice* d) override;

    juce::var getJSONDataInternal() override;
    void loadJSONDataInternal (juce::var data) override;

    juce::String getTypeString() const override     { return "MIDIDevice"; }

    /** A MIDIDeviceParameterUI. */
    juce::ControllableUI* createWidget (juce::Array<juce::Controllable*> controllables = {}) override;

private:
    juce::var makeValue (const juce::String& in, const juce::String& out) const;
    juce::String element (int index);

    juce::String rememberedInputId, rememberedOutputId;
    juce::String rememberedInputName, rememberedOutputName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDIDeviceParameter)
};
