#pragma once

namespace juce
{

/** The integer kind of parameter: a 32-bit integer with an optional range.
    Incoming values are read as doubles, limited and truncated toward zero;
    NaN reads as 0 and infinities go to the bounds. */
class IntParameter : public Parameter
{
public:
    IntParameter (const String& niceName, const String& description, int initialValue = 0,
                  int minValue = noMinimum, int maxValue = noMaximum, bool enabled = true);

    /** The widget shows and accepts the value in hexadecimal. */
    bool hexMode = false;

    String getTypeString() const override   { return "Integer"; }
    /** A new animation replaces the previous one; a loading parameter gets its keys from the file. */
    void setupAutomation() override;

    /** One bound set is a range. */
    bool hasRange() override;

    var clampToRange (var v) override;
    /** Texts read their leading integer; arrays and objects are not stored. */
    void storeValue (var v) override;

    /** Not clamped; computed in single precision. */
    var interpolateTo (var target, double weight) override;
    void setWeightedMix (Array<var> values, Array<float> weights) override;

    var getJSONDataInternal() override;
    void loadJSONDataInternal (var data) override;

    bool setAttributeInternal (const String& name, var value) override;
    var getAttributeInternal (const String& name) override;
    StringArray getValidAttributes() const override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IntParameter)
};

} // namespace juce
