#pragma once

namespace juce
{

/** Conversions shared by the number, colour and point kinds of parameter. */
class ParameterValueHelpers
{
public:
    /** A double truncated toward zero to a 32-bit integer: NaN gives 0 and
        values beyond the integer range give its limits, where a plain cast
        would be undefined. */
    static int truncateToInt (double v) noexcept;

    /** A var read as an int through its double value, with truncateToInt's
        safety: for saved numbers and attributes that may hold anything. */
    static int toInt (const var& v);

    /** A var read as a double, with NaN turned into 0. */
    static double toFiniteOrZero (const var& v);

    /** True when v is an array of at least n elements. */
    static bool hasComponents (const var& v, int n);

    /** The first n components of v, each limited with jlimitVar between the
        same component of the bounds, a NaN component reading as 0. All three
        must hold at least n components. */
    static var limitComponents (const var& v, const var& minimum, const var& maximum, int n);

    /** Element k of v, void when v is not an array or is shorter: var's own
        indexing must not be used out of range. */
    static var componentAt (const var& v, int k);

    /** Element k of v as a single-precision float, 0 when missing or NaN. */
    static float componentAsFloat (const var& v, int k);

    /** [c + (t - c) * weight] over n components, in single precision, stored
        as doubles; a missing target component reads as 0. */
    static var interpolateComponents (const float* current, const var& target, double weight, int n);

    /** Sums of values[i][k] * weights[i] for each of n components, in single
        precision; a missing weight or component counts as 0. */
    static Array<float> weightedComponentSums (const Array<var>& values, const Array<float>& weights, int n);

private:
    ParameterValueHelpers() = delete;
};

} // namespace juce
