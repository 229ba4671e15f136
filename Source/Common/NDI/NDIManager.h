#pragma once

#include "NDIDevice.h"

/** The NDI sources on the network, found by the "NDI Manager" thread: one
    NDIInputDevice per source name, in the order found, each announced to the
    listeners when added and before it is destroyed when removed.

    The sources come from the NDI runtime library when it is installed, and
    from the built-in test pattern when LUMIVAR_NDI_TEST_SOURCE=1. Without
    either the list stays empty.

    Locks: sourcesLock guards the list; a device pointer read under it stays
    valid while it is held. listenerLock is held while the listeners are
    called (on the manager's thread, without sourcesLock), so once
    removeNDIManagerListener has returned that listener is not called again.
    Order: listenerLock before sourcesLock; a listener may read the list in
    its callbacks but must not add or remove manager listeners. */
class NDIManager : public juce::Thread
{
public:
    /** The sources of the installed runtime and of the test pattern, as the
        environment says; logs under "NDI" when there is no runtime. */
    NDIManager();

    /** A manager over the given backends (tests); the thread starts at once.
        pauseMs is the rest between two discovery passes. */
    explicit NDIManager (std::vector<std::unique_ptr<NDIBackend>> backends, int pauseMs = defaultPauseMs);

    /** Asks the thread to stop and waits for it (never kills it), then
        destroys the devices still listed. */
    ~NDIManager() override;

    LUMIVAR_DECLARE_SINGLETON (NDIManager)

    class NDIManagerListener
    {
    public:
        virtual ~NDIManagerListener() = default;
        /** On the manager's thread. */
        virtual void deviceInAdded (NDIInputDevice*) {}
        /** On the manager's thread; the device is destroyed right after. */
        virtual void deviceInRemoved (NDIInputDevice*) {}
    };

    void addNDIManagerListener (NDIManagerListener* listener);
    void removeNDIManagerListener (NDIManagerListener* listener);

    /** Guards sources. */
    juce::CriticalSection sourcesLock;
    /** Owned; read under sourcesLock only. */
    juce::OwnedArray<NDIInputDevice> sources;

    juce::StringArray getSourceNames();
    /** The listed device of that name; null if none. Hold sourcesLock while
        using it, or be a manager listener that lets go in deviceInRemoved. */
    NDIInputDevice* getDeviceWithName (const juce::String& name);

    /** The default backends of this process, from the environment. */
    static std::vector<std::unique_ptr<NDIBackend>> createDefaultBackends();

    static constexpr int sourcesWaitMs = 1000;
    static constexpr int defaultPauseMs = 1000;
    static constexpr int stopTimeoutMs = 3000;

private:
    struct Listed
    {
        NDIBackend* backend;
        NDISourceDescription source;
    };

    void run() override;
    /** One pass: removals from the last device to the first, then additions
        in the backends' order. */
    void updateSources (const std::vector<Listed>& current);
    void callListeners (const std::function<void (NDIManagerListener&)>& call);

    std::vector<std::unique_ptr<NDIBackend>> backends;
    const int pauseMs;

    juce::CriticalSection listenerLock;
    juce::Array<NDIManagerListener*> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NDIManager)
};
