namespace juce
{

BoolButtonToggleUI::BoolButtonToggleUI (BoolParameter* p)
    : BoolToggleUI (Array<BoolParameter*> { p })
{
}

BoolButtonToggleUI::~BoolButtonToggleUI() = default;

bool BoolButtonToggleUI::hitTest (int x, int y)
{
    bool clicksSelf = false, clicksChildren = false;
    getInterceptsMouseClicks (clicksSelf, clicksChildren);
    return clicksSelf && drawRect.contains ((float) x, (float) y);
}

void BoolButtonToggleUI::paint (Graphics& g)
{
    auto* p = parameter.get();
    if (p == nullptr)
        return;

    drawRect = getLocalBounds().toFloat();
    if (! showLabel)
        drawRect.setWidth (jmin (drawRect.getWidth(), drawRect.getHeight() * 3.0f));

    const Colour bg = useCustomBGColor ? customBGColor : Colour (0xFF666666);
    const Colour on = useCustomFGColor ? customFGColor : Colour (0xFFFF922F);
    const bool value = p->boolValue();

    Colour c;
    if (! canBeEdited (true))
        c = value ? Colour (0xFF18B5EF) : bg.darker (0.4f);
    else if (value || (isMouseOver() && isMouseButtonDown()))
        c = on;
    else
        c = isMouseOver() ? bg.brighter (0.4f) : bg;

    g.setGradientFill (ColourGradient (c, drawRect.getCentreX(), drawRect.getCentreY(), c.darker (0.5f), 2.0f, 2.0f, true));
    g.fillRoundedRectangle (drawRect, 4.0f);
    g.setColour (c.darker (0.4f));
    g.drawRoundedRectangle (drawRect, 4.0f, 2.0f);

    if (showLabel)
    {
        const auto area = Rectangle<int> (2, 2, jmax (0, getWidth() - 4), jmax (0, getHeight() - 4));
        g.setFont (Font (jlimit (10.0f, 40.0f, (float) (jmin (area.getWidth(), area.getHeight() - 4) - 16))));
        g.setColour (useCustomTextColor ? customTextColor : Colour (0xFFCCCCCC));
        g.drawFittedText (getLabelText(), area, Justification::centred, 3);
    }
}

} // namespace juce
