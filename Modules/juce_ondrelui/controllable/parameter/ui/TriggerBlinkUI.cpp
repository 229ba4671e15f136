/*
 * Draws a lamp whose colour follows intensity: a trigger sets it to 1, and the timer brings it
 * back to 0, in steps or at once.
 */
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
        // The text height stays between 12 and 40: at 80 by 60 it is 56 - 16 = 40, at the default
        // 30 by 20 it is 12.
        const float h = jlimit (12.0f, 40.0f, (float) (jmin (getWidth() - 4, getHeight() - 4) - 16));
        ButtonPainting::paintLabel (g, *this, getLabelText(), useCustomTextColor ? customTextColor : Colour (0xFFCCCCCC), h, 1);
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
    // With the defaults each tick takes off 50 / 100 = 0.5. The timer stops once the value falls
    // below 0, and jmax guards against a blinkTime of 0.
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
