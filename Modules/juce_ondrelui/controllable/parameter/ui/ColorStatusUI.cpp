/*
 * Shows a parameter's value as a coloured light and provides the table that edits the
 * value-to-colour map behind it. Painting asks getCurrentColor, which looks up the value in the
 * parameter's own map. ColorOptionManager builds one row per key, listens to each row's label and
 * colour, and on a commit clears the map and refills it from the rows. The rows are therefore the
 * source of truth while the table is open.
 */
namespace juce
{

namespace
{
    Colour toColour (const Parameter::StatusColour& c)
    {
        return Colour::fromFloatRGBA (c[0], c[1], c[2], c[3]);
    }

    Parameter::StatusColour fromColour (Colour c)
    {
        return { c.getFloatRed(), c.getFloatGreen(), c.getFloatBlue(), c.getFloatAlpha() };
    }

    bool isNumber (const Parameter& p)  { return p.type == Controllable::FLOAT || p.type == Controllable::INTEGER; }
}

ColorStatusUI::ColorStatusUI (Array<Parameter*> list, bool circle)
    : ParameterUI (list, 0), isCircle (circle)
{
    setSize (32, 32);
}

bool ColorStatusUI::isBool()
{
    return parameter != nullptr && parameter->type == Controllable::BOOLEAN;
}

// An exact key wins for any parameter type. Otherwise numbers and bools fall back to the threshold
// scale, and other types get the translucent black used for no status.
Colour ColorStatusUI::getCurrentColor()
{
    const Colour none (0x66000000);
    auto* p = parameter.get();
    if (p == nullptr || ! p->hasColorStatus())
        return none;

    auto& map = p->getColorStatusMap();
    const var v = p->getValue();
    if (map.contains (v))
        return toColour (map[v]);
    if (! isNumber (*p) && p->type != Controllable::BOOLEAN)
        return none;

    // A threshold scale: the greatest key not above the value.
    const float value = p->floatValue();
    Colour result = none;
    float best = -2147483648.0f;
    // Hash map order is not sorted, so all keys are scanned. With keys 0, 5 and 10, a value of 7
    // takes the colour of 5, 10 or more takes that of 10, and -1 is below them all and keeps none.
    for (HashMap<var, Parameter::StatusColour>::Iterator it (map); it.next();)
    {
        const float k = (float) it.getKey();
        if (k <= value && k > best)
        {
            best = k;
            result = toColour (it.getValue());
        }
    }
    return result;
}

void ColorStatusUI::paint (Graphics& g)
{
    const Colour c = getCurrentColor();
    const int w = getWidth(), h = getHeight();
    Rectangle<float> box;
    if (isCircle)
    {
        const int m = jmin (w, h);
        // The circle is centred in the largest square that fits, less 2 pixels each side: 40 x 32
        // gives a 28 x 28 box at (6, 2).
        box = Rectangle<int> ((w - m) / 2 + 2, (h - m) / 2 + 2, jmax (0, m - 4), jmax (0, m - 4)).toFloat();
    }
    else
    {
        box = Rectangle<int> (2, 2, jmax (0, w - 4), jmax (0, h - 4)).toFloat();
    }

    g.setColour (c);
    if (isCircle)
        g.fillEllipse (box);
    else
        g.fillRoundedRectangle (box, 4.0f);

    g.setColour (c.brighter (0.3f));
    if (isCircle)
        g.drawEllipse (box, 2.0f);
    else
        g.drawRoundedRectangle (box, 4.0f, 2.0f);

    if (showLabel && parameter != nullptr)
    {
        if (customTextSize > 0)
            g.setFont ((float) customTextSize);
        g.setColour (useCustomTextColor ? customTextColor : (canBeEdited (true) ? Colour (0xFFCCCCCC) : Colour (0xFF18B5EF)));
        g.drawFittedText (getLabelText(), Rectangle<int> (2, 2, jmax (0, w - 4), jmax (0, h - 4)), Justification::centred, 3);
    }
}

void ColorStatusUI::mouseDownInternal (const MouseEvent& e)
{
    auto* p = parameter.get();
    if (p == nullptr || ! isBool() || ! e.mods.isLeftButtonDown() || ! canBeEdited (true))
        return;
    // The momentary flip is not recorded for undo; mouseUpInternal flips the value back.
    if (e.mods.isAltDown() || momentaryMode)
        p->setValueOnSelection (! p->boolValue());
    else
        p->setUndoableValueOnSelection (p->boolValue(), ! p->boolValue());
}

void ColorStatusUI::mouseUpInternal (const MouseEvent& e)
{
    auto* p = parameter.get();
    if (p == nullptr || ! isBool() || ! canBeEdited (true))
        return;
    if (e.mods.isAltDown() || momentaryMode)
    {
        p->setValueOnSelection (! p->boolValue());
        p->resetLastValueOnSelection();
    }
}

void ColorStatusUI::showColorOptions (Parameter* p, Component* target)
{
    if (p == nullptr || target == nullptr)
        return;
    CallOutBox::launchAsynchronously (std::make_unique<ColorOptionManager> (p), target->getScreenBounds(), nullptr);
}

//==============================================================================
ColorStatusUI::ColorOptionManager::ColorOptionUI::ColorOptionUI (Parameter* p, var k)
    : parameter (p), key (k)
{
    label.setText (k.toString(), dontSendNotification);
    if (p != nullptr && p->hasColorStatus() && p->getColorStatusMap().contains (k))
        colorParam.setColor (toColour (p->getColorStatusMap()[k]));

    OptionTable::styleLabel (label);
    colorUI = std::make_unique<ColorParameterUI> (Array<ColorParameter*> { &colorParam });
    addAndMakeVisible (label);
    addAndMakeVisible (colorUI.get());
}

ColorStatusUI::ColorOptionManager::ColorOptionUI::~ColorOptionUI()
{
    // The swatch points at colorParam, so it must go while that member still exists.
    colorUI.reset();
}

void ColorStatusUI::ColorOptionManager::ColorOptionUI::resized()
{
    const int w = getWidth(), h = getHeight();
    // The row is split at half its width with 4 pixel margins: at 200 wide the label spans 4 to
    // 100 and the swatch 104 to 196.
    const int c = jmax (w - 4, 0), a = jmin (c, w / 2);
    label.setBounds (4, 4, jmax (0, a - 4), jmax (0, h - 8));
    colorUI->setBounds (a + 4, 4, jmax (0, c - a - 4), jmax (0, h - 8));
}

void ColorStatusUI::ColorOptionManager::ColorOptionUI::changeListenerCallback (ChangeBroadcaster* source)
{
    if (auto* selector = dynamic_cast<ColourSelector*> (source))
        colorParam.setColor (selector->getCurrentColour());
}

// Turns the text into a key of the kind the parameter's values are compared with. In a number row,
// "3" becomes 3.0 and text that is no number becomes 0; enum keys stay text.
var ColorStatusUI::ColorOptionManager::ColorOptionUI::keyFromText() const
{
    const String text = label.getText();
    // Unchanged text keeps the key as it was entered, whatever its kind.
    if (! key.isVoid() && text == key.toString())
        return key;

    auto* p = parameter.get();
    if (p == nullptr || p->type == Controllable::ENUM)
        return text;
    if (p->type == Controllable::BOOLEAN)
        return text.getIntValue();
    if (isNumber (*p))
        return (double) text.getFloatValue();
    return text;
}

ColorStatusUI::ColorOptionManager::ColorOptionManager (Parameter* p) : parameter (p)
{
    auto addRow = [this, p] (var key)
    {
        // The row sets its text and colour in its constructor, before the listeners are attached.
        // Attached earlier, they could run rewriteMap with only some rows present, and the keys
        // not yet added would be lost.
        auto* row = optionsUI.add (new ColorOptionUI (p, key));
        row->label.addListener (this);
        row->colorParam.addParameterListener (this);
        container.addAndMakeVisible (row);
    };

    if (p != nullptr)
    {
        // Bools skip their stored keys because rows 0 and 1 are added below in any case; each row
        // picks up its stored colour itself.
        if (p->type != Controllable::BOOLEAN && p->hasColorStatus())
        {
            Array<var> keys;
            for (HashMap<var, Parameter::StatusColour>::Iterator it (p->getColorStatusMap()); it.next();)
                keys.add (it.getKey());
            for (auto& k : keys)
                addRow (k);
        }

        // Numbers get five blank rows after the existing keys, for new thresholds. Enum keys are
        // listed only when the map supplied no rows.
        if (isNumber (*p))
            for (int i = 0; i < 5; ++i)
                addRow (String());
        else if (p->type == Controllable::BOOLEAN)
        {
            addRow (0);
            addRow (1);
        }
        else if (auto* ep = dynamic_cast<EnumParameter*> (p); ep != nullptr && optionsUI.isEmpty())
            for (auto& k : ep->getAllKeys())
                addRow (k);
    }

    // This writes at once, before any edit: a bool without a map gets keys 0 and 1, both in the
    // default black.
    rewriteMap();

    viewport.setScrollBarsShown (true, false);
    addAndMakeVisible (viewport);
    // The container is a member, so the viewport must not delete it.
    viewport.setViewedComponent (&container, false);
    setSize (200, 140);
}

ColorStatusUI::ColorOptionManager::~ColorOptionManager()
{
    for (auto* row : optionsUI)
    {
        row->label.removeListener (this);
        row->colorParam.removeParameterListener (this);
    }
}

void ColorStatusUI::ColorOptionManager::rewriteMap()
{
    // The table sits in its own call-out and can outlive the parameter, hence the weak reference.
    auto* p = parameter.get();
    if (p == nullptr)
        return;

    auto& map = p->getColorStatusMap();
    map.clear();
    for (auto* row : optionsUI)
        if (row->label.getText().isNotEmpty())
            map.set (row->keyFromText(), fromColour (row->colorParam.getColor()));
    // The map is saved with the parameter.
    p->noteSavedFormChanged();
}

void ColorStatusUI::ColorOptionManager::paint (Graphics& g)
{
    OptionTable::paintHeader (g, getWidth(), getHeight());
}

void ColorStatusUI::ColorOptionManager::resized()
{
    OptionTable::layout (*this, viewport, container, optionsUI);
}

} // namespace juce
