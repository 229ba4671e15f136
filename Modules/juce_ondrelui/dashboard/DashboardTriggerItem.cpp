/*
 * Ties a button to a trigger and turns its firings into feedback messages. Binding a target moves
 * one private listener from the old trigger to the new; a firing then runs through that listener
 * into sendTriggerFeedback, on the thread that fired.
 */
namespace juce
{

DashboardTriggerItem::DashboardTriggerItem (Trigger* t)
    : DashboardControllableItem (t)
{
    target->allowedTypes.addIfNotAlreadyThere ("Trigger");

    bgColor = addSetting (newColourSetting ("Background Color", "Color of the background", { 0.38095236f, 0.38095236f, 0.38095236f, 1.0f }, false), true);
    customImage = new FileParameter ("Custom Image", "Choose a custom image instead of the default button", "", false);
    customImage->fileTypeFilter = "*.png;*.jpg;*.jpeg;*.gif";
    addSetting (customImage, true);
    keepSaturation = addSetting (new BoolParameter ("Keep Saturation", "If checked, this will keep saturation on the background image", false));

    // While the base constructor ran, virtual calls could not reach this class's override, so the
    // target is set again now that the listener exists.
    setInspectable (t);
    updateGhostAddress();
}

DashboardTriggerItem::~DashboardTriggerItem()
{
    // A trigger that died meanwhile reads null: nothing to leave.
    listenToTrigger (nullptr);
}

// The old trigger is left before the pointer is overwritten, as nothing else remembers it. Null
// only unbinds.
void DashboardTriggerItem::listenToTrigger (Trigger* t)
{
    // Leaving waits for a firing under way on another thread.
    if (auto* old = trigger.get())
        old->removeTriggerListener (&targetTriggerListener);

    trigger = t;

    if (t != nullptr)
        t->addTriggerListener (&targetTriggerListener);
}

void DashboardTriggerItem::setInspectableInternal (Inspectable* i)
{
    DashboardControllableItem::setInspectableInternal (i);
    // An inspectable that is no Trigger casts to null, which leaves the item listening to nothing.
    listenToTrigger (dynamic_cast<Trigger*> (i));
}

void DashboardTriggerItem::sendTriggerFeedback (Trigger* t)
{
    if (t == nullptr || isBroadcasterBeingDestroyed())
        return;

    var data (new DynamicObject());
    auto* o = data.getDynamicObject();
    o->setProperty ("feedbackType", "targetFeedback");
    o->setProperty ("controlAddress", t->getControlAddress());
    o->setProperty ("type", t->getTypeString());
    notifyDataFeedback (data);
}

var DashboardTriggerItem::getServerData()
{
    var data = DashboardControllableItem::getServerData();
    auto* o = data.getDynamicObject();
    if (bgColor->enabled)
        o->setProperty ("bgColor", bgColor->getValue());
    if (customImage->enabled)
    {
        // The client gets the parameter's address, not the file's path. Saturation concerns the
        // image alone, so it travels only with it.
        o->setProperty ("customImage", customImage->getControlAddress());
        o->setProperty ("keepSaturation", keepSaturation->boolValue());
    }
    return data;
}

} // namespace juce
