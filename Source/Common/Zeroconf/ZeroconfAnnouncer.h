#pragma once

#include "ZeroconfService.h"

/** Keeps one instance of a service type announced under the name and port
    last asked for, on a thread of its own. The name and port are copied
    under a lock when asked for and again by the thread before it
    announces, so a rename or a new port that comes while it announces is
    announced in turn. "Zeroconf service created : name:port" is logged only
    once the daemon has established the instance. */
class ZeroconfAnnouncer : private juce::Thread
{
public:
    /** The announced instance is prefix + name. */
    ZeroconfAnnouncer (const juce::String& threadName, const juce::String& serviceType, const juce::String& instancePrefix);
    /** Waits for an announcement under way (bounded by the service) and withdraws. */
    ~ZeroconfAnnouncer() override;

    /** Any thread. With on false the instance is withdrawn. logName is the
        log source of the lines about it. */
    void request (const juce::String& name, int port, bool on, const juce::String& logName);

    /** What is established now: empty and 0 while nothing is. */
    juce::String getAnnouncedName() const;
    int getAnnouncedPort() const;

    /** Counts finished passes of the thread, so tests can wait for one. */
    std::atomic<int> passes { 0 };

private:
    void run() override;

    ZeroconfService service;
    const juce::String prefix;

    struct Wanted
    {
        juce::String name;
        int port = 0;
        bool on = false;
        bool operator== (const Wanted& o) const     { return name == o.name && port == o.port && on == o.on; }
        bool operator!= (const Wanted& o) const     { return ! (*this == o); }
    };

    mutable juce::CriticalSection lock;
    Wanted wanted, attempted;
    juce::String logName;
    juce::String announcedName;
    int announcedPort = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZeroconfAnnouncer)
};
