#pragma once

#include <juce_core/juce_core.h>

/** One DNS-SD service type on the local network, through the avahi daemon:
    announce one instance of it, withdraw it, and find the instances others
    announce. Without a daemon nothing is announced or found, the first
    attempt of the run logs one warning, and every call returns at once.

    Any thread; calls on one object are serialised. Avahi's own thread runs
    its callbacks; nothing of ours is called from it. */
class ZeroconfService
{
public:
    explicit ZeroconfService (const juce::String& serviceType);
    ~ZeroconfService();

    struct Instance
    {
        juce::String name, host, ip;
        int port = 0;
        juce::StringPairArray keys;   // the TXT records
    };

    /** Replaces any instance this object announced. True once the daemon
        has established it under exactly that name. */
    bool announce (const juce::String& instanceName, int port);
    void withdraw();

    /** Browses for browseMs, then resolves what was seen (IPv4), waiting at
        most resolveMs more. One entry per instance name. */
    juce::Array<Instance> discover (int browseMs = 200, int resolveMs = 1000);

    /** Whether a daemon answered the last connection attempt. */
    bool isConnected() const;

    const juce::String serviceType;

    /** The warning of a run without a daemon is logged once; tests reset it. */
    static void resetNoDaemonWarningForTests();

    struct Session;

private:
    bool connect();

    juce::CriticalSection callLock;
    std::unique_ptr<Session> session;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZeroconfService)
};
