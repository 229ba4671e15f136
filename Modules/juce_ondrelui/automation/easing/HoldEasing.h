#pragma once

namespace juce
{

/** The start value for the whole segment, the end value only at its end. */
class HoldEasing : public Easing
{
public:
    HoldEasing() : Easing (HOLD) {}

    float getValue (const float& weight) override;
    double getValueBetween (double weight, double startValue, double endValue, double segmentLength) override;
    Rectangle<float> getBounds (bool includeHandles) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HoldEasing)
};

} // namespace juce
