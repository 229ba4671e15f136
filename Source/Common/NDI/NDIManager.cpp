#include "NDIManager.h"
#include "NDIRuntimeBackend.h"
#include "NDITestPatternBackend.h"

using namespace juce;

LUMIVAR_IMPLEMENT_SINGLETON (NDIManager)

std::vector<std::unique_ptr<NDIBackend>> NDIManager::createDefaultBackends()
{
    std::vector<std::unique_ptr<NDIBackend>> list;

    if (NDITestPatternBackend::isEnabledByEnvironment())
        list.push_back (std::make_unique<NDITestPatternBackend>());

    String problem;
    if (auto runtime = NDIRuntime::load (NDIRuntime::getCandidateLibraries(), problem))
    {
        const String path = runtime->getLibraryPath();
        if (auto backend = NDIRuntimeBackend::create (std::move (runtime)))
        {
            NLOG ("NDI", "NDI runtime loaded from " << path);
            list.push_back (std::move (backend));
        }
        else
        {
            NLOG ("NDI", "The NDI runtime " << path << " could not start a source finder: no network source will be listed");
        }
    }
    else
    {
        NLOG ("NDI", problem << ": no network source will be listed");
    }

    return list;
}

NDIManager::NDIManager() : NDIManager (createDefaultBackends())
{
}

NDIManager::NDIManager (std::vector<std::unique_ptr<NDIBackend>> b, int pause)
    : Thread ("NDI Manager"),
      backends (std::move (b)),
      pauseMs (pause)
{
    startThread();
}

NDIManager::~NDIManager()
{
    signalThreadShouldExit();
    notify();

    if (! waitForThreadToExit (stopTimeoutMs))
    {
        // Inside the runtime's wait or a listener call: killing it would
        // leave the list and the listener lock in use, so wait for it.
        NLOGWARNING ("NDI", "The discovery thread takes more than " << stopTimeoutMs << " ms to stop, waiting for it");
        waitForThreadToExit (-1);
    }

    // Out of the list before deletion, so nobody finds a device being destroyed.
    OwnedArray<NDIInputDevice> remaining;
    {
        const ScopedLock sl (sourcesLock);
        remaining.swapWith (sources);
    }
    remaining.clear();

    // The devices are gone before their backends (the receivers use them).
    backends.clear();
}

//==============================================================================
void NDIManager::addNDIManagerListener (NDIManagerListener* listener)
{
    if (listener == nullptr)
        return;
    const ScopedLock sl (listenerLock);
    listeners.addIfNotAlreadyThere (listener);
}

void NDIManager::removeNDIManagerListener (NDIManagerListener* listener)
{
    const ScopedLock sl (listenerLock);
    listeners.removeFirstMatchingValue (listener);
}

void NDIManager::callListeners (const std::function<void (NDIManagerListener&)>& call)
{
    const ScopedLock sl (listenerLock);
    const auto toCall = listeners;
    for (auto* l : toCall)
        if (listeners.contains (l))
            call (*l);
}

StringArray NDIManager::getSourceNames()
{
    const ScopedLock sl (sourcesLock);
    StringArray names;
    for (auto* d : sources)
        names.add (d->name);
    return names;
}

NDIInputDevice* NDIManager::getDeviceWithName (const String& name)
{
    const ScopedLock sl (sourcesLock);
    for (auto* d : sources)
        if (d->name == name)
            return d;
    return nullptr;
}

//==============================================================================
void NDIManager::run()
{
    while (! threadShouldExit())
    {
        std::vector<Listed> current;
        for (auto& backend : backends)
        {
            backend->waitForSources (sourcesWaitMs);
            if (threadShouldExit())
                return;
            for (auto& s : backend->getCurrentSources())
                current.push_back ({ backend.get(), s });
        }

        updateSources (current);

        wait (pauseMs);
    }
}

void NDIManager::updateSources (const std::vector<Listed>& current)
{
    auto isListed = [&current] (const String& name)
    {
        for (auto& l : current)
            if (l.source.name == name)
                return true;
        return false;
    };

    for (int i = sources.size(); --i >= 0;)
    {
        NDIInputDevice* device;
        {
            const ScopedLock sl (sourcesLock);
            device = sources[i];
            if (device == nullptr || isListed (device->name))
                continue;
            sources.removeObject (device, false);
        }

        std::unique_ptr<NDIInputDevice> owned (device);
        NLOG ("NDI", "Device In Removed : " << device->name);
        callListeners ([device] (NDIManagerListener& l) { l.deviceInRemoved (device); });
    }

    for (auto& l : current)
    {
        // Two sources of one name share the device.
        if (getDeviceWithName (l.source.name) != nullptr)
            continue;

        auto* device = new NDIInputDevice (*l.backend, l.source);
        {
            const ScopedLock sl (sourcesLock);
            sources.add (device);
        }

        NLOG ("NDI", "Device In Added : " << device->name);
        callListeners ([device] (NDIManagerListener& l) { l.deviceInAdded (device); });
    }
}
