#pragma once

namespace juce
{

/** The two-number kind of parameter: [x, y], each held at single precision.

    A number is taken as [its integer part, 0]; an array shorter than two is
    refused. The options of the 2D pad editor are kept, saved and reported
    here; the pad itself applies them. */
class Point2DParameter : public Parameter
{
public:
    Point2DParameter (const String& niceName, const String& description, bool enabled = true);

    /** The unbounded component bounds. */
    static constexpr double unboundedMinimum = -2147483648.0;
    static constexpr double unboundedMaximum = 2147483648.0;

    /** Copies of the value's components, guarded by valueLock. */
    float x = 0.0f, y = 0.0f;

    /** Handed to the number fields the widget edits x and y with. */
    FloatParameter::UIType defaultUI = FloatParameter::NONE;
    int stringDecimals = 3;

    bool showExtendedEditor = false;
    bool extendedEditorInvertX = false;
    bool extendedEditorInvertY = false;
    bool extendedEditorStretchMode = false;
    bool extendedEditorAllowed = true;

    //==============================================================================
    void setPoint (float newX, float newY);
    void setDefaultPoint (float newX, float newY);
    void setBounds (float minX, float minY, float maxX, float maxY);

    /** Posts DISPLAY_SETTING_CHANGED when the flag changes, so the widget shows or hides the pad. */
    void setShowExtendedEditor (bool show);

    String getTypeString() const override   { return "Point2D"; }
    StringArray getValueComponentNames() override   { return { "X", "Y" }; }

    var clampToRange (var v) override;
    bool valuesAreEqual (var current, var candidate) override;
    /** Keeps [x, y] at single precision; anything but an array of two or more is not stored. */
    void storeValue (var v) override;

    /** Not clamped; computed in single precision. */
    var interpolateTo (var target, double weight) override;
    void setWeightedMix (Array<var> values, Array<float> weights) override;

    /** The pad options are saved only while the pad is shown. */
    var getJSONDataInternal() override;
    void loadJSONDataInternal (var data) override;

    bool setAttributeInternal (const String& name, var value) override;
    var getAttributeInternal (const String& name) override;
    StringArray getValidAttributes() const override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Point2DParameter)
};

} // namespace juce
