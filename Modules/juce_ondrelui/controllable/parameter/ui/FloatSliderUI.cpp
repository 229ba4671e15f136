/*
 * Draws a number parameter as a horizontal, vertical or rotary slider and edits it with the mouse.
 * Positions are handled as normalized values, where 0 to 1 spans the custom range if one is used
 * and the parameter's own range otherwise. A press stores the starting value in both forms; drag
 * and release rely on them, so mouseDownInternal has to run first. paint remembers the position
 * and text it drew, and valueChanged uses them to avoid needless repaints.
 */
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
    // In a width of 200, x 50 gives 0.25. Pixel y grows downwards, so a vertical slider 100 high
    // gives 0.75 at y 25, and a rotary one grows to the right and upwards. A size of zero gives 0
    // instead of a division by zero. The result is not limited to 0 to 1.
    const float x = getWidth() > 0 ? (float) p.x / (float) getWidth() : 0.0f;
    const float y = getHeight() > 0 ? (float) p.y / (float) getHeight() : 0.0f;
    switch (orientation)
    {
        case VERTICAL:  return 1.0f - y;
        case ROTARY:    return x - y;
        case HORIZONTAL:
        default:        return x;
    }
}

float FloatSliderUI::getValueFromMouse()
{
    return getNormalizedValueFromPosition (getMouseXYRelative());
}

float FloatSliderUI::getValueFromPosition (const MouseEvent& e)
{
    // A distance goes through the position formula here. For a vertical slider that formula adds
    // 1, which is taken off again: 25 pixels up in a height of 100 give 1.25, then 0.25.
    float d = getNormalizedValueFromPosition (e.getOffsetFromDragStart());
    if (orientation == VERTICAL)
        d -= 1.0f;
    float factor = 1.0f;
    if (e.mods.isAltDown())
        if (auto* gs = GlobalSettings::getInstanceWithoutCreating(); gs != nullptr && gs->altScaleFactor != nullptr)
            factor = gs->altScaleFactor->floatValue();
    // The factor applies to the whole distance since the press. From 0.5 with a scaleFactor of 1,
    // a distance of 0.25 leads to 0.75, and with an Alt factor of 0.1 to 0.525.
    return initNormalizedValue + factor * scaleFactor * d;
}

int FloatSliderUI::getDrawPos()
{
    const bool horizontal = orientation == HORIZONTAL;
    // The parameter keeps its old value until the release, so the drawing follows the mouse
    // instead.
    if (setValueOnRelease)
        return horizontal ? getMouseXYRelative().x : getMouseXYRelative().y;
    return (int) ((float) (horizontal ? getWidth() : getHeight()) * getParamNormalizedValue());
}

float FloatSliderUI::getAngleForValue (float v, float inset)
{
    auto* p = parameter.get();
    if (p == nullptr)
        return 0.0f;

    const double mn = useCustomRange ? (double) customRangeMin : (double) p->minimumValue;
    const double mx = useCustomRange ? (double) customRangeMax : (double) p->maximumValue;
    // An empty range counts as 0 to avoid dividing by zero. A value may lie outside a custom
    // range, so there the result is limited to the arc. Half-way with no inset gives 135 degrees,
    // returned in radians.
    double n = mx == mn ? 0.0 : ((double) v - mn) / (mx - mn);
    if (useCustomRange)
        n = jlimit (0.0, 1.0, n);
    return (float) ((inset + (270.0 - inset) * n) * 0.017453292);
}

void FloatSliderUI::drawRotary (Graphics& g, Colour colour, float start, float end, float inset)
{
    // Equal ends would enclose no area, so nothing is drawn.
    if (start == end)
        return;

    const float cx = (float) (getWidth() / 2), cy = (float) (getHeight() / 2);
    const float d = (float) (jmin (getWidth(), getHeight()) - 4);
    const float r = d * 0.5f;
    const float a1 = getAngleForValue (start, inset), a2 = getAngleForValue (end, inset);
    const float rotation = -2.3561945f;

    // Angle 0 lies at the lower left, 270 degrees at the lower right.
    Path path;
    // The outer arc runs forwards and the inner one back, which closes into a ring segment. In a
    // 100 × 100 widget r is 48: an inset of 0 gives radii 48 and 28.8, an inset of 2 gives 46 and
    // 30.8, so the fill lies 2 pixels inside the background ring on both edges.
    const float outer = r - inset, inner = r - 0.2f * d + inset;
    path.addCentredArc (cx, cy, outer, outer, rotation, a1, a2, true);
    path.addCentredArc (cx, cy, inner, inner, rotation, a2, a1, false);
    path.closeSubPath();

    g.setColour (colour);
    g.fillPath (path.createPathWithRoundedCorners (4.0f));
    g.setColour (colour.brighter (0.2f));
    g.strokePath (path, PathStrokeType (1.0f, PathStrokeType::mitered, PathStrokeType::butt));
}

