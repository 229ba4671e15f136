/*
 * Gives controllable widgets their shared behaviour: enabled look, tooltip, context menu, outline
 * and mouse routing. Controllable events enter through newMessage, which updates the look and
 * calls the virtual hooks; mouse presses pass through canBeEdited before they reach the subclass.
 * A context menu is built by createContextMenu, shown asynchronously, and its result is offered in
 * turn to the extensions, the base ids, the custom hook and the subclass. The controllable is held
 * weakly, so methods check it before use. The static hooks are shared by all widgets and can
 * replace or extend these steps.
 */
namespace juce
{

// A set show function replaces the built-in menu or edit window entirely, while
// customAddToContextMenuFunc adds to the menu. A result handler that returns true keeps the id
// from handleMenuChoice.
std::function<void (ControllableUI*)> ControllableUI::customShowContextMenuFunc;
std::function<void (ControllableUI*, PopupMenu*)> ControllableUI::customAddToContextMenuFunc;
std::function<bool (ControllableUI*, int)> ControllableUI::customHandleContextMenuResultFunc;
std::function<void (ControllableUI*)> ControllableUI::customShowEditWindowFunc;
ControllableUI::MenuExtension ControllableUI::detectiveMenuExtension;
ControllableUI::MenuExtension ControllableUI::parrotMenuExtension;
ControllableUI::MenuExtension ControllableUI::dashboardMenuExtension;

ControllableUI::ControllableUI (Array<Controllable*> list)
    : Component (list.isEmpty() || list.getFirst() == nullptr ? String ("[notset]") : list.getFirst()->niceName),
      controllable (list.isEmpty() ? nullptr : list.getFirst())
{
    for (auto* c : list)
        controllables.add (c);

    auto* c = controllable.get();
    if (c == nullptr)
        return;

    // Virtual calls made from here on stop at this class, since the subclass is not constructed
    // yet. A subclass that needs its overrides run at the start must call refreshState itself;
    // setDisplayOption does so too.
    updateTooltip();
    // Just the first controllable is listened to; the others are merely kept in the list.
    c->addAsyncControllableListener (this);
    followEnabledState();
    refreshState();
}

ControllableUI::~ControllableUI()
{
    if (auto* c = controllable.get(); c != nullptr && ! c->isBeingDestroyed)
        c->removeAsyncControllableListener (this);
    // Weak references to this widget turn null before its members are destroyed.
    masterReference.clear();
}

void ControllableUI::followEnabledState()
{
    if (auto* c = controllable.get())
    {
        setEnabled (c->enabled);
        setAlpha (c->enabled ? 1.0f : 0.5f);
    }
}

bool ControllableUI::canBeEdited (bool checkFeedbackOnly)
{
    auto* c = controllable.get();
    return c != nullptr && c->enabled && ! forceFeedbackOnly && (! checkFeedbackOnly || ! c->feedbackOnly);
}

void ControllableUI::refreshState()
{
    // Feedback-only is left out on purpose of this test: a read-only widget still receives the
    // mouse for its tooltip and context menu, while a disabled or forced read-only one lets clicks
    // through.
    const bool editable = canBeEdited (false);
    setInterceptsMouseClicks (editable, editable);
    refreshStateInternal();
    // Called directly because the size has not changed, so JUCE would not call it.
    resized();
}

void ControllableUI::setDisplayOption (bool opaque)
{
    opaqueBackground = opaque;
    refreshState();
}

void ControllableUI::updateTooltip()
{
    auto* c = controllable.get();
    if (c == nullptr)
        return;

    if (! UISizes::tooltipsEnabled())
    {
        tooltip.clear();
        return;
    }

    // Changing customDescription or tooltipFromControllable has no effect until this method runs
    // again.
    if (customDescription.isNotEmpty() || ! tooltipFromControllable)
    {
        tooltip = customDescription;
    }
    else
    {
        // With description "Speed", address "/a/speed" and hint "float", a read-only parameter
        // shows "Speed", then on the next line "Control Address : /a/speed (float) (read only)". A
        // trigger has no value, so it gets no hint.
        tooltip = c->description + "\nControl Address : " + c->getControlAddress();
        if (c->type != Controllable::TRIGGER)
            tooltip += " (" + c->valueHint + ")";
        if (c->feedbackOnly)
            tooltip += " (read only)";
    }

    setTooltip (tooltip);
}

void ControllableUI::showEditWindow()
{
    // Stricter than the test in refreshState: a feedback-only controllable opens no edit window.
    if (! canBeEdited (true))
        return;

    if (customShowEditWindowFunc)
        customShowEditWindowFunc (this);
    else
        showEditWindowInternal();
}

String ControllableUI::getScriptControlAddress (const Controllable& c)
{
    return ScriptTarget::toScriptControlAddress (c.getControlAddress());
}

PopupMenu ControllableUI::createContextMenu()
{
    PopupMenu menu;
    auto* c = controllable.get();
    if (c == nullptr)
        return menu;

    // The subclass gets first place; the base adds no entry for showEditWindowId, so a subclass
    // wanting one adds it here and leaves the handling to handleContextMenuResult.
    addMenuEntries (&menu);

    if (customAddToContextMenuFunc)
    {
        menu.addSeparator();
        customAddToContextMenuFunc (this, &menu);
    }

    if (c->userCanSetReadOnly)
    {
        menu.addSeparator();
        menu.addItem (readOnlyId, "Read Only", true, c->feedbackOnly);
    }

    if (c->canBeDisabled)
    {
        menu.addSeparator();
        menu.addItem (enabledId, "Enabled", true, c->enabled);
    }

    if (c->includeInScriptObject)
    {
        menu.addSeparator();
        menu.addItem (copyOSCAddressId, "Copy OSC Control Address");
        menu.addItem (copyScriptAddressId, "Copy Script Control Address");
    }

    // Filled by the subsystems that own these entries; empty ones add nothing.
    bool separated = false;
    for (auto* extension : { &detectiveMenuExtension, &parrotMenuExtension, &dashboardMenuExtension })
    {
        if (! extension->addEntries)
            continue;
        // One separator goes before the first filled extension; later ones join the same group.
        if (! separated)
            menu.addSeparator();
        separated = true;
        extension->addEntries (this, menu);
    }

    return menu;
}

void ControllableUI::showContextMenu()
{
    if (controllable == nullptr)
        return;

    if (customShowContextMenuFunc)
    {
        customShowContextMenuFunc (this);
        return;
    }

    auto menu = createContextMenu();

    // Separators alone would open a menu with nothing to choose, so such a menu is not shown.
    bool hasEntries = false;
    for (PopupMenu::MenuItemIterator it (menu); it.next();)
        hasEntries = hasEntries || ! it.getItem().isSeparator;
    if (! hasEntries)
        return;

    // The widget may be deleted while the menu is open, and the result is then dropped.
    Component::SafePointer<ControllableUI> safe (this);
    menu.showMenuAsync (PopupMenu::Options(), [safe] (int result)
    {
        if (safe != nullptr)
            safe->handleContextMenuResult (result);
    });
}

void ControllableUI::handleContextMenuResult (int id)
{
    auto* c = controllable.get();
    if (id == 0 || c == nullptr)
        return;

    // Extensions come before the base ids, so one that returns true for an id keeps it from
    // everything below.
    for (auto* extension : { &detectiveMenuExtension, &parrotMenuExtension, &dashboardMenuExtension })
        if (extension->handleResult && extension->handleResult (this, id))
            return;

    switch (id)
    {
        // The flag is read when the choice is made, not when the menu opened, so a change in
        // between is taken into account.
        case enabledId:         Controllable::setAttributeOnSelected (c, "enabled", ! c->enabled); return;
        case readOnlyId:        Controllable::setAttributeOnSelected (c, "readOnly", ! c->feedbackOnly); return;
        case showEditWindowId:  showEditWindow(); return;
        case copyScriptAddressId: SystemClipboard::copyTextToClipboard (getScriptControlAddress (*c)); return;
        case copyOSCAddressId:  SystemClipboard::copyTextToClipboard (c->getControlAddress()); return;
        default: break;
    }

    if (customHandleContextMenuResultFunc && customHandleContextMenuResultFunc (this, id))
        return;

    handleMenuChoice (id);
}

String ControllableUI::getLabelText() const
{
    if (customLabel.isNotEmpty())
        return customLabel;
    auto* c = controllable.get();
    return c != nullptr ? c->niceName : String();
}

void ControllableUI::mouseExit (const MouseEvent&)
{
    // Brings back the text that mouseDown blanked; tooltip keeps it in the meantime.
    setTooltip (tooltip);
}

void ControllableUI::mouseDown (const MouseEvent& e)
{
    setTooltip ({});

    // Tested before canBeEdited, so a feedback-only widget still offers its menu.
    if (e.mods.isPopupMenu())
    {
        if (showMenuOnRightClick)
            showContextMenu();
        return;
    }

    if (canBeEdited (true))
        mouseDownInternal (e);
}

void ControllableUI::mouseUp (const MouseEvent& e)
{
    // Editability is checked again on release. If it was lost during the press, mouseUpInternal is
    // not called, so a subclass cannot count on a release for each press.
    if (! e.mods.isPopupMenu() && canBeEdited (true))
        mouseUpInternal (e);
}

void ControllableUI::paintOverChildren (Graphics& g)
{
    if (controllable != nullptr)
        paintHighlight (g);
}

void ControllableUI::paintHighlight (Graphics& g)
{
    if (! useCustomContour)
        return;

    g.setColour (customContourColor);
    // Inset by one pixel on each side: a 100 by 20 widget gets a 98 by 18 outline. jmax keeps the
    // size from going negative in a tiny widget.
    g.drawRoundedRectangle (1.0f, 1.0f, (float) jmax (0, getWidth() - 2), (float) jmax (0, getHeight() - 2), 2.0f, customContourThickness);
}

void ControllableUI::newMessage (const Controllable::ControllableEvent& e)
{
    if (controllable == nullptr)
        return;

    switch (e.type)
    {
        case Controllable::ControllableEvent::STATE_CHANGED:
            // Done outside the virtual hooks, so the enabled look follows even when a subclass
            // overrides them.
            followEnabledState();
            onControllableStateEvent();
            onFeedbackStateEvent();
            repaint();
            break;
        case Controllable::ControllableEvent::FEEDBACK_ONLY_CHANGED:
            onFeedbackStateEvent();
            repaint();
            break;
        case Controllable::ControllableEvent::CONTROL_ADDRESS_CHANGED:
            // The tooltip text contains the address, so it has to be rebuilt.
            updateTooltip();
            controlAddressChanged();
            break;
        case Controllable::ControllableEvent::NAME_CHANGED:
            // A subclass that draws getLabelText picks up the new name when it repaints.
            repaint();
            break;
        case Controllable::ControllableEvent::ATTRIBUTE_CHANGED:
        default:
            break;
    }
}

} // namespace juce
