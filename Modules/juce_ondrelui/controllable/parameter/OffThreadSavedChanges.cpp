namespace juce
{

namespace
{
    CriticalSection& offThreadChangesLock()
    {
        static CriticalSection lock;
        return lock;
    }

    std::vector<Parameter*>& offThreadChanged()
    {
        static std::vector<Parameter*> list;
        return list;
    }
}

void OffThreadSavedChanges::add (Parameter& p)
{
    // Counted at once: a text made meanwhile is known to be older than the project.
    ControllableContainer::countSavedFormChangeElsewhere();
    if (p.offThreadChangeListed.exchange (true))
        return;

    const ScopedLock sl (offThreadChangesLock());
    offThreadChanged().push_back (&p);
}

void OffThreadSavedChanges::remove (Parameter& p)
{
    if (! p.offThreadChangeListed.load())
        return;

    const ScopedLock sl (offThreadChangesLock());
    auto& list = offThreadChanged();
    list.erase (std::remove (list.begin(), list.end(), &p), list.end());
    p.offThreadChangeListed = false;
}

void OffThreadSavedChanges::noteAll()
{
    // Under the lock: a parameter going on another thread waits in remove.
    const ScopedLock sl (offThreadChangesLock());
    for (auto* p : offThreadChanged())
    {
        p->offThreadChangeListed = false;
        p->noteSavedFormChanged();
    }
    offThreadChanged().clear();
}

} // namespace juce
