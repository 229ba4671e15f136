/*
 * Adds repeatable noise to the straight line, using the taper defaults, limits and fades of
 * NoiseEasing. No random number is drawn during evaluation, so the same weight and settings give
 * the same value.
 */
namespace juce
{

PerlinEasing::PerlinEasing()
    : Easing (PERLIN)
{
    taper1 = addPointParameter ("Taper 1", "Influence of the noise close to the start. Vertical is the seed");
    taper2 = addPointParameter ("Taper 2", "Influence of the noise close to the end. Vertical is octaves");
    offset = new FloatParameter (getUniqueNameForNewMember ("Offset"), "Offset of the perlin", 0.0);
    addControllable (offset);
    perlin.reseed (5489);
}

int PerlinEasing::octavesFor (float taper2Y)
{
    // A y of 0 gives 1 octave and 0.25 gives 1 + trunc(2.5) = 3. The cap is applied before the
    // cast because converting a double too large for int is undefined; infinity and NaN go
    // straight to the cap.
    const double octaves = 1.0 + std::trunc (10.0 * std::abs ((double) taper2Y));
    return std::isfinite (octaves) ? (int) jmin ((double) maxOctaves, octaves) : maxOctaves;
}

void PerlinEasing::updateKeysInternal (bool stretch)
{
    NoiseEasing::updateTapers (*this, taper1, taper2,
                               (float) Point2DParameter::unboundedMinimum, (float) Point2DParameter::unboundedMaximum, stretch);
}

float PerlinEasing::getValue (const float& weight)
{
    return (float) getValueBetween (weight, start.y, end.y, length);
}

double PerlinEasing::getValueBetween (double weight, double s, double e, double segmentLength)
{
    if (segmentLength <= 0.0)
        return s;

    const auto t1 = readPoint (taper1);
    const auto t2 = readPoint (taper2);
    // The first coordinate is the distance from the start, not the weight, so a longer segment
    // runs through more noise instead of stretching it.
    const double r = perlin.octaveNoise2D (weight * segmentLength, offset->doubleValue(), octavesFor (t2.y));
    const double a = NoiseEasing::taperedAmplitude (weight, segmentLength, t1, t2);
    return s + (e - s) * weight + 2.0 * (r - 0.5) * a;
}

Rectangle<float> PerlinEasing::getBounds (bool)
{
    const float t = readPoint (taper2).y;
    return boundsOf ({ { start.x, jmin (end.y + t, start.y) }, { end.x, jmax (end.y - t, start.y) } });
}

} // namespace juce
