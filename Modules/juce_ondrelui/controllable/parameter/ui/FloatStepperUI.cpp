/*
 * Couples a number box to a parameter in both directions. Drags and button presses arrive through
 * the slider listener callbacks, and typed text through onValueTyped; both set the parameter.
 * Changes of the parameter come back in two stages: valueChanged asks for a repaint, and
 * handlePaintTimerInternal writes the box. The box is written with dontSendNotification, so a
 * refresh does not return as an edit. Since an edit can delete this widget, the edit paths check
 * for that before they touch a member again.
 */
namespace juce
{

FloatStepperUI::FloatStepperUI (Array<Parameter*> list) : ParameterUI (list, 0)
{
    auto* p = parameter.get();
    valueAtDragStart = p != nullptr ? p->floatValue() : 0.0f;
    showEditWindowOnDoubleClick = false;

    slider = std::make_unique<BetterStepper> (tooltip);
    slider->setEnabled (p != nullptr && p->enabled);

    if (p != nullptr)
    {
        const var mn = p->minimumValue, mx = p->maximumValue;
        if ((int) mn != (int) mx)
        {
            if (! p->hasRange())
            {
                // This range spans 2147483647 steps, which is also the largest int, so with the
                // sensitivity below a drag of one pixel moves the value by one.
                slider->setRange (-1073741824.0, 1073741823.0, 1.0);
                slider->setMouseDragSensitivity (std::numeric_limits<int>::max());
            }
            else
            {
                const bool isInt = p->type == Controllable::INTEGER;
                slider->setRange (isInt ? (double) (int) mn : (double) mn, isInt ? (double) (int) mx : (double) mx, 1.0);
                // The sensitivity is the drag length in pixels for the full range: 0 to 127 takes
                // 127 pixels, again one step a pixel.
                slider->setMouseDragSensitivity (jmax (1, std::abs ((int) mx - (int) mn)));
            }
        }
        slider->setNumDecimalPlacesToDisplay (0);
        slider->setValue (p->floatValue(), dontSendNotification);
    }

    slider->setColour (Slider::textBoxBackgroundColourId, getBoxColour());
    slider->setColour (CaretComponent::caretColourId, Colour (0xFFFFA500));
    slider->setScrollWheelEnabled (false);

    refreshState();
    addAndMakeVisible (slider.get());
    setSize (200, UISizes::rowHeight());
    slider->addListener (this);
    // The flag includes the slider's children, so mouse events on its text box and buttons reach
    // this widget as well.
    slider->addMouseListener (this, true);
    slider->onValueTyped = [this] (double typed) { setTypedValue (typed); };
}

FloatStepperUI::~FloatStepperUI()
{
    if (slider == nullptr)
        return;

    // The slider may outlive this widget, and onValueTyped captures this, so every way back is cut
    // before anything else happens.
    slider->removeMouseListener (this);
    slider->removeListener (this);
    slider->onValueTyped = nullptr;

    if (dragUnderWay)
        finishDragCutShort();

    if (changesFromSlider > 0)
    {
        // Deleted by a value the slider set: its code goes on after the
        // change, on a slider that must still be there.
        removeChildComponent (slider.get());
        // The lambda's only job is to own the slider until the message loop runs it, after the
        // slider's code has returned. The callback must be copyable, hence a shared_ptr instead of
        // moving the unique_ptr in.
        MessageManager::callAsync ([finished = std::shared_ptr<BetterStepper> (slider.release())] {});
    }
}

Colour FloatStepperUI::getBoxColour() const
{
    return useCustomFGColor ? customFGColor : Colour (0xFF222222).darker (0.1f).withAlpha (0.8f);
}

Colour FloatStepperUI::getTextColour()
{
    if (useCustomTextColor)
        return customTextColor;
    return canBeEdited (true) ? Colour (0xFFCCCCCC) : Colour (0xFF18B5EF).brighter (0.2f);
}

void FloatStepperUI::refreshStateInternal()
{
    auto* p = parameter.get();
    if (slider == nullptr || p == nullptr)
        return;

    slider->setEnabled (p->enabled);
    const bool editable = canBeEdited (true);
    slider->setTextBoxIsEditable (editable);
    // A box that can't be edited has locked text and buttons that don't drag, while its enabled
    // state follows the parameter alone.
    slider->setIncDecButtonsMode (editable ? Slider::incDecButtonsDraggable_AutoDirection : Slider::incDecButtonsNotDraggable);
    slider->setColour (Slider::textBoxTextColourId, getTextColour());
    slider->setColour (Slider::textBoxBackgroundColourId, getBoxColour());
}

void FloatStepperUI::resized()
{
    if (parameter == nullptr || slider == nullptr)
        return;

    if (! showLabel)
        slider->setBounds (getLocalBounds());
    else
        slider->setBounds (getLocalBounds().removeFromRight (60));
}

void FloatStepperUI::paint (Graphics& g)
{
    if (parameter == nullptr)
        return;

    if (useCustomBGColor)
        g.fillAll (customBGColor);

    if (showLabel)
    {
        const Font font = customTextSize > 0 ? Font ((float) customTextSize) : Font();
        g.setFont (font);
        g.setColour (useCustomTextColor ? customTextColor : Colour (0xFFCCCCCC));
        const String text = getLabelText();
        // The label may use what the 60-pixel box leaves: at most 140 pixels in a widget 200 wide,
        // and none once the widget is narrower than the box.
        const int w = jmin ((int) std::ceil (font.getStringWidthFloat (text)) + 10, getWidth() - 60, getWidth());
        g.drawFittedText (text, Rectangle<int> (0, 0, jmax (0, w), getHeight()), Justification::centred, 1);
    }
}

void FloatStepperUI::valueChanged (const var& value)
{
    // The box is fed from floatValue(), so the new value is narrowed to float before comparing.
    // Otherwise 16777217, which a float holds as 16777216, would look changed although the box is
    // up to date.
    if (slider != nullptr && (double) (float) (double) value != slider->getValue())
        requestRepaint();
}

void FloatStepperUI::handlePaintTimerInternal()
{
    // Reads the parameter at the tick, so several changes between two ticks cost one write to the
    // box.
    if (auto* p = parameter.get(); p != nullptr && slider != nullptr)
        slider->setValue (p->floatValue(), dontSendNotification);
}

void FloatStepperUI::rangeChanged (Parameter*)
{
    auto* p = parameter.get();
    if (p == nullptr || slider == nullptr)
        return;

    const double mn = useCustomRange ? (double) customRangeMin : (double) p->minimumValue;
    const double mx = useCustomRange ? (double) customRangeMax : (double) p->maximumValue;
    // The slider needs a range of positive length: limits of 5 and 5 become 5 to 6.
    slider->setRange (mn, mx > mn ? mx : mn + 1.0, 1.0);
    // A value the old limits had clamped in the box shows in full again once the new ones admit
    // it.
    slider->setValue (p->floatValue(), dontSendNotification);
}

// The count is above zero exactly while the change runs, which tells the destructor to hand the
// slider over instead of deleting it. If the widget was deleted, the count went with it, so the
// decrement must be skipped.
void FloatStepperUI::changeFromSlider (const std::function<void (Parameter&)>& change)
{
    auto* p = parameter.get();
    if (p == nullptr)
        return;

    const BailOutChecker checker (this);
    ++changesFromSlider;
    change (*p);
    if (! checker.shouldBailOut())
        --changesFromSlider;
}

void FloatStepperUI::sliderValueChanged (Slider*)
{
    // The slider may still have the parameter's own range from the constructor, so the custom
    // range is applied here.
    const var value = constrainValueToCustomRange (slider->getValue());
    changeFromSlider ([&value] (Parameter& p) { p.setValueOnSelection (value); });
}

void FloatStepperUI::setTypedValue (double typed)
{
    auto* p = parameter.get();
    if (p == nullptr)
        return;

    // A value that changes its object's parameters rebuilds the editor holding this box.
    const BailOutChecker checker (this);
    const var value = constrainValueToCustomRange (typed);
    if (setUndoableValueOnMouseUp)
        p->setUndoableValueOnSelection (p->getValue(), value);
    else
        p->setValueOnSelection (value);
    if (checker.shouldBailOut())
        return;

    // The range may have cut the typed number, so the box takes the value the parameter now holds.
    if (auto* kept = parameter.get())
        slider->setValue (kept->floatValue(), dontSendNotification);
}

void FloatStepperUI::sliderDragStarted (Slider*)
{
    if (auto* p = parameter.get())
    {
        dragUnderWay = true;
        valueAtDragStart = p->floatValue();
        p->storeEditStartValueOnSelection();
    }
}

void FloatStepperUI::sliderDragEnded (Slider*)
{
    // Cleared before the step is recorded: that change can delete this widget, and the destructor
    // would otherwise record the drag a second time.
    dragUnderWay = false;
    // A component of a bigger value: the widget that owns it records the step.
    if (! setUndoableValueOnMouseUp)
        return;

    // Copied so that the lambda uses nothing of the widget. A drag from 10 to 25 has already set
    // 25 live; this records the one step from 10 to 25.
    const float from = valueAtDragStart;
    changeFromSlider ([from] (Parameter& p) { p.setUndoableValueOnSelection (from, p.floatValue()); });
}

void FloatStepperUI::finishDragCutShort()
{
    // The editor is built again under a drag (its own step did it, or another
    // change): the slider's end of the drag will reach no one, so the step is
    // recorded here, while the selection still holds where the drag started.
    // Nothing is recorded inside an undo that rebuilds the editor, nor for a
    // parameter on its way out; a component of a bigger value leaves its
    // step to the widget that owns it.
    dragUnderWay = false;
    auto* p = parameter.get();
    // Asking must not create the undo manager; none existing means no undo is running.
    auto* undo = UndoMaster::getInstanceWithoutCreating();
    if (p == nullptr || p->isBeingDestroyed || ! setUndoableValueOnMouseUp || (undo != nullptr && undo->isPerformingUndoRedo()))
        return;

    p->setUndoableValueOnSelection (valueAtDragStart, p->floatValue());
}

} // namespace juce
