#pragma once

namespace juce
{

/** The straight line plus Perlin noise sampled at (w * length, "Offset"),
    tapered like the noise kind. "Taper 1": x the fade-in width, y the
    amplitude; "Taper 2": -x the fade-out width, y sets the octave count. All
    Perlin easings share one permutation (seed 5489), so equal settings give
    equal motion. */
class PerlinEasing : public Easing
{
public:
    PerlinEasing();

    Point2DParameter* taper1;
    Point2DParameter* taper2;
    FloatParameter* offset;

    /** 1 + trunc(10 |Taper 2 y|) grows without bound; beyond this many octaves
        the added detail is far below float resolution. */
    static constexpr int maxOctaves = 32;
    static int octavesFor (float taper2Y);

    void updateKeysInternal (bool stretch) override;
    float getValue (const float& weight) override;
    double getValueBetween (double weight, double startValue, double endValue, double segmentLength) override;
    Rectangle<float> getBounds (bool includeHandles) override;

private:
    PerlinNoise perlin;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PerlinEasing)
};

} // namespace juce
