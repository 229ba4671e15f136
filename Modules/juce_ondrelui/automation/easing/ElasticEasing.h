#pragma once

namespace juce
{

/** An oscillation around the straight line that settles on the end value.
    "Frequency Amplitude": x shapes the oscillation, y is held at 0. */
class ElasticEasing : public Easing
{
public:
    ElasticEasing();

    Point2DParameter* freqAmp;

    void updateKeysInternal (bool stretch) override;
    float getValue (const float& weight) override;
    double getValueBetween (double weight, double startValue, double endValue, double segmentLength) override;
    Rectangle<float> getBounds (bool includeHandles) override;

    template <typename T>
    static T evaluate (T w, T s, T e, T segmentLength, T shapeX)
    {
        if (segmentLength <= (T) 0)
            return s;

        const T p = (T) 10 * ((T) 1 - shapeX / segmentLength);
        auto oscillation = [p] (T u) { return std::pow ((T) 2, (T) -10 * u) * std::sin (((T) 10 * u - (T) 0.75) * p) + (T) 1; };
        const T e0 = oscillation ((T) 0), e1 = oscillation ((T) 1);
        // The linear correction pins the curve to s at w = 0 and e at w = 1.
        return s + (e - s) * (w + oscillation (w) - (e0 + (e1 - e0) * w));
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ElasticEasing)
};

} // namespace juce
