#pragma once

namespace juce
{

/** A text editor for long or multi-line strings. The value follows every key
    press without undo; Return (one-line) or losing the focus records the
    whole edit as one undo step on the selection. */
class StringParameterTextUI : public ParameterUI,
                              public TextEditor::Listener
{
public:
    explicit StringParameterTextUI (Array<Parameter*> parameters);
    ~StringParameterTextUI() override;

    Array<StringParameter*> stringParams;
    StringParameter* stringParam;
    /** The value before the running edit; void while none runs. */
    var valueAtEditStart;
    TextEditor editor;

    void resized() override;
    void onFeedbackStateEvent() override;
    void valueChanged (const var&) override;

    void textEditorTextChanged (TextEditor&) override;
    void textEditorReturnKeyPressed (TextEditor&) override;
    void textEditorFocusLost (TextEditor&) override;

private:
    void commitEdit();
    void updateTextColour();

    JUCE_DECLARE_NON_COPYABLE (StringParameterTextUI)
};

} // namespace juce