String FloatSliderUI::getValueText()
{
    auto* p = parameter.get();
    if (p == nullptr)
        return {};

    String text;
    // -1 shows a whole number and 0 the parameter's own text. With 2 decimals, 1.239 is formatted
    // with three and cut to 1.23.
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

    // The parameter does not know the widget's custom range, so a position in it is turned into a
    // real value first.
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

    // With a custom range the old value comes from initValue, stored at the press, and
    // oldNormalized is not used.
    if (useCustomRange)
        p->setUndoableValueOnSelection (initValue, getValueFromNormalized (newNormalized));
    else
        p->setUndoableNormalizedValueOnSelection (oldNormalized, newNormalized);
}

void FloatSliderUI::drawBG (Graphics& g)
{
    const Colour bg = useCustomBGColor ? customBGColor : Colour (0xFF222222).darker (0.1f).withAlpha (0.8f);
    if (orientation == ROTARY)
    {
        if (auto* p = parameter.get())
        {
            const float mn = useCustomRange ? (float) (double) customRangeMin : (float) (double) p->minimumValue;
            const float mx = useCustomRange ? (float) (double) customRangeMax : (float) (double) p->maximumValue;
            drawRotary (g, bg, mn, mx, 0.0f);
        }
        return;
    }

    g.setColour (bg);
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
    // Only a range with zero strictly inside fills from zero. Ranges such as 0 to 1 or -1 to 0
    // fill from their minimum.
    const bool aroundZero = mn < 0.0 && mx > 0.0;

    if (orientation == ROTARY)
    {
        const float v = p->floatValue();
        // The fill spans zero and the value, on either side. At exactly zero it is widened to
        // -0.01 to 0.01, because drawRotary skips equal ends.
        if (aroundZero)
            drawRotary (g, fill, v == 0.0f ? -0.01f : jmin (0.0f, v), v == 0.0f ? 0.01f : jmax (0.0f, v), 2.0f);
        else
            drawRotary (g, fill, (float) mn, v, 2.0f);
    }
    else if (orientation == VERTICAL)
    {
        // The bar grows from the bottom: in a height of 100, a position of 30 is drawn from y 71,
        // 28 pixels high.
        const int h = jmin (pos, getHeight());
        g.fillRoundedRectangle (1.0f, (float) (getHeight() - h + 1), (float) jmax (0, getWidth() - 2), (float) jmax (0, h - 2), 2.0f);
    }
    else if (aroundZero)
    {
        // The zero line, and the bar from zero to the value.
        const float zeroX = (float) ((0.0 - mn) * getWidth() / (mx - mn));
        g.drawVerticalLine ((int) zeroX, 1.0f, (float) getHeight() - 1.0f);
        if (p->floatValue() != 0.0f)
        {
            // With a range of -1 to 3 in a width of 200, zero lies at 50. A value of 1 fills from
            // 50 to 100, and -0.5 from 25 to 51.
            const int x1 = (int) jmin (zeroX, (float) pos), x2 = (int) jmax (zeroX + 1.0f, (float) pos);
            g.fillRoundedRectangle ((float) x1, 1.0f, (float) jmax (0, x2 - x1), (float) jmax (0, getHeight() - 2), 2.0f);
        }
    }
    else
    {
        g.fillRoundedRectangle (1.0f, 1.0f, (float) jmax (0, jmin (pos, getWidth()) - 2), (float) jmax (0, getHeight() - 2), 2.0f);
    }

    // Stored before the early return below, since valueChanged needs it even when no text is
    // drawn.
    lastDrawPos = pos;

    if (! showLabel && ! showValue)
        return;

    String text;
    if (showLabel)
        text = getLabelText();
    if (showLabel && showValue)
        text += orientation == ROTARY ? "\n" : " : ";
    if (showValue)
    {
        lastValueText = getValueText();
        text += lastValueText;
    }

    Rectangle<int> box = getLocalBounds();
    float base = (float) box.getHeight();
    if (orientation == VERTICAL)
    {
        // The text is turned to read from bottom to top, so the box's width is the slider's
        // height: a 20 × 100 slider gets a box 100 wide and 10 high.
        g.addTransform (AffineTransform::rotation (-MathConstants<float>::halfPi).translated (0.0f, (float) getHeight()));
        box = { 0, (getWidth() - 10) / 2, getHeight(), 10 };
        base = (float) getHeight();
    }
    else if (orientation == ROTARY)
    {
        const int side = (int) ((float) jmin (getWidth(), getHeight()) * 0.5f);
        box = Rectangle<int> (side, side).withCentre (getLocalBounds().getCentre());
        base = (float) side / 3.0f;
    }

    // A horizontal slider 20 high gets a 14 point font, and 16 is the most without a custom size.
    // A very small slider can give zero or less here, so setFont below uses at least 1.
    const float fh = customTextSize > 0 ? (float) customTextSize : jmin (16.0f, (float) (int) (base - 6.0f));
    if (customTextSize > 0)
        box = { 2, 2, jmax (0, getWidth() - 4), jmax (0, getHeight() - 4) };

    g.setColour (useCustomTextColor ? customTextColor : Colour (0xFFCCCCCC));
    g.setFont (Font (jmax (1.0f, fh), p->valueOverridden ? Font::bold : Font::plain));
    g.drawFittedText (text, box, Justification::centred, orientation == ROTARY ? 2 : 1, 0.0f);
}

