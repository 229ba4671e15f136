/*
 * Implements what the value widgets share: following a parameter and its selected equivalents,
 * marking the control mode and differing values, offering the context menu and letting the user
 * type a value. Events enter through newMessage, which passes those of the main parameter to
 * virtual hooks. Edits from the menu and the call-out leave through the parameter's selection-wide
 * calls, so the widget does not store a value itself. Parameters are held by weak reference,
 * because they can vanish while a widget, a window or a call-out is still open. The numeric
 * helpers split a value into components, so numbers and arrays share one path.
 */
namespace juce
{

int ParameterUI::nextFocusOrder = 0;
std::function<void (ParameterUI*)> ParameterUI::customShowEditRangeWindowFunc;

namespace
{
    // Array<Parameter*> does not convert to Array<Controllable*>, although the pointers themselves
    // do, so the list is copied element by element.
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
        // A plain number gives one component and a void var gives a single 0. Only an empty array
        // gives an empty list.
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
        // asArray keeps the shape of the input, so a one-element array does not collapse into a
        // number. An empty list gives 0 for a number, and a void var for an array because nothing
        // is appended.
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

    // The equivalents are followed as well, since a change in one of them can make the yellow
    // frame appear or disappear.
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
            // The widget may go away in the middle of an edit, so the start value kept for undo is
            // cleared on each parameter that still exists. The listener is removed only from those
            // not already in destruction.
            p->setEditStartValue ({});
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
    // Without the second test, a driven parameter that the base class refuses would lose its
    // Control Mode submenu, and with it the way back to Manual.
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

    // Comparing with the first value is enough: for 3, 3, 5 the third one differs and ends the
    // search. Parameters that no longer exist are skipped.
    const var v = p->getValue();
    for (auto& ref : parameters)
        if (auto* other = ref.get(); other != nullptr && other != p && ! p->valuesAreEqual (v, other->getValue()))
            return true;
    return false;
}

void ParameterUI::paintOverChildren (Graphics& g)
{
    ControllableUI::paintOverChildren (g);

    auto* p = parameter.get();
    if (p == nullptr)
        return;

    // A parameter driven by something other than the user is tinted.
    Colour modeColour;
    // A default Colour is fully transparent, so in manual mode modeColour stays that way and the
    // fill below is skipped. Playback by a parrot replaces the colour of whatever mode is set.
    switch (p->controlMode)
    {
        case Parameter::EXPRESSION: modeColour = Colour (0xFFAAAAAA); break;
        case Parameter::REFERENCE:  modeColour = Colour (0xFF800080).brighter (0.4f); break;
        case Parameter::AUTOMATION: modeColour = Colour (0xFF18B5EF); break;
        case Parameter::MANUAL:
        default: break;
    }
    if (p->isPlayedByParrot)
        modeColour = ParrotColours::playing();
    if (! modeColour.isTransparent())
    {
        g.setColour (modeColour.withAlpha (0.2f));
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 1.0f);
    }

    if (! hasDifferentValues())
        return;

    // The inset of 1 keeps the outline inside the component: a stroke of 1.5 reaches 0.75 beyond
    // the edge, so at a width of 100 it covers 0.25 to 99.75.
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

    // The widget shows the main parameter's value, so the event of an equivalent must not reach
    // valueChanged, where a subclass would take it for its own.
    if (e.parameter != p)
    {
        // An equivalent changed: the frame may come or go.
        requestRepaint();
        repaint();
        return;
    }

    // The value and range hooks are empty in this class and nothing repaints after them here, so a
    // subclass that draws either one has to request its repaint in the hook.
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
    // The flag and both limits are set before rangeChanged, so the hook already sees the new
    // range. The hook gets null when the parameter no longer exists.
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
        // Clamping the index lets a single limit serve all components: with a minimum of 0 and a
        // value of [1, 2, 3], each component uses 0.
        const double mn = mins[jmin (i, mins.size() - 1)], mx = maxs[jmin (i, maxs.size() - 1)];
        // For a range of 10 : 20, 15 gives 0.5 and 25 is held at 1. Equal limits give 0 instead of
        // a division by zero.
        result.add (mn == mx ? 0.0 : jlimit (0.0, 1.0, (values[i] - mn) / (mx - mn)));
    }
    return fromComponents (result, v.isArray());
}

