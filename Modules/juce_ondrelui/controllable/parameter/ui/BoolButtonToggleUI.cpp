/*
 * Draws a bool parameter as a push button, and leaves press handling, undo and momentary mode to
 * BoolToggleUI. Painting and hit testing both ask ButtonPainting::buttonArea for the same
 * rectangle, so the clickable region stays equal to the drawn one when the size or showLabel
 * changes.
 */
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
    // As for the trigger's button: from the current size, not the last paint.
    return clicksSelf && ButtonPainting::buttonArea (*this, showLabel).contains ((float) x, (float) y);
}

void BoolButtonToggleUI::paint (Graphics& g)
{
    auto* p = parameter.get();
    if (p == nullptr)
        return;

    drawRect = ButtonPainting::buttonArea (*this, showLabel);

    const Colour bg = useCustomBGColor ? customBGColor : Colour (0xFF666666);
    const Colour on = useCustomFGColor ? customFGColor : Colour (0xFFFF922F);
    const bool value = p->boolValue();

    Colour c;
    // Read-only comes first, so hover and press never alter a locked button. When editable, a held
    // button shows the lit colour even while its value is still false.
    if (! canBeEdited (true))
        c = value ? Colour (0xFF18B5EF) : bg.darker (0.4f);
    else if (value || (isMouseOver() && isMouseButtonDown()))
        c = on;
    else
        c = isMouseOver() ? bg.brighter (0.4f) : bg;

    ButtonPainting::paintButton (g, drawRect, c);

    // The button's label has no custom size.
    if (showLabel)
        ButtonPainting::paintLabel (g, *this, getLabelText(), useCustomTextColor ? customTextColor : Colour (0xFFCCCCCC),
                                    ButtonPainting::autoLabelHeight (*this), 3);
}

} // namespace juce
