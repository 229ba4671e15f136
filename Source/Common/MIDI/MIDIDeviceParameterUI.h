#pragma once

#include "MIDIDeviceChooser.h"

class MIDIDeviceParameter;

/** The inspector's widget of a MIDIDeviceParameter: its chooser, with an
    absent device shown as "Disconnected : " and its remembered name (its
    id only while no name is known). */
class MIDIDeviceParameterUI : public juce::ParameterUI,
                              public MIDIDeviceChooser::ChooserListener
{
public:
    explicit MIDIDeviceParameterUI (juce::Array<juce::Parameter*> parameters);
    ~MIDIDeviceParameterUI() override;

    MIDIDeviceParameter* midiParam;
    MIDIDeviceChooser chooser;

    void resized() override;
    void valueChanged (const juce::var&) override;

    void inputDeviceSelected (MIDIInputDevice* d) override;
    void outputDeviceSelected (MIDIOutputDevice* d) override;

private:
    void showParameterState();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDIDeviceParameterUI)
};
