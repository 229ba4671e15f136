#pragma once

namespace juce
{

/** An ease-out bounce landing on the end value. */
class BounceEasing : public Easing
{
public:
    BounceEasing() : Easing (BOUNCE) {}

    float getValue (const float& weight) override;
    double getValueBetween (double weight, double startValue, double endValue, double segmentLength) override;
    Rectangle<float> getBounds (bool includeHandles) override;

    /** The bounce shape, 0 at w = 0 and 1 at w = 1. */
    template <typename T>
    static T shape (T w)
    {
        const T k = (T) 7.5625, d = (T) 2.75;
        if (w < (T) 1 / d)      return k * w * w;
        if (w < (T) 2 / d)      { w -= (T) 1.5 / d;   return k * w * w + (T) 0.75; }
        if (w < (T) 2.5 / d)    { w -= (T) 2.25 / d;  return k * w * w + (T) 0.9375; }
        w -= (T) 2.625 / d;
        return k * w * w + (T) 0.984375;
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BounceEasing)
};

} // namespace juce
