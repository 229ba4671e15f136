/*
 * Paints a colour parameter as a swatch and edits it through a colour selector in a call-out box.
 * Opening stores the starting value, each selector change is written straight to the parameter,
 * and the deletion of the box turns the whole session into one undo step. The raw pointers to the
 * box and selector are valid only while this object listens to them, so they are set and cleared
 * together. A separate modal window edits the channel bounds.
 */
namespace juce
{

ColorParameterUI::ColorParameterUI (Array<ColorParameter*> list)
    : ParameterUI (asBaseClassArray<Parameter> (list), 0),
      colorParameters (list),
      colorParam (list.isEmpty() ? nullptr : list.getFirst())
{
    setSize (200, UISizes::rowHeight());
    showLabel = false;
}

ColorParameterUI::~ColorParameterUI()
{
    stopWatchingEditor();
}

// Detaches from the box and selector and forgets both. The null checks make repeated calls
// harmless, so it serves the destructor, the opening of a new box and the deletion of the current
// one.
void ColorParameterUI::stopWatchingEditor()
{
    if (colorEditor != nullptr)
        colorEditor->removeComponentListener (this);
    if (selector != nullptr)
        selector->removeChangeListener (this);
    colorEditor = nullptr;
    selector = nullptr;
}

void ColorParameterUI::paint (Graphics& g)
{
    if (parameter == nullptr || colorParam == nullptr || getWidth() < 2 || getHeight() < 2)
        return;

    const Colour c = colorParam->getColor();
    const int w = getWidth(), h = getHeight();
    const Rectangle<float> inner (1.0f, 1.0f, (float) jmax (0, w - 2), (float) jmax (0, h - 2));

    if (c.getFloatAlpha() < 1.0f)
    {
        // Checker squares are half the shorter side: 10 pixels for a 200 x 20 swatch. The
        // translucent colour is then filled over them.
        const float side = (float) (jmin (w, h) / 2);
        g.fillCheckerBoard (inner, side, side, Colours::white, Colours::white.darker (0.2f));
    }

    g.setColour (c);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 2.0f);

    if (canBeEdited (true))
    {
        // The border marks an editable swatch. Its alpha is forced to 1 so that it stays visible
        // around a fully transparent colour.
        g.setColour (c.brighter (0.5f).withAlpha (1.0f));
        g.drawRoundedRectangle (inner, 2.0f, 2.0f);
    }

    if (showLabel)
    {
        const auto area = Rectangle<int> (2, 2, jmax (0, w - 4), jmax (0, h - 4));
        g.setFont (Font (jlimit (12.0f, 40.0f, (float) (jmin (area.getWidth(), area.getHeight()) - 16))));
        g.setColour (useCustomTextColor ? customTextColor : Colour (0xFFCCCCCC));
        g.drawFittedText (customLabel.isNotEmpty() ? customLabel : colorParam->niceName, area, Justification::centred, 1, 0.0f);
    }
}

void ColorParameterUI::showEditWindowInternal()
{
    if (parameter == nullptr || colorParam == nullptr || ! canBeEdited (true))
        return;

    stopWatchingEditor();

    auto editor = std::make_unique<ColourSelector> (ColourSelector::showAlphaChannel | ColourSelector::showSliders | ColourSelector::showColourspace);
    editor->addChangeListener (this);
    editor->setName ("Color for " + colorParam->niceName);
    // Silently: opening is no edit, and the selector's 8-bit colour would round the value.
    editor->setCurrentColour (colorParam->getColor(), dontSendNotification);
    editor->setColour (ColourSelector::backgroundColourId, Colours::transparentBlack);
    editor->setColour (ColourSelector::labelTextColourId, Colour (0xFFCCCCCC));
    editor->setSize (300, 400);

    // Live changes overwrite the parameter without undo, so the old value must be kept here,
    // before the first one arrives.
    editStartValue = colorParam->getValue();
    editedSinceOpen = false;
    // Taken before the move below, which leaves editor empty.
    selector = editor.get();

    // The box owns the selector and deletes itself when dismissed, so it is only watched here.
    // With no parent component given, the target area is in screen coordinates.
    auto& box = CallOutBox::launchAsynchronously (std::move (editor), getScreenBounds(), nullptr);
    colorEditor = &box;
    box.addComponentListener (this);
}

