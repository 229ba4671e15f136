namespace juce
{

Trigger::Trigger (const String& name, const String& desc, bool isEnabled)
    : Controllable (TRIGGER, name, desc, isEnabled)
{
}

void Trigger::initScriptObject (DynamicObject& d)
{
    Controllable::initScriptObject (d);
    d.setMethod ("trigger", &Controllable::setValueFromScript);
}

Trigger::~Trigger()
{
    isBeingDestroyed = true;
    masterReference.clear();
    triggerListeners.notifier.discardPendingMessages();
}

void Trigger::trigger (bool onSelection)
{
    if (! enabled || isTriggering.exchange (true))
        return;

    triggerListeners.call ([this] (TriggerListener& l) { l.onTriggerFired (this); });
    triggerListeners.notifier.addMessage (new TriggerEvent (TriggerEvent::TRIGGER_FIRED, this));
    isTriggering = false;

    if (! onSelection)
        return;

    for (auto* c : getSelectedEquivalents())
        if (auto* t = dynamic_cast<Trigger*> (c))
            if (t != this)
                t->trigger (false);
}

} // namespace juce
