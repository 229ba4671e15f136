/*
 * Shows an int parameter as decimal or hexadecimal text and sets it from typed text as an undoable
 * step. Both commit routes, commitTypedText and labelTextChanged, end in commitTypedInt; the mark
 * on the label keeps the second from repeating the first.
 */
#include "LabelCommitState.h"

namespace juce
{

namespace
{
    void commitTypedInt (IntParameterLabelUI& ui)
    {
        if (ui.intParam == nullptr)
            return;

        const auto text = ui.valueLabel.getText();
        // A comma counts as the decimal point: "12,5" is read as 12.5 before it becomes an int.
        const int v = ui.intParam->hexMode ? HexText::parse (text)
                                        : ParameterValueHelpers::truncateToInt (text.replaceCharacter (',', '.').getDoubleValue());
        ui.intParam->setUndoableValueOnSelection (ui.intParam->getValue(), ui.constrainValueToCustomRange (v));
    }
}

IntParameterLabelUI::IntParameterLabelUI (Array<Parameter*> list)
    : FloatParameterLabelUI (list),
      intParam (dynamic_cast<IntParameter*> (parameter.get()))
{
    // While the base constructor ran, virtual calls did not reach this class's getValueString, so
    // the text is made again here.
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
    FloatParameterLabelUI::editorShown (l, editor);
    // In hex mode the editor keeps the shown text.
    if (intParam != nullptr && intParam->hexMode)
        editor.setText (valueLabel.getText(), false);
    editor.moveCaretToEnd();
}

void IntParameterLabelUI::commitTypedText()
{
    // Read as the mode says, and set once: "0x1F" is no expression.
    commitTypedInt (*this);
}

void IntParameterLabelUI::labelTextChanged (Label*)
{
    if (! labelAnnouncesCommittedText (valueLabel))
        commitTypedInt (*this);
}

} // namespace juce
