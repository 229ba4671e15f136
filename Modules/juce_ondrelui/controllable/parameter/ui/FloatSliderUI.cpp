namespace juce
{

FloatSliderUI::FloatSliderUI (Array<Parameter*> list) : ParameterUI (list, 0)
{
    if (auto* fp = dynamic_cast<FloatParameter*> (parameter.get()))
        fixedDecimals = fp->stringDecimals;

    setWantsKeyboardFocus (true);
    takeNextFocusOrder();
    setSize (200, UISizes::rowHeight());
}

FloatSliderUI::~FloatSliderUI() = default;

float FloatSliderUI::getNormalizedValueFromPosition (Point<int> p)
{
    return getWidth() > 0 ? (float) p.x / (float) getWidth() : 0.0f;
}

float FloatSliderUI::getValueFromMouse()
{
    return getNormalizedValueFromPosition (getMouseXYRelative());
}

float FloatSliderUI::getValueFromPosition (const MouseEvent& e)
{
    const float d = getNormalizedValueFromPosition (e.getOffsetFromDragStart());
    float factor = 1.0f;
    if (e.mods.isAltDown())
        if (auto* gs = GlobalSettings::getInstanceWithoutCreating(); gs != nullptr && gs->altScaleFactor != nullptr)
            factor = gs->altScaleFactor->floatValue();
    return initNormalizedValue + factor * scaleFactor * d;
}

int FloatSliderUI::getDrawPos()
{
    if (setValueOnRelease)
        return getMouseXYRelative().x;
    return (int) ((float) getWidth() * getParamNormalizedValue());
}

String FloatSliderUI::getValueText()
{
    auto* p = parameter.get();
    if (p == nullptr)
        return {};

    String text;
    if (fixedDecimals == -1)
        text = String (p->intValue());
    else if (fixedDecimals == 0)
        text = p->stringValue();
    else
        // One decimal more, then cut: the value is truncated, not rounded.
        text = String::formatted ("%." + String (fixedDecimals + 1) + "f", (double) p->floatValue()).dropLastCharacters (1);

    return prefix + text + suffix;
}

float FloatSliderUI::getParamNormalizedValue()
{
    return (float) (double) getNormalizedValue();
}

void FloatSliderUI::setParamNormalizedValue (float normalized)
{
    auto* p = parameter.get();
    if (p == nullptr)
        return;

    if (useCustomRange)
        p->setValueOnSelection (getValueFromNormalized (normalized));
    else
        p->setNormalizedValueOnSelection (normalized);
}

void FloatSliderUI::setParamNormalizedValueUndoable (float oldNormalized, float newNormalized)
{
    auto* p = parameter.get();
    if (p == nullptr)
        return;

    if (useCustomRange)
        p->setUndoableValueOnSelection (initValue, getValueFromNormalized (newNormalized));
    else
        p->setUndoableNormalizedValueOnSelection (oldNormalized, newNormalized);
}

void FloatSliderUI::drawBG (Graphics& g)
{
    g.setColour (useCustomBGColor ? customBGColor : Colour (0xFF222222).darker (0.1f).withAlpha (0.8f));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 2.0f);
}

