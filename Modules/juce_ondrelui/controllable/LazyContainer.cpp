/*
 * Stands in for a child container until make builds it from the spec. The constructor links the
 * slot into the owner's list and placeAfterLastChild records the child it follows; make then
 * stores the new container in made and adds it to the owner at the index found from that anchor.
 * Until then the saved form comes from prototypes, learnt once per spec. List and children are
 * walked under the lock of the owner's controllableContainers.
 */
namespace juce
{

LazyContainerSlot::LazyContainerSlot (ControllableContainer& o, const Spec& s)
    : owner (o), spec (s), namesKept (ControllableContainer::keepsGivenNames())
{
    const ScopedLock sl (owner.controllableContainers.getLock());
    LazySlotList::append (owner.lazyContainerSlots, this, &LazyContainerSlot::next);
}

LazyContainerSlot::~LazyContainerSlot()
{
    // Members go before the container's base: the owner forgets the slot,
    // and what was made goes with it, as a member container would.
    {
        const ScopedLock sl (owner.controllableContainers.getLock());
        LazySlotList::remove (owner.lazyContainerSlots, this, &LazyContainerSlot::next);
    }
    delete made.exchange (nullptr);
}

void LazyContainerSlot::placeAfterLastChild()
{
    const ScopedLock sl (owner.controllableContainers.getLock());
    // Entries whose container is gone read as null and are passed over; with no live child left,
    // anchor stays null.
    anchor = nullptr;
    for (int i = owner.controllableContainers.size(); --i >= 0;)
        if ((anchor = owner.controllableContainers.getReference (i).get()) != nullptr)
            break;
}

ControllableContainer* LazyContainerSlot::make()
{
    if (auto* c = getIfMade())
        return c;

    // Built and added as the defaults a save wrote: no change of the saved form.
    const LazySlotList::ScopedMaking making;
    std::unique_ptr<ControllableContainer> built;
    {
        const ControllableContainer::ScopedNaming naming (namesKept);
        built.reset (spec.build());
    }
    // Carries over a choice made through setHideInEditor before there was a container to hold it.
    built->hideInEditor = hiddenInEditor;
    ControllableContainer* expected = nullptr;
    // When another thread stored first, expected receives its container, and built deletes this
    // one on return.
    if (! made.compare_exchange_strong (expected, built.get(), std::memory_order_acq_rel))
        return expected;

    auto* c = built.release();
    // made is already set here, so a make that runs during the addition returns this container
    // instead of building a second.
    owner.addChildContainer (c, false, indexToInsertAt(), true);
    return c;
}

void LazyContainerSlot::forget()
{
    // made is emptied before the delete, so a later make builds a fresh container.
    delete made.exchange (nullptr);
}

void LazyContainerSlot::setHideInEditor (bool shouldBeHidden)
{
    hiddenInEditor = shouldBeHidden;
    if (auto* c = getIfMade())
        c->hideInEditor = shouldBeHidden;
    // Made or not, the owner saves it.
    owner.noteSavedFormChanged();
}

bool LazyContainerSlot::isHiddenInEditor() const
{
    auto* c = getIfMade();
    // Once made, the container's own flag counts, as it can be changed without going through the
    // slot.
    return c != nullptr ? c->hideInEditor : hiddenInEditor;
}

int LazyContainerSlot::indexToInsertAt() const
{
    const ScopedLock sl (owner.controllableContainers.getLock());
    auto& children = owner.controllableContainers;
    auto indexOf = [&children] (ControllableContainer* c)
    {
        for (int i = 0; i < children.size(); ++i)
            if (children.getReference (i).get() == c)
                return i;
        return -1;
    };

    // With children A, B and anchor A the index is 1; an earlier slot with that anchor, already
    // made and added, moves it to 2. An anchor no longer among the children gives -1.
    int index = 0;
    if (anchor != nullptr)
    {
        index = indexOf (anchor) + 1;
        if (index == 0)
            return -1;
    }

    // Slots declared before this one at the same place stand before it.
    for (auto* s = owner.lazyContainerSlots; s != nullptr && s != this; s = s->next)
        if (s->anchor == anchor)
            if (auto* c = s->getIfMade(); c != nullptr && indexOf (c) >= 0)
                ++index;

    return index;
}

bool LazyContainerSlot::answersTo (const String& name, bool niceNameToo, bool lowerCaseToo) const
{
    return LazySlotList::answersTo (spec.niceName, name, niceNameToo, lowerCaseToo);
}

var LazyContainerSlot::getSavedFormIfUnmade() const
{
    // The lambda captures nothing, as get takes a plain function pointer; the spec reaches it as
    // the untyped argument.
    const auto& facts = LazyMemberDefaults::get (spec.defaults, [] (const void* s) -> LazyMemberDefaults::Facts
    {
        LazyMemberDefaults::Facts f;
        // Kept for good: made whole even in a streamed save.
        const ControllableContainer::ScopedStreamedSave whole (false);
        for (bool kept : { false, true })
        {
            std::unique_ptr<ControllableContainer> prototype;
            {
                const ControllableContainer::ScopedNaming naming (kept);
                prototype.reset (static_cast<const Spec*> (s)->build());
            }
            // Both forms of this naming stay void, so the unmade member saves nothing.
            if (! prototype->includeInRecursiveSave)
                continue;
            for (bool hidden : { false, true })
            {
                prototype->hideInEditor = hidden;
                f.savedForm[LazyMemberDefaults::formIndex (hidden, kept)] = prototype->getJSONData (false);
            }
        }
        return f;
    }, &spec);

    // This var still shares its object with the cache: changing it in place would change what
    // other slots of the spec save.
    return facts.savedForm[LazyMemberDefaults::formIndex (hiddenInEditor, namesKept)];
}

var LazyContainerSlot::getJSONDataIfMade() const
{
    if (auto* c = getIfMade())
        return c->getJSONData (false);
    // Cloned so that the caller can alter the result without touching the cached form.
    return getSavedFormIfUnmade().clone();
}

} // namespace juce
