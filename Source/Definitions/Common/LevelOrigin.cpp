/*
 * Swaps the pending and current origins under a spin lock. Each replaced text moves into a local
 * declared outside the locked block, so its memory is released only after the lock.
 */
#include "LevelOrigin.h"

using namespace juce;

void LevelOrigin::setPending (const String& origin)
{
    String previous;
    {
        const SpinLock::ScopedLockType sl (lock);
        previous = std::exchange (pending, origin);
    }
}

void LevelOrigin::commit()
{
    String previous;
    {
        const SpinLock::ScopedLockType sl (lock);
        previous = std::exchange (current, std::exchange (pending, String()));
    }
}

String LevelOrigin::getCurrent() const
{
    const SpinLock::ScopedLockType sl (lock);
    return current;
}

String LevelOrigin::getPending() const
{
    const SpinLock::ScopedLockType sl (lock);
    return pending;
}
