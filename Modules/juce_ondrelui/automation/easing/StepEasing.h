#pragma once

namespace juce
{

/** Equal steps from the start value towards the end value.
    "Step Size": x is the wanted width of one step, y is held at 0. */
class StepEasing : public Easing
{
public:
    StepEasing();

    Point2DParameter* stepSize;

    void updateKeysInternal (bool stretch) override;
    float getValue (const float& weight) override;
    double getValueBetween (double weight, double startValue, double endValue, double segmentLength) override;
    Rectangle<float> getBounds (bool includeHandles) override;

    template <typename T>
    static T evaluate (T w, T s, T e, T segmentLength, T size)
    {
        if (size <= (T) 0 || segmentLength <= (T) 0 || s == e)
            return s;

        // Counted in double so a tiny step over a huge segment cannot overflow.
        const double n = std::ceil ((double) segmentLength / (double) size);
        if (n <= 0.0)
            return s;

        return s + (e - s) * (T) (std::floor (n * (double) w) / n);
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepEasing)
};

} // namespace juce
