namespace juce
{

IntParameter::IntParameter (const String& name, const String& desc, int initialValue,
                            int minValue, int maxValue, bool isEnabled)
    : Parameter (INTEGER, name, desc, initialValue, minValue, maxValue, isEnabled)
{
    {
        static const String hint = SharedStrings::share ("int");   // one lookup, not one per parameter
        valueHint = hint;
    }
    rangeSupported = true;
    automationAvailable = true;
    editorRebuildsOnRange = false;
}

bool IntParameter::hasRange()
{
    if (isBeingDestroyed)
        return false;

    const SpinLock::ScopedLockType sl (valueLock);
    return (double) minimumValue != (double) noMinimum || (double) maximumValue != (double) noMaximum;
}

var IntParameter::clampToRange (var v)
{
    double d = ParameterValueHelpers::toFiniteOrZero (v);
    const double lo = (double) minimumValue, hi = (double) maximumValue;

    if (d < lo)
        d = lo;
    else if (d > hi)
        d = hi;

    return ParameterValueHelpers::truncateToInt (d);
}

void IntParameter::storeValue (var v)
{
    if (v.isObject() || v.isArray())
        return;

    if (v.isString())
    {
        // atoi's reading (blanks, a sign, digits), without its overflow.
        const long n = std::strtol (v.toString().toRawUTF8(), nullptr, 10);
        value = (int) jlimit ((long) std::numeric_limits<int>::min(), (long) std::numeric_limits<int>::max(), n);
        return;
    }

    value = ParameterValueHelpers::toInt (v);
}

var IntParameter::interpolateTo (var target, double weight)
{
    const float current = floatValue();
    const float result = ((float) (double) target - current) * (float) weight + current;
    return ParameterValueHelpers::truncateToInt ((double) result);
}

void IntParameter::setWeightedMix (Array<var> values, Array<float> weights)
{
    float sum = 0.0f;
    for (int i = 0; i < values.size(); ++i)
        sum += (float) (double) values[i] * (i < weights.size() ? weights[i] : 0.0f);

    setValue (ParameterValueHelpers::truncateToInt ((double) sum), false, false, true);
}

//==============================================================================
var IntParameter::getJSONDataInternal()
{
    var data = Parameter::getJSONDataInternal();
    data.getDynamicObject()->setProperty ("hexMode", hexMode);
    return data;
}

void IntParameter::loadJSONDataInternal (var data)
{
    Parameter::loadJSONDataInternal (data);
    hexMode = (bool) data.getProperty ("hexMode", false);
}

bool IntParameter::setAttributeInternal (const String& name, var v)
{
    if (name == "hexMode")
    {
        hexMode = (bool) v;
        return true;
    }

    return Parameter::setAttributeInternal (name, v);
}

var IntParameter::getAttributeInternal (const String& name)
{
    if (name == "hexMode")
        return hexMode;

    return Parameter::getAttributeInternal (name);
}

StringArray IntParameter::getValidAttributes() const
{
    auto names = Parameter::getValidAttributes();
    names.add ("hexMode");
    return names;
}

void IntParameter::setupAutomation()
{
    setAutomation ({});
    setAutomation (std::make_unique<ParameterNumberAutomation> (this, ! isCurrentlyLoadingData));
}

} // namespace juce
