/*
 * Lets the user pick an enum's key from a combo box and keeps two maps that translate between item
 * ids and keys. A state refresh sets the colours and rebuilds the items; a value change only moves
 * the selection. Both select without notification, so comboBoxChanged runs for a user's choice and
 * not for an update from the parameter.
 */
namespace juce
{

EnumParameterUI::EnumParameterUI (Array<Parameter*> list)
    : EnumParameterUIBase (list)
{
    cb.addListener (this);
    cb.setTextWhenNoChoicesAvailable ({});
    cb.setTextWhenNothingSelected ("Select an element");
    cb.setTooltip (tooltip);
    addAndMakeVisible (cb);
    // The box covers the whole widget, so its mouse events, including those of its inner
    // components, are also sent to this widget.
    cb.addMouseListener (this, true);

    if (ep != nullptr)
        lastKey = ep->getValueKey();
    refreshState();
    setSize (200, UISizes::rowHeight());
}

EnumParameterUI::~EnumParameterUI()
{
    cb.removeMouseListener (this);
    cb.removeListener (this);
}

void EnumParameterUI::rebuildOptions()
{
    cb.clear (dontSendNotification);
    idKeyMap.clear();
    if (! enumIsAlive())
        return;

    // Ids are the options' positions from 1; an empty key takes an id but no entry.
    int id = 1;
    // Ids start at 1 because a ComboBox uses 0 for "nothing selected". The keys "a", "" and "b"
    // get 1, 2 and 3, and the list shows only 1 and 3.
    for (auto& key : ep->getAllKeys())
    {
        if (key.isNotEmpty())
            cb.addItem (key, id);
        idKeyMap.set (id, key);
        keyIdMap.set (key, id);
        ++id;
    }

    const String key = ep->getValueKey();
    cb.setSelectedId (keyIdMap.contains (key) ? keyIdMap[key] : 0, dontSendNotification);
    cb.setEnabled (canBeEdited (true));
    updateTooltip();
}

void EnumParameterUI::resized()
{
    if (enumIsAlive())
        cb.setBounds (getLocalBounds());
}

void EnumParameterUI::refreshStateInternal()
{
    const Colour bg = useCustomBGColor ? customBGColor : Colour (0xFF222222);
    const Colour fg = useCustomTextColor ? customTextColor : Colour (0xFFCCCCCC);
    cb.setColour (ComboBox::backgroundColourId, bg);
    cb.setColour (ComboBox::outlineColourId, bg.brighter (0.2f));
    cb.setColour (ComboBox::focusedOutlineColourId, bg.brighter (0.3f));
    cb.setColour (ComboBox::textColourId, fg);
    cb.setColour (ComboBox::buttonColourId, fg);
    cb.setColour (ComboBox::arrowColourId, fg.darker (0.2f));
    // Rebuilding here also brings the box's enabled state up to date.
    rebuildOptions();
}

void EnumParameterUI::valueChanged (const var&)
{
    if (! enumIsAlive())
        return;

    const String key = ep->getValueKey();
    cb.setSelectedId (keyIdMap.contains (key) ? keyIdMap[key] : 0, dontSendNotification);
    lastKey = key;
}

void EnumParameterUI::comboBoxChanged (ComboBox*)
{
    if (! enumIsAlive())
        return;

    // lastKey still holds the key from before this choice, as valueChanged is what moves it on.
    const int id = cb.getSelectedId();
    const String key = idKeyMap.contains (id) ? idKeyMap[id] : String();
    ep->setUndoableValueOnSelection (lastKey, key);
}

} // namespace juce
