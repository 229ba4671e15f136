/*
 * Turns whatever it is given into text before storing it, through toStoredText. Comparison uses
 * the texts of both sides, and interpolation returns the current value because text has no
 * in-between. The two constructors differ in the type code they pass on. The display options are
 * reached through the attribute methods.
 */
namespace juce
{

StringParameter::StringParameter (const String& name, const String& desc, const String& initialValue, bool isEnabled)
    : Parameter (STRING, name, desc, initialValue, var(), var(), isEnabled)
{
    {
        static const String hint = SharedStrings::share ("string");   // one lookup, not one per parameter
        valueHint = hint;
    }
}

StringParameter::StringParameter (Type t, const String& name, const String& desc, const String& initialValue, bool isEnabled)
    : Parameter (t, name, desc, initialValue, var(), var(), isEnabled)
{
    {
        static const String hint = SharedStrings::share ("string");   // one lookup, not one per parameter
        valueHint = hint;
    }
}

String StringParameter::toStoredText (const var& v)
{
    // Three decimals at single precision: 0.5 becomes "0.500".
    auto fixed = [] (const var& x) { return String ((float) (double) x, 3); };

    // Elements are written as numbers whatever their own type: [1, 0.25] becomes "1.000 0.250",
    // and an empty array gives an empty text.
    if (auto* elements = v.getArray())
    {
        StringArray parts;
        for (auto& e : *elements)
            parts.add (fixed (e));
        return parts.joinIntoString (" ");
    }

    if (v.isString())
        return v.toString();

    // A 64-bit integer keeps all its digits rather than wrapping to 32 bits.
    if (v.isInt())
        return String ((int) v);
    if (v.isInt64())
        return String ((int64) v);

    // Doubles end here, and so do bools: true becomes "1.000".
    return fixed (v);
}

void StringParameter::storeValue (var v)
{
    value = toStoredText (v);
}

bool StringParameter::valuesAreEqual (var a, var b)
{
    // Compares plain texts, not stored forms: the number 1.5 reads "1.5" and so differs from a
    // stored "1.500".
    return a.toString() == b.toString();
}

var StringParameter::interpolateTo (var, double)
{
    return getValue();
}

bool StringParameter::setAttributeInternal (const String& name, var v)
{
    // The base class handles other names and reports whether it knew them.
    if (name == "multiline")
        multiline = (bool) v;
    else if (name == "prefix")
        prefix = v.toString();
    else if (name == "suffix")
        suffix = v.toString();
    else
        return Parameter::setAttributeInternal (name, v);

    return true;
}

var StringParameter::getAttributeInternal (const String& name)
{
    if (name == "multiline")    return multiline;
    if (name == "prefix")       return prefix;
    if (name == "suffix")       return suffix;

    return Parameter::getAttributeInternal (name);
}

StringArray StringParameter::getValidAttributes() const
{
    auto names = Parameter::getValidAttributes();
    names.addArray ({ "multiline", "prefix", "suffix" });
    return names;
}

} // namespace juce
