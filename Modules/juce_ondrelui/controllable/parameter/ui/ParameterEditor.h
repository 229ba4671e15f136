#pragma once

namespace juce
{

/** The inspector row of a parameter. The name is bold while the value is
    overridden; a parameter driven by an expression shows it in a second row;
    gaining or losing a range rebuilds the widget (a stepper becomes a slider). */
class ParameterEditor : public ControllableEditor,
                        public Parameter::AsyncListener
{
public:
    ParameterEditor (Array<Parameter*> parameters, bool isRoot);
    ~ParameterEditor() override;

    Array<WeakReference<Parameter>> parameters;
    WeakReference<Parameter> parameter;
    bool lastHasRange = false;
    std::unique_ptr<Label> equalsLabel;
    std::unique_ptr<Label> expressionLabel;

    void resized() override;
    void childBoundsChanged (Component* child) override;
    virtual void refreshControlModeUI();

    void labelTextChanged (Label* l) override;
    void newMessage (const Parameter::ParameterEvent& e) override;
    using ControllableEditor::newMessage;

private:
    void updateLabelFont();

    JUCE_DECLARE_NON_COPYABLE (ParameterEditor)
};

} // namespace juce
