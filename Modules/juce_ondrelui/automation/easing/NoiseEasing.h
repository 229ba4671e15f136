#pragma once

namespace juce
{

/** The straight line plus random noise, faded in and out by the tapers.
    "Taper 1": x the width of the fade-in, y the amplitude; "Taper 2": -x the
    width of the fade-out, y held at 0. Every evaluation draws a new number. */
class NoiseEasing : public Easing
{
public:
    NoiseEasing();

    Point2DParameter* taper1;
    Point2DParameter* taper2;

    void updateKeysInternal (bool stretch) override;
    float getValue (const float& weight) override;
    double getValueBetween (double weight, double startValue, double endValue, double segmentLength) override;
    Rectangle<float> getBounds (bool includeHandles) override;

    /** The noise amplitude at w after the fade-in and fade-out zones. */
    static double taperedAmplitude (double w, double segmentLength, Point<float> t1, Point<float> t2);

    /** Sets both tapers to their defaults while Taper 1 was never changed, then
        bounds them; shared with the Perlin kind. */
    static void updateTapers (Easing& easing, Point2DParameter* t1, Point2DParameter* t2, float taper2MinY, float taper2MaxY, bool stretch);

private:
    float nextRandom();

    Random random;
    /** Several threads may evaluate one easing; the generator is not thread-safe. */
    SpinLock randomLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoiseEasing)
};

} // namespace juce
