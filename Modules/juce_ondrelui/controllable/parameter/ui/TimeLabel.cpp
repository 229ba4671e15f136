namespace juce
{

TimeLabel::TimeLabel (Array<Parameter*> list) : FloatParameterLabelUI (list)
{
    requestRepaint();
    refreshTextNow();
}

TimeLabel::~TimeLabel() = default;

String TimeLabel::timeToText (double value)
{
    const String sign = value < 0 ? "-" : "";
    const int hours = std::abs ((int) (value / 3600.0));
    const int minutes = std::abs ((int) (std::fmod (value, 3600.0) / 60.0));
    const double seconds = std::abs (std::fmod (value, 60.0));
    return sign + String::formatted ("%02i:%02i:%06.3f", hours, minutes, seconds);
}

double TimeLabel::textToTime (const String& text)
{
    const bool negative = text.contains ("-");
    String t = text.retainCharacters ("0123456789.:;,");
    if (t.endsWith (":"))
        t += "0";
    t = t.replaceCharacter (',', '.');

    const auto parts = StringArray::fromTokens (t, ":", "");
    const int n = parts.size();
    double seconds = n > 0 ? (double) parts[n - 1].getFloatValue() : 0.0;
    if (n >= 2)
        seconds += 60 * parts[n - 2].getIntValue();
    if (n >= 3)
        seconds += (int) (parts[n - 3].getDoubleValue() * 3600.0);
    return negative ? -seconds : seconds;
}

String TimeLabel::getValueString (const var& value)
{
    auto* p = parameter.get();
    if (showStepsMode && floatParam != nullptr)
        return String ((double) value * floatParam->unitSteps, 0);
    return p != nullptr ? timeToText ((double) value) : String();
}

void TimeLabel::editorShown (Label*, TextEditor& editor)
{
    editor.moveCaretToEnd();
}

void TimeLabel::labelEditorHidden()
{
    labelTextChanged (&valueLabel);
    if (auto* p = parameter.get())
        valueLabel.setText (getValueString (p->getValue()), dontSendNotification);
}

void TimeLabel::labelTextChanged (Label*)
{
    auto* p = parameter.get();
    if (p == nullptr)
        return;

    auto text = valueLabel.getText();
    if (text.startsWith (prefix))
        text = text.substring (prefix.length());
    if (suffix.isNotEmpty() && text.endsWith (suffix))
        text = text.dropLastCharacters (suffix.length());

    const double v = showStepsMode && floatParam != nullptr && floatParam->unitSteps > 0
                         ? text.getDoubleValue() / floatParam->unitSteps
                         : textToTime (text);
    p->setUndoableValueOnSelection (p->getValue(), constrainValueToCustomRange (v));
    requestRepaint();
}

} // namespace juce
