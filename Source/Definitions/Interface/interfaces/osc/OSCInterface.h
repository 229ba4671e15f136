#pragma once

#include "../../Interface.h"
#include "OSCOutput.h"
#include "OSCFeedbackManager.h"
#include "OSCMappingManager.h"
#include "Common/Zeroconf/ZeroconfAnnouncer.h"

#include <map>

/** OSC over UDP: receives on "Local Port", logs what arrives on request,
    sends through its "OSC Outputs" (each queued to its own thread) or
    straight to a given host, and answers the console's feedback reports
    through its "Feedbacks" and, with "Internal feedbacks", as raw messages.

    Threads: messages arrive on the receiver's thread; reports come from
    whichever thread changed the element; the lists are edited on the
    message thread. The output and feedback lists are walked under their
    items locks, and an output only queues under them, so no walk reaches a
    deleted item and nobody waits on the network. */
class OSCInterface : public Interface,
                     private juce::BaseManagerListener<OSCOutput>
{
public:
    OSCInterface();
    ~OSCInterface() override;

    juce::BoolParameter* useInternalMappings = nullptr;
    juce::BoolParameter* sendInternalFeedbacks = nullptr;

    /** "OSC Input": its "Enabled" switches reception. */
    juce::EnablingControllableContainer receiveCC { "OSC Input" };
    juce::IntParameter* localPort = nullptr;

    std::unique_ptr<juce::BaseManager<OSCOutput>> outputManager;
    OSCMappingManager mappingManager;
    OSCFeedbackManager feedbackManager;

    /** (Re)binds the receiver to "Local Port" when "OSC Input" is on. */
    void setupReceiver();
    bool isReceiving() const                    { return receiver.isConnected(); }

    /** Announces "Local Port" as "Carrowind - " + name on "_osc._udp", or
        withdraws it while "OSC Input" is off; on the announcer's thread. */
    void setupZeroconf();
    ZeroconfAnnouncer& getAnnouncer()           { return *announcer; }

    /** Every output sets up its sender again. */
    void setupSenders();

    /** To host:port at once when both are given, else queued to every usable
        output. Any thread. */
    void sendOSC (const juce::OSCMessageData& message, const juce::String& host = {}, int port = 0);

    /** The receive steps for one message; the receiver's thread. */
    void processMessage (const juce::OSCMessageData& message);

    /** A report of the console: to "Feedbacks", then, with "Internal
        feedbacks", as a message of its own when the value changed. */
    void feedback (const juce::String& address, const juce::var& value, const juce::String& origin) override;

    /** A pattern and script function name recorded by the script function
        "register"; saved with the interface. Bound to the expression whose
        evaluation registered it: a matching message is queued to that
        expression's thread, which calls the function with the address and
        an array of the arguments. A pair loaded from a file stays unbound
        (does nothing) until an expression registers it again. */
    struct ScriptCallback
    {
        juce::String pattern, name;
        juce::ScriptCallbackQueue::Ptr queue;
        bool operator== (const ScriptCallback& o) const   { return pattern == o.pattern && name == o.name; }
    };

    /** Records the pair, or binds the recorded one to the queue (when given);
        false when the pair was recorded already. Any thread. */
    bool addScriptCallback (const juce::String& pattern, const juce::String& name,
                            juce::ScriptCallbackQueue::Ptr queue = nullptr);
    juce::Array<ScriptCallback> getScriptCallbacks() const;

    /** The name of the script function meant to receive messages. */
    const juce::Identifier oscEventId { "oscEvent" };

    juce::var getJSONData (bool includeNonOverriden = false) override;
    void loadJSONDataInternal (juce::var data) override;

    void onDescendantControllableChangedInternal (juce::ControllableContainer* cc, juce::Controllable* c) override;
    void afterLoad() override;
    void prepareForRemoval() override;
    void onRenamed() override;

    juce::String getTypeString() const override     { return "OSC"; }

private:
    /** Queues the message to every bound callback whose pattern it matches. */
    void postToScriptCallbacks (const juce::OSCMessageData& message);
    void itemWasAdded (OSCOutput* output) override;
    void setPortWarning (const juce::String& message);
    void applyOutputsEnabled();

    std::unique_ptr<ZeroconfAnnouncer> announcer;
    juce::OSCFormatErrorLog formatErrors { "OSCHelpers" };   // before the receiver: its thread reports here
    juce::OSCUDPReceiver receiver;
    juce::OSCUDPSender directSender;

    /** The messages for the console's commands ("Internal mappings"),
        waiting for the message thread: bounded, levels merged. */
    juce::RemoteMessageQueue commandQueue { "OSCInterface", "an OSC interface" };

    std::atomic<bool> removing { false };
    /** One target at a time for the direct sender. */
    juce::CriticalSection directSendLock;

    /** The last value sent per address as internal feedback. Reports come
        from several threads: guarded by its own leaf lock. */
    std::map<juce::String, juce::var> lastFeedbackValues;
    juce::CriticalSection lastFeedbackLock;

    juce::Array<ScriptCallback> scriptCallbacks;
    juce::CriticalSection scriptCallbacksLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OSCInterface)
};
