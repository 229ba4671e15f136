#include "ZeroconfManager.h"

using namespace juce;

LUMIVAR_IMPLEMENT_SINGLETON (ZeroconfManager)

namespace
{
    const String zeroconfManagerLogSource ("Zeroconf");

    bool engineIsClearing()
    {
        return Engine::mainEngine != nullptr && Engine::mainEngine->isClearing;
    }
}

ZeroconfManager::ZeroconfSearcher::ZeroconfSearcher (const String& n, const String& type,
                                                     std::function<Array<ZeroconfService::Instance>()> d)
    : name (n), serviceType (type), discover (std::move (d))
{
    if (! discover)
    {
        service = std::make_unique<ZeroconfService> (type);
        discover = [this] { return service->discover (200); };
    }
}

bool ZeroconfManager::ZeroconfSearcher::search (const std::function<bool()>& shouldStop)
{
    auto stopping = [&] { return shouldStop && shouldStop(); };
    if (stopping())
        return false;

    const auto found = discover();
    if (stopping())
        return false;

    auto current = [&found] (const String& serviceName) -> const ZeroconfService::Instance*
    {
        for (auto& f : found)
            if (f.name == serviceName)
                return &f;
        return nullptr;
    };

    // Gone, or moved to another host or port: removed (and added again below).
    for (int i = services.size(); --i >= 0;)
    {
        auto* s = services.getUnchecked (i);
        auto* f = current (s->name);
        if (f == nullptr || f->host != s->host || f->port != s->port)
            removeService (s);
    }

    bool changed = false;
    for (auto& f : found)
    {
        if (stopping())
            return false;

        if (auto* s = getService (f.name, f.host, f.port))
        {
            if (s->ip != f.ip)
            {
                updateService (s, f);
                changed = true;
            }
        }
        else
        {
            addService (f);
            changed = true;
        }
    }
    return changed;
}

ZeroconfManager::ServiceInfo* ZeroconfManager::ZeroconfSearcher::getService (const String& serviceName, const String& host, int port)
{
    for (auto* s : services)
        if (s->name == serviceName && s->host == host && s->port == port)
            return s;
    return nullptr;
}

void ZeroconfManager::ZeroconfSearcher::addService (const ZeroconfService::Instance& f)
{
    services.add (new ServiceInfo { f.name, f.host, f.ip, f.port, f.keys });
    NLOG (zeroconfManagerLogSource, "New " << name << " service discovered : " << f.name << " on " << f.host << ", " << f.ip << ":" << f.port);
}

void ZeroconfManager::ZeroconfSearcher::updateService (ServiceInfo* s, const ZeroconfService::Instance& f)
{
    s->host = f.host;
    s->ip = f.ip;
    s->port = f.port;
    s->keys = f.keys;
    NLOG (zeroconfManagerLogSource, "New " << name << " service updated : " << s->name << " on " << f.host << ", " << f.ip << ":" << f.port);
}

void ZeroconfManager::ZeroconfSearcher::removeService (ServiceInfo* s)
{
    NLOG (zeroconfManagerLogSource, name << " service removed : " << s->name);
    services.removeObject (s);
}

//==============================================================================
ZeroconfManager::ZeroconfManager() : Thread ("Zeroconf")
{
    // The OSC interfaces announce "_osc._udp"; "Auto detect" asks for "OSC".
    addSearcher (new ZeroconfSearcher ("OSC", "_osc._udp"));
    startThread();
    startTimer (5000);
}

ZeroconfManager::~ZeroconfManager()
{
    stopTimer();
    // Stopped by signal and joined: a pass checks between its steps.
    signalThreadShouldExit();
    waitForThreadToExit (-1);
    const ScopedLock sl (searcherLock);
    searchers.clear();
}

ZeroconfManager::ZeroconfSearcher* ZeroconfManager::getSearcher (const String& name)
{
    for (auto* s : searchers)
        if (s->name == name)
            return s;
    return nullptr;
}

void ZeroconfManager::addSearcher (ZeroconfSearcher* s)
{
    const ScopedLock sl (searcherLock);
    searchers.add (s);
}

void ZeroconfManager::timerCallback()
{
    if (! engineIsClearing() && ! isThreadRunning())
        startThread();
}

void ZeroconfManager::run()
{
    if (wait (300) && threadShouldExit())
        return;

    bool changed = false;
    {
        const ScopedLock sl (searcherLock);
        for (auto* s : searchers)
        {
            if (threadShouldExit())
                break;
            changed = s->search ([this] { return threadShouldExit(); }) || changed;
        }
    }

    if (changed)
        notifier.addMessage (new ZeroconfEvent());
}

std::optional<ZeroconfManager::ServiceInfo> ZeroconfManager::showMenuAndGetService (const String& searcherName)
{
    // Copied under the lock and shown without it: a search pass must not
    // wait for as long as the operator keeps the menu open.
    Array<ServiceInfo> services;
    {
        const ScopedLock sl (searcherLock);
        auto* searcher = getSearcher (searcherName);
        if (searcher == nullptr)
            return std::nullopt;
        for (auto* s : searcher->services)
            services.add (*s);
    }

    PopupMenu menu;
    if (services.isEmpty())
        menu.addItem (-1, "No service found", false);
    for (int i = 0; i < services.size(); ++i)
    {
        auto& s = services.getReference (i);
        menu.addItem (i + 1, s.name + " on " + s.host + " (" + s.ip + ":" + String (s.port) + ")");
    }

    const int result = menuRunner ? menuRunner (menu) : menu.show();
    if (result >= 1 && result <= services.size())
        return services[result - 1];
    return std::nullopt;
}

void ZeroconfManager::removeSearcher (const String& name)
{
    const ScopedLock sl (searcherLock);
    if (auto* s = getSearcher (name))
        searchers.removeObject (s);
}
