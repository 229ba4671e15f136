namespace juce
{

namespace
{
    const StringArray uiTypeNames { "none", "slider", "stepper", "label", "time" };
}

FloatParameter::FloatParameter (const String& name, const String& desc, double initialValue,
                                double minValue, double maxValue, bool isEnabled)
    : Parameter (FLOAT, name, desc, initialValue, minValue, maxValue, isEnabled)
{
    {
        static const String hint = SharedStrings::share ("float");   // one lookup, not one per parameter
        valueHint = hint;
    }
    rangeSupported = true;
    automationAvailable = true;
}

String FloatParameter::getUITypeName (int uiType)
{
    return isPositiveAndBelow (uiType, uiTypeNames.size()) ? uiTypeNames[uiType] : uiTypeNames[NONE];
}

bool FloatParameter::getUITypeForName (const String& name, UIType& result)
{
    const int index = uiTypeNames.indexOf (name);
    if (index <= NONE)
        return false;

    result = (UIType) index;
    return true;
}

void FloatParameter::setUIFromAttribute (UIType& field, const var& value)
{
    getUITypeForName (value.toString(), field);
}

//==============================================================================
bool FloatParameter::hasRange()
{
    if (isBeingDestroyed)
        return false;

    const SpinLock::ScopedLockType sl (valueLock);
    return (double) minimumValue != (double) noMinimum && (double) maximumValue != (double) noMaximum;
}

var FloatParameter::clampToRange (var v)
{
    const double d = ParameterValueHelpers::toFiniteOrZero (v);
    const double lo = (double) minimumValue, hi = (double) maximumValue;

    if (d < lo)
        return lo;
    if (d > hi)
        return hi;
    return d;
}

bool FloatParameter::valuesAreEqual (var current, var candidate)
{
    double d = (double) clampToRange (candidate);
    if (unitSteps > 0.0)
        d = getStepSnappedValue (d);

    return d == (double) current;
}

void FloatParameter::storeValue (var v)
{
    if (unitSteps > 0.0)
        value = getStepSnappedValue ((double) v);
    else
        value = v;
}

double FloatParameter::getStepSnappedValue (double v)
{
    if (unitSteps == 0.0 || ! std::isfinite (unitSteps))
        return v;

    const double snapped = std::round (v * unitSteps) / unitSteps;
    return std::isfinite (snapped) ? snapped : v;
}

String FloatParameter::stringValue()
{
    std::ostringstream out;
    out.imbue (std::locale::classic());

    if (stringDecimals > 0)
        out << std::fixed << std::setprecision (jmin (stringDecimals, maxStringDecimals));
    else
        out << std::setprecision (6);

    out << doubleValue();
    return String (out.str());
}

var FloatParameter::interpolateTo (var target, double weight)
{
    const double current = doubleValue();
    return current + ((double) target - current) * weight;
}

void FloatParameter::setWeightedMix (Array<var> values, Array<float> weights)
{
    double sum = 0.0;
    for (int i = 0; i < values.size(); ++i)
        sum += (double) values[i] * (i < weights.size() ? (double) weights[i] : 0.0);

    setValue (sum, false, false, true);
}

//==============================================================================
var FloatParameter::getJSONDataInternal()
{
    var data = Parameter::getJSONDataInternal();
    auto* d = data.getDynamicObject();

    if (customUI != NONE)
        d->setProperty ("customUI", (int) customUI);
    if (stringDecimals != 3)
        d->setProperty ("stringDecimals", stringDecimals);

    return data;
}

void FloatParameter::loadJSONDataInternal (var data)
{
    Parameter::loadJSONDataInternal (data);

    auto* d = data.getDynamicObject();
    if (d == nullptr)
        return;

    if (d->hasProperty ("defaultUI"))
        defaultUI = (UIType) ParameterValueHelpers::toInt (d->getProperty ("defaultUI"));

    customUI = (UIType) ParameterValueHelpers::toInt (data.getProperty ("customUI", (int) NONE));
    stringDecimals = ParameterValueHelpers::toInt (data.getProperty ("stringDecimals", 3));
}

bool FloatParameter::setAttributeInternal (const String& name, var v)
{
    if (name == "ui")
        setUIFromAttribute (defaultUI, v);
    else if (name == "unitSteps")
        unitSteps = (double) v;
    else if (name == "stringDecimals")
        stringDecimals = ParameterValueHelpers::toInt (v);
    else
        return Parameter::setAttributeInternal (name, v);

    return true;
}

var FloatParameter::getAttributeInternal (const String& name)
{
    if (name == "ui")               return getUITypeName (defaultUI);
    if (name == "unitSteps")        return unitSteps;
    if (name == "stringDecimals")   return stringDecimals;

    return Parameter::getAttributeInternal (name);
}

StringArray FloatParameter::getValidAttributes() const
{
    auto names = Parameter::getValidAttributes();
    names.addArray ({ "ui", "unitSteps", "stringDecimals" });
    return names;
}

void FloatParameter::setupAutomation()
{
    setAutomation ({});
    setAutomation (std::make_unique<ParameterNumberAutomation> (this, ! isCurrentlyLoadingData));
}

} // namespace juce