void ColorParameterUI::changeListenerCallback (ChangeBroadcaster* source)
{
    auto* s = dynamic_cast<ColourSelector*> (source);
    if (s == nullptr || parameter == nullptr || colorParam == nullptr)
        return;

    // The selector works in 8-bit channels, while the parameter holds floats from 0 to 1: a red of
    // 128 is stored as 128 / 255, about 0.502.
    const Colour c = s->getCurrentColour();
    editedSinceOpen = true;
    colorParam->setValueOnSelection (var (Array<var> { c.getFloatRed(), c.getFloatGreen(), c.getFloatBlue(), c.getFloatAlpha() }));
}

void ColorParameterUI::componentBeingDeleted (Component& c)
{
    if (&c != colorEditor)
        return;

    const bool edited = editedSinceOpen;
    // Both pointers are dropped now, since the box is already being destroyed.
    stopWatchingEditor();
    // Closing an untouched selector is no edit.
    if (edited && parameter != nullptr && colorParam != nullptr)
        colorParam->setUndoableValueOnSelection (editStartValue, colorParam->getValue());
}

void ColorParameterUI::boundsFromTexts (const StringArray& minTexts, const StringArray& maxTexts, var& minimum, var& maximum)
{
    Array<var> mins, maxs;
    for (int i = 0; i < 4; ++i)
    {
        // An index past the end of a StringArray reads as an empty string, so a missing text
        // counts as 0. A minimum of 0.5 with a maximum of 0.2 gives 0.5 for both.
        const float mn = minTexts[i].getFloatValue();
        mins.add (mn);
        maxs.add (jmax (maxTexts[i].getFloatValue(), mn));
    }
    minimum = mins;
    maximum = maxs;
}

void ColorParameterUI::showEditRangeWindow()
{
    if (parameter == nullptr || colorParam == nullptr || ! colorParam->customizable)
        return;

    auto* window = new AlertWindow ("Change color bounds", "Set new bounds for this parameter", MessageBoxIconType::NoIcon, this);
    const char* names[] = { "Red", "Green", "Blue", "Alpha" };
    for (int i = 0; i < 4; ++i)
    {
        // The editor names built here, minVal0 to maxVal3, must match those the callback reads.
        // The index follows the channel order red, green, blue, alpha.
        window->addTextEditor ("minVal" + String (i), String ((float) colorParam->minimumValue[i]), "Minimum " + String (names[i]));
        window->addTextEditor ("maxVal" + String (i), String ((float) colorParam->maximumValue[i]), "Maximum " + String (names[i]));
    }
    window->addButton ("OK", 1, KeyPress (KeyPress::returnKey));
    window->addButton ("Cancel", 0, KeyPress (KeyPress::escapeKey));

    // The parameter can be deleted while the window is open, so the callback holds a weak
    // reference to it, and does not capture this object at all.
    WeakReference<Parameter> ref (colorParam);
    // The final argument of enterModalState deletes the window once it is dismissed, after the
    // callback has run, so the texts can still be read here. Only OK returns 1.
    window->enterModalState (true, ModalCallbackFunction::create ([window, ref] (int result)
    {
        auto* target = ref.get();
        if (result != 1 || target == nullptr)
            return;

        StringArray mins, maxs;
        for (int i = 0; i < 4; ++i)
        {
            mins.add (window->getTextEditorContents ("minVal" + String (i)));
            maxs.add (window->getTextEditorContents ("maxVal" + String (i)));
        }
        var mn, mx;
        boundsFromTexts (mins, maxs, mn, mx);
        target->setUndoableRangeOnSelection (mn, mx);
    }), true);
}

} // namespace juce
