/*
 * Reduces an incoming value to a plain true or false before storing it, and makes the toggle and
 * button views that show it.
 */
namespace juce
{

BoolParameter::BoolParameter (const String& name, const String& desc, bool initialValue, bool isEnabled)
    : Parameter (BOOLEAN, name, desc, initialValue, 0, 1, isEnabled)
{
    {
        static const String hint = SharedStrings::share ("0/1");   // one lookup, not one per parameter
        valueHint = hint;
    }
    rangeSupported = true;
}

void BoolParameter::storeValue (var v)
{
    value = (int) v != 0;
}

BoolToggleUI* BoolParameter::createImageToggle (Image onImage, Image offImage, Array<BoolParameter*> parameters)
{
    // The list is a by-value copy, so adding this parameter leaves the caller's own list
    // untouched.
    if (parameters.isEmpty())
        parameters.add (this);
    return new BoolToggleUI (parameters, onImage, offImage);
}

BoolButtonToggleUI* BoolParameter::createButtonToggle (Array<BoolParameter*>)
{
    return new BoolButtonToggleUI (this);
}

} // namespace juce
