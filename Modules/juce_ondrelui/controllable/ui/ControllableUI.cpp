namespace juce
{

ControllableUI::ControllableUI (Array<Controllable*> list)
    : Component (list.isEmpty() || list.getFirst() == nullptr ? String ("[notset]") : list.getFirst()->niceName),
      controllable (list.isEmpty() ? nullptr : list.getFirst())
{
    for (auto* c : list)
        controllables.add (c);

    auto* c = controllable.get();
    if (c == nullptr)
        return;

    updateTooltip();
    c->addAsyncControllableListener (this);
    followEnabledState();
    refreshState();
}

ControllableUI::~ControllableUI()
{
    if (auto* c = controllable.get(); c != nullptr && ! c->isBeingDestroyed)
        c->removeAsyncControllableListener (this);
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
    const bool editable = canBeEdited (false);
    setInterceptsMouseClicks (editable, editable);
    refreshStateInternal();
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

    if (customDescription.isNotEmpty())
    {
        tooltip = customDescription;
    }
    else
    {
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
    if (canBeEdited (true))
        showEditWindowInternal();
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
    setTooltip (tooltip);
}

void ControllableUI::mouseDown (const MouseEvent& e)
{
    setTooltip ({});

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
    g.drawRoundedRectangle (1.0f, 1.0f, (float) jmax (0, getWidth() - 2), (float) jmax (0, getHeight() - 2), 2.0f, customContourThickness);
}

void ControllableUI::newMessage (const Controllable::ControllableEvent& e)
{
    if (controllable == nullptr)
        return;

    switch (e.type)
    {
        case Controllable::ControllableEvent::STATE_CHANGED:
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
            updateTooltip();
            controlAddressChanged();
            break;
        case Controllable::ControllableEvent::NAME_CHANGED:
            repaint();
            break;
        case Controllable::ControllableEvent::ATTRIBUTE_CHANGED:
        default:
            break;
    }
}

} // namespace juce
