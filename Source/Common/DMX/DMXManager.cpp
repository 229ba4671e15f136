#include "DMXManager.h"

namespace
{
    juce::CriticalSection& managerInstanceLock()
    {
        static juce::CriticalSection lock;
        return lock;
    }

    std::atomic<DMXManager*> managerInstance { nullptr };
    std::atomic<bool> managerConstructing { false };
    std::atomic<bool> managerDeleted { false };
}

DMXManager* DMXManager::getInstance()
{
    if (auto* existing = managerInstance.load())
        return existing;

    const juce::ScopedLock sl (managerInstanceLock());

    if (managerDeleted || managerConstructing)
        return nullptr;

    if (managerInstance.load() == nullptr)
    {
        managerConstructing = true;
        managerInstance = new DMXManager();
        managerConstructing = false;
    }

    return managerInstance.load();
}

DMXManager* DMXManager::getInstanceWithoutCreating() noexcept
{
    return managerInstance.load();
}

void DMXManager::deleteInstance()
{
    // Deleted under the lock: a device leaving at the same time either finds
    // the manager whole or finds none.
    const juce::ScopedLock sl (managerInstanceLock());
    managerDeleted = true;
    delete managerInstance.exchange (nullptr);
}

void DMXManager::removeFromInstance (DMXManagerListener* listener)
{
    const juce::ScopedLock sl (managerInstanceLock());

    if (auto* manager = managerInstance.load())
        manager->removeDMXManagerListener (listener);
}

void DMXManager::addDMXManagerListener (DMXManagerListener* listener)
{
    if (listener != nullptr)
        listeners.add (listener);
}

void DMXManager::removeDMXManagerListener (DMXManagerListener* listener)
{
    listeners.remove (listener);
}

int DMXManager::getNumDevices() const
{
    return listeners.size();
}

bool DMXManager::isRegistered (DMXManagerListener* listener) const
{
    return listeners.contains (listener);
}
