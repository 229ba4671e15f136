/*
 * Works out what web clients may change and which files they may fetch, judging by the dashboards
 * open to them. The constructor walks all dashboards and their groups once and collects controls,
 * containers and file parameters; acceptsControl() and servesFile() then answer from those
 * collections, so items changed later need a new object.
 */
#include "DashboardExposure.h"

namespace juce
{

DashboardExposure::DashboardExposure (DashboardManager& manager, const std::function<bool (Dashboard*)>& isOpen)
{
    for (auto* d : manager.getItemsArray())
    {
        const bool open = isOpen (d);
        if (open)
            files.insert (d->itemManager.bgImage);
        // Closed dashboards are walked too: their items expose nothing, but their read-only flags
        // count everywhere.
        addItems (d->itemManager, open);
    }
}

void DashboardExposure::addItems (DashboardItemManager& items, bool open)
{
    for (auto* item : items.getItemsArray())
        addItem (item, open);
}

void DashboardExposure::addItem (DashboardItem* item, bool open)
{
    // A hidden item is not on the client's page: it exposes nothing, yet its
    // read-only flag still holds.
    const bool shown = open && item->isVisible->boolValue();

    if (auto* ci = dynamic_cast<DashboardControllableItem*> (item))
    {
        if (auto* c = ci->controllable.get())
        {
            // A control may sit on several items. If one marks it read-only and another does not,
            // it lands in both sets, and acceptsControl() refuses it whatever order the items came
            // in.
            if (ci->readOnly->boolValue())
                readOnly.insert (c);
            else if (shown)
                writable.insert (c);
            // Apart from the read-only choice above: a read-only file parameter can still be
            // fetched.
            if (auto* f = dynamic_cast<FileParameter*> (c); f != nullptr && shown)
                files.insert (f);
        }
        if (shown)
        {
            if (auto* t = dynamic_cast<DashboardTriggerItem*> (item))
                files.insert (t->customImage);
            if (auto* p = dynamic_cast<DashboardParameterItem*> (item))
                files.insert (p->toggleImage);
        }
    }
    else if (auto* cc = dynamic_cast<DashboardCCItem*> (item))
    {
        if (auto* container = cc->container.get(); container != nullptr && shown)
            containers.add (container);
    }
    else if (auto* group = dynamic_cast<DashboardGroupItem*> (item))
    {
        if (shown)
            files.insert (group->itemManager.bgImage);
        // Passes on shown, not open: the items of a hidden group count as hidden, whatever their
        // own flag says.
        addItems (group->itemManager, shown);
    }
}

bool DashboardExposure::liesInShownContainer (Controllable* c) const
{
    // A container item shows what is not hidden from remote control.
    if (c->hideInRemoteControl)
        return false;
    for (auto* cc = c->parentContainer.get(); cc != nullptr; cc = cc->parentContainer.get())
    {
        // Tested before the container's own hidden flag, so a container placed on a dashboard
        // counts even if hidden itself. With A on the dashboard and B hidden inside it, a control
        // in B meets B first and is refused.
        if (containers.contains (cc))
            return true;
        if (cc->hideInRemoteControl)
            return false;
    }
    return false;
}

bool DashboardExposure::acceptsControl (Controllable* c) const
{
    // Comes before both ways of being accepted, so a read-only item also blocks a control that
    // lies in a shown container.
    if (c == nullptr || c->feedbackOnly || readOnly.count (c) > 0)
        return false;
    return writable.count (c) > 0 || liesInShownContainer (c);
}

bool DashboardExposure::servesFile (FileParameter* f) const
{
    return f != nullptr && (files.count (f) > 0 || liesInShownContainer (f));
}

} // namespace juce
