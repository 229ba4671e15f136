namespace juce
{

Inspectable::Inspectable()
{
    WeakReference<Inspectable> ref (this);
}

Inspectable::~Inspectable()
{
    isBeingDestroyed = true;
    masterReference.clear();
    inspectableListeners.call ([this] (InspectableListener& l) { l.onInspectableGone (this); });
}

InspectableEditor* Inspectable::createEditor (bool, Array<Inspectable*>)
{
    return nullptr;
}

void Inspectable::addInspectableListener (InspectableListener* listener)
{
    if (listener != nullptr)
        inspectableListeners.add (listener);
}

void Inspectable::removeInspectableListener (InspectableListener* listener)
{
    if (listener == nullptr || isBeingDestroyed)
        return;

    inspectableListeners.remove (listener);
}

void Inspectable::addAsyncInspectableListener (AsyncInspectableListener* listener)
{
    inspectableNotifier.addListener (listener);
}

void Inspectable::removeAsyncInspectableListener (AsyncInspectableListener* listener)
{
    if (isBeingDestroyed)
        return;

    inspectableNotifier.removeListener (listener);
}

} // namespace juce
