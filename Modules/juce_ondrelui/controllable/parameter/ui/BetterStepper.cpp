namespace juce
{

BetterStepper::BetterStepper (const String& tooltip)
{
    setSliderStyle (IncDecButtons);
    setTextBoxStyle (TextBoxLeft, false, 80, 16);
    if (UISizes::tooltipsEnabled())
        setTooltip (tooltip);
    setIncDecButtonsMode (incDecButtonsDraggable_Horizontal);
}

BetterStepper::~BetterStepper() = default;

double BetterStepper::getValueFromText (const String& text)
{
    if (valueFromTextFunction != nullptr)
        return valueFromTextFunction (text);
    return ParameterUI::evaluateExpression (text);
}

void BetterStepper::lookAndFeelChanged()
{
    Slider::lookAndFeelChanged();

    // The slider's own commit goes on with the box's update after the value
    // is set, on a slider the value may have deleted.
    for (auto* child : getChildren())
        if (auto* box = dynamic_cast<Label*> (child))
            box->onTextChange = [this, box] { commitTypedText (*box); };
}

void BetterStepper::commitTypedText (Label& box)
{
    // In the stepper's range and steps, as the slider would set it.
    const NormalisableRange<double> range (getMinimum(), getMaximum(), getInterval());
    const double typed = range.snapToLegalValue (snapValue (getValueFromText (box.getText()), notDragging));

    if (typed != getValue())
    {
        const BailOutChecker checker (this);
        if (onValueTyped != nullptr)
            onValueTyped (typed);
        else
            setValue (typed, sendNotificationSync);
        if (checker.shouldBailOut())
            return;
    }

    // The box shows the value again: "2*8" becomes "16", a refused value the one kept.
    updateText();
}

} // namespace juce
