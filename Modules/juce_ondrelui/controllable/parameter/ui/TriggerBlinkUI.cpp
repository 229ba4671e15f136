namespace juce
{

TriggerBlinkUI::TriggerBlinkUI (Array<Trigger*> list) : TriggerUI (list)
{
    setSize (30, 20);
}

TriggerBlinkUI::~TriggerBlinkUI()
{
    stopTimer();
}

Colour TriggerBlinkUI::getCurrentColour() const
{
    const Colour rest = useCustomBGColor ? customBGColor : offColor;
    if (intensity <= 0.0f)
        return rest;
    if (intensity >= 1.0f)
        return blinkColor;
    return rest.interpolatedWith (blinkColor, intensity);
}

void TriggerBlinkUI::paint (Graphics& g)
{
    if (trigger == nullptr)
        return;

    g.setColour (getCurrentColour());
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 2.0f);

    if (showLabel)
    {
        const auto area = Rectangle<int> (2, 2, jmax (0, getWidth() - 4), jmax (0, getHeight() - 4));
        g.setFont (Font (jlimit (12.0f, 40.0f, (float) (jmin (area.getWidth(), area.getHeight()) - 16))));
        g.setColour (useCustomTextColor ? customTextColor : Colour (0xFFCCCCCC));
        g.drawFittedText (getLabelText(), area, Justification::centred, 1);
    }
}

void TriggerBlinkUI::triggerTriggered (const Trigger*)
{
    intensity = 1.0f;
    if (! animateIntensity)
        repaint();
    startTimer (animateIntensity ? refreshPeriod : blinkTime);
}

void TriggerBlinkUI::timerCallback()
{
    if (animateIntensity)
        intensity -= (float) refreshPeriod / (float) jmax (1, blinkTime);

    if (! animateIntensity || intensity < 0.0f)
    {
        intensity = 0.0f;
        stopTimer();
    }
    repaint();
}

} // namespace juce
