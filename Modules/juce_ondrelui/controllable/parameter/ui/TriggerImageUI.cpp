/*
 * Swaps between two pictures: a trigger event sets isTriggering and starts the timer, whose single
 * tick clears it again.
 */
namespace juce
{

TriggerImageUI::TriggerImageUI (Array<Trigger*> list, const Image& picture, bool keepSaturation)
    : TriggerUI (list),
      onImage (picture),
      offImage (picture.isValid() ? picture.createCopy() : Image())
{
    if (offImage.isValid())
    {
        const auto format = offImage.getFormat();
        if (! keepSaturation && (format == Image::RGB || format == Image::ARGB))
            offImage.desaturate();
        // A trigger that only gives feedback rests at half opacity, matching the ignored clicks in
        // mouseDownInternal.
        if (auto* t = trigger.get(); t != nullptr && t->feedbackOnly)
            offImage.multiplyAllAlphas (0.5f);
    }

    showLabel = false;
    setRepaintsOnMouseActivity (true);
}

TriggerImageUI::~TriggerImageUI()
{
    stopTimer();
}

void TriggerImageUI::paint (Graphics& g)
{
    if (getWidth() == 0 || getHeight() == 0)
        return;

    const Image& picture = isTriggering ? onImage : offImage;
    if (picture.isValid())
        g.drawImage (picture, getLocalBounds().toFloat(), RectanglePlacement::stretchToFit);

    // At rest a faint dark veil covers the picture, so the flash stands out even when the
    // saturation was kept.
    if (! isTriggering)
    {
        g.setColour (Colours::black.withAlpha (0.1f));
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
    }

    if (showLabel)
        ButtonPainting::paintLabel (g, *this, getLabelText(), useCustomTextColor ? customTextColor : Colour (0xFFCCCCCC),
                                    customTextSize > 0 ? (float) customTextSize : ButtonPainting::autoLabelHeight (*this), 1);
}

void TriggerImageUI::mouseDownInternal (const MouseEvent&)
{
    if (auto* t = trigger.get(); t != nullptr && ! t->feedbackOnly)
        t->trigger (true);
}

void TriggerImageUI::triggerTriggered (const Trigger*)
{
    if (! isTriggering)
    {
        isTriggering = true;
        repaint();
    }
    // Restarting the timer prolongs the flash: events at 0 and 60 ms keep it lit until about 160
    // ms.
    startTimer (100);
}

void TriggerImageUI::timerCallback()
{
    isTriggering = false;
    repaint();
    stopTimer();
}

} // namespace juce
