#pragma once

#include <atomic>

namespace juce
{

/** What JUCE_DECLARE_WEAK_REFERENCEABLE embeds, with the block that weak
    references share made by the first reference instead of at construction.
    Most objects of a large show are never referenced weakly at some of their
    levels, and each level's block is a heap allocation.

    Any thread may take the first reference: of two that race, one block wins
    and the other is thrown away, so every reference shares one block. As with
    JUCE's master, references must not be taken once the object is being
    destroyed; clear() nulls the references taken before. */
template <class ObjectType>
class LazyWeakReferenceMaster
{
public:
    using SharedPointer = typename WeakReference<ObjectType>::SharedPointer;
    using SharedRef = typename WeakReference<ObjectType>::SharedRef;

    LazyWeakReferenceMaster() noexcept = default;

    ~LazyWeakReferenceMaster()
    {
        if (auto* s = shared.exchange (nullptr, std::memory_order_acq_rel))
        {
            if (s->get() != nullptr)
                s->clearPointer();
            s->decReferenceCount();
        }
    }

    SharedRef getSharedPointer (ObjectType* object)
    {
        auto* s = shared.load (std::memory_order_acquire);
        if (s == nullptr)
        {
            auto* fresh = new SharedPointer (object);
            fresh->incReferenceCount();    // the master's own count
            SharedPointer* expected = nullptr;
            if (shared.compare_exchange_strong (expected, fresh, std::memory_order_acq_rel))
            {
                s = fresh;
            }
            else
            {
                fresh->decReferenceCount();    // another thread made it first
                s = expected;
            }
        }

        // A weak reference to an object that has already been deleted.
        jassert (s->get() != nullptr);
        return SharedRef (s);
    }

    /** Called by the owner's destructor: every reference reads null from now on. */
    void clear() noexcept
    {
        auto* s = shared.load (std::memory_order_acquire);
        if (s == nullptr)
        {
            auto* dead = deadBlock();
            dead->incReferenceCount();
            SharedPointer* expected = nullptr;
            if (shared.compare_exchange_strong (expected, dead, std::memory_order_acq_rel))
                return;
            dead->decReferenceCount();
            s = expected;
        }

        if (s->get() != nullptr)
            s->clearPointer();
    }

    int getNumActiveWeakReferences() const noexcept
    {
        auto* s = shared.load (std::memory_order_acquire);
        return s == nullptr ? 0 : s->getReferenceCount() - 1;
    }

    /** Whether a reference was ever taken: the block exists. */
    bool hasSharedPointer() const noexcept      { return shared.load (std::memory_order_acquire) != nullptr; }

private:
    /** The block of every master cleared before its first reference; it
        holds a count of its own, so it is never deleted. */
    static SharedPointer* deadBlock() noexcept
    {
        static SharedPointer* const dead = []
        {
            auto* d = new SharedPointer (nullptr);
            d->incReferenceCount();
            return d;
        }();
        return dead;
    }

    std::atomic<SharedPointer*> shared { nullptr };

    JUCE_DECLARE_NON_COPYABLE (LazyWeakReferenceMaster)
};

/** JUCE_DECLARE_WEAK_REFERENCEABLE with a LazyWeakReferenceMaster. */
#define ONDREL_DECLARE_LAZY_WEAK_REFERENCEABLE(Class) \
    juce::LazyWeakReferenceMaster<Class> masterReference; \
    friend class juce::WeakReference<Class>;

} // namespace juce
