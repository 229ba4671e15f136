#include "NDIDevice.h"

using namespace juce;

NDIInputDevice::NDIInputDevice (NDIBackend& b, const NDISourceDescription& s)
    : NDIDevice (s.name, NDI_IN),
      Thread ("NDI Input"),
      url (s.url),
      backend (b),
      source (s)
{
    startThread();
}

NDIInputDevice::~NDIInputDevice()
{
    signalThreadShouldExit();
    notify();

    if (! waitForThreadToExit (captureTimeoutMs))
    {
        // Inside a capture or a listener call: killing it would leave the
        // receiver and the listener lock in use, so wait for it.
        LOGWARNING ("The receive thread of " << name << " takes more than " << captureTimeoutMs << " ms to stop, waiting for it");
        waitForThreadToExit (-1);
    }
}

//==============================================================================
void NDIInputDevice::addNDIInputListener (NDIInputListener* listener)
{
    if (listener == nullptr)
        return;

    {
        const ScopedLock sl (listenerLock);
        listeners.addIfNotAlreadyThere (listener);
    }
    notify();
}

void NDIInputDevice::removeNDIInputListener (NDIInputListener* listener)
{
    bool nowEmpty;
    {
        const ScopedLock sl (listenerLock);
        listeners.removeFirstMatchingValue (listener);
        nowEmpty = listeners.isEmpty();
    }
    if (nowEmpty)
        notify();
}

int NDIInputDevice::getNumListeners() const
{
    const ScopedLock sl (listenerLock);
    return listeners.size();
}

//==============================================================================
void NDIInputDevice::run()
{
    while (! threadShouldExit())
    {
        updateReceiver();

        if (! connected)
        {
            wait (idleWaitMs);
            continue;
        }

        receiver->captureVideo (captureTimeoutMs, [this] (const NDIVideoFrame& frame) { deliver (frame); });
    }

    releaseReceiver();
}

void NDIInputDevice::updateReceiver()
{
    const bool wanted = getNumListeners() > 0;

    if (wanted && ! receiverRequested)
    {
        receiverRequested = true;
        receiver = backend.createReceiver (source);
        connected = receiver != nullptr;
    }
    else if (! wanted && receiverRequested)
    {
        releaseReceiver();
    }
}

void NDIInputDevice::releaseReceiver()
{
    if (! receiverRequested)
        return;

    receiverRequested = false;
    receiver.reset();
    LOG ("close connexion here");
    connected = false;
}

void NDIInputDevice::deliver (const NDIVideoFrame& frame)
{
    const ScopedLock sl (listenerLock);

    // A copy, so listeners may leave during the calls; one that left is
    // skipped, the others are still called once each.
    const auto toCall = listeners;
    for (auto* l : toCall)
        if (listeners.contains (l))
            l->videoFrameReceived (frame);
}
