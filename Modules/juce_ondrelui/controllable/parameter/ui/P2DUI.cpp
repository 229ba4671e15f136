/*
 * Shows a two-dimensional value as a dot on a canvas and lets drags move it. resized derives
 * canvasRect from the range and the stretch flag, and both painting and dragging read it, so a
 * change of either needs resized before the repaint. A press stores the value twice: the
 * normalized copy is the base of the live drag, and the plain copy is the start of the undo step
 * recorded on release.
 */
namespace juce
{

P2DUI::P2DUI (Array<Point2DParameter*> list)
    : ParameterUI (asBaseClassArray<Parameter> (list), 0),
      pointParameters (list),
      pointParameter (list.isEmpty() ? nullptr : list.getFirst())
{
    // The crosshair and the dot's colour depend on the mouse, so entering, leaving and pressing
    // must repaint.
    setRepaintsOnMouseActivity (true);
}

Rectangle<float> P2DUI::canvasFor (int width, int height, var mn, var mx, bool stretch)
{
    Rectangle<float> area (2.0f, 2.0f, (float) jmax (0, width - 4), (float) jmax (0, height - 4));
    if (stretch)
        return area;

    const float rangeX = (float) ((double) mx[0] - (double) mn[0]);
    const float rangeY = (float) ((double) mx[1] - (double) mn[1]);
    // A range that is empty or reversed on either axis is treated as square, which also avoids a
    // division by zero.
    const float ratio = rangeX > 0.0f && rangeY > 0.0f ? rangeX / rangeY : 1.0f;
    const float a = area.getHeight() > 0.0f ? area.getWidth() / area.getHeight() : std::numeric_limits<float>::infinity();

    Rectangle<float> canvas = area;
    // Fits the range's aspect into the area and centres it. A widget of 200 by 104 has an area of
    // 196 by 100, so a is 1.96. A 1 by 1 range then gives a canvas of 100 by 100 at x 50, and a 4
    // by 1 range one of 196 by 49.
    if (ratio > a)
        canvas.setHeight (area.getWidth() / ratio);
    else
        canvas.setWidth (area.getHeight() * ratio);

    return canvas.withPosition (area.getX() + (area.getWidth() - canvas.getWidth()) * 0.5f,
                                area.getY() + (area.getHeight() - canvas.getHeight()) * 0.5f);
}

void P2DUI::resized()
{
    if (parameter == nullptr || pointParameter == nullptr)
        return;

    var mn, mx;
    if (useCustomRange)
    {
        mn = customRangeMin;
        mx = customRangeMax;
    }
    else
    {
        // Both limits are copied under one lock so that they belong to the same range; the lock is
        // released before the canvas is computed.
        const SpinLock::ScopedLockType sl (pointParameter->valueLock);
        mn = pointParameter->minimumValue;
        mx = pointParameter->maximumValue;
    }
    canvasRect = canvasFor (getWidth(), getHeight(), mn, mx, pointParameter->extendedEditorStretchMode);
}

Point<float> P2DUI::dotCentre()
{
    const var n = getNormalizedValue();
    float nx = n.isArray() ? (float) (double) n[0] : 0.0f;
    float ny = n.isArray() ? (float) (double) n[1] : 0.0f;
    if (pointParameter->extendedEditorInvertX)
        nx = 1.0f - nx;
    if (pointParameter->extendedEditorInvertY)
        ny = 1.0f - ny;

    // The inset of 4.5 is the dot's radius and keeps it inside the canvas: on one 100 wide at x
    // 50, 0 lands at 54.5 and 1 at 145.5. Y is flipped because screen coordinates grow downwards.
    return { canvasRect.getX() + 4.5f + nx * jmax (0.0f, canvasRect.getWidth() - 9.0f),
             canvasRect.getY() + 4.5f + (1.0f - ny) * jmax (0.0f, canvasRect.getHeight() - 9.0f) };
}

void P2DUI::paint (Graphics& g)
{
    if (parameter == nullptr || pointParameter == nullptr)
        return;

    const Colour bg = useCustomBGColor ? customBGColor : Colour (0xFF222222);
    g.setColour (bg.darker (0.3f));
    g.fillRoundedRectangle (1.0f, 1.0f, (float) jmax (0, getWidth() - 2), (float) jmax (0, getHeight() - 2), 2.0f);
    g.setColour (bg);
    g.fillRoundedRectangle (canvasRect, 2.0f);
    g.setColour (bg.brighter (0.2f));
    g.drawRoundedRectangle (canvasRect, 2.0f, customContourThickness);

    if (showLabel || showValue)
    {
        g.setColour (bg.brighter (0.15f));
        const auto canvas = canvasRect.toNearestInt();
        if (showLabel)
            g.drawFittedText (pointParameter->niceName, canvas, Justification::centred, 3, 0.0f);
        if (showValue)
        {
            float px, py;
            {
                // Copies both coordinates under the lock, so they match each other and the drawing
                // runs without holding it.
                const SpinLock::ScopedLockType sl (pointParameter->valueLock);
                px = pointParameter->x;
                py = pointParameter->y;
            }
            g.drawFittedText (String (px, 4), Rectangle<float> (canvasRect.getX(), canvasRect.getBottom() - 16.0f, canvasRect.getWidth(), 16.0f).toNearestInt(),
                              Justification::centred, 3, 0.0f);
            // Turns the text a quarter to the left, so it reads upwards in a 16-pixel strip along
            // the canvas's right edge.
            const auto t = AffineTransform::rotation (-MathConstants<float>::halfPi).translated (canvasRect.getRight() - 16.0f, canvasRect.getBottom());
            g.addTransform (t);
            g.drawFittedText (String (py, 4), Rectangle<int> (0, 0, (int) canvasRect.getHeight(), 16), Justification::centred, 3, 0.0f);
            // Undoes the rotation; without this the crosshair and the dot below would be drawn
            // turned as well.
            g.addTransform (t.inverted());
        }
    }

    const auto c = dotCentre();

    if (isMouseOverOrDragging (false))
    {
        g.setColour (bg.brighter (0.1f));
        if (getWidth() > 0)
            g.drawHorizontalLine ((int) c.y, 0.0f, (float) getWidth());
        if (getHeight() > 0)
            g.drawVerticalLine ((int) c.x, 0.0f, (float) getHeight());
    }

    const bool editable = canBeEdited (true);
    Colour dot = useCustomFGColor ? customFGColor : (editable ? Colour (0xFF99FF66) : Colour (0xFF18B5EF));
    if (editable)
    {
        // The pressed colour is tested first, as a pressed pad is usually hovered too. A point
        // that can't be edited keeps its colour in both cases.
        if (isMouseButtonDownAnywhere() && isMouseOver (false))
            dot = Colour (0xFFFF922F);
        else if (isMouseOver (false))
            dot = dot.brighter (0.4f);
    }
    g.setColour (dot);
    g.fillEllipse (c.x - 4.5f, c.y - 4.5f, 9.0f, 9.0f);
}

void P2DUI::mouseDownInternal (const MouseEvent&)
{
    if (pointParameter == nullptr)
        return;
    mouseDownValue = pointParameter->getValue();
    mouseDownNormalizedValue = getNormalizedValue();
    setMouseCursor (MouseCursor::NoCursor);
    repaint();
}

void P2DUI::mouseDrag (const MouseEvent& e)
{
    if (parameter == nullptr || pointParameter == nullptr || ! canBeEdited (true) || ! mouseDownNormalizedValue.isArray())
        return;

    // Distances count from the press and are added to the value stored there, not to the last one,
    // so rounding doesn't build up and returning to the start restores the point.
    const float dragX = (float) roundToInt (e.getDistanceFromDragStartX());
    const float dragY = (float) roundToInt (e.getDistanceFromDragStartY());
    // At least 1, as both are divisors below and the canvas may be empty.
    const float w = jmax (1.0f, canvasRect.getWidth()), h = jmax (1.0f, canvasRect.getHeight());

    float factor = 1.0f, dx = 0.0f, dy = 0.0f;
    // Alt holds X and halves the Y movement, and Shift holds Y. On a canvas 100 high, 50 pixels up
    // add 0.5 to Y, or 0.25 with Alt; with both keys the point stays put.
    if (e.mods.isAltDown())
        factor = 0.5f;
    else
        dx = dragX / w;
    if (! e.mods.isShiftDown())
        dy = -dragY * factor / h;
    if (pointParameter->extendedEditorInvertX)
        dx = -dx;
    if (pointParameter->extendedEditorInvertY)
        dy = -dy;

    const var n = Array<var> { (double) ((float) (double) mouseDownNormalizedValue[0] + dx),
                               (double) ((float) (double) mouseDownNormalizedValue[1] + dy) };
    // With a custom range the widget turns the fraction into a value itself; otherwise the
    // parameter does.
    if (useCustomRange)
        pointParameter->setValueOnSelection (getValueFromNormalized (n));
    else
        pointParameter->setNormalizedValueOnSelection (n);
}

void P2DUI::mouseUpInternal (const MouseEvent&)
{
    // Taking the start value also clears it, so a release without a stored press records nothing.
    // The members are reset now because none may be touched after the last call.
    const auto from = std::exchange (mouseDownValue, var());
    mouseDownNormalizedValue = var();
    setMouseCursor (MouseCursor::NormalCursor);
    repaint();

    // Last: a value that changes its object's parameters rebuilds the editor holding this view.
    if (pointParameter != nullptr && ! from.isVoid() && parameter != nullptr)
        pointParameter->setUndoableValueOnSelection (from, pointParameter->getValue());
}

void P2DUI::addPopupMenuItems (PopupMenu* menu)
{
    if (pointParameter == nullptr || parameter == nullptr)
        return;
    menu->addItem (stretchModeId, "Stretch Mode", true, pointParameter->extendedEditorStretchMode);
    menu->addItem (invertXId, "Invert X", true, pointParameter->extendedEditorInvertX);
    menu->addItem (invertYId, "Invert Y", true, pointParameter->extendedEditorInvertY);
}

void P2DUI::handleMenuChoice (int id)
{
    // The base reads ids from -100 down as custom ranges of numbers; a point has none.
    const bool padId = id == stretchModeId || id == invertXId || id == invertYId;
    if (! padId)
        ParameterUI::handleMenuChoice (id);
    else if (pointParameter != nullptr && parameter != nullptr)
    {
        if (id == stretchModeId)
            pointParameter->extendedEditorStretchMode = ! pointParameter->extendedEditorStretchMode;
        else if (id == invertXId)
            pointParameter->extendedEditorInvertX = ! pointParameter->extendedEditorInvertX;
        else if (id == invertYId)
            pointParameter->extendedEditorInvertY = ! pointParameter->extendedEditorInvertY;
        // Each is saved with the point.
        pointParameter->noteSavedFormChanged();
    }
    // Stretch mode changes the canvas, which resized recomputes; flipping the flag alone would
    // leave the old shape on screen.
    resized();
    requestRepaint();
}

void P2DUI::showEditWindowInternal()
{
    if (parameter != nullptr && pointParameter != nullptr)
        PointEditWindows::showValuesWindow (*this, *pointParameter);
}

void P2DUI::showEditRangeWindow()
{
    if (parameter != nullptr && pointParameter != nullptr)
        PointEditWindows::showBoundsWindow (*this, *pointParameter);
}

void P2DUI::valueChanged (const var&)
{
    requestRepaint();
}

void P2DUI::rangeChanged (Parameter*)
{
    // A new range can have a new aspect: going from 1 by 1 to 2 by 1 makes an unstretched canvas
    // twice as wide as it is high.
    resized();
    requestRepaint();
}

} // namespace juce
