/*
 * Stands in for a member controllable until make builds it from the spec. The constructor notes
 * the owner's last controllable as anchor and joins the owner's slot list; make stores the new
 * object in made, then hands it to the owner at the index found from the anchor. getDefaults
 * answers for the kind from a prototype, without making the member.
 */
namespace juce
{

LazyControllableSlot::LazyControllableSlot (ControllableContainer& o, const Spec& s)
    : owner (o), spec (s)
{
    const ScopedLock sl (owner.controllables.getLock());
    // An empty list gives null here, which indexToInsertAt takes as the start.
    anchor = owner.controllables.getLast();
    LazySlotList::append (owner.lazySlots, this, &LazyControllableSlot::next);
}

LazyControllableSlot::~LazyControllableSlot()
{
    // Members go before the container's base: it deletes what was made.
    const ScopedLock sl (owner.controllables.getLock());
    LazySlotList::remove (owner.lazySlots, this, &LazyControllableSlot::next);
}

void LazyControllableSlot::placeAfterLastControllable()
{
    const ScopedLock sl (owner.controllables.getLock());
    anchor = owner.controllables.getLast();
}

Controllable* LazyControllableSlot::make()
{
    if (auto* c = getIfMade())
        return c;

    // Built and added as the defaults a save wrote: no change of the saved form.
    const LazySlotList::ScopedMaking making;
    std::unique_ptr<Controllable> built (spec.build());
    Controllable* expected = nullptr;
    // Only the thread that fills made goes on to add; for another, expected now holds the winner's
    // object.
    if (! made.compare_exchange_strong (expected, built.get(), std::memory_order_acq_rel))
        return expected;

    auto* c = built.release();
    // made is set before the addition, so for a moment a slot can hold a controllable its owner
    // does not list yet; indexToInsertAt therefore counts an earlier slot only when the list
    // contains its object.
    owner.addControllable (c, indexToInsertAt());
    return c;
}

int LazyControllableSlot::indexToInsertAt() const
{
    const ScopedLock sl (owner.controllables.getLock());
    int index = 0;
    if (anchor != nullptr)
    {
        // An anchor at index 3 gives 4; one that has left the list gives -1 + 1 = 0, answered with
        // -1.
        index = owner.controllables.indexOf (anchor) + 1;
        if (index == 0)
            return -1;
    }

    // Slots declared before this one at the same place stand before it.
    for (auto* s = owner.lazySlots; s != nullptr && s != this; s = s->next)
        if (s->anchor == anchor)
            if (auto* c = s->getIfMade(); c != nullptr && owner.controllables.contains (c))
                ++index;

    return index;
}

const LazyMemberDefaults::Facts& LazyControllableSlot::getDefaults() const
{
    return LazyMemberDefaults::get (spec.defaults, [] (const void* s) -> LazyMemberDefaults::Facts
    {
        LazyMemberDefaults::Facts f;
        std::unique_ptr<Controllable> prototype (static_cast<const Spec*> (s)->build());
        // A controllable has a single form, kept at index 0; the other three stay void.
        if (prototype->hasDataToSave())
            f.savedForm[0] = prototype->getJSONData (nullptr);
        if (auto* p = dynamic_cast<Parameter*> (prototype.get()))
        {
            f.value = p->getValue();
            if (auto* e = dynamic_cast<EnumParameter*> (p))
                f.data = e->getValueData();
        }
        return f;
    }, &spec);
}

bool LazyControllableSlot::answersTo (const String& name, bool niceNameToo, bool lowerCaseToo) const
{
    return LazySlotList::answersTo (spec.niceName, name, niceNameToo, lowerCaseToo);
}

} // namespace juce
