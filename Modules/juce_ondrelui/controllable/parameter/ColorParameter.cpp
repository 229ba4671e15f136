/*
 * Keeps a colour as an array of four numbers and converts between that form, Colour objects and
 * colour text. Both setColor forms and the weighted mix end in setValue, while clampToRange turns
 * text into components before limiting them. Reads that need all four components to belong to one
 * colour hold valueLock while they take them.
 */
#include "FittedComponents.h"

namespace juce
{

ColorParameter::ColorParameter (const String& name, const String& desc, Colour initialColor, bool isEnabled)
    : Parameter (COLOR, name, desc, var(), var(), var(), isEnabled)
{
    rangeSupported = true;
    automationAvailable = true;

    defaultValue = toComponents (initialColor);
    // Fitted again instead of assigned from defaultValue: a var holding an array is
    // reference-counted, so plain assignment would make value and default share one array.
    value = fittedComponents (*defaultValue.getArray());
    clearRange();
}

var ColorParameter::toComponents (Colour c)
{
    return fittedComponents ({ (double) c.getFloatRed(), (double) c.getFloatGreen(),
                                            (double) c.getFloatBlue(), (double) c.getFloatAlpha() });
}

Colour ColorParameter::getColor()
{
    const SpinLock::ScopedLockType sl (valueLock);

    if (! value.isArray())
        return Colours::black;

    // A wider range can let a component past 1, so the read limits it again: a stored 1.5 gives 1.
    auto component = [this] (int k) { return jlimit (0.0f, 1.0f, ParameterValueHelpers::componentAsFloat (value, k)); };
    return Colour::fromFloatRGBA (component (0), component (1), component (2), component (3));
}

void ColorParameter::setColor (Colour c)
{
    setValue (toComponents (c), false, false, true);
}

void ColorParameter::setColor (float r, float g, float b, float a)
{
    // NaN is replaced first because jlimit's comparisons are all false for it and would let it
    // through.
    auto unit = [] (float f) { return (double) jlimit (0.0f, 1.0f, std::isnan (f) ? 0.0f : f); };
    setValue (Array<var> { unit (r), unit (g), unit (b), unit (a) }, false, false, true);
}

void ColorParameter::setDefaultColor (Colour c, bool doResetValue)
{
    setDefaultValue (toComponents (c), doResetValue);
}

//==============================================================================
void ColorParameter::clearRange()
{
    // Shared by every colour, as Point2DParameter's start values are.
    static const var none = Array<var> { 0, 0, 0, 0 };
    static const var full = Array<var> { 1.0, 1.0, 1.0, 1.0 };
    setRange (none, full);
}

bool ColorParameter::hasRange()
{
    if (isBeingDestroyed)
        return false;

    const SpinLock::ScopedLockType sl (valueLock);

    for (int k = 0; k < 4; ++k)
        if ((double) ParameterValueHelpers::componentAt (minimumValue, k) != 0.0
            || (double) ParameterValueHelpers::componentAt (maximumValue, k) != 1.0)
            return true;

    return false;
}

var ColorParameter::clampToRange (var v)
{
    if (v.isString())
    {
        Colour c;
        if (! OSCQueryHelpers::colourFromText (v.toString(), c))
        {
            LOGWARNING (niceName << " : \"" << v.toString() << "\" is not a colour, value left unchanged");
            // Handing back the current value is what makes refused text leave the colour as it
            // was.
            return value;
        }

        v = toComponents (c);
    }

    // Without four components in the value and in both limits, the value passes through unlimited.
    if (ParameterValueHelpers::hasComponents (v, 4)
        && ParameterValueHelpers::hasComponents (minimumValue, 4)
        && ParameterValueHelpers::hasComponents (maximumValue, 4))
        return ParameterValueHelpers::limitComponents (v, minimumValue, maximumValue, 4);

    return v;
}

bool ColorParameter::valuesAreEqual (var current, var candidate)
{
    if (! current.isArray() || ! candidate.isArray() || current.size() != 4 || candidate.size() != 4)
        return false;

    for (int k = 0; k < 4; ++k)
        if (current[k] != candidate[k])
            return false;

    return true;
}

var ColorParameter::interpolateTo (var target, double weight)
{
    const SpinLock::ScopedLockType sl (valueLock);

    // A clone, since a plain copy would give the caller a reference to the stored array.
    if (! target.isArray())
        return value.clone();

    float current[4];
    for (int k = 0; k < 4; ++k)
        current[k] = ParameterValueHelpers::componentAsFloat (value, k);

    return ParameterValueHelpers::interpolateComponents (current, target, weight, 4);
}

void ColorParameter::setWeightedMix (Array<var> values, Array<float> weights)
{
    const auto sums = ParameterValueHelpers::weightedComponentSums (values, weights, 4);
    // This setColor limits the sums: a red sum of 1.6 is stored as 1.
    setColor (sums[0], sums[1], sums[2], sums[3]);
}

var ColorParameter::getOSCQueryValue()
{
    return OSCQueryHelpers::colourToText (getValue());
}

void ColorParameter::setupAutomation()
{
    // The old automation is given up before the new one is constructed.
    setAutomation ({});
    setAutomation (std::make_unique<ParameterColorAutomation> (this, ! isCurrentlyLoadingData));
}

} // namespace juce
