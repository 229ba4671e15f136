#include "ZeroconfAnnouncer.h"
#include <juce_ondrelui/juce_ondrelui.h>

using namespace juce;

ZeroconfAnnouncer::ZeroconfAnnouncer (const String& threadName, const String& serviceType, const String& instancePrefix)
    : Thread (threadName), service (serviceType), prefix (instancePrefix)
{
}

ZeroconfAnnouncer::~ZeroconfAnnouncer()
{
    // Stopped by signal and joined: a pass ends within the service's bound.
    signalThreadShouldExit();
    notify();
    waitForThreadToExit (-1);
    service.withdraw();
}

void ZeroconfAnnouncer::request (const String& name, int port, bool on, const String& source)
{
    {
        const ScopedLock sl (lock);
        wanted = { name, port, on };
        logName = source;
    }

    if (! isThreadRunning())
        startThread();
    notify();
}

String ZeroconfAnnouncer::getAnnouncedName() const
{
    const ScopedLock sl (lock);
    return announcedName;
}

int ZeroconfAnnouncer::getAnnouncedPort() const
{
    const ScopedLock sl (lock);
    return announcedPort;
}

void ZeroconfAnnouncer::run()
{
    while (! threadShouldExit())
    {
        Wanted now;
        String source;
        {
            const ScopedLock sl (lock);
            now = wanted;
            source = logName;
            if (now == attempted)
                now.port = -1;   // nothing new
            else
                attempted = now;
        }

        if (now.port < 0)
        {
            ++passes;
            wait (-1);
            continue;
        }

        service.withdraw();
        {
            const ScopedLock sl (lock);
            announcedName = {};
            announcedPort = 0;
        }

        if (now.on && service.announce (prefix + now.name, now.port))
        {
            {
                const ScopedLock sl (lock);
                announcedName = now.name;
                announcedPort = now.port;
            }
            NLOG (source, "Zeroconf service created : " << now.name << ":" << now.port);
        }
    }
}
