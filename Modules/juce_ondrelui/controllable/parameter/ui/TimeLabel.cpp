/*
 * Shows a number of seconds as clock text or as steps, and turns typed text back into seconds.
 * getValueString and commitTypedTime are the two directions, and both switch on showStepsMode.
 * Both commit methods end in commitTypedTime, which writes the value as an undoable change on the
 * selection.
 */
#include "LabelCommitState.h"

namespace juce
{

namespace
{
    void commitTypedTime (TimeLabel& ui)
    {
        auto* p = ui.parameter.get();
        if (p == nullptr)
            return;

        auto text = ui.valueLabel.getText();
        // Prefix and suffix are decoration around the value and must not reach the parser.
        if (text.startsWith (ui.prefix))
            text = text.substring (ui.prefix.length());
        if (ui.suffix.isNotEmpty() && text.endsWith (ui.suffix))
            text = text.dropLastCharacters (ui.suffix.length());

        // Steps convert back by division: at 4 steps per unit, a typed 8 becomes 2. The test for
        // more than 0 prevents a division by zero.
        const double v = ui.showStepsMode && ui.floatParam != nullptr && ui.floatParam->unitSteps > 0
                             ? text.getDoubleValue() / ui.floatParam->unitSteps
                             : ui.textToTime (text);
        // Last: the value may rebuild the editor holding this label.
        ui.requestRepaint();
        p->setUndoableValueOnSelection (p->getValue(), ui.constrainValueToCustomRange (v));
    }
}

TimeLabel::TimeLabel (Array<Parameter*> list) : FloatParameterLabelUI (list)
{
    // While the base constructor runs, virtual calls cannot reach this class's getValueString, so
    // the text is made here.
    requestRepaint();
    refreshTextNow();
}

TimeLabel::~TimeLabel() = default;

String TimeLabel::timeToText (double value)
{
    // The parts lose their sign through std::abs, so it is written once in front; -5 would
    // otherwise read as 5.
    const String sign = value < 0 ? "-" : "";
    const int hours = std::abs ((int) (value / 3600.0));
    const int minutes = std::abs ((int) (std::fmod (value, 3600.0) / 60.0));
    const double seconds = std::abs (std::fmod (value, 60.0));
    return sign + String::formatted ("%02i:%02i:%06.3f", hours, minutes, seconds);
}

double TimeLabel::textToTime (const String& text)
{
    // A minus anywhere negates the whole sum, not just the first part.
    const bool negative = text.contains ("-");
    String t = text.retainCharacters ("0123456789.:;,");
    // An unfinished "5:" becomes "5:0" and so means five minutes.
    if (t.endsWith (":"))
        t += "0";
    t = t.replaceCharacter (',', '.');

    const auto parts = StringArray::fromTokens (t, ":", "");
    const int n = parts.size();
    // Parts count from the right: "1:02:03,5" gives 3.5 + 120 + 3600 = 3723.5. Text without usable
    // characters gives 0.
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

void TimeLabel::editorShown (Label* l, TextEditor& editor)
{
    FloatParameterLabelUI::editorShown (l, editor);
    // The editor keeps the time text.
    editor.setText (valueLabel.getText(), false);
    editor.moveCaretToEnd();
}

void TimeLabel::commitTypedText()
{
    commitTypedTime (*this);
}

void TimeLabel::labelTextChanged (Label*)
{
    // A text the label merely announces after its commit is not written a second time.
    if (! labelAnnouncesCommittedText (valueLabel))
        commitTypedTime (*this);
}

} // namespace juce
