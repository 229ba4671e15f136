/*
 * Feeds a parameter's changes into the sample history of the base watcher.
 */
namespace juce
{

ParameterDetectiveWatcher::ParameterDetectiveWatcher()
{
    listSize->setDefaultValue (100);
}

ParameterDetectiveWatcher::~ParameterDetectiveWatcher()
{
    if (auto* p = parameter.get())
        p->removeParameterListener (this);
}

void ParameterDetectiveWatcher::onListenedParameterChanged (Parameter* p)
{
    if (p != nullptr && p == parameter.get())
        addSample (p->getValue());
}

void ParameterDetectiveWatcher::setControllable (Controllable* c)
{
    // Repeats the base's test, because setting the same target again would otherwise overwrite
    // valueBeforeWindow under samples already taken.
    if (c == controllable.get() && ! controllable.wasObjectDeleted())
        return;

    if (auto* old = parameter.get())
        old->removeParameterListener (this);

    ControllableDetectiveWatcher::setControllable (c);

    parameter = dynamic_cast<Parameter*> (c);
    if (auto* p = parameter.get())
    {
        p->addParameterListener (this);
        // Seeds the history with the present value, so there is a level to draw before the first
        // change. The base may already have started the thread, hence the lock.
        const var current = p->getValue().clone();
        const ScopedLock sl (valuesLock);
        valueBeforeWindow = current;
    }
}

} // namespace juce