var ParameterUI::getValueFromNormalized (var normalized)
{
    auto* p = parameter.get();
    if (p == nullptr)
        return var();

    // The inverse of getNormalizedValue, with the custom range taking precedence over the
    // parameter's own.
    const var mnVar = useCustomRange ? customRangeMin : p->minimumValue;
    const var mxVar = useCustomRange ? customRangeMax : p->maximumValue;
    const auto values = componentsOf (normalized), mins = componentsOf (mnVar), maxs = componentsOf (mxVar);
    Array<double> result;
    for (int i = 0; i < values.size(); ++i)
    {
        // Only a custom range holds the input to 0..1. For 0 : 10, an input of 1.2 gives 10 with a
        // custom range and 12 with the parameter's own range.
        const double n = useCustomRange ? jlimit (0.0, 1.0, values[i]) : values[i];
        const double mn = mins[jmin (i, mins.size() - 1)], mx = maxs[jmin (i, maxs.size() - 1)];
        result.add ((mx - mn) * n + mn);
    }
    return fromComponents (result, normalized.isArray());
}

var ParameterUI::constrainValueToCustomRange (var value)
{
    // Without a custom range the value passes through untouched, text included. With one, its
    // components become doubles.
    if (! useCustomRange)
        return value;

    const auto values = componentsOf (value), mins = componentsOf (customRangeMin), maxs = componentsOf (customRangeMax);
    Array<double> result;
    // Each component is limited separately: [5, -3] in 0 : 1 becomes [1, 0]. jlimit needs a
    // minimum that is not above the maximum.
    for (int i = 0; i < values.size(); ++i)
        result.add (jlimit (mins[jmin (i, mins.size() - 1)], maxs[jmin (i, maxs.size() - 1)], values[i]));
    return fromComponents (result, value.isArray());
}

void ParameterUI::addMenuEntries (PopupMenu* menu)
{
    auto* p = parameter.get();
    if (p == nullptr)
        return;

    // Asked once and used on both sides of the subclass entries, so the two editable groups appear
    // together or not at all. The notify entry between them does not depend on it.
    const bool editable = canBeEdited (true);
    if (editable)
    {
        menu->addItem (resetValueId, "Reset value");
        menu->addSeparator();
        menu->addItem (showEditWindowId, "Show Edit Window");
        menu->addItem (copyValueId, "Copy Value");
        menu->addItem (pasteValueId, "Paste Value");

        if (p->rangeSupported && p->customizable)
        {
            PopupMenu ranges;
            ranges.addItem (customRangeId, "Custom");
            ranges.addSeparator();

            auto addPresets = [&] (int first, int last)
            {
                // Preset ids run downwards, so first is the larger number. Ids without a table
                // entry are left out of the menu.
                for (int id = first; id >= last; --id)
                {
                    int mn = 0, mx = 0;
                    if (getRangePreset (id, mn, mx))
                        ranges.addItem (id, String (mn) + " : " + String (mx));
                }
            };

            switch (p->type)
            {
                case Controllable::FLOAT:   addPresets (firstFloatPresetId, lastFloatPresetId); break;
                // Integers get their own four presets, then the float presets from -52 to -55,
                // which leaves out 0 : 1 and -1 : 1.
                case Controllable::INTEGER: addPresets (firstIntPresetId, lastIntPresetId); addPresets (-52, lastFloatPresetId); break;
                case Controllable::POINT2D:
                case Controllable::POINT3D:
                    // These labels are written out by hand, while the choice is looked up in
                    // getRangePreset: a change to ids -70 to -73 there has to be repeated here.
                    ranges.addItem (-70, "0 : 1");
                    ranges.addItem (-71, "-1 : 1");
                    ranges.addItem (-72, "0 : 100");
                    ranges.addItem (-73, "-100 : 100");
                    break;
                case Controllable::COLOR:   ranges.addItem (opaqueColourId, "Opaque"); break;
                default: break;
            }

            if (p->type == Controllable::FLOAT || p->type == Controllable::INTEGER)
            {
                if (auto* ps = ProjectSettings::getInstanceWithoutCreating())
                {
                    const auto custom = ps->getCustomRanges();
                    if (! custom.isEmpty())
                        ranges.addSeparator();
                    // The index is coded into the id, so the third project range gets -102.
                    // handleMenuChoice takes every id from -100 down as a project range, so no
                    // other entry may use one.
                    for (int i = 0; i < custom.size(); ++i)
                        ranges.addItem (firstCustomRangeId - i, String (custom[i].x) + " : " + String (custom[i].y));
                }
            }

            menu->addSubMenu ("Set Range...", ranges);

            if (p->hasRange())
                menu->addItem (clearRangeId, "Clear Range");
        }
    }

    menu->addItem (alwaysNotifyId, "Always Notify changes", true, p->alwaysNotify);

    addPopupMenuItems (menu);

    if (editable)
    {
        menu->addSeparator();
        if (! p->controlModeLocked)
        {
            PopupMenu modes;
            modes.addItem (manualModeId, "Manual", true, p->controlMode == Parameter::MANUAL);
            modes.addItem (expressionModeId, "Expression", true, p->controlMode == Parameter::EXPRESSION);
            modes.addItem (referenceModeId, "Reference", true, p->controlMode == Parameter::REFERENCE);
            if (p->automationAvailable)
                modes.addItem (animationModeId, "Animation", true, p->controlMode == Parameter::AUTOMATION);
            menu->addSubMenu ("Control Mode", modes);
        }
    }
}

