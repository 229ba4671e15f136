#pragma once

#include <atomic>
#include <memory>

namespace juce
{

/** The object in slot, made by make (placeholder) on first use, for a slot
    that holds a placeholder until then: isMade (p) tells a made object from a
    placeholder, and a placeholder is only ever replaced by a made object. Any
    thread may be first: of two that race, one object wins and the other is
    thrown away. The slot owns what it holds once made; its owner deletes it. */
template <typename T, typename Slot, typename IsMade, typename Make>
T& madeOnce (std::atomic<Slot*>& slot, IsMade&& isMade, Make&& make)
{
    auto* current = slot.load (std::memory_order_acquire);
    if (isMade (current))
        return static_cast<T&> (*current);

    std::unique_ptr<T> fresh = make (current);
    if (slot.compare_exchange_strong (current, fresh.get(), std::memory_order_acq_rel))
        return *fresh.release();
    return static_cast<T&> (*current);    // another thread made it first
}

/** The object in slot, made by make() on first use; null until then. */
template <typename T, typename Make>
T& madeOnce (std::atomic<T*>& slot, Make&& make)
{
    return madeOnce<T> (slot, [] (T* p) { return p != nullptr; }, [&] (T*) { return make(); });
}

} // namespace juce
