/*
 * Shows a multi-component point as a row of widgets over private float parameters and keeps the
 * two sides equal. An event from the point rewrites the components, while an event from a
 * component gathers them all into one array that is written to the point. isUpdatingFromPoint and
 * componentsEqual stop one direction from setting off the other. A press stores the point's value,
 * changes during it are written without undo, and the release records the step from the stored
 * value to the final one.
 */
namespace juce
{

namespace
{
    // A point's unbounded side is no bound for its component either.
    double componentBound (const var& bounds, int i, bool minimum)
    {
        // Bounds that are not an array mean an unbounded point, so the component gets the
        // noMinimum or noMaximum limit. A bound at or beyond that limit is returned as exactly the
        // limit.
        const double v = bounds.isArray() ? (double) bounds[i] : (minimum ? (double) Parameter::noMinimum : (double) Parameter::noMaximum);
        if (minimum)
            return v <= (double) Parameter::noMinimum ? (double) Parameter::noMinimum : v;
        return v >= (double) Parameter::noMaximum ? (double) Parameter::noMaximum : v;
    }
}

PointSlidersUI::PointSlidersUI (Array<Parameter*> list, const StringArray& names)
    : ParameterUI (list, -1)
{
    showEditWindowOnDoubleClick = false;
    auto* point = parameter.get();

    // Without a point these stay void, and the components below start at 0 with no bounds.
    var value, mn, mx;
    int decimals = 3;
    FloatParameter::UIType ui = FloatParameter::NONE;
    if (point != nullptr)
    {
        {
            // Value and bounds are copied under one lock, so the components start from a single
            // consistent state of the point.
            const SpinLock::ScopedLockType sl (point->valueLock);
            value = point->value;
            mn = point->minimumValue;
            mx = point->maximumValue;
        }
        if (auto* p2 = dynamic_cast<Point2DParameter*> (point))
        {
            decimals = p2->stringDecimals;
            ui = p2->defaultUI;
        }
        else if (auto* p3 = dynamic_cast<Point3DParameter*> (point))
        {
            decimals = p3->stringDecimals;
            ui = p3->defaultUI;
        }
    }

    for (int i = 0; i < names.size(); ++i)
    {
        auto* c = componentParams.add (new FloatParameter (names[i], names[i].toLowerCase() + "Param", value.isArray() ? (double) value[i] : 0.0,
                                                           componentBound (mn, i, true), componentBound (mx, i, false)));
        if (point != nullptr)
        {
            c->rangeSupported = point->rangeSupported;
            c->customizable = point->customizable;
        }
        c->setDefaultValue (0, false);
        c->stringDecimals = decimals;
        c->defaultUI = ui;
        // Changes of a component come back to this row through newMessage, which passes them on to
        // the point.
        c->addAsyncParameterListener (this);
    }

    for (auto* c : componentParams)
    {
        auto* w = dynamic_cast<ParameterUI*> (c->createWidget());
        jassert (w != nullptr);
        componentUIs.add (w);
        w->showLabel = false;
        w->showMenuOnRightClick = false;
        // The row records undo for the whole point; a step recorded by the component's widget
        // would concern its private parameter instead.
        w->setUndoableValueOnMouseUp = false;
        // Listening to nested children too lets a press anywhere inside a component's widget reach
        // the row, which then takes the starting value for undo.
        w->addMouseListener (this, true);
        addAndMakeVisible (w);
    }

    // This may call resized(), which during construction reaches this class's empty
    // layoutSliders(). A subclass has to lay out its sliders itself once it is constructed.
    setSize (200, (int) rowFontSize());
}

PointSlidersUI::~PointSlidersUI()
{
    // Listeners go first so that nothing calls back into a half-destroyed row. The widgets are
    // then deleted before the parameters they show.
    for (auto* c : componentParams)
        c->removeAsyncParameterListener (this);
    mouseDownValue = var();
    for (auto* w : componentUIs)
        w->removeMouseListener (this);
    componentUIs.clear();
    componentParams.clear();
}

var PointSlidersUI::componentsValue() const
{
    Array<var> v;
    for (auto* c : componentParams)
        v.add (c->floatValue());
    return v;
}

bool PointSlidersUI::componentsEqual (const var& v) const
{
    if (! v.isArray() || v.size() < componentParams.size())
        return false;
    for (int i = 0; i < componentParams.size(); ++i)
        if (componentParams[i]->floatValue() != (float) (double) v[i])
            return false;
    return true;
}

void PointSlidersUI::getLabelMetrics (int rowH, float& fontHeight, int& labelWidth)
{
    // A row 40 high and at least as wide gives a font of 24; one 20 high gives 4, which is raised
    // to 12.
    fontHeight = jlimit (12.0f, 40.0f, (float) (jmin (getWidth(), rowH) - 16));
    const auto text = getLabelText();
    // The name leaves at least 60 pixels to the sliders. In a row 50 wide the limit is -10, which
    // the next line turns into 0, so the label disappears first.
    labelWidth = jmin ((int) std::ceil (Font (fontHeight).getStringWidthFloat (text)) + 10, getWidth() - 60, getWidth());
    labelWidth = jmax (0, labelWidth);
}

void PointSlidersUI::resized()
{
    const int rowH = getRowHeight();
    Rectangle<int> r (0, 0, getWidth(), rowH);

    if (showLabel)
    {
        float fh; int lw;
        getLabelMetrics (rowH, fh, lw);
        r.removeFromLeft (lw);
        r.removeFromLeft (jmin (2, r.getWidth()));
    }

    layoutSliders (r);
}

void PointSlidersUI::paint (Graphics& g)
{
    if (showLabel)
    {
        const int rowH = getRowHeight();
        float fh; int lw;
        // The same metrics as in resized(), so the name is drawn exactly in the strip that was
        // kept free of sliders.
        getLabelMetrics (rowH, fh, lw);
        g.setFont (Font (fh));
        g.setColour (useCustomTextColor ? customTextColor : Colour (0xFFCCCCCC));
        g.drawFittedText (getLabelText(), Rectangle<int> (0, 0, lw, rowH), Justification::centred, 1, 0.0f);
    }
    paintAfterLabel (g);
}

void PointSlidersUI::writeComponentsFromPoint()
{
    auto* point = parameter.get();
    if (point == nullptr)
        return;
    const var v = point->getValue();
    // The flag marks the writes below as coming from the point, so that newMessage does not send
    // half-updated components back to it.
    isUpdatingFromPoint = true;
    for (int i = 0; i < componentParams.size(); ++i)
        componentParams[i]->setValue (v.isArray() ? (double) (float) (double) v[i] : 0.0, false, false, true);
    isUpdatingFromPoint = false;
}

void PointSlidersUI::newMessage (const Parameter::ParameterEvent& e)
{
    ParameterUI::newMessage (e);

    auto* point = parameter.get();
    if (point == nullptr)
        return;

    if (e.type == Parameter::ParameterEvent::DISPLAY_SETTING_CHANGED)
        displaySettingChanged();

    // The point is the source here: its event refreshes the components and goes no further.
    if (e.parameter == point)
    {
        writeComponentsFromPoint();
        return;
    }

    bool isComponent = false;
    for (auto* c : componentParams)
        isComponent |= e.parameter == c;

    if (! isComponent || isUpdatingFromPoint || ! canBeEdited (true))
        return;

    // The point already holds these values, as when a component's message arrives after
    // isUpdatingFromPoint was cleared. Writing again would add an undo step that changes nothing.
    if (componentsEqual (point->getValue()))
        return;

    const var newValue = componentsValue();
    auto* undo = UndoMaster::getInstanceWithoutCreating();
    // During a press the release records the step, and while an undo or redo runs its changes must
    // not be recorded as new ones. Both cases set the value plainly.
    if (isPartOfThePress() || (undo != nullptr && undo->isPerformingAction()))
        point->setValueOnSelection (newValue);
    else
        point->setUndoableValueOnSelection (point->getValue(), newValue);
}

bool PointSlidersUI::isPartOfThePress() const
{
    // From the press reaching the row to its release reaching it. A press
    // elsewhere in the row first commits the text typed in a box, before the
    // press reaches the row: that commit is a step of its own. A box's "+"
    // steps it at the release, which reaches the box before the row, with
    // the button already up.
    return mouseDownValue.isArray();
}

void PointSlidersUI::mouseDownInternal (const MouseEvent&)
{
    if (auto* point = parameter.get())
        mouseDownValue = point->getValue();
}

void PointSlidersUI::mouseUpInternal (const MouseEvent&)
{
    // Taken first: the step may build the editor holding this row again.
    const var from = std::exchange (mouseDownValue, var());
    auto* point = parameter.get();
    if (point == nullptr || ! setUndoableValueOnMouseUp || ! from.isArray())
        return;

    // A drag that ends where it began leaves no undo step.
    if (componentsEqual (from))
        point->resetLastValueOnSelection();
    else
        point->setUndoableValueOnSelection (from, componentsValue());
}

void PointSlidersUI::refreshStateInternal()
{
    const bool editable = canBeEdited (true);
    // A press's release does not reach a row that cannot be edited.
    if (! editable)
        mouseDownValue = var();
    // feedbackOnly is the opposite of editable, so equal flags mean that the component is out of
    // date; the others are left alone.
    for (auto* c : componentParams)
        if (c->feedbackOnly == editable)
            c->setFeedbackOnly (! editable);

    for (auto* w : componentUIs)
    {
        w->useCustomBGColor = useCustomBGColor;
        w->customBGColor = customBGColor;
        w->useCustomFGColor = useCustomFGColor;
        w->customFGColor = customFGColor;
        w->useCustomTextColor = useCustomTextColor;
        w->customTextColor = customTextColor;
        w->showValue = showValue;
        w->showLabel = showLabel;
        w->refreshState();
    }
}

void PointSlidersUI::rangeChanged (Parameter* p)
{
    auto* point = parameter.get();
    if (p != point || point == nullptr)
        return;

    var mn, mx;
    {
        // The lock covers just the copy and is released before the components' ranges are set.
        const SpinLock::ScopedLockType sl (point->valueLock);
        mn = point->minimumValue;
        mx = point->maximumValue;
    }

    // A component whose value moves because its range shrank is not an edit of the point, so the
    // flag covers the whole loop.
    isUpdatingFromPoint = true;
    for (int i = 0; i < componentParams.size(); ++i)
    {
        componentParams[i]->setRange (componentBound (mn, i, true), componentBound (mx, i, false));
        // Parameters and widgets were added in the same order, so index i names the same component
        // in both. The custom range needs both ends as arrays; otherwise an earlier one is
        // removed.
        if (useCustomRange && customRangeMin.isArray() && customRangeMax.isArray())
            componentUIs[i]->setCustomRange (customRangeMin[i], customRangeMax[i]);
        else
            componentUIs[i]->clearCustomRange();
    }
    customRangeChanged();
    isUpdatingFromPoint = false;
}

// The row passes itself along because its custom range limits the typed values.
void PointSlidersUI::showEditWindowInternal()
{
    if (auto* point = parameter.get())
        PointEditWindows::showValuesWindow (*this, *point);
}

void PointSlidersUI::showEditRangeWindow()
{
    if (auto* point = parameter.get())
        PointEditWindows::showBoundsWindow (*this, *point);
}

} // namespace juce
