#pragma once

namespace juce
{

/** The straight line plus a sine wave that ends exactly on the end value.
    "Frequency Amplitude": x is the period in position units, y the amplitude. */
class SineEasing : public Easing
{
public:
    SineEasing();

    Point2DParameter* freqAmp;

    void updateKeysInternal (bool stretch) override;
    float getValue (const float& weight) override;
    double getValueBetween (double weight, double startValue, double endValue, double segmentLength) override;
    Rectangle<float> getBounds (bool includeHandles) override;

    template <typename T>
    static T evaluate (T w, T s, T e, T segmentLength, T period, T amplitude)
    {
        const T linear = s + (e - s) * w;
        if (period == (T) 0)
            return linear;
        const T omega = MathConstants<T>::twoPi * segmentLength / period;
        return linear + amplitude * (std::sin (omega * w) - w * std::sin (omega));
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SineEasing)
};

} // namespace juce
