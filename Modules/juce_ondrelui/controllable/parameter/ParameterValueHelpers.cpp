/*
 * Reads loosely typed var values as plain numbers and does component-by-component arithmetic on
 * var arrays. The array routines fetch elements through componentAt, so a short or non-array input
 * reads as missing components, not out of bounds. NaN is replaced on the way in, which keeps it
 * out of limits, blends and sums.
 */
#include "FittedComponents.h"

namespace juce
{

int ParameterValueHelpers::truncateToInt (double v) noexcept
{
    // NaN compares false with both limits below, so it must be caught before them or it would
    // reach the cast.
    if (std::isnan (v))
        return 0;
    if (v <= (double) std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    if (v >= (double) std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return (int) v;
}

int ParameterValueHelpers::toInt (const var& v)
{
    if (v.isInt())
        return (int) v;
    // Goes through double, so 3.7 gives 3 and a large 64-bit integer gives the int limit rather
    // than wrapping.
    return truncateToInt ((double) v);
}

double ParameterValueHelpers::toFiniteOrZero (const var& v)
{
    const double d = (double) v;
    return std::isnan (d) ? 0.0 : d;
}

bool ParameterValueHelpers::hasComponents (const var& v, int n)
{
    return v.isArray() && v.size() >= n;
}

var ParameterValueHelpers::limitComponents (const var& v, const var& minimum, const var& maximum, int n)
{
    Array<var> result;
    result.ensureStorageAllocated (n);

    for (int k = 0; k < n; ++k)
    {
        var component = componentAt (v, k);
        if (component.isDouble() && std::isnan ((double) component))
            component = 0.0;

        result.add (jlimitVar (componentAt (minimum, k), componentAt (maximum, k), component));
    }

    return fittedComponents (std::move (result));
}

var ParameterValueHelpers::componentAt (const var& v, int k)
{
    auto* a = v.getArray();
    return a != nullptr && isPositiveAndBelow (k, a->size()) ? a->getReference (k) : var();
}

float ParameterValueHelpers::componentAsFloat (const var& v, int k)
{
    const float f = (float) (double) componentAt (v, k);
    return std::isnan (f) ? 0.0f : f;
}

var ParameterValueHelpers::interpolateComponents (const float* current, const var& target, double weight, int n)
{
    const float w = (float) weight;
    Array<var> result;

    for (int k = 0; k < n; ++k)
    {
        const float c = current[k];
        const float t = componentAsFloat (target, k);
        // For example c = 2, t = 6 and w = 0.25 store 3.
        result.add ((double) (c + (t - c) * w));
    }

    return result;
}

Array<float> ParameterValueHelpers::weightedComponentSums (const Array<var>& values, const Array<float>& weights, int n)
{
    Array<float> sums;
    // Filled with n zeros first, so callers may index every component even when values is empty.
    sums.insertMultiple (0, 0.0f, n);

    for (int i = 0; i < values.size(); ++i)
    {
        const float w = i < weights.size() ? weights[i] : 0.0f;
        for (int k = 0; k < n; ++k)
            sums.set (k, sums[k] + componentAsFloat (values[i], k) * w);
    }

    return sums;
}

} // namespace juce
