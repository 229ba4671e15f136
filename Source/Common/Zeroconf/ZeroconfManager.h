#pragma once

#include "ZeroconfService.h"
#include <juce_ondrelui/juce_ondrelui.h>
#include <functional>
#include <optional>

/** Finds the services others announce by zeroconf, one searcher per kind
    ("OSC" looks for "_osc._udp"), and lets the operator pick one from a
    menu. A pass runs on the thread "Zeroconf" each time the 5 s timer
    starts it, never two at once; the searchers and their services are
    guarded by searcherLock. */
class ZeroconfManager : private juce::Thread,
                        private juce::Timer
{
public:
    LUMIVAR_DECLARE_SINGLETON (ZeroconfManager)

    struct ServiceInfo
    {
        juce::String name, host, ip;
        int port = 0;
        juce::StringPairArray keys;
    };

    struct ZeroconfEvent
    {
        enum Type { SERVICES_CHANGED = 0 };
        Type type = SERVICES_CHANGED;
    };

    class ZeroconfSearcher
    {
    public:
        /** discover lists what is on the network now; by default the
            service type's instances over avahi (200 ms of browsing). */
        ZeroconfSearcher (const juce::String& name, const juce::String& serviceType,
                          std::function<juce::Array<ZeroconfService::Instance>()> discoverNow = {});

        const juce::String name, serviceType;
        juce::OwnedArray<ServiceInfo> services;

        /** One pass; true when a service was added or updated. shouldStop
            is asked between steps. */
        bool search (const std::function<bool()>& shouldStop = {});

        ServiceInfo* getService (const juce::String& serviceName, const juce::String& host, int port);

    private:
        void addService (const ZeroconfService::Instance& found);
        void updateService (ServiceInfo* s, const ZeroconfService::Instance& found);
        void removeService (ServiceInfo* s);

        std::unique_ptr<ZeroconfService> service;
        std::function<juce::Array<ZeroconfService::Instance>()> discover;
    };

    juce::CriticalSection searcherLock;

    /** Call with searcherLock held. */
    ZeroconfSearcher* getSearcher (const juce::String& name);
    void addSearcher (ZeroconfSearcher* s);
    void removeSearcher (const juce::String& name);

    /** A menu of the searcher's services; nothing (and no menu) without such a searcher. */
    std::optional<ServiceInfo> showMenuAndGetService (const juce::String& searcherName);

    /** Shows the service menu and returns the chosen id (0 for none); the
        modal PopupMenu::show when empty. Tests answer the menu through it. */
    std::function<int (juce::PopupMenu&)> menuRunner;

    juce::QueuedNotifier<ZeroconfEvent> notifier { 5 };

private:
    friend class juce::OnceSingletonHolder<ZeroconfManager>;
    ZeroconfManager();
    ~ZeroconfManager() override;

    void run() override;
    void timerCallback() override;

    juce::OwnedArray<ZeroconfSearcher> searchers;
};