bool ParameterUI::getRangePreset (int id, int& minimum, int& maximum)
{
    struct Preset { int id, min, max; };
    // The menu labels of number presets and the handling of a choice both read this table, so the
    // text and the applied range agree. For an unknown id the two outputs are left unchanged.
    static constexpr Preset presets[] = {
        { -50, 0, 1 }, { -51, -1, 1 }, { -52, -90, 90 }, { -53, 0, 180 }, { -54, -180, 180 }, { -55, 0, 360 },
        { -60, 0, 100 }, { -61, 0, 127 }, { -62, 0, 255 }, { -63, 0, 65535 },
        { -70, 0, 1 }, { -71, -1, 1 }, { -72, 0, 100 }, { -73, -100, 100 }
    };

    for (auto& preset : presets)
    {
        if (preset.id == id)
        {
            minimum = preset.min;
            maximum = preset.max;
            return true;
        }
    }
    return false;
}

var ParameterUI::valueFromPastedText (const var& current, const String& text)
{
    if (auto* components = current.getArray(); components != nullptr && components->size() > 1)
    {
        const auto t = text.trim();
        if (t.startsWith ("[") && t.endsWith ("]"))
        {
            const auto parts = StringArray::fromTokens (t.substring (1, t.length() - 1), ",", "");
            // Extra parts are ignored: for a two-component value, "[1, 2, 3]" gives [1, 2], while
            // "[1]" falls through and is returned as text. A part that is not a number reads as 0.
            if (parts.size() >= components->size())
            {
                var result;
                for (int k = 0; k < components->size(); ++k)
                    result.append (parts[k].trim().getDoubleValue());
                return result;
            }
        }
    }
    return text;
}

Range<double> ParameterUI::rangeFromTexts (const String& minText, const String& maxText)
{
    // The texts are read as plain numbers, not evaluated as expressions, so "2*3" gives 2. A
    // minimum of 5 with a maximum of 3 gives 5 : 5.
    const double mn = minText.isEmpty() ? -2147483648.0 : minText.getDoubleValue();
    const double mx = maxText.isEmpty() ? 2147483648.0 : maxText.getDoubleValue();
    return { mn, jmax (mn, mx) };
}

