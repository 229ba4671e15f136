/*
 * Interpolates along a list of values for a position p from 0 to 1, where the step sizes say how
 * much of the way each pair of neighbours takes. An entry of -1 stands for the value c that the
 * caller passes in.
 */
#include "ChannelValue.h"

using namespace juce;

ChannelValue::ChannelValue() = default;

ChannelValue::~ChannelValue()
{
    // Waits for a thread still inside getValueAt.
    const ScopedLock sl (lock);
}

float ChannelValue::getStartValue() const
{
    return values.isEmpty() ? -1.0f : values.getFirst();
}

float ChannelValue::getEndValue() const
{
    return values.isEmpty() ? -1.0f : values.getLast();
}

float ChannelValue::getValueAt (double p, double c)
{
    const ScopedLock sl (lock);

    auto entry = [this, c] (int k) -> double
    {
        if (k < 0 || k >= values.size())
            return 0.0;
        const float v = values.getUnchecked (k);
        return v == -1.0f ? c : (double) v;
    };

    if (values.isEmpty())
        return (float) c;
    if (p == 0.0)
        return (float) entry (0);
    if (p == 1.0)
        return (float) entry (values.size() - 1);
    // With two values there is a single step, so its size does not matter.
    if (values.size() == 2)
        return (float) (entry (0) + (entry (1) - entry (0)) * p);

    // For values 0, 1, 0.5 with steps 1 and 3 (total 4), p = 0.5 gives t = 2. The loop stops at k
    // = 1 with s = 1 and e = 4, and the result is 1 - 0.5 * 1/3, about 0.83.
    const double t = totalStepSize * p;
    int k = 0;
    double s = 0;
    double e = stepSizes.isEmpty() ? 0.0 : stepSizes.getUnchecked (0);
    while (t > e && k < stepSizes.size() - 1)
    {
        s = e;
        ++k;
        e += stepSizes.getUnchecked (k);
    }

    // A step of zero length (or no steps at all) has already reached its end.
    const int stepEnd = jmin (k + 1, values.size() - 1);
    // Written as a negated test so that a not-a-number length ends here too, before the division.
    if (! (e - s > 0.0))
        return (float) entry (stepEnd);

    const double result = entry (k) + (entry (k + 1) - entry (k)) * (t - s) / (e - s);
    return std::isfinite (result) ? (float) result : (float) entry (stepEnd);
}
