/*
 * Displays a number parameter in a label and turns drags, typed text and modified clicks into
 * edits. A press stores the starting value, a drag sets the value live from it, and the release
 * records the change for undo. Typing runs from editorShown through editorHidden and
 * labelEditorHidden to commitTypedText. Displayed text is normally renewed by a repaint request
 * that handlePaintTimerInternal serves, not by the value change itself.
 */
#include "LabelCommitState.h"

namespace juce
{


FloatParameterLabelUI::FloatParameterLabelUI (Array<Parameter*> list)
    : ParameterUI (list, 1),
      floatParam (dynamic_cast<FloatParameter*> (parameter.get())),
      valueLabel ((parameter != nullptr ? parameter->niceName : String()) + "_ValueLabel", {}),
      maxFontHeight (UISizes::fontSize())
{
    // Set before the first refresh, which chooses the label's background from it.
    opaqueBackground = true;
    refreshState();
    addAndMakeVisible (valueLabel);
    valueLabel.addListener (this);

    showEditWindowOnDoubleClick = false;
    setSize (200, UISizes::rowHeight());

    requestRepaint();
    refreshState();
    setWantsKeyboardFocus (true);
    takeNextFocusOrder();
    // The label covers the widget: its presses and drags are the widget's.
    valueLabel.addMouseListener (this, false);

    refreshTextNow();
}

FloatParameterLabelUI::~FloatParameterLabelUI()
{
    valueLabel.removeMouseListener (this);
    valueLabel.removeListener (this);
}

void FloatParameterLabelUI::refreshTextNow()
{
    // Does the timer's work ahead of time, then withdraws the request so the same text need not be
    // built twice.
    if (parameter != nullptr && isShowing() && repaintRequested)
    {
        handlePaintTimerInternal();
        repaintRequested = false;
    }
}

String FloatParameterLabelUI::getValueString (const var& value)
{
    // With three decimals, 1.23456 is shown as 1.235. A value that is not a double keeps its own
    // text form.
    if (value.isDouble() && floatParam != nullptr)
        return String ((double) value, floatParam->stringDecimals);
    return value.toString();
}

String FloatParameterLabelUI::getDisplayText()
{
    auto* p = parameter.get();
    if (p == nullptr)
        return {};

    // With the suffix "s" and the label "Time", a value shown as 0.5 becomes "Time : 0.5s".
    String text = prefix + getValueString (p->getValue()) + suffix;
    if (showLabel)
        text = getLabelText() + " : " + text;
    return text;
}

void FloatParameterLabelUI::handlePaintTimerInternal()
{
    auto* p = parameter.get();
    if (p == nullptr)
        return;

    // Bold type marks a value that is overridden.
    const int style = p->valueOverridden ? Font::bold : Font::plain;
    if (valueLabel.getFont().getStyleFlags() != style)
        valueLabel.setFont (valueLabel.getFont().withStyle (style));

    // An open editor keeps what is being typed.
    if (! valueLabel.isBeingEdited())
        valueLabel.setText (getDisplayText(), dontSendNotification);

    // Has to follow setText, since the width is measured from the text the label holds now.
    if (autoSize)
    {
        const auto font = valueLabel.getFont();
        setSize ((int) std::ceil (font.getStringWidthFloat (valueLabel.getText())) + 10, (int) font.getHeight());
    }
}

void FloatParameterLabelUI::updateTooltip()
{
    ParameterUI::updateTooltip();
    valueLabel.setTooltip (tooltip);
}

void FloatParameterLabelUI::refreshStateInternal()
{
    const bool editable = ControllableUI::canBeEdited (true);
    // A single click does not open the editor, which leaves it free for dragging; a double-click
    // does. The last false means that losing focus keeps the typed text.
    valueLabel.setEditable (false, editable, false);
    valueLabel.setEnabled (editable);
    valueLabel.setJustificationType (Justification::centred);

    valueLabel.setColour (Label::textColourId, useCustomTextColor ? customTextColor
                                                                  : (editable ? Colour (0xFFCCCCCC) : Colour (0xFF18B5EF).brighter (0.2f)));
    valueLabel.setColour (Label::backgroundColourId, opaqueBackground ? (useCustomBGColor ? customBGColor : Colour (0xFF222222).darker (0.3f))
                                                                      : Colours::transparentBlack);
    valueLabel.setColour (Label::backgroundWhenEditingColourId, Colours::black);
    valueLabel.setColour (Label::textWhenEditingColourId, Colour (0xFFFFA500));
    valueLabel.setColour (CaretComponent::caretColourId, Colour (0xFFFFA500));
    valueLabel.setTooltip (tooltip);
    if (customTextSize > 0)
        valueLabel.setFont (Font ((float) customTextSize));
    requestRepaint();
}

void FloatParameterLabelUI::resized()
{
    // Without a custom size the text shrinks with the widget: at a height of 12 and a maximum of
    // 14, the font is 12 high.
    const float h = customTextSize > 0 ? (float) customTextSize : jmin (maxFontHeight, (float) getHeight());
    valueLabel.setFont (valueLabel.getFont().withHeight (h));

    if (! showLabel)
        valueLabel.setBounds (getLocalBounds());
    else
        valueLabel.setBounds (getLocalBounds().withTrimmedLeft (jmin (4, getWidth())));
}

void FloatParameterLabelUI::mouseDownInternal (const MouseEvent& e)
{
    auto* p = parameter.get();
    if (p == nullptr || valueLabel.isBeingEdited())
        return;

    if (e.mods.isLeftButtonDown() && e.mods.isCommandDown())
    {
        // A value that changes its object's parameters rebuilds the editor holding this label.
        const BailOutChecker checker (this);
        p->resetValueOnSelection();
        if (checker.shouldBailOut())
            return;
    }

    // Read after a possible reset, so the start value is the one the parameter has now.
    valueAtMouseDown = p->floatValue();
    dragOffset = 0.0f;
    lastMouseX = roundToInt (e.getEventRelativeTo (this).position.x);
}

void FloatParameterLabelUI::mouseDrag (const MouseEvent& e)
{
    auto* p = parameter.get();
    if (p == nullptr || ! ControllableUI::canBeEdited (true) || valueLabel.isBeingEdited() || ! e.mods.isLeftButtonDown()
        || e.mods.isCommandDown())
        return;

    valueLabel.setMouseCursor (MouseCursor::LeftRightResizeCursor);

    float k = 1.0f;
    if (e.mods.isShiftDown())
        k *= 10.0f;
    if (e.mods.isAltDown())
        k /= 100.0f;

    // Each event adds only its own movement, so pressing Shift or Alt during a drag changes the
    // speed from there on without a jump. At 10 pixels per unit, 25 pixels add 2.5, with Shift 25,
    // with Alt 0.025 and with both 0.25.
    const int x = roundToInt (e.getEventRelativeTo (this).position.x);
    dragOffset += (float) (x - lastMouseX) * k / dragPixelsPerUnit;
    lastMouseX = x;
    // The range is applied to the sum and not to dragOffset: a pointer dragged past an end must
    // come back the same distance before the value moves again.
    p->setValueOnSelection (constrainValueToCustomRange (valueAtMouseDown + dragOffset));
}

void FloatParameterLabelUI::mouseUpInternal (const MouseEvent& e)
{
    auto* p = parameter.get();
    if (p == nullptr)
        return;

    valueLabel.setMouseCursor (MouseCursor::NormalCursor);
    // A Ctrl+click did its reset at the press, so there is no drag to record.
    if (valueLabel.isBeingEdited() || (e.mods.isLeftButtonDown() && e.mods.isCommandDown()) || ! setUndoableValueOnMouseUp)
        return;

    // The drag changed the value live. Passing the value from the press as the old one makes undo
    // jump back over the whole drag.
    if (p->floatValue() == valueAtMouseDown)
        p->resetLastValueOnSelection();
    else
        p->setUndoableValueOnSelection (valueAtMouseDown, p->getValue());
}

void FloatParameterLabelUI::focusGained (FocusChangeType cause)
{
    // Only the Tab key opens the editor; focus gained by a click must leave the label free for a
    // drag.
    if (cause == focusChangedByTabKey && ControllableUI::canBeEdited (true))
        valueLabel.showEditor();
}

void FloatParameterLabelUI::editorShown (Label*, TextEditor& editor)
{
    // Remembers the displayed text, which editorHidden compares with to detect an edit. The mark
    // of an earlier commit is removed so that it can't be taken for this one.
    valueLabel.getProperties().set (textBeforeEditKey, valueLabel.getText());
    valueLabel.getProperties().remove (committedTextKey);
    if (auto* p = parameter.get())
    {
        // The editor starts with the parameter's own text, without label, prefix or suffix, so
        // that what is typed can be evaluated as a number.
        editor.setText (p->stringValue(), dontSendNotification);
        editor.moveCaretToEnd();
    }
}

void FloatParameterLabelUI::editorHidden (Label*, TextEditor& editor)
{
    requestRepaint();

    // Escape puts the shown text back into the editor: nothing was typed.
    const auto typed = editor.getText();
    if (typed == valueLabel.getProperties()[textBeforeEditKey].toString())
        return;

    // Return has given the label the typed text already, a lost focus gives
    // it after this call and announces it then: the commit happens here, once,
    // and the announcement that follows is known as this one.
    valueLabel.getProperties().set (committedTextKey, typed);
    // commitTypedText reads the label and not the editor, so the text must be in the label before
    // the commit.
    valueLabel.setText (typed, dontSendNotification);
    labelEditorHidden();
}


void FloatParameterLabelUI::labelEditorHidden()
{
    // A value that changes its object's parameters rebuilds the editor holding this label.
    const BailOutChecker checker (this);
    commitTypedText();
    if (checker.shouldBailOut())
        return;

    // Shows what the parameter accepted, which can differ from what was typed. Label, prefix and
    // suffix return with the repaint that editorHidden requested.
    if (auto* p = parameter.get())
        valueLabel.setText (getValueString (p->getValue()), dontSendNotification);
}

void FloatParameterLabelUI::commitTypedText()
{
    if (auto* p = parameter.get())
    {
        // A decimal comma is accepted: "1,5*2" is evaluated as "1.5*2" and gives 3.
        const double typed = evaluateExpression (valueLabel.getText().replaceCharacter (',', '.'));
        p->setUndoableValueOnSelection (p->getValue(), constrainValueToCustomRange (typed));
    }
}

} // namespace juce
