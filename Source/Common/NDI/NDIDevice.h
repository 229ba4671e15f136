#pragma once

#include "NDIBackend.h"

#include <atomic>

/** A source on the NDI network, known by its NDI name. */
class NDIDevice
{
public:
    enum Type { NDI_IN = 0 };

    NDIDevice (const juce::String& sourceName, Type t) : name (sourceName), type (t) {}
    virtual ~NDIDevice() = default;

    /** The source's NDI name, as listed: its identity everywhere. */
    const juce::String name;
    const Type type;
};

/** One listed NDI source with its own "NDI Input" thread. While it has at
    least one listener, the thread holds a receiver connected to the source
    (named "Lumivar") and hands every video frame to the listeners, in the
    order they were added.

    Only the device's thread touches the receiver: it makes it when it finds
    listeners and releases it ("close connexion here") when it finds none, so
    no receiver is used after its release. Frames are delivered under
    listenerLock, which add and remove take too: once
    removeNDIInputListener has returned, that listener is never called again.
    A listener may remove itself (or others) during its call. Never add or
    remove a listener while holding a lock the listener takes in
    videoFrameReceived. */
class NDIInputDevice : public NDIDevice,
                       public juce::Thread
{
public:
    class NDIInputListener
    {
    public:
        virtual ~NDIInputListener() = default;
        /** On the device's thread; the frame is valid only during the call. */
        virtual void videoFrameReceived (const NDIVideoFrame&) {}
    };

    /** Starts the thread at once; idle until a listener comes. */
    NDIInputDevice (NDIBackend& backend, const NDISourceDescription& source);

    /** Stops the thread (asks, wakes and waits for it, never kills it); a
        receiver still held is released on the way out. */
    ~NDIInputDevice() override;

    const juce::String url;

    /** Null and repeated listeners are ignored. The first one makes the
        thread open the receiver. */
    void addNDIInputListener (NDIInputListener* listener);
    /** When none is left the thread releases the receiver. */
    void removeNDIInputListener (NDIInputListener* listener);

    int getNumListeners() const;

    /** True while a receiver is connected. */
    bool isConnected() const noexcept       { return connected.load(); }

    static constexpr int idleWaitMs = 1000;
    static constexpr int captureTimeoutMs = 100;

private:
    void run() override;
    /** Opens or releases the receiver to match the listener list. */
    void updateReceiver();
    void releaseReceiver();
    void deliver (const NDIVideoFrame& frame);

    NDIBackend& backend;
    const NDISourceDescription source;

    std::unique_ptr<NDIReceiver> receiver;
    /** A receiver was asked for since the listeners came; cleared when they
        all leave, so a failed creation is tried again only then. */
    bool receiverRequested = false;
    std::atomic<bool> connected { false };

    mutable juce::CriticalSection listenerLock;
    juce::Array<NDIInputListener*> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NDIInputDevice)
};