void FloatSliderUI::mouseDownInternal (const MouseEvent& e)
{
    auto* p = parameter.get();
    if (p == nullptr)
        return;

    // Both are read before anything below changes the value, because a relative drag and the undo
    // step start from them.
    initValue = p->floatValue();
    initNormalizedValue = getParamNormalizedValue();

    // A value that changes its object's parameters rebuilds the editor holding this slider.
    Component::SafePointer<Component> safe (this);

    if (e.mods.isLeftButtonDown())
    {
        if (e.mods.isCommandDown())
        {
            p->resetValueOnSelection();
        }
        else
        {
            setMouseCursor (MouseCursor::NoCursor);
            // In absolute mode the value jumps to the pointer at the press; otherwise it stays
            // until the mouse moves.
            if (absoluteMode)
                setParamNormalizedValue (getValueFromMouse());
        }
    }

    if (safe != nullptr)
        repaint();
}

void FloatSliderUI::mouseDrag (const MouseEvent& e)
{
    if (! canBeEdited (true))
        return;

    if (setValueOnRelease)
    {
        // Only the drawing follows the mouse here; the value is set in mouseUpInternal.
        repaint();
        return;
    }

    if (e.mods.isLeftButtonDown() && ! e.mods.isCommandDown())
        setParamNormalizedValue (absoluteMode ? getValueFromMouse() : getValueFromPosition (e));
}

void FloatSliderUI::mouseUpInternal (const MouseEvent& e)
{
    auto* p = parameter.get();
    // A Ctrl+click was finished at the press and did not hide the cursor, so nothing is left to
    // record or restore.
    if (p == nullptr || (e.mods.isLeftButtonDown() && e.mods.isCommandDown()))
        return;

    Component::SafePointer<Component> safe (this);

    if (setUndoableValueOnMouseUp)
    {
        if (setValueOnRelease)
        {
            // The parameter still has its old value, so this one call both sets the new value and
            // records it. A release at the starting position records nothing.
            if (getValueFromMouse() != initNormalizedValue)
                setParamNormalizedValueUndoable (initNormalizedValue, getValueFromMouse());
        }
        else if (p->floatValue() != initValue)
        {
            // The drag already set the value: the step records it from the press.
            setParamNormalizedValueUndoable (initNormalizedValue, getParamNormalizedValue());
        }
    }

    // Setting the value may have deleted this slider, so its members must not be touched before
    // this check.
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

    // A change too small to see causes no repaint: in a width of 200, 0.5001 and 0.502 both give
    // position 100. Text that is shown is compared too, as it can change while the position stays
    // the same.
    if (getDrawPos() != lastDrawPos || (showValue && getValueText() != lastValueText))
        requestRepaint();
}

} // namespace juce
