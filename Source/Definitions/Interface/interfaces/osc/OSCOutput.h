#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

#include <deque>
#include <optional>

/** One destination of an OSC interface: a host and port, a sender connected
    to it and a thread that drains a queue of messages, so that whoever sends
    (feedback, a script, an action) on whatever thread never waits on the
    network. */
class OSCOutput : public juce::BaseItem,
                  private juce::Thread
{
public:
    OSCOutput();
    ~OSCOutput() override;

    juce::BoolParameter* useLocal = nullptr;
    juce::StringParameter* remoteHost = nullptr;
    juce::IntParameter* remotePort = nullptr;

    /** Reconnects the sender and restarts the thread; queued messages are
        dropped. Message thread (or loading). */
    void setupSender();

    /** Set by the interface while its "OSC Outputs" section is off. */
    void setForceDisabled (bool value);
    bool isForceDisabled() const noexcept       { return forceDisabled; }
    bool isSenderConnected() const noexcept     { return senderIsConnected; }

    /** Queues a copy when the output is ready, else drops it. Any thread. */
    void sendOSC (const juce::OSCMessageData& message);

    void onOwnParameterChangedInternal (juce::Parameter* p) override;

    /** Its editor in the inspector: an OSCOutputEditor. */
    virtual juce::InspectableEditor* createOutputEditor (bool isRoot);

    juce::String getTypeString() const override     { return "OSCOutput"; }

private:
    void run() override;
    void stopSending();
    void updateHostEnablement();
    static bool engineIsLoading();

    std::atomic<bool> forceDisabled { false };
    std::atomic<bool> senderIsConnected { false };
    std::atomic<bool> isEnabledMirror { true };

    juce::OSCUDPSender sender;
    juce::CriticalSection queueLock;
    std::deque<juce::OSCMessageData> messageQueue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OSCOutput)
};
