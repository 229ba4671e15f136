namespace juce
{

Trigger::Trigger (const String& name, const String& desc, bool isEnabled)
    : Controllable (TRIGGER, name, desc, isEnabled)
{
    WeakReference<Trigger> ref (this);
}

Trigger::~Trigger()
{
    isBeingDestroyed = true;
    masterReference.clear();
    triggerNotifier.discardPendingMessages();
}

void Trigger::trigger (bool onSelection)
{
    if (! enabled || isTriggering.exchange (true))
        return;

    triggerListeners.call ([this] (TriggerListener& l) { l.onTriggerFired (this); });
    triggerNotifier.addMessage (new TriggerEvent (TriggerEvent::TRIGGER_FIRED, this));
    isTriggering = false;

    if (! onSelection)
        return;

    for (auto* c : getSelectedEquivalents())
        if (auto* t = dynamic_cast<Trigger*> (c))
            if (t != this)
                t->trigger (false);
}

void Trigger::addTriggerListener (TriggerListener* l)
{
    if (l != nullptr)
        triggerListeners.add (l);
}

void Trigger::removeTriggerListener (TriggerListener* l)
{
    if (l == nullptr || isBeingDestroyed)
        return;

    triggerListeners.remove (l);
}

void Trigger::addAsyncTriggerListener (AsyncListener* l)
{
    triggerNotifier.addListener (l);
}

void Trigger::addAsyncCoalescedTriggerListener (AsyncListener* l)
{
    triggerNotifier.addAsyncCoalescedListener (l);
}

void Trigger::removeAsyncTriggerListener (AsyncListener* l)
{
    if (isBeingDestroyed)
        return;

    triggerNotifier.removeListener (l);
}

} // namespace juce
