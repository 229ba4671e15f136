#pragma once

namespace juce
{

/** A straight line from the start value to the end value. */
class LinearEasing : public Easing
{
public:
    LinearEasing() : Easing (LINEAR) {}

    float getValue (const float& weight) override;
    double getValueBetween (double weight, double startValue, double endValue, double segmentLength) override;
    Rectangle<float> getBounds (bool includeHandles) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LinearEasing)
};

} // namespace juce
