namespace juce
{

int ParameterUI::nextFocusOrder = 0;

namespace
{
    Array<Controllable*> asControllables (const Array<Parameter*>& list)
    {
        Array<Controllable*> result;
        for (auto* p : list)
            result.add (p);
        return result;
    }

    /** The components of a number or of an array of numbers. */
    Array<double> componentsOf (const var& v)
    {
        Array<double> result;
        if (auto* a = v.getArray())
            for (auto& x : *a)
                result.add ((double) x);
        else
            result.add ((double) v);
        return result;
    }

    var fromComponents (const Array<double>& c, bool asArray)
    {
        if (! asArray)
            return c.isEmpty() ? var (0.0) : var (c.getFirst());
        var result;
        for (auto x : c)
            result.append (x);
        return result;
    }
}

ParameterUI::ParameterUI (Array<Parameter*> list, int timerID)
    : ControllableUI (asControllables (list)),
      UITimerTarget (timerID, "ParameterUI"),
      parameter (list.isEmpty() ? nullptr : list.getFirst())
{
    for (auto* p : list)
        parameters.add (p);

    if (auto* p = parameter.get())
    {
        // One widget edits the same parameter of every selected object.
        for (auto* e : p->getSelectedEquivalentParameters())
            if (! parameters.contains (e))
                parameters.add (e);
    }

    for (auto& ref : parameters)
        if (auto* p = ref.get(); p != nullptr && ! p->isBeingDestroyed)
            p->addAsyncParameterListener (this);
}

ParameterUI::~ParameterUI()
{
    for (auto& ref : parameters)
    {
        if (auto* p = ref.get())
        {
            p->editStartValue = var();
            p->editStartValueStored = false;
            if (! p->isBeingDestroyed)
                p->removeAsyncParameterListener (this);
        }
    }
}

void ParameterUI::takeNextFocusOrder()
{
    setExplicitFocusOrder (nextFocusOrder++);
}

bool ParameterUI::canBeEdited (bool checkFeedbackOnly)
{
    auto* p = parameter.get();
    if (p == nullptr)
        return false;
    return ControllableUI::canBeEdited (checkFeedbackOnly) || p->controlMode != Parameter::MANUAL;
}

void ParameterUI::mouseDoubleClick (const MouseEvent& e)
{
    if (showEditWindowOnDoubleClick && ! e.mods.isShiftDown() && ! e.mods.isCommandDown() && ! e.mods.isAltDown())
        showEditWindow();
}

void ParameterUI::repaintTarget()
{
    if (parameter == nullptr || ! isShowing())
        return;

    handlePaintTimerInternal();
}

bool ParameterUI::hasDifferentValues()
{
    auto* p = parameter.get();
    if (p == nullptr || parameters.size() < 2)
        return false;

    const var v = p->getValue();
    for (auto& ref : parameters)
        if (auto* other = ref.get(); other != nullptr && other != p && ! p->valuesAreEqual (v, other->getValue()))
            return true;
    return false;
}

void ParameterUI::paintOverChildren (Graphics& g)
{
    ControllableUI::paintOverChildren (g);

    if (parameter == nullptr || ! hasDifferentValues())
        return;

    const Rectangle<float> r (1.0f, 1.0f, (float) jmax (0, getWidth() - 2), (float) jmax (0, getHeight() - 2));
    g.setColour (Colours::yellow.withAlpha (0.12f));
    g.fillRoundedRectangle (r, 2.0f);
    g.setColour (Colours::yellow.withAlpha (0.9f));
    g.drawRoundedRectangle (r, 2.0f, 1.5f);
}

void ParameterUI::newMessage (const Parameter::ParameterEvent& e)
{
    auto* p = parameter.get();
    if (p == nullptr)
        return;

    if (e.parameter != p)
    {
        // An equivalent changed: the frame may come or go.
        requestRepaint();
        repaint();
        return;
    }

    switch (e.type)
    {
        case Parameter::ParameterEvent::VALUE_CHANGED:
            valueChanged (e.value);
            break;
        case Parameter::ParameterEvent::RANGE_CHANGED:
            rangeChanged (p);
            break;
        case Parameter::ParameterEvent::CONTROL_MODE_CHANGED:
        case Parameter::ParameterEvent::EXPRESSION_STATE_CHANGED:
            controlModeChanged (p);
            repaint();
            break;
        case Parameter::ParameterEvent::DISPLAY_SETTING_CHANGED:
        default:
            break;
    }
}

void ParameterUI::setCustomRange (var min, var max)
{
    useCustomRange = true;
    customRangeMin = min;
    customRangeMax = max;
    rangeChanged (parameter.get());
    requestRepaint();
}

void ParameterUI::clearCustomRange()
{
    if (! useCustomRange)
        return;

    useCustomRange = false;
    customRangeMin = var();
    customRangeMax = var();
    rangeChanged (parameter.get());
    requestRepaint();
}

var ParameterUI::getNormalizedValue()
{
    auto* p = parameter.get();
    if (p == nullptr)
        return 0.0;
    if (! useCustomRange)
        return p->getNormalizedValue();

    const var v = p->getValue();
    const auto values = componentsOf (v), mins = componentsOf (customRangeMin), maxs = componentsOf (customRangeMax);
    Array<double> result;
    for (int i = 0; i < values.size(); ++i)
    {
        const double mn = mins[jmin (i, mins.size() - 1)], mx = maxs[jmin (i, maxs.size() - 1)];
        result.add (mn == mx ? 0.0 : jlimit (0.0, 1.0, (values[i] - mn) / (mx - mn)));
    }
    return fromComponents (result, v.isArray());
}

var ParameterUI::getValueFromNormalized (var normalized)
{
    auto* p = parameter.get();
    if (p == nullptr)
        return var();

    const var mnVar = useCustomRange ? customRangeMin : p->minimumValue;
    const var mxVar = useCustomRange ? customRangeMax : p->maximumValue;
    const auto values = componentsOf (normalized), mins = componentsOf (mnVar), maxs = componentsOf (mxVar);
    Array<double> result;
    for (int i = 0; i < values.size(); ++i)
    {
        const double n = useCustomRange ? jlimit (0.0, 1.0, values[i]) : values[i];
        const double mn = mins[jmin (i, mins.size() - 1)], mx = maxs[jmin (i, maxs.size() - 1)];
        result.add ((mx - mn) * n + mn);
    }
    return fromComponents (result, normalized.isArray());
}

var ParameterUI::constrainValueToCustomRange (var value)
{
    if (! useCustomRange)
        return value;

    const auto values = componentsOf (value), mins = componentsOf (customRangeMin), maxs = componentsOf (customRangeMax);
    Array<double> result;
    for (int i = 0; i < values.size(); ++i)
        result.add (jlimit (mins[jmin (i, mins.size() - 1)], maxs[jmin (i, maxs.size() - 1)], values[i]));
    return fromComponents (result, value.isArray());
}

double ParameterUI::evaluateExpression (const String& text)
{
    String error;
    Expression e (text, error);
    if (error.isNotEmpty())
    {
        NLOGERROR ("ParameterUI", "Error parsing this expression !");
        return 0.0;
    }

    String evaluationError;
    const double result = e.evaluate (Expression::Scope(), evaluationError);
    return evaluationError.isEmpty() ? result : 0.0;
}

} // namespace juce
