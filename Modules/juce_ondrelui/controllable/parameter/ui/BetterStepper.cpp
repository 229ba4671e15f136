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

} // namespace juce
