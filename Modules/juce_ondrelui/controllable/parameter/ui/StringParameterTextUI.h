#pragma once

namespace juce
{

/** A text editor for long or multi-line strings. The value follows every key
    press without undo; Return (one-line), losing the focus, a save or a quit
    records the whole edit as one undo step on the selection. */
class StringParameterTextUI : public ParameterUI,
                              public TextEditor::Listener,
                              public TypedField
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

    void commitTypedText() override;

private:
    /** The editor's text as the value last took it or gave it: any other
        text is typed and not yet taken, its posted change still to come. */
    String textTaken;

    void takeTypedText();
    void commitEdit();
    void updateTextColour();

    JUCE_DECLARE_NON_COPYABLE (StringParameterTextUI)
};

} // namespace juce
