#pragma once

namespace juce
{

/** The text kind of parameter: names, addresses, notes, paths. Whatever it is
    given, it stores text; numbers are written in a fixed form. */
class StringParameter : public Parameter
{
public:
    enum WidgetKind { TEXT, FILE };

    StringParameter (const String& niceName, const String& description, const String& initialValue, bool enabled = true);

    /** Which widget the editor builds; the file kind sets FILE. */
    int widgetKind = TEXT;

    /** With TEXT, a multi-line editor instead of a one-line label. */
    bool multiline = false;

    /** Shown around the value by the one-line widget. */
    String prefix, suffix;

    /** The one-line widget trims white space off typed text before setting it. */
    bool autoTrim = false;

    //==============================================================================
    String getTypeString() const override   { return "String"; }

    bool setAttributeInternal (const String& name, var value) override;
    var getAttributeInternal (const String& name) override;
    StringArray getValidAttributes() const override;

    /** Texts do not glide: always the current value. */
    var interpolateTo (var target, double weight) override;

    void storeValue (var v) override;
    bool valuesAreEqual (var a, var b) override;

    /** The text a value is stored as: an array as its elements in fixed
        notation joined by spaces, a text unchanged, an integer in decimal and
        anything else as a number with three decimals. */
    static String toStoredText (const var& v);

protected:
    /** For text kinds with a type code of their own (targets). */
    StringParameter (Type type, const String& niceName, const String& description, const String& initialValue, bool enabled);

public:

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StringParameter)
};

} // namespace juce
