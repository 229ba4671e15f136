/*
 * Holds a two-number value both as a var array and as the floats x and y, which storeValue writes
 * together. Setters wrap their floats in arrays and go through the base class, whose hooks here
 * limit, compare and store the candidate. Malformed input passes clampToRange unchanged and is
 * dropped in storeValue. The pad editor's options travel separately, through the JSON data and the
 * attributes.
 */
#include "FittedComponents.h"

namespace juce
{

Point2DParameter::Point2DParameter (const String& name, const String& desc, bool isEnabled)
    : Parameter (POINT2D, name, desc, var(), var(), var(), isEnabled)
{
    {
        static const String hint = SharedStrings::share ("float, float");   // one lookup, not one per parameter
        valueHint = hint;
    }
    rangeSupported = true;

    // The start values are shared by every point (parameters replace their
    // arrays, never write into them); only the value is its own.
    static const var origin = Array<var> { 0.0, 0.0 };
    static const var lowest = Array<var> { unboundedMinimum, unboundedMinimum };
    static const var highest = Array<var> { unboundedMaximum, unboundedMaximum };

    defaultValue = origin;
    // Built anew for this parameter, unlike the static arrays around it, and in the same form
    // storeValue gives later values.
    value = fittedComponents ({ 0.0, 0.0 });
    minimumValue = lowest;
    maximumValue = highest;
}

void Point2DParameter::setPoint (float newX, float newY)
{
    setValue (Array<var> { (double) newX, (double) newY }, false, false, true);
}

void Point2DParameter::setDefaultPoint (float newX, float newY)
{
    setDefaultValue (Array<var> { (double) newX, (double) newY }, true);
}

void Point2DParameter::setBounds (float minX, float minY, float maxX, float maxY)
{
    setRange (Array<var> { (double) minX, (double) minY }, Array<var> { (double) maxX, (double) maxY });
}

void Point2DParameter::setShowExtendedEditor (bool show)
{
    if (show == showExtendedEditor)
        return;

    showExtendedEditor = show;
    // The flag is part of the saved data, so changing it alters what getJSONDataInternal writes.
    // Both calls are skipped when the flag already has the wanted state.
    noteSavedFormChanged();
    postParameterEvent (ParameterEvent::DISPLAY_SETTING_CHANGED);
}

//==============================================================================
var Point2DParameter::clampToRange (var v)
{
    // limitComponents needs two components in both bounds, so malformed bounds turn limiting off
    // instead of being read.
    const bool boundsFit = ParameterValueHelpers::hasComponents (minimumValue, 2)
                        && ParameterValueHelpers::hasComponents (maximumValue, 2);

    // With bounds [5, 1] and [10, 10], the number 3.7 first becomes [3, 0] and then [5, 1].
    // Without usable bounds it stays [3, 0].
    if (! v.isArray())
    {
        // A single number is the x of a point on the axis. It is limited like
        // any other point, so a number never lands outside the range.
        const var point = Array<var> { ParameterValueHelpers::toInt (v), 0 };
        return boundsFit ? ParameterValueHelpers::limitComponents (point, minimumValue, maximumValue, 2) : point;
    }

    // An array that is too short is returned as it came; storeValue then leaves the old value in
    // place.
    if (v.size() < 2 || ! boundsFit)
        return v;

    return ParameterValueHelpers::limitComponents (v, minimumValue, maximumValue, 2);
}

bool Point2DParameter::valuesAreEqual (var current, var candidate)
{
    // A malformed side counts as different, so it never passes for the current value.
    if (! ParameterValueHelpers::hasComponents (current, 2) || ! ParameterValueHelpers::hasComponents (candidate, 2))
        return false;

    // Elements past the second are ignored, as they are when storing: [1, 2, 9] equals [1, 2].
    return current[0] == candidate[0] && current[1] == candidate[1];
}

void Point2DParameter::storeValue (var v)
{
    if (! ParameterValueHelpers::hasComponents (v, 2))
        return;

    // Extra elements are dropped: the range has two components and code
    // indexing the bounds by the value's elements must stay within them.
    x = ParameterValueHelpers::componentAsFloat (v, 0);
    y = ParameterValueHelpers::componentAsFloat (v, 1);
    // Rebuilt from x and y, not from v, so both copies hold the same rounded numbers. An incoming
    // 0.1 is kept as the float nearest to it, widened back to double.
    value = fittedComponents ({ (double) x, (double) y });
}

var Point2DParameter::interpolateTo (var target, double weight)
{
    // Held to the end, so x and y come from one store and not from two.
    const SpinLock::ScopedLockType sl (valueLock);

    // A target that is no array leaves nothing to blend towards. The clone gives the caller an
    // array separate from the stored one.
    if (! target.isArray())
        return value.clone();

    // From [0, 10] to [4, 20] at weight 0.5 the result is [2, 15].
    const float current[] = { x, y };
    return ParameterValueHelpers::interpolateComponents (current, target, weight, 2);
}

void Point2DParameter::setWeightedMix (Array<var> values, Array<float> weights)
{
    // The weights are not normalised: two points [1, 1] with weights 1 and 1 give [2, 2]. The sum
    // is then set like any other point.
    const auto sums = ParameterValueHelpers::weightedComponentSums (values, weights, 2);
    setPoint (sums[0], sums[1]);
}

//==============================================================================
var Point2DParameter::getJSONDataInternal()
{
    var data = Parameter::getJSONDataInternal();
    auto* d = data.getDynamicObject();

    if (showExtendedEditor)
    {
        // The options below are written when true; on loading, a missing key keeps the current
        // flag. These keys differ from the canvas names the attributes use for the same fields.
        d->setProperty ("extendedEditor", true);
        if (extendedEditorInvertX)
            d->setProperty ("extendedEditorInvertX", true);
        if (extendedEditorInvertY)
            d->setProperty ("extendedEditorInvertY", true);
        if (extendedEditorStretchMode)
            d->setProperty ("extendedEditorStretchMode", true);
    }

    return data;
}

void Point2DParameter::loadJSONDataInternal (var data)
{
    Parameter::loadJSONDataInternal (data);

    extendedEditorInvertX = (bool) data.getProperty ("extendedEditorInvertX", extendedEditorInvertX);
    extendedEditorInvertY = (bool) data.getProperty ("extendedEditorInvertY", extendedEditorInvertY);
    extendedEditorStretchMode = (bool) data.getProperty ("extendedEditorStretchMode", extendedEditorStretchMode);
    // Comes last because it may post the event that makes the widget show the pad, and the three
    // options should be in place by then.
    setShowExtendedEditor ((bool) data.getProperty ("extendedEditor", showExtendedEditor));
}

bool Point2DParameter::setAttributeInternal (const String& name, var v)
{
    // These names are handled here and return true; an unknown name gets the base class's answer.
    if (name == "ui")                       FloatParameter::setUIFromAttribute (defaultUI, v);
    else if (name == "canvasInvertX")       extendedEditorInvertX = (bool) v;
    else if (name == "canvasInvertY")       extendedEditorInvertY = (bool) v;
    else if (name == "canvasStretchMode")   extendedEditorStretchMode = (bool) v;
    else if (name == "stringDecimals")      stringDecimals = ParameterValueHelpers::toInt (v);
    else                                    return Parameter::setAttributeInternal (name, v);

    return true;
}

var Point2DParameter::getAttributeInternal (const String& name)
{
    if (name == "ui")                   return FloatParameter::getUITypeName (defaultUI);
    if (name == "canvasInvertX")        return extendedEditorInvertX;
    if (name == "canvasInvertY")        return extendedEditorInvertY;
    if (name == "canvasStretchMode")    return extendedEditorStretchMode;
    if (name == "stringDecimals")       return stringDecimals;

    return Parameter::getAttributeInternal (name);
}

StringArray Point2DParameter::getValidAttributes() const
{
    auto names = Parameter::getValidAttributes();
    names.addArray ({ "ui", "canvasInvertX", "canvasInvertY", "canvasStretchMode", "stringDecimals" });
    return names;
}

} // namespace juce
