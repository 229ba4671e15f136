namespace juce
{

TriggerButtonUI::TriggerButtonUI (Array<Trigger*> list) : TriggerUI (list)
{
    if (auto* t = trigger.get())
        setSize ((int) std::ceil (Font (12.0f).getStringWidthFloat (t->niceName)) + 4, UISizes::rowHeight());

    if (canBeEdited (true))
        setRepaintsOnMouseActivity (true);
}

TriggerButtonUI::~TriggerButtonUI()
{
    stopTimer();
}

bool TriggerButtonUI::hitTest (int x, int y)
{
    return Component::hitTest (x, y) && drawRect.contains ((float) x, (float) y);
}

void TriggerButtonUI::paint (Graphics& g)
{
    if (trigger == nullptr)
        return;

    drawRect = getLocalBounds().toFloat();
    if (! showLabel)
        drawRect.setWidth (jmin (drawRect.getWidth(), drawRect.getHeight() * 3.0f));

    const Colour bg = useCustomBGColor ? customBGColor : Colour (0xFF666666);
    Colour c;
    if (canBeEdited (true))
    {
        if (isTriggering || isMouseButtonDown())
            c = Colour (0xFFFF922F);
        else
            c = isMouseOver() ? bg.brighter (0.4f) : bg;
    }
    else
    {
        c = isTriggering ? Colour (0xFF18B5EF) : bg.darker (0.4f);
    }

    g.setGradientFill (ColourGradient (c, drawRect.getCentreX(), drawRect.getCentreY(), c.darker (0.5f), 2.0f, 2.0f, true));
    g.fillRoundedRectangle (drawRect, 4.0f);
    g.setColour (c.darker (0.4f));
    g.drawRoundedRectangle (drawRect, 4.0f, 2.0f);

    if (showLabel)
    {
        const auto textArea = Rectangle<int> (2, 2, jmax (0, getWidth() - 4), jmax (0, getHeight() - 4));
        const float h = customTextSize > 0 ? (float) customTextSize
                                           : jlimit (10.0f, 40.0f, (float) (jmin (textArea.getWidth(), textArea.getHeight() - 4) - 16));
        g.setFont (Font (h));
        g.setColour (useCustomTextColor ? customTextColor : Colour (0xFFCCCCCC));
        g.drawFittedText (getLabelText(), textArea, Justification::centred, 1);
    }
}

void TriggerButtonUI::mouseDownInternal (const MouseEvent&)
{
    if (trigger == nullptr)
        return;

    // One trigger fires its selected equivalents too; a list already holds them.
    const bool onSelection = triggers.size() == 1;
    for (auto& ref : triggers)
        if (auto* t = ref.get())
            t->trigger (onSelection);
}

void TriggerButtonUI::triggerTriggered (const Trigger*)
{
    isTriggering = true;
    repaint();
    startTimer (100);
}

void TriggerButtonUI::timerCallback()
{
    isTriggering = false;
    repaint();
    stopTimer();
}

} // namespace juce
