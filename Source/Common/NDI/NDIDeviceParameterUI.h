#pragma once

#include "NDIDeviceChooser.h"

class NDIDeviceParameter;

/** The inspector's widget of an NDIDeviceParameter: its chooser, with a
    missing source shown as "Disconnected : " and its name. */
class NDIDeviceParameterUI : public juce::ParameterUI,
                             public NDIDeviceChooser::ChooserListener
{
public:
    explicit NDIDeviceParameterUI (juce::Array<juce::Parameter*> parameters, NDIManager* manager = nullptr);
    ~NDIDeviceParameterUI() override;

    NDIDeviceChooser chooser;

    void resized() override;
    void valueChanged (const juce::var&) override;
    void inputDeviceSelected (NDIInputDevice* d) override;

private:
    NDIDeviceParameter* getNDIParameter() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NDIDeviceParameterUI)
};
