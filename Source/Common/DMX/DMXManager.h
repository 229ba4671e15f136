#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** The process-wide registry of the DMX devices that exist: every device
    joins it when it is built and leaves it when it is destroyed. It starts no
    thread and does no periodic work. */
class DMXManager
{
public:
    /** What a device is to the manager; nothing is ever called on it. */
    class DMXManagerListener
    {
    public:
        virtual ~DMXManagerListener() = default;
    };

    /** Made on first use. Null while it is being made and after deleteInstance:
        it exists at most once per run. */
    static DMXManager* getInstance();
    static DMXManager* getInstanceWithoutCreating() noexcept;
    /** At shutdown, once. */
    static void deleteInstance();

    /** A device leaving: taken off the list if the manager still exists,
        under the lock that deleteInstance takes, so the two cannot cross. */
    static void removeFromInstance (DMXManagerListener* listener);

    /** Each listener is held once; null is ignored. */
    void addDMXManagerListener (DMXManagerListener* listener);
    void removeDMXManagerListener (DMXManagerListener* listener);

    int getNumDevices() const;
    bool isRegistered (DMXManagerListener* listener) const;

private:
    friend class juce::OnceSingletonHolder<DMXManager>;
    DMXManager() = default;
    ~DMXManager() = default;

    juce::ListenerList<DMXManagerListener, juce::Array<DMXManagerListener*, juce::CriticalSection>> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DMXManager)
};
