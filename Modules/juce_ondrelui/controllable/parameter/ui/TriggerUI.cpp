/*
 * Registers for each trigger's asynchronous events and hands them to triggerTriggered in the
 * derived widget.
 */
namespace juce
{

TriggerUI::TriggerUI (Array<Trigger*> list)
    : ControllableUI (asBaseClassArray<Controllable> (list)),
      trigger (list.isEmpty() ? nullptr : list.getFirst())
{
    for (auto* t : list)
        triggers.add (t);

    setSize (80, UISizes::rowHeight());

    for (auto& ref : triggers)
        if (auto* t = ref.get(); t != nullptr && ! t->isBeingDestroyed)
            t->addAsyncTriggerListener (this);
}

TriggerUI::~TriggerUI()
{
    // The weak references may have turned null since construction, and triggers already being
    // destroyed are left alone.
    for (auto& ref : triggers)
        if (auto* t = ref.get(); t != nullptr && ! t->isBeingDestroyed)
            t->removeAsyncTriggerListener (this);
}

void TriggerUI::newMessage (const Trigger::TriggerEvent& e)
{
    triggerTriggered (e.trigger);
}

} // namespace juce
