#pragma once

namespace juce
{

class BoolToggleUI;
class BoolButtonToggleUI;

/** The on/off kind of parameter. An incoming value counts by its integer
    conversion: 2 and 1.7 are true, 0.5 and "abc" are false. */
class BoolParameter : public Parameter
{
public:
    BoolParameter (const String& niceName, const String& description, bool initialValue, bool enabled = true);

    String getTypeString() const override   { return "Boolean"; }
    void storeValue (var v) override;

    /** A toggle drawn with the two pictures, for the given parameters (this
        one when none are given); without pictures it is the plain toggle. */
    BoolToggleUI* createImageToggle (Image onImage, Image offImage, Array<BoolParameter*> parameters = {});
    /** A push button for this parameter alone, whatever list is given. */
    BoolButtonToggleUI* createButtonToggle (Array<BoolParameter*> parameters = {});

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BoolParameter)
};

} // namespace juce
