/*
 * Draws and handles one outliner row, reaching its node and object through weak references that
 * are checked on use. Changes come in by two paths: the node reports names and hidden ancestors
 * through the item listener, and the object reports selection through newMessage. Going out, the
 * label renames a container, the eye flips remote visibility and has the node pass it down, and
 * the right-click menu copies addresses or calls functions plugged in by other subsystems. Those
 * functions are static, so all rows share them.
 */
namespace juce
{

std::function<void (Controllable*)> OutlinerItemComponent::watchControllableFunc;
OutlinerItemComponent::MenuExtension OutlinerItemComponent::dashboardMenuExtension;

OutlinerItemComponent::OutlinerItemComponent (OutlinerItem* i)
    : InspectableContentComponent (i->inspectable.get()),
      item (i)
{
    label.setText (i->itemName, dontSendNotification);

    // The destructor undoes this through the weak item reference, so node and row may go in either
    // order.
    if (inspectable != nullptr)
        i->addItemListener (this);
    drawSelectionOutline = false;

    if (i->isContainer)
    {
        if (auto* c = i->container.get())
            setTooltip (c->getControlAddress());
    }
    else if (auto* c = i->controllable.get())
    {
        setTooltip (c->description + "\nControl Address : " + c->getControlAddress());
    }

    addAndMakeVisible (label);
    baseColour = colourFor (i);
    label.setFont (label.getFont().withHeight (12.0f));
    label.setColour (Label::backgroundWhenEditingColourId, Colours::white);
    updateLabelColour();

    if (auto* c = i->container.get(); c != nullptr && c->userCanRename)
    {
        label.addListener (this);
        // Not on a single click, which selects; a double click edits, and losing the focus commits
        // the text instead of discarding it.
        label.setEditable (false, true, false);
        // An editable label takes the mouse itself, so the row listens to it to go on receiving
        // the clicks that select and open the menu.
        label.addMouseListener (this, true);
    }
    else
    {
        // Clicks fall through the label to the row.
        label.setInterceptsMouseClicks (false, false);
    }

    hideInRemoteButton.reset (AssetManager::createOverlayImageButton (AssetManager::getInstance()->eyeImage));
    // The button is on while the object is exposed, the inverse of the stored flag; buttonClicked
    // keeps the same sense.
    if (auto* object = inspectable.get())
        hideInRemoteButton->setToggleState (! object->hideInRemoteControl, dontSendNotification);
    updateEyeAlpha();
    hideInRemoteButton->setTooltip ("Hide in Remote Control. If remote control is enabled in Preferences, this decides "
                                    "whether to expose or not this (and all its children) to the OSCQuery structure");
    hideInRemoteButton->addListener (this);
    addAndMakeVisible (hideInRemoteButton.get());

    // A size given by the base constructor could not reach this class's resized(), so the children
    // are laid out here.
    if (getWidth() > 0 && getHeight() > 0)
        resized();
}

OutlinerItemComponent::~OutlinerItemComponent()
{
    if (auto* i = item.get())
        i->removeItemListener (this);
    label.removeMouseListener (this);
    hideInRemoteButton.reset();
}

bool OutlinerItemComponent::canBeWatched (const Controllable& c)
{
    switch (c.type)
    {
        case Controllable::FLOAT: case Controllable::INTEGER: case Controllable::BOOLEAN:
        case Controllable::POINT2D: case Controllable::POINT3D: case Controllable::COLOR:
            return true;
        default:
            return false;
    }
}

// Containers are orange when renamable and grey otherwise; controllables are blue, triggers a
// lighter blue. An object that is gone gets the plain colour of its kind.
Colour OutlinerItemComponent::colourFor (OutlinerItem* i)
{
    if (i->isContainer)
    {
        auto* c = i->container.get();
        return c != nullptr && c->userCanRename ? Colour (0xFFFF922F) : Colour (0xFFCCCCCC);
    }

    auto* c = i->controllable.get();
    const Colour blue (0xFF18B5EF);
    return c != nullptr && c->type == Controllable::TRIGGER ? blue.brighter (1.0f) : blue;
}

void OutlinerItemComponent::updateLabelColour()
{
    auto* i = inspectable.get();
    label.setColour (Label::textColourId, i != nullptr && i->isSelected ? selectedTextColour() : baseColour);
}

void OutlinerItemComponent::updateEyeAlpha()
{
    auto* i = item.get();
    if (hideInRemoteButton != nullptr)
        hideInRemoteButton->setAlpha (i != nullptr && i->parentsHidden ? 0.5f : 1.0f);
}

void OutlinerItemComponent::resized()
{
    // The eye takes a square at the right edge, less a one pixel margin, and the label takes the
    // rest. A row of 200 by 20 gives an eye of 18 by 18 at x 181 and a label from x 3 to 180. jmax
    // keeps very small rows from negative sizes.
    const int w = getWidth(), h = getHeight();
    const int m = jmin (w, h);
    if (hideInRemoteButton != nullptr)
        hideInRemoteButton->setBounds (w - m + 1, 1, jmax (0, m - 2), jmax (0, h - 2));
    label.setBounds (Rectangle<int> (0, 0, jmax (0, w - m), h).withTrimmedLeft (3));
}

void OutlinerItemComponent::mouseDown (const MouseEvent& e)
{
    InspectableContentComponent::mouseDown (e);
    if (! e.mods.isRightButtonDown() || item == nullptr)
        return;

    // The menu is asynchronous, and a rebuild of the tree may delete this row while it is open.
    Component::SafePointer<OutlinerItemComponent> safe (this);
    createContextMenu().showMenuAsync (PopupMenu::Options(), [safe] (int result)
    {
        if (safe != nullptr)
            safe->handleContextMenuResult (result);
    });
}

PopupMenu OutlinerItemComponent::createContextMenu()
{
    PopupMenu menu;
    auto* i = item.get();
    if (i == nullptr)
        return menu;

    menu.addItem (copyOSCAddressId, "Copy OSC Control Address");
    menu.addItem (copyScriptAddressId, "Copy Script Control Address");

    // The separator only when something follows it.
    PopupMenu more;
    if (auto* c = i->controllable.get(); c != nullptr && watchControllableFunc && canBeWatched (*c))
        more.addItem (detectiveId, "Watch this with The Detective");
    if (dashboardMenuExtension.addEntries)
        dashboardMenuExtension.addEntries (i, more);

    // next() answers true only if the collected menu has at least one entry.
    if (PopupMenu::MenuItemIterator (more).next())
    {
        menu.addSeparator();
        for (PopupMenu::MenuItemIterator it (more); it.next();)
            menu.addItem (it.getItem());
    }

    return menu;
}

void OutlinerItemComponent::handleContextMenuResult (int id)
{
    auto* i = item.get();
    // 0 is what the menu returns when it is dismissed without a choice.
    if (id == 0 || i == nullptr || i->inspectable == nullptr)
        return;

    switch (id)
    {
        case copyOSCAddressId:
            SystemClipboard::copyTextToClipboard (i->getControlAddress());
            return;
        case copyScriptAddressId:
            SystemClipboard::copyTextToClipboard (i->getScriptControlAddress());
            return;
        case detectiveId:
            // Tested again as in createContextMenu, since the object or the function may have gone
            // while the menu was open.
            if (auto* c = i->controllable.get(); c != nullptr && watchControllableFunc && canBeWatched (*c))
                watchControllableFunc (c);
            return;
        default:
            break;
    }

    // Ids not handled above belong to the extension, so its entries must avoid the values in
    // MenuIds.
    if (dashboardMenuExtension.handleResult)
        dashboardMenuExtension.handleResult (i, id);
}

void OutlinerItemComponent::labelTextChanged (Label* l)
{
    auto* i = item.get();
    auto* c = i != nullptr ? i->container.get() : nullptr;
    if (l != &label || c == nullptr || ! c->userCanRename)
        return;

    // An empty or unchanged name records no undo step.
    const String name = label.getText().trim();
    if (name.isEmpty() || name == c->niceName)
    {
        // Puts the real name back, so spaces typed around it do not stay in the label.
        label.setText (c->niceName, dontSendNotification);
        return;
    }

    c->setUndoableNiceName (name);
}

void OutlinerItemComponent::buttonClicked (Button* b)
{
    auto* i = item.get();
    auto* object = inspectable.get();
    if (b != hideInRemoteButton.get() || i == nullptr || object == nullptr)
        return;

    // Flipped before updateChildrenHidden(), which reads this flag to work out what the sub-nodes
    // receive.
    object->hideInRemoteControl = ! object->hideInRemoteControl;
    object->noteSavedFormChanged();
    hideInRemoteButton->setToggleState (! object->hideInRemoteControl, dontSendNotification);
    i->updateChildrenHidden();
}

void OutlinerItemComponent::parentsHiddenChanged()
{
    updateEyeAlpha();
}

void OutlinerItemComponent::paint (Graphics& g)
{
    auto* i = item.get();
    auto* object = inspectable.get();
    if (i == nullptr || object == nullptr)
        return;

    // The highlight follows the text, not the row: a text 55.2 pixels wide rounds up to 56 and
    // gives a width of 76.
    const int tw = (int) std::ceil (label.getFont().getStringWidthFloat (label.getText()));
    const float w = (float) jmax (0, tw + 20), h = (float) jmax (0, getHeight());

    if (object->isSelected)
    {
        g.setColour (baseColour);
        g.fillRoundedRectangle (0.0f, 0.0f, w, h, 2.0f);
    }

    // Drawn over the selection fill and translucent, so a selected match shows both.
    if (i->isFiltered)
    {
        const Rectangle<float> r (1.0f, 1.0f, jmax (0.0f, w - 2.0f), jmax (0.0f, h - 2.0f));
        g.setColour (Colours::yellow.withAlpha (0.3f));
        g.fillRoundedRectangle (r, 2.0f);
        g.setColour (Colours::yellow.withAlpha (0.6f));
        g.drawRoundedRectangle (r, 2.0f, 1.0f);
    }
}

void OutlinerItemComponent::newMessage (const Inspectable::InspectableEvent& e)
{
    InspectableContentComponent::newMessage (e);
    if (e.type == Inspectable::InspectableEvent::selectionChanged)
    {
        updateLabelColour();
        repaint();
    }
}

void OutlinerItemComponent::itemNameChanged()
{
    // Silent, so a name coming from the container is not taken for a rename by labelTextChanged.
    if (auto* i = item.get())
        label.setText (i->itemName, dontSendNotification);
    repaint();
}

} // namespace juce
