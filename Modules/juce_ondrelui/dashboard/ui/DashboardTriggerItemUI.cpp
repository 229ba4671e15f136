/*
 * Chooses and refreshes the widget that shows a trigger on a dashboard. The choice lies in
 * createTargetWidget: a picture button when an image path is set, otherwise the base class's
 * widget. A changed image or saturation setting rebuilds the widget, while a changed background
 * colour only restyles the one in place.
 */
#include "DashboardTriggerItemUI.h"

namespace juce
{

DashboardItemUI* DashboardTriggerItem::createUI()
{
    return new DashboardTriggerItemUI (this);
}

DashboardTriggerItemUI::DashboardTriggerItemUI (DashboardTriggerItem* i)
    : DashboardControllableItemUI (i),
      triggerItem (i)
{
    // Virtual calls made in the base constructor cannot reach this class's overrides, and
    // triggerItem is set only by now.
    rebuildTargetWidget();
}

ControllableUI* DashboardTriggerItemUI::createTargetWidget()
{
    auto* t = isTargetAlive() ? triggerItem->trigger.get() : nullptr;
    if (t == nullptr)
        return DashboardControllableItemUI::createTargetWidget();

    const auto path = triggerItem->customImage->stringValue();
    const File f = path.isNotEmpty() ? triggerItem->customImage->getFile() : File();
    if (path.isEmpty() || f.isDirectory())
        return DashboardControllableItemUI::createTargetWidget();

    // An unreadable file gives a null picture: a button without one.
    return new TriggerImageUI (Array<Trigger*> { t }, ImageCache::getFromFile (f), triggerItem->keepSaturation->boolValue());
}

void DashboardTriggerItemUI::applyStyleInternal()
{
    // A missing widget, or one that is not a TriggerUI, has none of these fields and keeps its
    // look.
    auto* w = dynamic_cast<TriggerUI*> (targetWidget.get());
    if (w == nullptr)
        return;

    auto& i = *triggerItem;
    w->useCustomBGColor = i.bgColor->enabled;
    if (i.bgColor->enabled)
        w->customBGColor = i.bgColor->getColor();
    w->useCustomTextColor = i.textColor->enabled;
    if (i.textColor->enabled)
        w->customTextColor = i.textColor->getColor();
    w->customTextSize = i.textSize->enabled ? i.textSize->intValue() : -1;
}

void DashboardTriggerItemUI::itemParameterChanged (Controllable* c)
{
    DashboardControllableItemUI::itemParameterChanged (c);
    // The base handler runs first, so the item is checked again before triggerItem is used.
    if (! isItemAlive())
        return;

    if (c == triggerItem->customImage || c == triggerItem->keepSaturation)
        rebuildTargetWidget();
    else if (c == triggerItem->bgColor)
        applyStyle();
}

void DashboardTriggerItemUI::applyEditModeInternal (bool editMode)
{
    DashboardControllableItemUI::applyEditModeInternal (editMode);
}

} // namespace juce
