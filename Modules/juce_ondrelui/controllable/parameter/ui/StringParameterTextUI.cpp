/*
 * Edits a string in a text editor, writing typed changes to the value as they come and recording
 * one undo step when the edit ends. takeTypedText keeps the value from before the first change,
 * and commitEdit uses it as the step's old value and then clears it. textTaken separates newly
 * typed text from text the value already has, so a late change message does not start another
 * edit.
 */
namespace juce
{

StringParameterTextUI::StringParameterTextUI (Array<Parameter*> list)
    : ParameterUI (list, -1),
      stringParam (dynamic_cast<StringParameter*> (parameter.get()))
{
    for (auto* p : list)
        if (auto* s = dynamic_cast<StringParameter*> (p))
            stringParams.add (s);

    const bool multiline = stringParam != nullptr && stringParam->multiline;
    // A field of the panels' own look, as the one-line label widget's:
    // black read as a hole in the panel.
    editor.setColour (TextEditor::backgroundColourId, Colour (0xFF222222).darker (0.1f));
    editor.setColour (TextEditor::outlineColourId, Colour (0xFF222222).brighter (0.1f));
    editor.setColour (CaretComponent::caretColourId, Colour (0xFFFFA500));
    updateTextColour();
    editor.setMultiLine (multiline, multiline);
    // In a one-line field Return ends the edit; in a multi-line one it inserts a line, so the edit
    // ends on losing the focus or through commitTypedText.
    editor.setReturnKeyStartsNewLine (multiline);
    if (auto* p = parameter.get())
        editor.setText (p->stringValue(), dontSendNotification);
    textTaken = editor.getText();
    editor.addListener (this);
    addAndMakeVisible (editor);

    setSize (100, multiline ? 60 : 16);
}

StringParameterTextUI::~StringParameterTextUI()
{
    editor.removeListener (this);
}

void StringParameterTextUI::updateTextColour()
{
    // The editor stores a colour with its text, so changing textColourId alone would leave the
    // existing text in the old one.
    editor.applyColourToAllText (canBeEdited (true) ? Colour (0xFFCCCCCC) : Colour (0xFF18B5EF).brighter (0.2f));
    editor.setColour (TextEditor::textColourId, canBeEdited (true) ? Colour (0xFFCCCCCC) : Colour (0xFF18B5EF).brighter (0.2f));
}

void StringParameterTextUI::resized()
{
    editor.setBounds (getLocalBounds());
}

void StringParameterTextUI::onFeedbackStateEvent()
{
    refreshState();
    updateTextColour();
    editor.setEnabled (canBeEdited (true));
}

void StringParameterTextUI::valueChanged (const var&)
{
    auto* p = parameter.get();
    if (p == nullptr)
        return;
    // While the user types, the value already equals the text, so the editor is not rewritten
    // under the caret.
    if (editor.getText() != p->stringValue())
        editor.setText (p->stringValue(), dontSendNotification);
    textTaken = editor.getText();
}

void StringParameterTextUI::textEditorTextChanged (TextEditor&)
{
    // A commit may have taken this text before its message came.
    takeTypedText();
}

void StringParameterTextUI::takeTypedText()
{
    auto* p = parameter.get();
    const auto text = editor.getText();
    if (p == nullptr || text == textTaken)
        return;

    // Set on the first change alone: typing "a", then "ab" over "x" keeps "x" as the value to undo
    // to.
    if (valueAtEditStart.isVoid())
        valueAtEditStart = p->getValue();
    // Marked as taken before the value is set, because that can call back into this widget or
    // delete it.
    textTaken = text;
    p->setValueOnSelection (text);
}

void StringParameterTextUI::textEditorReturnKeyPressed (TextEditor&)   { commitEdit(); }
void StringParameterTextUI::textEditorFocusLost (TextEditor&)          { commitEdit(); }

void StringParameterTextUI::commitTypedText()
{
    // The value's change may rebuild the editor that shows it.
    const BailOutChecker checker (this);
    // The last key's change message may still be waiting, so its text is taken here; otherwise
    // commitEdit could find no edit to record.
    takeTypedText();
    if (! checker.shouldBailOut())
        commitEdit();
}

void StringParameterTextUI::commitEdit()
{
    auto* p = parameter.get();
    if (p == nullptr || valueAtEditStart.isVoid())
        return;

    const var before = valueAtEditStart;
    // Cleared before the value is set, so that a second commit, such as the focus loss after
    // Return, finds no running edit.
    valueAtEditStart = var();
    p->setUndoableValueOnSelection (before, editor.getText());
}

} // namespace juce
