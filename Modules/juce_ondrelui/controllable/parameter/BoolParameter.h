#pragma once

namespace juce
{

/** The on/off kind of parameter. An incoming value counts by its integer
    conversion: 2 and 1.7 are true, 0.5 and "abc" are false. */
class BoolParameter : public Parameter
{
public:
    BoolParameter (const String& niceName, const String& description, bool initialValue, bool enabled = true);

    String getTypeString() const override   { return "Boolean"; }
    void storeValue (var v) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BoolParameter)
};

} // namespace juce
