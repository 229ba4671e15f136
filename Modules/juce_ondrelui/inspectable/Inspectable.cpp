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

} // namespace juce