void FloatSliderUI::paint (Graphics& g)
{
    auto* p = parameter.get();
    if (p == nullptr)
        return;

    Colour fill = useCustomFGColor ? customFGColor : (canBeEdited (true) ? Colour (0xFF99FF66).darker (0.4f) : Colour (0xFF18B5EF));
    if (setValueOnRelease && isMouseButtonDown())
        fill = Colour (0xFFFF922F);

    drawBG (g);

    const int pos = getDrawPos();
    g.setColour (fill);

    const double mn = useCustomRange ? (double) customRangeMin : (double) p->minimumValue;
    const double mx = useCustomRange ? (double) customRangeMax : (double) p->maximumValue;
    if (mn < 0.0 && mx > 0.0)
    {
        const float zeroX = (float) ((0.0 - mn) * getWidth() / (mx - mn));
        g.drawVerticalLine ((int) zeroX, 1.0f, (float) getHeight() - 1.0f);
        if (p->floatValue() != 0.0f)
        {
            const int x1 = (int) jmin (zeroX, (float) pos), x2 = (int) jmax (zeroX + 1.0f, (float) pos);
            g.fillRoundedRectangle ((float) x1, 1.0f, (float) jmax (0, x2 - x1), (float) jmax (0, getHeight() - 2), 2.0f);
        }
    }
    else
    {
        g.fillRoundedRectangle (1.0f, 1.0f, (float) jmax (0, jmin (pos, getWidth()) - 2), (float) jmax (0, getHeight() - 2), 2.0f);
    }

    lastDrawPos = pos;

    if (! showLabel && ! showValue)
        return;

    String text;
    if (showLabel)
        text = getLabelText();
    if (showLabel && showValue)
        text += " : ";
    if (showValue)
    {
        lastValueText = getValueText();
        text += lastValueText;
    }

    Rectangle<int> box = getLocalBounds();
    const float fh = customTextSize > 0 ? (float) customTextSize : jlimit (1.0f, 16.0f, (float) (box.getHeight() - 6));
    if (customTextSize > 0)
        box = { 2, 2, jmax (0, getWidth() - 4), jmax (0, getHeight() - 4) };

    g.setColour (useCustomTextColor ? customTextColor : Colour (0xFFCCCCCC));
    g.setFont (Font (fh, p->valueOverridden ? Font::bold : Font::plain));
    g.drawFittedText (text, box, Justification::centred, 1, 0.0f);
}

void FloatSliderUI::mouseDownInternal (const MouseEvent& e)
{
    auto* p = parameter.get();
    if (p == nullptr)
        return;

    initValue = p->floatValue();
    initNormalizedValue = getParamNormalizedValue();

    if (e.mods.isLeftButtonDown())
    {
        if (e.mods.isCommandDown())
        {
            p->resetValueOnSelection();
        }
        else
        {
            setMouseCursor (MouseCursor::NoCursor);
            if (absoluteMode)
                setParamNormalizedValue (getValueFromMouse());
        }
    }
    repaint();
}

void FloatSliderUI::mouseDrag (const MouseEvent& e)
{
    if (! canBeEdited (true))
        return;

    if (setValueOnRelease)
    {
        repaint();
        return;
    }

    if (e.mods.isLeftButtonDown() && ! e.mods.isCommandDown())
        setParamNormalizedValue (absoluteMode ? getValueFromMouse() : getValueFromPosition (e));
}

void FloatSliderUI::mouseUpInternal (const MouseEvent& e)
{
    auto* p = parameter.get();
    if (p == nullptr || (e.mods.isLeftButtonDown() && e.mods.isCommandDown()))
        return;

    Component::SafePointer<Component> safe (this);

    if (setUndoableValueOnMouseUp)
    {
        if (setValueOnRelease)
        {
            if (getValueFromMouse() != initNormalizedValue)
                setParamNormalizedValueUndoable (initNormalizedValue, getValueFromMouse());
        }
        else if (p->floatValue() != initValue)
        {
            // The drag already set the value: the step records it from the press.
            setParamNormalizedValueUndoable (initNormalizedValue, getParamNormalizedValue());
        }
    }

    if (safe == nullptr)
        return;
    repaint();
    setMouseCursor (MouseCursor::NormalCursor);
}

void FloatSliderUI::focusGained (FocusChangeType cause)
{
    if (cause == focusChangedByTabKey)
        showEditWindow();
}

void FloatSliderUI::valueChanged (const var&)
{
    if (parameter == nullptr)
        return;

    if (getDrawPos() != lastDrawPos || (showValue && getValueText() != lastValueText))
        requestRepaint();
}

} // namespace juce
