/*
 * Follows an item's binding from the view's construction to its destruction: a change of target is
 * handed to onTargetChanged, and painting adds a warning for as long as no target is bound.
 */
#include "DashboardInspectableItemUI.h"

namespace juce
{

DashboardInspectableItemUI::DashboardInspectableItemUI (DashboardInspectableItem* i)
    : DashboardItemUI (i),
      inspectableItem (i)
{
    if (i != nullptr && ! i->isBeingDestroyed && ! i->inspectableNotifier.isBeingDestroyed())
        i->inspectableNotifier.addListener (this);
}

DashboardInspectableItemUI::~DashboardInspectableItemUI()
{
    // The item may have gone before the view, so it is asked for before its notifier is touched.
    if (isItemAlive() && ! inspectableItem->isBeingDestroyed && ! inspectableItem->inspectableNotifier.isBeingDestroyed())
        inspectableItem->inspectableNotifier.removeListener (this);
}

bool DashboardInspectableItemUI::isTargetMissing() const
{
    return ! isItemAlive() || inspectableItem == nullptr || inspectableItem->inspectable.get() == nullptr;
}

void DashboardInspectableItemUI::paint (Graphics& g)
{
    // The normal view is painted first and shows through the thin veil laid over it.
    DashboardItemUI::paint (g);

    if (! isTargetMissing())
        return;

    g.fillAll (Colours::white.withAlpha (missingVeilAlpha));
    const String ghost = isItemAlive() ? inspectableItem->ghostAddress : String();
    g.setColour (missingTextColour());
    g.setFont (Font (missingFontHeight));
    g.drawFittedText ("#Missing : " + ghost, getLocalBounds(), Justification::centred, 3);
}

void DashboardInspectableItemUI::newMessage (const DashboardInspectableItem::InspectableItemEvent& e)
{
    // The event is queued, so the item can be gone by the time it arrives.
    if (e.type == DashboardInspectableItem::InspectableItemEvent::INSPECTABLE_CHANGED && isItemAlive())
        onTargetChanged();
}

} // namespace juce
