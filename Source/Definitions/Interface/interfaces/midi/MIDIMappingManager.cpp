/*
 * Numbers each incoming message under its own key, then offers it to the mappings while holding
 * the items lock. The count lock is released before the items lock is taken, so the two are never
 * nested here.
 */
#include "MIDIMappingManager.h"

using namespace juce;

MIDIMappingManager::MIDIMappingManager()
    : BaseManager<MIDIMapping> ("Mappings")
{
}

MIDIMappingManager::~MIDIMappingManager() = default;

int MIDIMappingManager::countMessage (const String& key)
{
    const ScopedLock sl (countLock);
    // A new key starts at 0, so its first message returns 1.
    return ++messageCounts[key];
}

int MIDIMappingManager::getMessageCount (const String& key) const
{
    const ScopedLock sl (countLock);
    // Uses find() because operator[] would add the key, which a const lookup cannot do.
    const auto it = messageCounts.find (key);
    return it == messageCounts.end() ? 0 : it->second;
}

bool MIDIMappingManager::handleNote (int channel, int pitch, int velocity, const String& origin)
{
    const int count = countMessage ("n-" + String (channel) + "-" + String (pitch));
    bool taken = false;
    const ScopedLock sl (items.getLock());
    // The call stands left of ||, so mappings after a taker still get the message; the other order
    // would skip them.
    for (auto* m : items)
        taken = m->handleNote (channel, pitch, velocity, origin, count) || taken;
    return taken;
}

bool MIDIMappingManager::handleControlChange (int channel, int number, int value, const String& origin)
{
    const int count = countMessage ("c-" + String (channel) + "-" + String (number));
    bool taken = false;
    const ScopedLock sl (items.getLock());
    for (auto* m : items)
        taken = m->handleControlChange (channel, number, value, origin, count) || taken;
    return taken;
}

bool MIDIMappingManager::handlePitchWheel (int channel, int value, const String& origin)
{
    const int count = countMessage ("p-" + String (channel));
    bool taken = false;
    const ScopedLock sl (items.getLock());
    for (auto* m : items)
        taken = m->handlePitchWheel (channel, value, origin, count) || taken;
    return taken;
}
