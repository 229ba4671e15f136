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

    if (std::unique_ptr<InspectableListeners> l { inspectableListeners.exchange (nullptr) })
        l->call ([this] (InspectableListener& listener) { listener.onInspectableGone (this); });
}

Inspectable::InspectableListeners& Inspectable::getInspectableListeners()
{
    auto* current = inspectableListeners.load (std::memory_order_acquire);
    if (current != nullptr)
        return *current;

    // Two threads may add the first listener at once: one list wins.
    auto made = std::make_unique<InspectableListeners> (isBeingDestroyed, 10);
    if (inspectableListeners.compare_exchange_strong (current, made.get(), std::memory_order_acq_rel))
        return *made.release();

    return *current;
}

InspectableEditor* Inspectable::createEditor (bool, Array<Inspectable*>)
{
    return nullptr;
}

} // namespace juce
