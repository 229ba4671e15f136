/*
 * Lays out the X and Y sliders of a 2D point side by side and, when allowed, a toggle that opens a
 * larger P2DUI editor below them. The toggle only changes a flag on the parameter;
 * updateExtendedEditor compares that flag with the editor's existence and creates or removes it.
 * Whether extendedEditorUI is null then decides the row height, the layout and the direction of
 * the arrow.
 */
namespace juce
{

DoubleSliderUI::DoubleSliderUI (Array<Point2DParameter*> list)
    : PointSlidersUI (asBaseClassArray<Parameter> (list), { "X", "Y" }),
      pointParameters (list),
      pointParameter (list.isEmpty() ? nullptr : list.getFirst()),
      xParam (*componentParams[0]),
      yParam (*componentParams[1]),
      xUI (componentUIs[0]),
      yUI (componentUIs[1]),
      canShowExtendedEditor (pointParameter != nullptr && pointParameter->hasRange())
{
    // Virtual calls made while the base class is being constructed do not reach the overrides
    // here, so state and layout are applied once this class is set up.
    refreshState();
    resized();
}

DoubleSliderUI::~DoubleSliderUI()
{
    extendedEditorUI.reset();
}

bool DoubleSliderUI::offersToggle() const
{
    return canShowExtendedEditor && pointParameter != nullptr && parameter != nullptr && pointParameter->extendedEditorAllowed;
}

int DoubleSliderUI::getRowHeight()
{
    // With the extended editor open, the slider row takes only the font-based height and leaves
    // the rest to the editor.
    return extendedEditorUI != nullptr ? jmin (getHeight(), (int) rowFontSize()) : getHeight();
}

void DoubleSliderUI::layoutSliders (Rectangle<int> r)
{
    if (offersToggle())
    {
        // The toggle is a square at the left. In a 210 x 20 row it takes 20 pixels, leaving 190: X
        // gets 190 / 2 - 5 = 90, the gap 10 and Y the last 90.
        const int s = jmin (r.getWidth(), r.getHeight());
        extendedEditorToggleRect = r.withWidth (s).toFloat();
        r.removeFromLeft (s);
    }
    else
    {
        extendedEditorToggleRect = {};
    }

    xUI->setBounds (r.removeFromLeft (jmax (0, r.getWidth() / 2 - 5)));
    r.removeFromLeft (jmin (10, r.getWidth()));
    yUI->setBounds (r);

    if (extendedEditorUI != nullptr)
    {
        const int rowH = getRowHeight();
        const int gap = jmin (2, getHeight() - rowH);
        extendedEditorUI->setBounds (0, rowH + gap, getWidth(), getHeight() - rowH - gap);
    }
}

void DoubleSliderUI::paintAfterLabel (Graphics& g)
{
    if (! offersToggle())
        return;

    const auto i = extendedEditorToggleRect.reduced (4.0f).withWidth (jmax (0.0f, extendedEditorToggleRect.getWidth() - 8.0f))
                                                          .withHeight (jmax (0.0f, extendedEditorToggleRect.getHeight() - 8.0f));
    Path p;
    // The arrow points right while the editor is closed and down while it is open.
    if (extendedEditorUI == nullptr)
        p.addTriangle (i.getTopLeft(), { i.getRight(), i.getCentreY() }, i.getBottomLeft());
    else
        p.addTriangle (i.getTopLeft(), i.getTopRight(), { i.getCentreX(), i.getBottom() });
    p = p.createPathWithRoundedCorners (3.0f);

    Colour c (0xFF666666);
    if (isMouseOverOrDragging() && i.contains (getMouseXYRelative().toFloat()))
        c = c.brighter (0.4f);
    g.setColour (c);
    g.fillPath (p);
}

void DoubleSliderUI::mouseDownInternal (const MouseEvent& e)
{
    // The whole square accepts the click, not just the inset arrow. The press is not passed to the
    // sliders' handler, and the flag is cleared since no point value is being edited; the next
    // ordinary press sets it again.
    if (offersToggle() && extendedEditorToggleRect.contains (e.getEventRelativeTo (this).position))
    {
        setUndoableValueOnMouseUp = false;
        pointParameter->setShowExtendedEditor (! pointParameter->showExtendedEditor);
        return;
    }
    setUndoableValueOnMouseUp = true;
    PointSlidersUI::mouseDownInternal (e);
}

void DoubleSliderUI::refreshStateInternal()
{
    PointSlidersUI::refreshStateInternal();
    updateExtendedEditor();
}

void DoubleSliderUI::customRangeChanged()
{
    // A closed editor needs nothing: updateExtendedEditor hands over the current custom range when
    // it creates one.
    if (extendedEditorUI == nullptr)
        return;
    if (useCustomRange)
        extendedEditorUI->setCustomRange (customRangeMin, customRangeMax);
    else
        extendedEditorUI->clearCustomRange();
}

void DoubleSliderUI::updateExtendedEditor()
{
    if (parameter == nullptr || pointParameter == nullptr)
        return;

    if (pointParameter->showExtendedEditor && canShowExtendedEditor)
    {
        // A refresh that finds the editor already in the wanted state returns here, so repeated
        // refreshes neither rebuild it nor reset the component's size.
        if (extendedEditorUI != nullptr)
            return;
        extendedEditorUI = std::make_unique<P2DUI> (Array<Point2DParameter*> { pointParameter });
        if (useCustomRange)
            extendedEditorUI->setCustomRange (customRangeMin, customRangeMax);
        addAndMakeVisible (extendedEditorUI.get());
        // Adding the width to the row and its 2 pixel gap leaves a square for the editor: at width
        // 200 and font size 16 the height is 218, and the editor gets 200 x 200.
        setSize (getWidth(), (int) (rowFontSize() + 2.0f + (float) getWidth()));
    }
    else
    {
        if (extendedEditorUI == nullptr)
            return;
        removeChildComponent (extendedEditorUI.get());
        extendedEditorUI.reset();
        setSize (getWidth(), (int) rowFontSize());
    }
    // setSize triggers a layout only when the size really changes, so the layout is also requested
    // directly for the case where it stays the same.
    resized();
    repaint();
}

} // namespace juce