void ParameterUI::handleMenuChoice (int id)
{
    auto* p = parameter.get();
    if (p == nullptr)
        return;

    if (id == resetValueId)
    {
        p->resetValueOnSelection();
        return;
    }

    // The mode is the distance from manualModeId, so the four menu ids must keep the order of
    // Parameter::ControlMode: id 12 gives 2, which has to be REFERENCE. Locked equivalents, and
    // those without automation when Animation is chosen, are skipped while the others still
    // switch.
    if (id >= manualModeId && id <= animationModeId)
    {
        for (auto* e : p->getSelectedEquivalentParameters())
        {
            if (e->controlModeLocked || (id == animationModeId && ! e->automationAvailable))
                continue;
            e->setControlMode ((Parameter::ControlMode) (id - manualModeId));
        }
        return;
    }

    int mn = 0, mx = 0;
    // The interval spans both number groups, and the lookup rejects the unused ids between them,
    // such as -56. Point presets come later because they need one limit per component.
    if (id <= firstFloatPresetId && id >= lastIntPresetId && getRangePreset (id, mn, mx))
    {
        p->setUndoableRangeOnSelection (mn, mx);
        return;
    }

    const var current = p->getValue();
    const int components = current.isArray() ? current.size() : 1;
    // Repeats one limit for each component: -1 : 1 on a three-component value becomes [-1, -1, -1]
    // and [1, 1, 1]. The result is an array even for a single component.
    auto perComponent = [components] (double v)
    {
        var result;
        for (int k = 0; k < components; ++k)
            result.append (v);
        return result;
    };

    if (id <= firstPointPresetId && id >= lastPointPresetId && getRangePreset (id, mn, mx))
    {
        p->setUndoableRangeOnSelection (perComponent (mn), perComponent (mx));
        return;
    }

    if (id == opaqueColourId)
    {
        var minimum = perComponent (0.0);
        // Raising the fourth minimum to 1, where the maximum is 1 too, leaves that component one
        // possible value. The other components keep 0 : 1.
        if (components >= 4)
            minimum[3] = 1.0;
        p->setUndoableRangeOnSelection (minimum, perComponent (1.0));
        return;
    }

    if (id <= firstCustomRangeId)
    {
        if (auto* ps = ProjectSettings::getInstanceWithoutCreating())
        {
            const auto custom = ps->getCustomRanges();
            const int index = firstCustomRangeId - id;
            // Id -102 leads back to index 2. The ranges are read again here, so an index that is
            // no longer in the list is dropped.
            if (isPositiveAndBelow (index, custom.size()))
                p->setUndoableRangeOnSelection (custom[index].x, custom[index].y);
        }
        return;
    }

    switch (id)
    {
        case copyValueId:
            SystemClipboard::copyTextToClipboard (p->stringValue());
            break;
        case pasteValueId:
            p->setUndoableValueOnSelection (p->getValue(), valueFromPastedText (p->getValue(), SystemClipboard::getTextFromClipboard()));
            break;
        case alwaysNotifyId:
            Controllable::setAttributeOnSelected (p, "alwaysNotify", ! p->alwaysNotify);
            break;
        case clearRangeId:
            p->clearRangeOnSelection();
            break;
        case customRangeId:
            if (canBeEdited (true))
            {
                // When set, the shared function replaces the built-in window for all widgets,
                // including a subclass's override of showEditRangeWindow.
                if (customShowEditRangeWindowFunc)
                    customShowEditRangeWindowFunc (this);
                else
                    showEditRangeWindow();
            }
            break;
        default:
            break;
    }
}

void ParameterUI::showEditRangeWindow()
{
    auto* p = parameter.get();
    if (p == nullptr || ! p->rangeSupported || ! p->customizable)
        return;

    auto* window = new AlertWindow ("Set the range", "Set a new range for this parameter", MessageBoxIconType::NoIcon);
    const bool ranged = p->hasRange();
    // Without a range both fields start empty, and confirming them like that gives the widest
    // limits of rangeFromTexts.
    window->addTextEditor ("minVal", ranged ? p->minimumValue.toString() : String(), "Minimum");
    window->addTextEditor ("maxVal", ranged ? p->maximumValue.toString() : String(), "Maximum");
    window->addButton ("OK", 1, KeyPress (KeyPress::returnKey));
    window->addButton ("Cancel", 0, KeyPress (KeyPress::escapeKey));

    // The window is modal without blocking: this method returns at once and the callback runs
    // later, when the parameter may be gone. JUCE deletes the window only after the callback, so
    // its text fields can still be read there.
    WeakReference<Parameter> ref (p);
    window->enterModalState (true, ModalCallbackFunction::create ([window, ref] (int result)
    {
        auto* target = ref.get();
        if (result == 1 && target != nullptr && (target->type == Controllable::FLOAT || target->type == Controllable::INTEGER))
        {
            const auto range = rangeFromTexts (window->getTextEditorContents ("minVal"), window->getTextEditorContents ("maxVal"));
            target->setUndoableRangeOnSelection (range.getStart(), range.getEnd());
        }
    }), true);
}

Component* ParameterUI::createValueEditCallout()
{
    return new ValueEditCalloutComponent (parameter.get(), this);
}

void ParameterUI::showEditWindowInternal()
{
    if (parameter == nullptr)
        return;

    auto editor = std::unique_ptr<Component> (createValueEditCallout());
    // The call-out box takes ownership of the editor. With no parent component the box sits on the
    // desktop, which is why the target area is given in screen coordinates.
    auto& box = CallOutBox::launchAsynchronously (std::move (editor), getScreenBounds(), nullptr);
    box.setArrowSize (8.0f);
}

