/*
 * Relays what happens on one dashboard to its listeners and builds its two data forms. The
 * dashboard registers itself on its item manager and on each item that is added; feedback and list
 * changes then arrive here as callbacks and go on to the DashboardListeners, naming this
 * dashboard. Refresh and feedback calls first pass forwardingSuspended(), which holds them back
 * while things are being emptied or destroyed. getServerData() makes the object for web clients,
 * getJSONData() and loadJSONDataInternal() the saved form.
 */
namespace juce
{

Dashboard::Dashboard()
    : BaseItem ("Dashboard", false)
{
    password = new StringParameter ("Password", "Password for web clients for this specific dashboard, leave empty public access", "");
    addControllable (password);
    unlockOnce = addBoolParameter ("Unlock Only Once", "If checked, this will allow to only have to unlock once per session. Refreshing the page will reset the lock.", false);

    addChildContainer (&itemManager, false, -1, true);
    itemManager.addManagerListener (this);
    itemManager.addDashboardFeedbackListener (this);
}

Dashboard::~Dashboard()
{
    // Set before anything is taken apart: from here on, adding or removing a dashboard listener
    // does nothing and forwardingSuspended() is true.
    dashboardBeingDestroyed = true;
    dashboardListeners.clear();
    // itemManager is declared before the flag and the listener list, so it is destroyed after
    // both. It must not call back into this dashboard by then, hence the detaching here.
    itemManager.removeManagerListener (this);
    itemManager.removeDashboardFeedbackListener (this);
    for (auto* i : itemManager.getItemsArray())
        i->removeDashboardFeedbackListener (this);
}

void Dashboard::addDashboardListener (DashboardListener* l)
{
    if (! dashboardBeingDestroyed)
        dashboardListeners.add (l);
}

void Dashboard::removeDashboardListener (DashboardListener* l)
{
    if (! dashboardBeingDestroyed)
        dashboardListeners.remove (l);
}

void Dashboard::setIsBeingEdited (bool value)
{
    if (value == isBeingEdited)
        return;
    isBeingEdited = value;
    // The flag is a plain bool written out by getJSONData(), so its change has to be noted by
    // hand.
    noteSavedFormChanged();
    dashboardNotifier.addMessage (new DashboardEvent (DashboardEvent::EDITING_CHANGED, this));
}

bool Dashboard::forwardingSuspended() const
{
    return DashboardItem::engineIsClearing() || isClearing || dashboardBeingDestroyed;
}

void Dashboard::requestRefresh()
{
    if (forwardingSuspended())
        return;
    dashboardListeners.call ([this] (DashboardListener& l) { l.askForRefresh (this); });
}

void Dashboard::parameterFeedback (var data)
{
    if (! forwardingSuspended())
        dashboardListeners.call ([this, &data] (DashboardListener& l) { l.parameterFeedbackFrom (this, data); });
}

void Dashboard::dashboardFeedback (var data)
{
    if (! forwardingSuspended())
        dashboardListeners.call ([this, &data] (DashboardListener& l) { l.dashboardFeedbackFrom (this, data); });
}

void Dashboard::itemWasAdded (DashboardItem* item)
{
    if (forwardingSuspended())
        return;
    item->addDashboardFeedbackListener (this);
    requestRefresh();
}

void Dashboard::itemsWereAdded (Array<DashboardItem*> list)
{
    if (forwardingSuspended())
        return;
    // The whole batch ends in a single refresh: ten items added together ask the listeners once,
    // not ten times.
    for (auto* i : list)
        i->addDashboardFeedbackListener (this);
    requestRefresh();
}

void Dashboard::itemWasRemoved (DashboardItem* item)
{
    // Also while clearing: an item taken out alive (by undo, or to another
    // list) must not keep reporting to this dashboard.
    item->removeDashboardFeedbackListener (this);
    requestRefresh();
}

void Dashboard::itemsWereRemoved (Array<DashboardItem*> list)
{
    for (auto* i : list)
        i->removeDashboardFeedbackListener (this);
    requestRefresh();
}

var Dashboard::getServerData()
{
    var data (new DynamicObject());
    auto* o = data.getDynamicObject();
    o->setProperty ("id", shortName);
    o->setProperty ("name", niceName);
    o->setProperty ("size", itemManager.canvasSize->getValue());
    o->setProperty ("bgColor", itemManager.bgColor->getValue());
    // Clients get the control address of the image parameter, not its file path. Scale and alpha
    // are sent only along with an image.
    if (itemManager.bgImage->stringValue().isNotEmpty())
    {
        o->setProperty ("bgImage", itemManager.bgImage->getControlAddress());
        o->setProperty ("bgImageScale", itemManager.bgImageScale->floatValue());
        o->setProperty ("bgImageAlpha", itemManager.bgImageAlpha->floatValue());
    }
    if (password->stringValue().isNotEmpty())
    {
        o->setProperty ("password", password->stringValue());
        o->setProperty ("unlockOnce", unlockOnce->boolValue());
    }
    // The var refers to a shared DynamicObject, so what is filled in here lands in the object
    // returned below.
    itemManager.fillServerData (data);
    return data;
}

var Dashboard::getJSONData (bool includeNonOverriden)
{
    var data = BaseItem::getJSONData (includeNonOverriden);
    if (auto* o = data.getDynamicObject())
    {
        o->setProperty ("itemManager", itemManager.getJSONData());
        // Written only when true; loading reads a missing key as false.
        if (isBeingEdited)
            o->setProperty ("editing", true);
    }
    return data;
}

void Dashboard::loadJSONDataInternal (var data)
{
    BaseItem::loadJSONDataInternal (data);
    itemManager.loadJSONData (data.getProperty ("itemManager", var()), false);
    // Set directly and not through setIsBeingEdited(), so loading neither posts EDITING_CHANGED
    // nor notes a change of the saved form.
    isBeingEdited = (bool) data.getProperty ("editing", false);
}

} // namespace juce
