/*
 * Builds JSON objects that describe a parameter's state and hands them to the registered listeners
 * on the calling thread. One atomic flag gates adding, removing and notifying: once it is set,
 * these calls return without touching the list.
 */
namespace juce
{

DashboardFeedbackBroadcaster::~DashboardFeedbackBroadcaster()
{
    stopBroadcasting();
}

void DashboardFeedbackBroadcaster::stopBroadcasting()
{
    // The exchange lets only the first caller clear the list. A derived destructor calls this
    // early, and the base destructor's later call finds the flag already set and returns.
    if (broadcasterBeingDestroyed.exchange (true))
        return;
    feedbackListeners.clear();
}

void DashboardFeedbackBroadcaster::addDashboardFeedbackListener (FeedbackListener* l)
{
    if (l != nullptr && ! broadcasterBeingDestroyed)
        feedbackListeners.add (l);
}

void DashboardFeedbackBroadcaster::removeDashboardFeedbackListener (FeedbackListener* l)
{
    if (broadcasterBeingDestroyed)
        return;
    feedbackListeners.remove (l);
}

var DashboardFeedbackBroadcaster::getFeedbackData (Parameter* p)
{
    var data (new DynamicObject());
    // Null still yields an object, only an empty one, so an override that appends its own keys has
    // something to write to.
    if (p == nullptr)
        return data;

    auto* o = data.getDynamicObject();
    o->setProperty ("feedbackType", "uiFeedback");
    o->setProperty ("controlAddress", p->getControlAddress (DashboardManager::getInstanceWithoutCreating()));
    o->setProperty ("type", p->getTypeString());

    auto* e = dynamic_cast<EnumParameter*> (p);
    if (p->enabled)
        o->setProperty ("value", e != nullptr ? var (e->getValueKey()) : p->getValue());
    else
        o->setProperty ("value", e != nullptr ? var (String()) : var());

    if (p->canBeDisabled)
        o->setProperty ("enabled", p->enabled);

    return data;
}

void DashboardFeedbackBroadcaster::notifyParameterFeedback (Parameter* p)
{
    if (p == nullptr || broadcasterBeingDestroyed)
        return;
    // getFeedbackData is virtual, so the keys a derived kind adds are part of what is sent.
    notifyDataFeedback (getFeedbackData (p));
}

void DashboardFeedbackBroadcaster::notifyDataFeedback (var data)
{
    if (broadcasterBeingDestroyed)
        return;
    feedbackListeners.call ([&data] (FeedbackListener& l) { l.parameterFeedback (data); });
}

void DashboardFeedbackBroadcaster::notifyDashboardFeedback (var data)
{
    if (broadcasterBeingDestroyed)
        return;
    feedbackListeners.call ([&data] (FeedbackListener& l) { l.dashboardFeedback (data); });
}

} // namespace juce
