#pragma once

namespace juce
{

/** The three-number kind of parameter: [x, y, z], each held at single
    precision. A value that is not an array of three or more numbers is refused
    with a logged warning. */
class Point3DParameter : public Parameter
{
public:
    Point3DParameter (const String& niceName, const String& description, bool enabled = true);

    static constexpr double unboundedMinimum = Point2DParameter::unboundedMinimum;
    static constexpr double unboundedMaximum = Point2DParameter::unboundedMaximum;

    /** Copies of the value's components, guarded by valueLock. */
    float x = 0.0f, y = 0.0f, z = 0.0f;

    /** Handed to the number fields the widget edits x, y and z with. */
    FloatParameter::UIType defaultUI = FloatParameter::NONE;
    int stringDecimals = 3;

    //==============================================================================
    void setVector (float newX, float newY, float newZ);
    Vector3D<float> getVector();

    String getTypeString() const override   { return "Point3D"; }
    StringArray getValueComponentNames() override   { return { "X", "Y", "Z" }; }

    var clampToRange (var v) override;
    bool valuesAreEqual (var current, var candidate) override;
    void storeValue (var v) override;

    /** Not clamped; computed in single precision. */
    var interpolateTo (var target, double weight) override;
    void setWeightedMix (Array<var> values, Array<float> weights) override;

    bool setAttributeInternal (const String& name, var value) override;
    var getAttributeInternal (const String& name) override;
    StringArray getValidAttributes() const override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Point3DParameter)
};

} // namespace juce
