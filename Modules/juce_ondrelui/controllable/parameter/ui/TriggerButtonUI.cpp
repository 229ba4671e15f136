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
    // The area as drawn at the current size: drawRect is only as fresh as the
    // last paint, and empty until the first one.
    return Component::hitTest (x, y) && ButtonPainting::buttonArea (*this, showLabel).contains ((float) x, (float) y);
}

void TriggerButtonUI::paint (Graphics& g)
{
    if (trigger == nullptr)
        return;

    drawRect = ButtonPainting::buttonArea (*this, showLabel);

    const Colour bg = useCustomBGColor ? customBGColor : Colour (0xFF666666);
    Colour c;
    if (trigger->isPlayedByParrot && ! isTriggering)
        c = ParrotColours::playing();
    else if (canBeEdited (true))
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

    ButtonPainting::paintButton (g, drawRect, c);

    if (showLabel)
        ButtonPainting::paintLabel (g, *this, getLabelText(), useCustomTextColor ? customTextColor : Colour (0xFFCCCCCC),
                                    customTextSize > 0 ? (float) customTextSize : ButtonPainting::autoLabelHeight (*this), 1);
}

void TriggerButtonUI::mouseDownInternal (const MouseEvent&)
{
    if (trigger == nullptr)
        return;

    // One trigger fires its selected equivalents too; a list already holds them.
    const bool onSelection = triggers.size() == 1;
    // A trigger may rebuild the editor holding this button: walk a copy.
    const auto toFire = triggers;
    for (auto& ref : toFire)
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
