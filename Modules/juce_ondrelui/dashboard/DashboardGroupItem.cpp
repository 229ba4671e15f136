/*
 * Passes the feedback of nested items on to the group's own listeners and turns changes of the
 * nested list into a refresh request to the enclosing dashboard. The group listens to its item
 * manager and to each item in it; the add and remove callbacks keep the per-item registrations in
 * step. Forwarding pauses while the engine or the group is clearing, or once the group is being
 * destroyed, but removed items are deregistered even then.
 */
namespace juce
{

DashboardGroupItem::DashboardGroupItem()
    : DashboardItem ("Group")
{
    borderWidth = addSetting (new FloatParameter ("Border Width", "Width of the border to show", 1, 0, Parameter::noMaximum));
    borderColor = addSetting (newColourSetting ("Border Color", "Color of the border", { 0.4f, 0.4f, 0.4f, 1.0f }));
    bgColor = addSetting (newColourSetting ("Background Color", "Color of the background", { 0.4f, 0.4f, 0.4f, 0.05f }), true);

    itemManager.editorIsCollapsed = true;
    addChildContainer (&itemManager, false, -1, true);
    itemManager.addManagerListener (this);
    itemManager.addDashboardFeedbackListener (this);
}

DashboardGroupItem::~DashboardGroupItem()
{
    // This comes first because it raises the flag forwardingSuspended() reads: callbacks that
    // arrive while the registrations below are undone forward nothing. Items were registered one
    // by one, so each has to be released as well as the manager.
    stopBroadcasting();
    itemManager.removeManagerListener (this);
    itemManager.removeDashboardFeedbackListener (this);
    for (auto* i : itemManager.getItemsArray())
        i->removeDashboardFeedbackListener (this);
}

bool DashboardGroupItem::forwardingSuspended() const
{
    return engineIsClearing() || isClearing || isBroadcasterBeingDestroyed();
}

void DashboardGroupItem::parameterFeedback (var data)
{
    if (! forwardingSuspended())
        notifyDataFeedback (data);
}

void DashboardGroupItem::dashboardFeedback (var data)
{
    if (! forwardingSuspended())
        notifyDashboardFeedback (data);
}

void DashboardGroupItem::listListChanged()
{
    // While the nested list is being cleared, its removals ask for no refresh.
    if (forwardingSuspended() || itemManager.isClearing)
        return;
    // A group that is not placed on a dashboard has nothing to refresh.
    if (auto* dashboard = findParentDashboard())
        dashboard->requestRefresh();
}

void DashboardGroupItem::itemWasAdded (DashboardItem* item)
{
    if (forwardingSuspended())
        return;
    item->addDashboardFeedbackListener (this);
    listListChanged();
}

void DashboardGroupItem::itemsWereAdded (Array<DashboardItem*> list)
{
    if (forwardingSuspended())
        return;
    for (auto* i : list)
        i->addDashboardFeedbackListener (this);
    // One request covers the whole batch, however many items were added.
    listListChanged();
}

void DashboardGroupItem::itemWasRemoved (DashboardItem* item)
{
    // A removed item may live on (undo keeps it): it must not keep this group.
    item->removeDashboardFeedbackListener (this);
    listListChanged();
}

void DashboardGroupItem::itemsWereRemoved (Array<DashboardItem*> list)
{
    for (auto* i : list)
        i->removeDashboardFeedbackListener (this);
    listListChanged();
}

var DashboardGroupItem::getServerData()
{
    var data = DashboardItem::getServerData();
    auto* o = data.getDynamicObject();
    // A disabled background leaves the key out altogether instead of sending a colour.
    if (bgColor->enabled)
        o->setProperty ("backgroundColor", bgColor->getValue());
    o->setProperty ("borderWidth", borderWidth->floatValue());
    o->setProperty ("borderColor", borderColor->getValue());
    itemManager.fillServerData (data);
    return data;
}

var DashboardGroupItem::getJSONData (bool includeNonOverriden)
{
    var data = DashboardItem::getJSONData (includeNonOverriden);
    if (auto* o = data.getDynamicObject())
        o->setProperty ("itemManager", itemManager.getJSONData());
    return data;
}

void DashboardGroupItem::loadItemData (var data)
{
    DashboardItem::loadItemData (data);
    // Data without an "itemManager" key hands the list a void var.
    itemManager.loadJSONData (data.getProperty ("itemManager", var()), false);
}

bool DashboardGroupItem::paste()
{
    itemManager.pasteItemsFromClipboard (true);
    return true;
}

} // namespace juce
