namespace juce
{

LUMIVAR_IMPLEMENT_SINGLETON_HOLDER (WarningReporter)

WarningReporter* WarningReporter::getInstance()
{
    return WarningReporterHolder().get ([] (WarningReporter& r)
    {
        if (auto* engine = Engine::mainEngine)
            engine->addEngineListener (&r);
    });
}

void WarningReporter::deleteInstance()
{
    WarningReporterHolder().deleteInstance();
}

WarningReporter::WarningReporter() = default;

WarningReporter::~WarningReporter()
{
    // Leaves every target's listener list, so no dying target calls back into
    // a deleted reporter. ~EngineListener leaves the engine.
    clear();
}

//==============================================================================
bool WarningReporter::isClearingProject()
{
    auto* engine = Engine::mainEngine;
    return engine != nullptr && engine->isClearing;
}

void WarningReporter::pruneDeadEntries()
{
    targets.removeIf ([] (const WeakReference<WarningTarget>& r) { return r.get() == nullptr; });
    addresses.removeIf ([] (const AddressEntry& e) { return e.target.get() == nullptr; });
}

String WarningReporter::addressOf (WarningTarget* target) const
{
    for (auto& e : addresses)
        if (e.target.get() == target)
            return e.address;

    return {};
}

void WarningReporter::registerTarget (WeakReference<WarningTarget> target, const String& id, const String& message)
{
    if (isClearingProject())
        return;

    std::unique_ptr<WarningReporterEvent> event;
    Inspectable* toWatch = nullptr;
    {
        const ScopedLock sl (reporterLock);
        pruneDeadEntries();

        auto* t = target.get();
        if (t == nullptr || targets.contains (target))
            return;

        targets.add (target);

        String address;
        bool hasAddress = true;
        if (auto* c = dynamic_cast<Controllable*> (t))
            address = c->getControlAddress();
        else if (auto* cc = dynamic_cast<ControllableContainer*> (t))
            address = cc->getControlAddress();
        else
            hasAddress = false;

        addresses.removeIf ([t] (const AddressEntry& e) { return e.target.get() == t; });
        if (hasAddress)
            addresses.add ({ target, address });

        if (auto* i = dynamic_cast<Inspectable*> (t))
            if (! i->isBeingDestroyed)
                toWatch = i;

        event = std::make_unique<WarningReporterEvent> (WarningReporterEvent::WARNING_REGISTERED, t, addressOf (t), id, message);
    }

    // Outside the reporter lock: a dying inspectable calls onInspectableGone
    // with its listener lock held, which then takes the reporter lock.
    if (toWatch != nullptr)
        toWatch->addInspectableListener (this);

    notifier.addMessage (event.release());
}

void WarningReporter::unregisterTarget (WeakReference<WarningTarget> target, const String& id)
{
    if (isClearingProject() && target.get() != static_cast<WarningTarget*> (Engine::mainEngine))
        return;

    std::unique_ptr<WarningReporterEvent> event;
    Inspectable* toUnwatch = nullptr;
    {
        const ScopedLock sl (reporterLock);

        auto* t = target.get();
        if (t == nullptr)
        {
            pruneDeadEntries();
            return;
        }

        bool wasListed = false;
        for (int i = targets.size(); --i >= 0;)
        {
            if (targets.getReference (i).get() == t)
            {
                targets.remove (i);
                wasListed = true;
                break;
            }
        }

        event = std::make_unique<WarningReporterEvent> (WarningReporterEvent::WARNING_UNREGISTERED, t, addressOf (t), id, String());
        addresses.removeIf ([t] (const AddressEntry& e) { return e.target.get() == t; });
        pruneDeadEntries();

        // Null while the target's Inspectable part is already destroyed.
        if (wasListed)
            toUnwatch = dynamic_cast<Inspectable*> (t);
    }

    // A target that outlives the reporter must not call a deleted listener.
    if (toUnwatch != nullptr && ! toUnwatch->isBeingDestroyed)
        toUnwatch->removeInspectableListener (this);

    notifier.addMessage (event.release());
}

void WarningReporter::clear()
{
    Array<WeakReference<WarningTarget>> registered;
    {
        const ScopedLock sl (reporterLock);
        registered = targets;
    }

    for (auto& r : registered)
        if (auto* i = dynamic_cast<Inspectable*> (r.get()))
            if (! i->isBeingDestroyed)
                i->removeInspectableListener (this);

    const ScopedLock sl (reporterLock);
    targets.clear();
    pruneDeadEntries();
}

void WarningReporter::onInspectableGone (Inspectable* inspectable)
{
    // The warning part of the object is still alive here.
    unregisterTarget (static_cast<WarningTarget*> (inspectable), "*");
}

//==============================================================================
Array<WarningTarget*> WarningReporter::getTargets() const
{
    const ScopedLock sl (reporterLock);
    Array<WarningTarget*> live;
    for (auto& r : targets)
        if (auto* t = r.get())
            live.add (t);
    return live;
}

int WarningReporter::getNumTargets() const
{
    return getTargets().size();
}

bool WarningReporter::isRegistered (WarningTarget* target) const
{
    return target != nullptr && getTargets().contains (target);
}

void WarningReporter::fileLoaded()
{
    // Objects with warnings, not single warnings; targets that died unlisted
    // are not counted.
    const int count = getNumTargets();
    if (count > 0)
        NLOGWARNING ("WarningReporter", "You have " << count << " warnings after loading the file,\nplease check the Warnings windows to resolve them.");
}

} // namespace juce
