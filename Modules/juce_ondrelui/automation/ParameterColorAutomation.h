#pragma once

namespace juce
{

/** The animation of a colour parameter: a colour gradient over time. */
class ParameterColorAutomation : public ParameterAutomation
{
public:
    ParameterColorAutomation (ColorParameter* parameter, bool addDefaultColors);
    ~ParameterColorAutomation() override;

    GradientColorManager gradient;
    ColorParameter* colorParam;

    void setLength (float length, bool stretch, bool stickToEnd) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterColorAutomation)
};

} // namespace juce
