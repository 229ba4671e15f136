#pragma once

namespace juce
{

/** The number kind of parameter: a double with an optional range, an optional
    grid of unit steps and a number of decimals for its text form.

    A minimum of -2147483648.0 and a maximum of 2147483647.0 mean unbounded;
    values beyond them are still cut to them. */
class FloatParameter : public Parameter
{
public:
    FloatParameter (const String& niceName, const String& description, double initialValue = 0.0,
                    double minValue = (double) noMinimum, double maxValue = (double) noMaximum,
                    bool enabled = true);

    /** The widget a number is shown with. The points use the same kinds for
        the number fields of their components. The underlying type is fixed so
        that any saved integer is a valid value (an unknown one gives no widget). */
    enum UIType : int { NONE = 0, SLIDER = 1, STEPPER = 2, LABEL = 3, TIME = 4 };

    /** "none", "slider", "stepper", "label", "time"; "none" for any other code. */
    static String getUITypeName (int uiType);

    /** Sets result from "slider", "stepper", "label" or "time"; false, leaving
        it unchanged, for any other text ("none" included). */
    static bool getUITypeForName (const String& name, UIType& result);

    //==============================================================================
    /** Steps per unit: when above 0, stored values snap to multiples of 1 / unitSteps. */
    double unitSteps = 0.0;
    /** Digits after the point in the text form; 0 or less gives six significant digits. */
    int stringDecimals = 3;
    /** Chosen by the code that creates the parameter. */
    UIType defaultUI = NONE;
    /** Chosen by the user; wins over defaultUI. */
    UIType customUI = NONE;

    //==============================================================================
    String getTypeString() const override   { return "Float"; }
    /** A new animation replaces the previous one; a loading parameter gets its keys from the file. */
    void setupAutomation() override;

    /** Both bounds must be set: a minimum alone is no range. */
    bool hasRange() override;

    /** A double: NaN gives 0, then the value is limited to the bounds. */
    var clampToRange (var v) override;
    /** Compares the snapped candidate with the current value; reads the bounds
        directly, so call it with valueLock held as setValue does. */
    bool valuesAreEqual (var current, var candidate) override;
    void storeValue (var v) override;

    /** v rounded (half away from zero) to the nearest multiple of 1 / unitSteps;
        v itself when unitSteps is 0 or not finite. */
    virtual double getStepSnappedValue (double v);

    String stringValue() override;

    /** Not clamped. */
    var interpolateTo (var target, double weight) override;
    void setWeightedMix (Array<var> values, Array<float> weights) override;

    var getJSONDataInternal() override;
    void loadJSONDataInternal (var data) override;

    bool setAttributeInternal (const String& name, var value) override;
    var getAttributeInternal (const String& name) override;
    StringArray getValidAttributes() const override;

    /** The "ui" attribute of the float and point kinds: a known kind name sets
        the field, any other text leaves it. */
    static void setUIFromAttribute (UIType& field, const var& value);

    /** The longest text form: more decimals than this only make the text
        longer, and a huge saved count must not allocate a huge string. */
    static constexpr int maxStringDecimals = 100;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FloatParameter)
};

} // namespace juce
