namespace juce
{

namespace
{
    struct Listed
    {
        Inspectable* object;
        std::atomic<bool>* flag;
    };

    CriticalSection& offThreadChangesLock()
    {
        static CriticalSection lock;
        return lock;
    }

    std::vector<Listed>& offThreadChanged()
    {
        static std::vector<Listed> list;
        return list;
    }
}

void OffThreadSavedChanges::add (Parameter& p)                { add (p, p.offThreadChangeListed); }
void OffThreadSavedChanges::add (ControllableContainer& c)    { add (c, c.offThreadChangeListed); }
void OffThreadSavedChanges::remove (Parameter& p)             { remove (p, p.offThreadChangeListed); }
void OffThreadSavedChanges::remove (ControllableContainer& c) { remove (c, c.offThreadChangeListed); }

void OffThreadSavedChanges::add (Inspectable& object, std::atomic<bool>& listed)
{
    // A lazy member being made sets its own first values: its defaults, which
    // a save wrote already. Listed, they would mark the tree it joins since.
    if (LazySlotList::isMakingOnThisThread())
        return;

    if (! listed.exchange (true))
    {
        const ScopedLock sl (offThreadChangesLock());
        offThreadChanged().push_back ({ &object, &listed });
    }

    // Counted once listed: a text whose count holds this change marked the
    // object before it was made (ProjectTextMaker), so it holds the change;
    // a text made meanwhile is known to be older than the project.
    ControllableContainer::countSavedFormChangeElsewhere();
}

void OffThreadSavedChanges::remove (Inspectable& object, std::atomic<bool>& listed)
{
    if (! listed.load())
        return;

    const ScopedLock sl (offThreadChangesLock());
    auto& list = offThreadChanged();
    list.erase (std::remove_if (list.begin(), list.end(), [&object] (const Listed& l) { return l.object == &object; }), list.end());
    listed = false;
}

void OffThreadSavedChanges::noteAll()
{
    // Under the lock: an object going on another thread waits in remove.
    const ScopedLock sl (offThreadChangesLock());
    for (auto& l : offThreadChanged())
    {
        l.flag->store (false);
        l.object->noteSavedFormChanged();
    }
    offThreadChanged().clear();
}

} // namespace juce
