namespace juce
{

IntParameterLabelUI::IntParameterLabelUI (Array<Parameter*> list)
    : FloatParameterLabelUI (list),
      intParam (dynamic_cast<IntParameter*> (parameter.get()))
{
    requestRepaint();
    refreshTextNow();
}

IntParameterLabelUI::~IntParameterLabelUI() = default;

String IntParameterLabelUI::getValueString (const var&)
{
    if (intParam == nullptr)
        return {};
    const int v = intParam->intValue();
    return intParam->hexMode ? HexText::format (v) : String (v);
}

void IntParameterLabelUI::editorShown (Label* l, TextEditor& editor)
{
    if (intParam != nullptr && intParam->hexMode)
        editor.moveCaretToEnd();
    else
        FloatParameterLabelUI::editorShown (l, editor);
}

void IntParameterLabelUI::labelEditorHidden()
{
    // Read as the mode says, and set once: "0x1F" is no expression.
    labelTextChanged (&valueLabel);
    if (intParam != nullptr)
        valueLabel.setText (getValueString (intParam->getValue()), dontSendNotification);
}

void IntParameterLabelUI::labelTextChanged (Label*)
{
    if (intParam == nullptr)
        return;

    const auto text = valueLabel.getText();
    const int v = intParam->hexMode ? HexText::parse (text)
                                    : ParameterValueHelpers::truncateToInt (text.replaceCharacter (',', '.').getDoubleValue());
    intParam->setUndoableValueOnSelection (intParam->getValue(), constrainValueToCustomRange (v));
}

} // namespace juce
