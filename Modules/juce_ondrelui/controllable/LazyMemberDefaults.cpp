/*
 * Learns what a kind of member is at its default and shares the result through the cache in its
 * spec. get answers from the cache when it can, else learns, and stores the facts under a
 * process-wide lock; the destructor empties the caches again. sameForm compares two saved forms by
 * content.
 */
namespace juce
{

namespace
{
    CriticalSection& lazyMemberDefaultsLock()
    {
        static CriticalSection l;
        return l;
    }

    LazyMemberDefaults*& lazyMemberDefaultsInstance()
    {
        static LazyMemberDefaults* i = nullptr;
        return i;
    }

    bool& lazyMemberDefaultsGone()
    {
        static bool gone = false;
        return gone;
    }
}

const LazyMemberDefaults::Facts& LazyMemberDefaults::get (Cache& cache, Facts (*learn) (const void*), const void* spec)
{
    if (auto* f = cache.load (std::memory_order_acquire))
        return *f;

    // Learnt with no lock held, since a prototype's build runs code of its own. Two threads may
    // both learn; the second finds the cache filled below and drops its copy.
    auto learnt = std::make_unique<Facts> (learn (spec));

    const ScopedLock sl (lazyMemberDefaultsLock());
    if (auto* f = cache.load (std::memory_order_acquire))
        return *f;

    // Shut down: nothing is kept any more, each caller learns for itself.
    if (lazyMemberDefaultsGone())
    {
        // One per thread, shared by all kinds: the reference holds its facts only until this
        // thread's next late call.
        thread_local Facts late;
        late = *learnt;
        return late;
    }

    auto*& instance = lazyMemberDefaultsInstance();
    if (instance == nullptr)
        instance = new LazyMemberDefaults();

    const ScopedLock il (instance->lock);
    auto* kept = instance->kept.add (learnt.release());
    instance->caches.add (&cache);
    // Stored last, with release: a thread that loads the pointer sees finished facts.
    cache.store (kept, std::memory_order_release);
    return *kept;
}

LazyMemberDefaults::~LazyMemberDefaults()
{
    const ScopedLock sl (lazyMemberDefaultsLock());
    // Runs before kept frees the facts, so no cache is left pointing at them.
    for (auto* c : caches)
        c->store (nullptr, std::memory_order_release);
    lazyMemberDefaultsInstance() = nullptr;
    lazyMemberDefaultsGone() = true;
}

bool LazyMemberDefaults::sameForm (const var& a, const var& b)
{
    if (a.getDynamicObject() != nullptr)
    {
        if (b.getDynamicObject() == nullptr)
            return false;

        // Copies of items that older files hold load as nothing.
        const var formA = SavedItemCopies::withoutCopies (a), formB = SavedItemCopies::withoutCopies (b);
        auto* oa = formA.getDynamicObject();
        auto* ob = formB.getDynamicObject();
        if (oa->getProperties().size() != ob->getProperties().size())
            return false;
        for (auto& p : oa->getProperties())
        {
            // With equal counts, finding each key of a in b proves the key sets equal, whatever
            // their order.
            auto* other = ob->getProperties().getVarPointer (p.name);
            if (other == nullptr || ! sameForm (p.value, *other))
                return false;
        }
        return true;
    }

    if (auto* aa = a.getArray())
    {
        auto* ab = b.getArray();
        if (ab == nullptr || aa->size() != ab->size())
            return false;
        for (int i = 0; i < aa->size(); ++i)
            if (! sameForm (aa->getReference (i), ab->getReference (i)))
                return false;
        return true;
    }

    if (b.getDynamicObject() != nullptr || b.isArray())
        return false;
    // var's == takes the text "5" and the number 5 as equal, so text is told from numbers first; 1
    // and 1.0 still match.
    if ((a.isString() || a.isVoid()) != (b.isString() || b.isVoid()))
        return false;
    return a == b;
}

} // namespace juce
