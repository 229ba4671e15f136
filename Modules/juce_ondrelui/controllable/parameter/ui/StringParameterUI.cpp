/*
 * Shows a parameter as its name beside an editable label holding its text. valueChanged brings the
 * parameter's text into the label without notifying, and labelTextChanged takes an edit back as
 * one undoable step. resized() and paint() share the same name width, and subclasses can claim
 * part of the row through placeSideComponents. Parameters that are not strings work too, without
 * prefix, suffix or trimming.
 */
namespace juce
{

StringParameterUI::StringParameterUI (Array<Parameter*> list)
    : ParameterUI (list, -1),
      stringParam (dynamic_cast<StringParameter*> (parameter.get())),
      valueLabel (list.isEmpty() || list.getFirst() == nullptr ? String() : list.getFirst()->niceName + "_ValueLabel")
{
    showEditWindowOnDoubleClick = false;

    addAndMakeVisible (valueLabel);
    valueLabel.setJustificationType (Justification::topLeft);
    // The argument is ignored: the text is read from the parameter, so this call simply fills the
    // label for the first time.
    valueChanged (var());
    valueLabel.addListener (this);
    valueLabel.addMouseListener (this, true);
    valueLabel.setExplicitFocusOrder (nextFocusOrder++);

    refreshState();
    setSize (200, UISizes::rowHeight());
    updateTooltip();
}

StringParameterUI::~StringParameterUI()
{
    valueLabel.removeMouseListener (this);
    valueLabel.removeListener (this);
}

float StringParameterUI::getFontHeight() const
{
    // A widget 200 by 40 gives 38 - 16 = 22; one 20 high gives 2, which is raised to 12. A custom
    // size skips these limits.
    return customTextSize > 0 ? (float) customTextSize : jlimit (12.0f, 40.0f, (float) (jmin (getWidth(), getHeight() - 2) - 16));
}

int StringParameterUI::getNameWidth (float fontHeight) const
{
    const int w = (int) std::ceil (Font (fontHeight).getStringWidthFloat (getLabelText())) + 10;
    // Keeps 60 pixels for the value. A widget narrower than that gives a negative width (50 gives
    // -10), so callers must raise it to 0.
    return jmin (w, getWidth() - 60, getWidth());
}

void StringParameterUI::resized()
{
    if (parameter == nullptr)
        return;

    auto r = getLocalBounds();
    if (showLabel)
    {
        r.removeFromLeft (jmax (0, getNameWidth (getFontHeight())));
        r.removeFromLeft (2);
        valueLabel.setJustificationType (Justification::centred);
    }

    // Side components cut their share out of r first, and the value label gets what is left; the
    // order of these two lines matters.
    placeSideComponents (r);
    valueLabel.setBounds (r);
}

void StringParameterUI::paint (Graphics& g)
{
    if (parameter == nullptr || ! showLabel)
        return;

    const float fh = getFontHeight();
    g.setFont (Font (fh));
    g.setColour (useCustomTextColor ? customTextColor : Colour (0xFFCCCCCC));
    g.drawFittedText (getLabelText(), Rectangle<int> (0, 0, jmax (0, getNameWidth (fh)), getHeight()), Justification::centred, 1);
}

void StringParameterUI::refreshStateInternal()
{
    auto* p = parameter.get();
    if (p == nullptr)
        return;

    const bool readOnly = p->feedbackOnly;
    // One click starts editing and a double-click is not needed. The last false means that losing
    // the focus keeps the typed text instead of dropping it.
    valueLabel.setEditable (! readOnly, false, false);
    valueLabel.setEnabled (! readOnly);

    const Colour field = Colour (0xFF222222).darker (0.1f);
    // A custom colour wins over opaqueBackground; with neither, the field is transparent. A
    // read-only field is drawn fainter, at 0.4 instead of 0.7.
    valueLabel.setColour (Label::backgroundColourId,
                          useCustomBGColor ? customBGColor
                                           : (opaqueBackground ? field.withAlpha (readOnly ? 0.4f : 0.7f) : Colours::transparentBlack));
    valueLabel.setColour (Label::outlineColourId,
                          useCustomBGColor ? customBGColor.brighter (0.4f)
                                           : (opaqueBackground ? Colour (0xFF222222).brighter (0.1f) : Colours::transparentWhite));
    valueLabel.setColour (Label::textColourId,
                          useCustomTextColor ? customTextColor
                                             : (canBeEdited (true) ? Colour (0xFFCCCCCC) : Colour (0xFF18B5EF).brighter (0.2f)));
    valueLabel.setColour (CaretComponent::caretColourId, Colour (0xFFFFA500));
    valueLabel.setFont (customTextSize > 0 ? Font ((float) customTextSize) : valueLabel.getLookAndFeel().getLabelFont (valueLabel));
}

void StringParameterUI::updateTooltip()
{
    ParameterUI::updateTooltip();
    // The label covers the value area and would take the hover there, so it needs the tooltip as
    // well.
    valueLabel.setTooltip (tooltip);
}

void StringParameterUI::valueChanged (const var&)
{
    auto* p = parameter.get();
    if (p == nullptr)
        return;

    const String prefix = stringParam != nullptr ? stringParam->prefix : String();
    const String suffix = stringParam != nullptr ? stringParam->suffix : String();
    valueLabel.setText (prefix + p->stringValue() + suffix, dontSendNotification);

    // The widget shrinks or grows to its text: a text 83.2 pixels wide gives 84 + 10 = 94.
    if (autoSize)
        setSize ((int) std::ceil (valueLabel.getFont().getStringWidthFloat (valueLabel.getText())) + 10,
                 (int) valueLabel.getFont().getHeight());
}

void StringParameterUI::labelTextChanged (Label* l)
{
    auto* p = parameter.get();
    if (l != &valueLabel || p == nullptr)
        return;

    // Trimmed in the label first, so the field and the stored value agree. Without
    // dontSendNotification this would call labelTextChanged again.
    if (stringParam != nullptr && stringParam->autoTrim)
        valueLabel.setText (valueLabel.getText().trim(), dontSendNotification);

    // The label already holds the new text, so the value to undo to comes from the parameter.
    p->setUndoableValueOnSelection (p->stringValue(), valueLabel.getText());
}

} // namespace juce
