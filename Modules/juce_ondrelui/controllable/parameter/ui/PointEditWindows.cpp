/*
 * Builds the windows in which a point's component values or bounds are typed, and applies them on
 * OK. Both entry points add text fields under indexed names such as "val0", hand a callback to
 * addButtonsAndRun and return while the window is still open. The callback reads the texts back by
 * the same names, so the prefixes and the count must match on both sides. The point or the widget
 * may be gone by then, so the callbacks hold weak references and test them first.
 */
namespace juce
{

namespace
{
    String pointKind (Parameter& point)     { return point.getValueComponentNames().size() == 3 ? "3D" : "2D"; }

    String floatText (var v)                { return String ((float) (double) v); }

    StringArray textsOf (AlertWindow& w, const String& prefix, int count)
    {
        StringArray texts;
        for (int i = 0; i < count; ++i)
            texts.add (w.getTextEditorContents (prefix + String (i)));
        return texts;
    }

    AlertWindow* makeWindow (const String& title, const String& message, Component* associated)
    {
        auto* w = new AlertWindow (title, message, MessageBoxIconType::NoIcon, associated);
        return w;
    }

    void addButtonsAndRun (AlertWindow* w, std::function<void (AlertWindow&)> onOK)
    {
        w->addButton ("OK", 1, KeyPress (KeyPress::returnKey));
        w->addButton ("Cancel", 0, KeyPress (KeyPress::escapeKey));
        // The last argument makes the window delete itself once dismissed. The callback runs
        // before that deletion, so w can still be read here; a result other than 1 applies
        // nothing.
        w->enterModalState (true, ModalCallbackFunction::create ([w, onOK] (int result)
        {
            if (result == 1)
                onOK (*w);
        }), true);
    }
}

var PointEditWindows::valueFromTexts (const StringArray& texts)
{
    Array<var> values;
    for (auto& t : texts)
        values.add ((double) t.getFloatValue());
    return values;
}

void PointEditWindows::boundsFromTexts (const StringArray& minTexts, const StringArray& maxTexts, var& minimum, var& maximum)
{
    Array<var> mins, maxs;
    for (int i = 0; i < minTexts.size(); ++i)
    {
        const float mn = minTexts[i].getFloatValue();
        mins.add ((double) mn);
        // A maximum below its minimum is raised to it, not swapped: "5" and "2" give the bounds 5
        // to 5.
        maxs.add ((double) jmax (mn, maxTexts[i].getFloatValue()));
    }
    minimum = mins;
    maximum = maxs;
}

void PointEditWindows::showValuesWindow (ParameterUI& ui, Parameter& point)
{
    const auto names = point.getValueComponentNames();
    auto* w = makeWindow ("Change point " + pointKind (point) + " values", "Set new values for this parameter", &ui);
    const var current = point.getValue();
    for (int i = 0; i < names.size(); ++i)
        w->addTextEditor ("val" + String (i), floatText (current[i]), "Value " + names[i]);

    Component::SafePointer<ParameterUI> safeUI (&ui);
    WeakReference<Parameter> safePoint (&point);
    const int count = names.size();
    addButtonsAndRun (w, [safeUI, safePoint, count] (AlertWindow& window)
    {
        auto* p = safePoint.get();
        if (safeUI == nullptr || p == nullptr)
            return;
        var v = valueFromTexts (textsOf (window, "val", count));
        // The custom range belongs to the widget, not to the point, so it is applied here, as it
        // stands when OK is pressed.
        if (safeUI->useCustomRange)
            v = safeUI->constrainValueToCustomRange (v);
        // The old value is read now, so undo returns to what the point held just before OK, even
        // if it changed while the window was open.
        p->setUndoableValueOnSelection (p->getValue(), v);
    });
}

void PointEditWindows::showBoundsWindow (ParameterUI& ui, Parameter& point)
{
    if (! point.customizable)
        return;

    const auto names = point.getValueComponentNames();
    auto* w = makeWindow ("Change point " + pointKind (point) + " bounds", "Set new bounds for this parameter", &ui);
    var mn, mx;
    {
        // Both bounds are copied under one lock so that they belong together; it is released
        // before the fields are built.
        const SpinLock::ScopedLockType sl (point.valueLock);
        mn = point.minimumValue;
        mx = point.maximumValue;
    }
    for (int i = 0; i < names.size(); ++i)
    {
        w->addTextEditor ("minVal" + String (i), floatText (mn[i]), "Minimum " + names[i]);
        w->addTextEditor ("maxVal" + String (i), floatText (mx[i]), "Maximum " + names[i]);
    }

    WeakReference<Parameter> safePoint (&point);
    const int count = names.size();
    addButtonsAndRun (w, [safePoint, count] (AlertWindow& window)
    {
        auto* p = safePoint.get();
        if (p == nullptr)
            return;
        var minimum, maximum;
        boundsFromTexts (textsOf (window, "minVal", count), textsOf (window, "maxVal", count), minimum, maximum);
        p->setUndoableRangeOnSelection (minimum, maximum);
    });
}

} // namespace juce
