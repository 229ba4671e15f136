#pragma once

namespace juce
{

/** A string parameter as an optional name and the value in an editable
    one-line label; a committed edit is one undo step on the selection. */
class StringParameterUI : public ParameterUI,
                          public Label::Listener
{
public:
    explicit StringParameterUI (Array<Parameter*> parameters);
    ~StringParameterUI() override;

    StringParameter* stringParam;
    Label valueLabel;
    bool autoSize = false;

    void paint (Graphics& g) override;
    void resized() override;
    void refreshStateInternal() override;
    void updateTooltip() override;
    void valueChanged (const var&) override;
    virtual void placeSideComponents (Rectangle<int>&) {}

    void labelTextChanged (Label*) override;

private:
    float getFontHeight() const;
    int getNameWidth (float fontHeight) const;

    JUCE_DECLARE_NON_COPYABLE (StringParameterUI)
};

} // namespace juce
