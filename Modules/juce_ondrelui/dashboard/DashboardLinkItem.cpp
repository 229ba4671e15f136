/*
 * A trigger item whose target is its own "Go" trigger instead of one of the project's controls.
 * Firing it resolves the chosen container to a dashboard and hands that to the dashboard manager,
 * which switches the panel and, if asked, the web clients.
 */
namespace juce
{

DashboardLinkItem::DashboardLinkItem()
    : DashboardTriggerItem (nullptr)
{
    // The target is fixed to the item's own trigger below, so there is nothing to pick here.
    target->hideInEditor = true;

    dashboardTarget = new TargetParameter ("Dashboard Target", "The dashboard to go to", "",
                                           DashboardManager::getInstanceWithoutCreating());
    dashboardTarget->targetType = TargetParameter::CONTAINER;
    dashboardTarget->searchLevel = 0;
    addSetting (dashboardTarget);

    setInNative = addSetting (new BoolParameter ("Set in Native", "If checked, switching from a web dashboard will change locally on the software", false));
    setInClients = addSetting (new BoolParameter ("Set in Clients", "If checked, this will notify any connected client to switch to the same dashboard", false));
    go = addTrigger ("Go", "When triggered, this will go to the selected dashboard");

    // Comes last, as the trigger must exist before it can be the target.
    setInspectable (go);
}

void DashboardLinkItem::onOwnTriggerFired (Trigger* t)
{
    DashboardTriggerItem::onOwnTriggerFired (t);

    // The program's panel follows whatever "Set in Native" says: that flag is
    // for web clients that switch by themselves.
    if (t != go)
        return;
    // With no target chosen, or a container that is not a dashboard, the cast gives null and
    // nothing happens.
    if (auto* d = dynamic_cast<Dashboard*> (dashboardTarget->getLinkedContainer()))
        if (auto* manager = DashboardManager::getInstanceWithoutCreating())
            manager->setCurrentDashboard (d, setInClients->boolValue(), true, {});
}

var DashboardLinkItem::getServerData()
{
    var data = DashboardTriggerItem::getServerData();
    auto* o = data.getDynamicObject();
    o->setProperty ("type", getTypeString());
    auto* d = dynamic_cast<Dashboard*> (dashboardTarget->getLinkedContainer());
    o->setProperty ("target", d != nullptr ? d->shortName : String());
    o->setProperty ("setInNative", setInNative->boolValue());
    o->setProperty ("setInClients", setInClients->boolValue());
    return data;
}

} // namespace juce
