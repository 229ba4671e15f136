/*
 * Turns mouse input on a view into selection calls on its object, and the object's queued events
 * into repaints. A click only asks for a change; the outline follows when newMessage arrives, and
 * painting reads the flags straight from the object.
 */
namespace juce
{

InspectableContentComponent::InspectableContentComponent (Inspectable* i)
    : InspectableContent (i)
{
    if (i != nullptr)
        i->addAsyncInspectableListener (this);
}

InspectableContentComponent::~InspectableContentComponent()
{
    if (auto* i = inspectable.get())
    {
        i->removeAsyncInspectableListener (this);
        // The view goes, the selection manager's list stays as it is.
        i->setSelected (false);
    }
}

void InspectableContentComponent::setInspectable (Inspectable* i)
{
    // Must come before the base call, which replaces the reference to the old object. Given the
    // same object again, the listener is removed here and added back below.
    if (auto* old = inspectable.get(); old != nullptr && ! old->isBeingDestroyed)
        old->removeAsyncInspectableListener (this);

    InspectableContent::setInspectable (i);

    if (i != nullptr)
        i->addAsyncInspectableListener (this);
}

void InspectableContentComponent::selectInspectable()
{
    if (auto* i = inspectable.get())
        i->select (true, true);
}

void InspectableContentComponent::mouseEnter (const MouseEvent&)
{
    if (auto* i = inspectable.get(); i != nullptr && highlightLinkedOnHover)
        i->highlightLinkedInspectables (true);
}

void InspectableContentComponent::mouseExit (const MouseEvent&)
{
    if (auto* i = inspectable.get(); i != nullptr && highlightLinkedOnHover)
        i->highlightLinkedInspectables (false);
}

void InspectableContentComponent::mouseDown (const MouseEvent& e)
{
    auto* i = inspectable.get();
    if (i == nullptr || ! i->isSelectable || ! e.mods.isLeftButtonDown() || ! selectInspectableOnMouseDown)
        return;

    // The innermost view handles the click.
    for (auto* c = e.eventComponent; c != nullptr && c != this; c = c->getParentComponent())
        if (dynamic_cast<InspectableContentComponent*> (c) != nullptr)
            return;

    // A click with Alt held leaves the selection as it is.
    if (e.mods.isAltDown())
        return;

    // Shift only ever adds: on an object already selected, select does nothing.
    if (e.mods.isShiftDown())
    {
        selectInspectable();
        return;
    }

    const bool ctrl = e.mods.isCommandDown();
    // A plain click on a selected object changes nothing, so a multiple selection survives it.
    // With Ctrl, or Command on macOS, the click toggles this object alone.
    if (! i->isSelected)
        i->select (ctrl, true);
    else if (ctrl)
        i->deselect (true);
}

void InspectableContentComponent::paintOverChildren (Graphics& g)
{
    auto* i = inspectable.get();
    if (i == nullptr)
        return;

    const auto r = getContentBounds().toFloat();
    if (i->isHighlighted)
    {
        // Drawn first and twice as wide as the selection outline on the same path, so a rim of it
        // shows on both sides when both are drawn.
        g.setColour (highlightColor);
        g.drawRoundedRectangle (r, cornerSize, 4.0f);
    }

    if (drawSelectionOutline && (i->isSelected || i->isPreselected))
    {
        g.setColour (i->isSelected ? selectionColor : preselectionColour());
        g.drawRoundedRectangle (r, cornerSize, 2.0f);
    }
}

void InspectableContentComponent::newMessage (const Inspectable::InspectableEvent& e)
{
    if (e.type == Inspectable::InspectableEvent::highlightChanged)
    {
        repaint();
        return;
    }

    // The event was queued earlier, so the object may have gone or changed since; its present flag
    // decides.
    auto* i = inspectable.get();
    if (bringToFrontOnSelect && i != nullptr && i->isSelected)
        toFront (false);
    if (repaintOnSelectionChanged)
        repaint();
}

} // namespace juce
