#pragma once

namespace juce
{

/** The animation of a float or integer parameter: a keyed curve over time,
    whose "Length" in seconds stretches the keys. */
class ParameterNumberAutomation : public ParameterAutomation
{
public:
    ParameterNumberAutomation (Parameter* parameter, bool addDefaultKeys);
    ~ParameterNumberAutomation() override;

    Automation automation;
    FloatParameter* length;

    void setLength (float length, bool stretch, bool stickToEnd) override;
    void onOwnParameterChangedInternal (Parameter* p) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterNumberAutomation)
};

} // namespace juce
