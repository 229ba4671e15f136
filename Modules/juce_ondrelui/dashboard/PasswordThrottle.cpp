/*
 * Keeps one record per address and turns its run of wrong passwords into a time before which it
 * may not try again. getWait only reads; recordWrong and recordRight change the count.
 */
#include "PasswordThrottle.h"

namespace juce
{

PasswordThrottle::PasswordThrottle (Clock c) : clock (std::move (c)) {}

void PasswordThrottle::setClock (Clock c)
{
    const ScopedLock sl (lock);
    clock = std::move (c);
}

int64 PasswordThrottle::getWait (const String& address)
{
    const ScopedLock sl (lock);
    auto it = records.find (address);
    // A time already past gives a negative difference, which is raised to 0.
    return it != records.end() ? jmax ((int64) 0, it->second.nextTry - clock()) : 0;
}

void PasswordThrottle::recordWrong (const String& address)
{
    const ScopedLock sl (lock);
    const auto now = clock();
    // Runs before the insertion, so that a new record still fits within maxAddresses.
    forgetOld (now);

    auto& r = records[address];
    r.lastHeard = now;
    // The fifth wrong one shifts by 0 and waits 1000 ms, the eighth 8000 ms; from the fifteenth,
    // 1024000 is cut to 900000.
    if (++r.wrong < freeTries)
        return;
    // 1 s, 2 s, 4 s ...: the shift stops growing long before it could overflow.
    const auto wait = jmin (longestWaitMs, firstWaitMs << jmin (r.wrong - freeTries, 20));
    r.nextTry = now + wait;
}

void PasswordThrottle::recordRight (const String& address)
{
    const ScopedLock sl (lock);
    records.erase (address);
}

// The caller holds the lock. A long silent record stays while its wait still runs.
void PasswordThrottle::forgetOld (int64 now)
{
    for (auto it = records.begin(); it != records.end();)
        it = now - it->second.lastHeard > forgetAfterMs && it->second.nextTry <= now ? records.erase (it) : std::next (it);

    while (records.size() >= maxAddresses)
    {
        auto oldest = std::min_element (records.begin(), records.end(),
                                        [] (auto& a, auto& b) { return a.second.lastHeard < b.second.lastHeard; });
        records.erase (oldest);
    }
}

} // namespace juce
