#pragma once

namespace juce
{

/** The value of an int parameter as text, in hexadecimal in hex mode. */
class IntParameterLabelUI : public FloatParameterLabelUI
{
public:
    explicit IntParameterLabelUI (Array<Parameter*> parameters);
    ~IntParameterLabelUI() override;

    IntParameter* intParam;

    void editorShown (Label*, TextEditor& editor) override;
    String getValueString (const var& value) override;
    void labelTextChanged (Label*) override;

protected:
    void commitTypedText() override;

private:
    JUCE_DECLARE_NON_COPYABLE (IntParameterLabelUI)
};

} // namespace juce
