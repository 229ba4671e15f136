#pragma once

namespace juce
{

/** The colour kind of parameter: [red, green, blue, alpha], each 0 to 1.

    The range is per component and 0..1 by default, which does not count as a
    range. A colour text ("#rrggbbaa", "#rrggbb" or the bare ARGB hex form) is
    read as that colour; any other text is refused and logged. */
class ColorParameter : public Parameter
{
public:
    ColorParameter (const String& niceName, const String& description,
                    Colour initialColor = Colours::black, bool enabled = true);

    /** Missing components read 0; a value that is no array reads opaque black. */
    Colour getColor();
    void setColor (Colour c);
    /** Each component limited to 0..1. */
    void setColor (float r, float g, float b, float a);
    void setDefaultColor (Colour c, bool doResetValue = true);

    String getTypeString() const override   { return "Color"; }
    /** A new animation replaces the previous one; a loading parameter gets its keys from the file. */
    void setupAutomation() override;
    StringArray getValueComponentNames() override   { return { "Red", "Green", "Blue", "Alpha" }; }

    /** Back to 0..1 for every component: a colour is never unbounded. */
    void clearRange() override;
    /** True once some component's range is not 0..1. */
    bool hasRange() override;

    var clampToRange (var v) override;
    /** Only arrays of exactly four components can be equal. */
    bool valuesAreEqual (var current, var candidate) override;

    /** Not clamped; computed in single precision. */
    var interpolateTo (var target, double weight) override;
    /** No values at all give transparent black. */
    void setWeightedMix (Array<var> values, Array<float> weights) override;

    /** "#rrggbbaa", the OSC colour type's text form. */
    var getOSCQueryValue() override;

    static var toComponents (Colour c);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColorParameter)
};

} // namespace juce