//==============================================================================
ParameterUI::ValueEditCalloutComponent::ValueEditCalloutComponent (Parameter* p, ParameterUI* ui)
    : parameter (p), parameterUI (ui)
{
    const var v = p != nullptr ? p->getValue() : var();
    // At least one field is made, even for an empty array or a missing parameter. The division in
    // resized and the uses of labels[0] depend on that.
    const int n = v.isArray() ? jmax (1, v.size()) : 1;

    for (int i = 0; i < n; ++i)
    {
        auto* l = labels.add (new Label ("ValueLabel" + String (i)));
        l->setText (v.isArray() ? v[i].toString() : (p != nullptr ? p->stringValue() : String()), dontSendNotification);
        l->setEditable (true, false, false);
        if (v.isArray())
            l->setColour (Label::outlineColourId, Colour (0xFF222222));
        l->addListener (this);
        addAndMakeVisible (l);
    }

    // This comes last because setSize calls resized, which divides by the number of labels. One
    // field is 200 wide and three are 360.
    setSize (n == 1 ? 200 : 120 * n, 20);
}

ParameterUI::ValueEditCalloutComponent::~ValueEditCalloutComponent()
{
    for (auto* l : labels)
        l->removeListener (this);
}

void ParameterUI::ValueEditCalloutComponent::dismiss()
{
    // Until a call-out has taken the editor in there is no box to find, so a call made during
    // construction does nothing.
    if (auto* box = findParentComponentOfClass<CallOutBox>())
        box->dismiss();
}

void ParameterUI::ValueEditCalloutComponent::resized()
{
    if (parameter == nullptr)
    {
        dismiss();
        return;
    }

    const int n = labels.size();
    // Three fields in 360 give (360 - 12 + 1) / 3 = 116 each, at 0, 120 and 240. The jmin below
    // keeps a field from running past the right edge.
    const int w = (getWidth() - 4 * n + 1) / n;
    int x = 0;
    for (auto* l : labels)
    {
        l->setBounds (x, 0, jmin (w, getWidth() - x), getHeight());
        x += w + 4;
    }
}

void ParameterUI::ValueEditCalloutComponent::parentHierarchyChanged()
{
    if (labels.isEmpty() || labels[0]->isBeingEdited())
        return;

    auto startTyping = [] (ValueEditCalloutComponent& e)
    {
        if (! e.labels[0]->isShowing() || e.labels[0]->isBeingEdited())
            return false;
        e.labels[0]->grabKeyboardFocus();
        e.labels[0]->showEditor();
        return true;
    };

    // Typing starts at once; a call-out shows itself only after it took the
    // editor in, so the first field opens once it is on screen.
    if (startTyping (*this))
        return;

    // The box can close before the queued call runs, so the call holds a SafePointer and does
    // nothing once the editor is deleted.
    Component::SafePointer<ValueEditCalloutComponent> safe (this);
    MessageManager::callAsync ([safe, startTyping]
    {
        if (safe != nullptr)
            startTyping (*safe);
    });
}

var ParameterUI::ValueEditCalloutComponent::valueFromTexts()
{
    auto* p = parameter.get();
    const bool asText = p != nullptr && (p->type == Controllable::STRING || p->type == Controllable::TARGET);

    Array<var> values;
    // A comma is accepted as the decimal sign, so "1,5" gives 1.5, and arithmetic works too: "2*3"
    // gives 6. Text and target parameters keep exactly what was typed.
    for (auto* l : labels)
        values.add (asText ? var (l->getText()) : var (evaluateExpression (l->getText().replaceCharacter (',', '.'))));

    // A single field gives the bare value, not an array of one.
    if (values.size() == 1)
        return values.getFirst();
    return values;
}

void ParameterUI::ValueEditCalloutComponent::labelTextChanged (Label*)
{
    auto* p = parameter.get();
    if (p == nullptr)
    {
        dismiss();
        return;
    }

    // A change in one field submits all the fields together, and the value from before the edit
    // goes along as the undo state. If the widget has gone while the box is open, its custom range
    // is no longer applied.
    const var oldValue = p->getValue();
    var newValue = valueFromTexts();
    if (parameterUI != nullptr)
        newValue = parameterUI->constrainValueToCustomRange (newValue);
    p->setUndoableValueOnSelection (oldValue, newValue);
}

void ParameterUI::ValueEditCalloutComponent::editorHidden (Label* l, TextEditor&)
{
    // Closing an earlier field leaves the box open, so the user can go on to the next one. JUCE
    // reports the hidden editor before the changed text, but the box closes through a posted
    // message, so the last field's text still reaches labelTextChanged.
    if (l == labels.getLast())
        dismiss();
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
    // The plain Scope knows no symbols, so "x + 1" parses but fails here and gives 0 without a log
    // entry.
    const double result = e.evaluate (Expression::Scope(), evaluationError);
    return evaluationError.isEmpty() ? result : 0.0;
}

} // namespace juce
