/*
 * Samples an Automation into a fixed table of 513 points and reads it back by linear
 * interpolation, with Cache keeping one table until the curve's revision changes.
 */
#include "FadeCurve.h"

using namespace juce;

std::shared_ptr<const FadeCurve> FadeCurve::copyOf (Automation& curve)
{
    std::shared_ptr<FadeCurve> c (new FadeCurve());
    // The lower bound keeps the length above zero for an empty curve.
    const double length = jmax (1.0e-9, (double) curve.length->floatValue());
    for (int i = 0; i <= numSamples; ++i)
        c->samples[(size_t) i] = (float) curve.getValueAtPosition (length * i / numSamples);
    return c;
}

const std::shared_ptr<const FadeCurve>& FadeCurve::Cache::of (Automation& curve)
{
    // The revision first: an edit while sampling leaves it behind, and the next call samples again.
    const auto r = curve.getRevision();
    if (copy == nullptr || r != revision)
    {
        copy = copyOf (curve);
        revision = r;
    }
    return copy;
}

double FadeCurve::getValueAtPosition (double p) const
{
    // Written as a negation so that NaN also lands here and never reaches the index below.
    if (! (p > 0.0))
        return samples.front();
    if (p >= 1.0)
        return samples.back();

    const double x = p * numSamples;
    // For p = 0.3, x is 153.6, so the result lies 0.6 of the way from sample 153 to 154.
    const int i = jlimit (0, numSamples - 1, (int) x);
    const double f = x - i;
    return samples[(size_t) i] + (samples[(size_t) i + 1] - samples[(size_t) i]) * f;
}
