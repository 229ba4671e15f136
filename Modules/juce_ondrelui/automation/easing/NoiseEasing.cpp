/*
 * Adds a fresh random number to the straight line at each evaluation, scaled by an amplitude that
 * the two tapers fade. getValue() forwards to getValueBetween() with the easing's own keys. The
 * taper handling is static because PerlinEasing uses it too.
 */
namespace juce
{

NoiseEasing::NoiseEasing()
    : Easing (NOISE)
{
    taper1 = addPointParameter ("Taper 1", "Influence of the noise close to the start");
    taper2 = addPointParameter ("Taper 2", "Influence of the noise close to the end");
    random.setSeedRandomly();
}

void NoiseEasing::updateTapers (Easing& easing, Point2DParameter* t1, Point2DParameter* t2,
                                float taper2MinY, float taper2MaxY, bool stretch)
{
    const float l = easing.length;
    if (l == 0.0f)
        return;

    if (isUnchanged (t1))
    {
        // A length of 8 gives (2, 0.2) and (-2, 0): each fade covers a quarter of the segment and
        // the amplitude is 0.2.
        t1->setPoint (0.25f * l, 0.2f);
        t2->setPoint (-0.25f * l, 0.0f);
    }

    t1->setBounds (0.0f, (float) Point2DParameter::unboundedMinimum, l, (float) Point2DParameter::unboundedMaximum);
    t2->setBounds (-l, taper2MinY, 0.0f, taper2MaxY);

    if (stretch && easing.previousLength > 0.0f)
    {
        // Repeats scaleWithLength(), which is protected and can't be called through an Easing
        // reference from here.
        const float r = l / easing.previousLength;
        for (auto* t : { t1, t2 })
        {
            const auto v = readPoint (t);
            t->setPoint (v.x * r, v.y * r);
        }
    }
}

void NoiseEasing::updateKeysInternal (bool stretch)
{
    updateTapers (*this, taper1, taper2, 0.0f, 0.0f, stretch);
}

// Each fade is a half cosine. With Taper 1 at (2, 0.2) and a length of 8, z1 is 0.25, and w =
// 0.125 gives half the amplitude, 0.1. A taper of zero width skips its fade and the division by
// it; overlapping fades multiply. The length must be above 0, which callers check.
double NoiseEasing::taperedAmplitude (double w, double segmentLength, Point<float> t1, Point<float> t2)
{
    double a = t1.y;
    const double z1 = t1.x / segmentLength;
    const double z2 = -t2.x / segmentLength;

    if (z1 > 0.0 && w < z1)
        a *= (1.0 - std::cos (MathConstants<double>::pi * w / z1)) / 2.0;
    if (z2 > 0.0 && w > 1.0 - z2)
        a *= (1.0 + std::cos (MathConstants<double>::pi * (w - (1.0 - z2)) / z2)) / 2.0;

    return a;
}

float NoiseEasing::nextRandom()
{
    const SpinLock::ScopedLockType sl (randomLock);
    return random.nextFloat();
}

float NoiseEasing::getValue (const float& weight)
{
    return (float) getValueBetween (weight, start.y, end.y, length);
}

double NoiseEasing::getValueBetween (double weight, double s, double e, double segmentLength)
{
    if (segmentLength <= 0.0)
        return s;

    const double r = nextRandom();
    const double a = taperedAmplitude (weight, segmentLength, readPoint (taper1), readPoint (taper2));
    // r lies in 0..1, so the noise stays within plus or minus a.
    return s + (e - s) * weight + 2.0 * (r - 0.5) * a;
}

Rectangle<float> NoiseEasing::getBounds (bool)
{
    return boundsOf ({ { start.x, start.y }, { end.x, 2.0f * end.y - start.y } });
}

} // namespace juce
