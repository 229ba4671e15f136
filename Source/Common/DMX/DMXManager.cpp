#include "DMXManager.h"

LUMIVAR_IMPLEMENT_SINGLETON_HOLDER (DMXManager)

DMXManager* DMXManager::getInstance()
{
    return DMXManagerHolder().get();
}

void DMXManager::deleteInstance()
{
    // Deleted under the lock: a device leaving at the same time either finds
    // the manager whole or finds none.
    DMXManagerHolder().deleteInstance (juce::OnceSingletonHolder<DMXManager>::Deletion::underLock);
}

void DMXManager::removeFromInstance (DMXManagerListener* listener)
{
    DMXManagerHolder().withInstanceLocked ([listener] (DMXManager& m) { m.removeDMXManagerListener (listener); });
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
