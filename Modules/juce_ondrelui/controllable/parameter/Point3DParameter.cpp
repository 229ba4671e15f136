/*
 * Holds a three-number value as a var array and as the floats x, y and z, kept in step by
 * storeValue. A candidate is limited and rounded to single precision, compared, and stored if it
 * has three components. Unlike the two-number kind, a plain number is not turned into a point.
 * Reads of the floats take valueLock, so a caller gets components from a single store.
 */
#include "FittedComponents.h"

namespace juce
{

Point3DParameter::Point3DParameter (const String& name, const String& desc, bool isEnabled)
    : Parameter (POINT3D, name, desc, var(), var(), var(), isEnabled)
{
    {
        static const String hint = SharedStrings::share ("float, float, float");   // one lookup, not one per parameter
        valueHint = hint;
    }
    rangeSupported = true;

    // Shared start values, as in Point2DParameter.
    static const var origin = Array<var> { 0.0, 0.0, 0.0 };
    static const var lowest = Array<var> { unboundedMinimum, unboundedMinimum, unboundedMinimum };
    static const var highest = Array<var> { unboundedMaximum, unboundedMaximum, unboundedMaximum };

    defaultValue = origin;
    // A separate array for this parameter, while the default and the bounds are shared statics.
    value = fittedComponents ({ 0.0, 0.0, 0.0 });
    minimumValue = lowest;
    maximumValue = highest;
}

void Point3DParameter::setVector (float newX, float newY, float newZ)
{
    setValue (Array<var> { (double) newX, (double) newY, (double) newZ }, false, false, true);
}

Vector3D<float> Point3DParameter::getVector()
{
    // Without the lock a store on another thread could leave the result with a new x and an old z.
    const SpinLock::ScopedLockType sl (valueLock);
    return { x, y, z };
}

//==============================================================================
var Point3DParameter::clampToRange (var v)
{
    // Bounds with too few components end here too, with the same warning. The value is returned
    // unchanged: a short one is then dropped by storeValue, while a good one passes unlimited.
    if (! ParameterValueHelpers::hasComponents (v, 3)
        || ! ParameterValueHelpers::hasComponents (minimumValue, 3)
        || ! ParameterValueHelpers::hasComponents (maximumValue, 3))
    {
        LOGWARNING ("Value is of the wrong format ! ");
        return v;
    }

    const var limited = ParameterValueHelpers::limitComponents (v, minimumValue, maximumValue, 3);

    Array<var> result;
    // Rounded here as storeValue rounds, so a limited value compares equal to its stored form.
    // Left as a double, 0.1 would differ from the stored float nearest to 0.1 when the same number
    // is set again.
    for (int k = 0; k < 3; ++k)
        result.add ((double) ParameterValueHelpers::componentAsFloat (limited, k));
    return fittedComponents (std::move (result));
}

bool Point3DParameter::valuesAreEqual (var current, var candidate)
{
    // Input of the wrong shape never counts as equal, even to itself.
    if (! ParameterValueHelpers::hasComponents (current, 3) || ! ParameterValueHelpers::hasComponents (candidate, 3))
        return false;

    return current[0] == candidate[0] && current[1] == candidate[1] && current[2] == candidate[2];
}

void Point3DParameter::storeValue (var v)
{
    // Returning here leaves x, y, z and value as they were, all four still in agreement.
    if (! ParameterValueHelpers::hasComponents (v, 3))
        return;

    // Extra elements are dropped, as for the 2D point: the bounds have three.
    x = ParameterValueHelpers::componentAsFloat (v, 0);
    y = ParameterValueHelpers::componentAsFloat (v, 1);
    z = ParameterValueHelpers::componentAsFloat (v, 2);
    value = fittedComponents ({ (double) x, (double) y, (double) z });
}

var Point3DParameter::interpolateTo (var target, double weight)
{
    // getValue() is called before the lock is taken, because a SpinLock is not re-entrant and must
    // not be requested twice by one thread.
    if (! target.isArray())
        return getValue();

    const SpinLock::ScopedLockType sl (valueLock);
    // From [0, 0, 8] to [4, 2, 0] at weight 0.25 the result is [1, 0.5, 6].
    const float current[] = { x, y, z };
    return ParameterValueHelpers::interpolateComponents (current, target, weight, 3);
}

void Point3DParameter::setWeightedMix (Array<var> values, Array<float> weights)
{
    // weightedComponentSums returns three entries even for empty input, so these indexes are valid
    // and an empty mix sets the origin.
    const auto sums = ParameterValueHelpers::weightedComponentSums (values, weights, 3);
    setVector (sums[0], sums[1], sums[2]);
}

//==============================================================================
bool Point3DParameter::setAttributeInternal (const String& name, var v)
{
    // Names not handled here go on to the base class, whose result tells whether they exist.
    if (name == "ui")                   FloatParameter::setUIFromAttribute (defaultUI, v);
    else if (name == "stringDecimals")  stringDecimals = ParameterValueHelpers::toInt (v);
    else                                return Parameter::setAttributeInternal (name, v);

    return true;
}

var Point3DParameter::getAttributeInternal (const String& name)
{
    if (name == "ui")               return FloatParameter::getUITypeName (defaultUI);
    if (name == "stringDecimals")   return stringDecimals;

    return Parameter::getAttributeInternal (name);
}

StringArray Point3DParameter::getValidAttributes() const
{
    auto names = Parameter::getValidAttributes();
    names.addArray ({ "ui", "stringDecimals" });
    return names;
}

} // namespace juce
