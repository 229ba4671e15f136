#pragma once

#include <atomic>
#include <memory>

namespace juce
{

/** The object in slot, made by make() on first use. Any thread may be first:
    of two that race, one object wins and the other is thrown away. The slot
    owns what it holds; its owner deletes it. */
template <typename T, typename Make>
T& madeOnce (std::atomic<T*>& slot, Make&& make)
{
    if (auto* made = slot.load (std::memory_order_acquire))
        return *made;

    std::unique_ptr<T> fresh = make();
    T* expected = nullptr;
    if (slot.compare_exchange_strong (expected, fresh.get(), std::memory_order_acq_rel))
        return *fresh.release();
    return *expected;    // another thread made it first
}

} // namespace juce
