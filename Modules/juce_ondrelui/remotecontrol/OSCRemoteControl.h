#pragma once

#include <set>

namespace juce
{

/** OSC and OSCQuery control of the whole tree, kept in the application
    preferences. Off until the user turns it on; then OSC over UDP and
    OSCQuery over HTTP and WebSocket listen on "Local Port" on every address.

    The receiver and server threads only decode, log and post: everything
    that touches the tree runs on the message thread, in arrival order, and
    is dropped while a project loads or clears. What each receiver posts
    waits in a bounded queue of its own (RemoteMessageQueue), where repeated
    value sets to one address are merged. Feedback is sent from the thread
    of the change. */
class OSCRemoteControl : public EnablingControllableContainer,
                         public SimpleWebSocketServerBase::Listener,
                         public SimpleWebSocketServerBase::RequestHandler,
                         private CustomLogger::LogListener,
                         private WarningReporter::AsyncListener
{
public:
    OSCRemoteControl();
    ~OSCRemoteControl() override;

    LUMIVAR_DECLARE_SINGLETON (OSCRemoteControl)

    class RemoteControlListener
    {
    public:
        virtual ~RemoteControlListener() = default;
        /** A message that named no controllable; sourceId is the WebSocket
            connection's id, empty for UDP. Message thread. */
        virtual void processMessage (const OSCMessageData&, const String& /*sourceId*/) {}
        virtual void clientConnected (const String& /*connectionId*/) {}
        virtual void clientDisconnected (const String& /*connectionId*/, const String& /*reason*/) {}
    };

    void addRemoteControlListener (RemoteControlListener* l);
    void removeRemoteControlListener (RemoteControlListener* l);

    /** What a message for the listeners weighs while it waits in a
        receiver's queue (its cost, and the key under which a newer one
        replaces it): the listeners' grammar says, from the message alone, on
        the receiver's thread. None: each weighs 1 and none is replaced. */
    using MessageWeigher = RemoteMessageQueue::Weight (*) (const OSCMessageData&);
    void setListenerMessageWeigher (MessageWeigher weigher)     { listenerWeigher = weigher; }

    IntParameter* localPort = nullptr;
    BoolParameter* logIncoming = nullptr;
    BoolParameter* logOutgoing = nullptr;
    BoolParameter* sendUpdateOnListen = nullptr;
    BoolParameter* sendLogFeedback = nullptr;
    IntParameter* maxConnections = nullptr;
    /** Host names besides this machine's own that HTTP requests to the
        program's web servers may name (comma separated; AllowedHosts): a page
        of another site that resolves its own name to this machine (DNS
        rebinding) names that site and is refused. */
    StringParameter* allowedHosts = nullptr;

    EnablingControllableContainer manualSendCC { "Manual OSC Send" };
    StringParameter* manualAddress = nullptr;
    IntParameter* manualPort = nullptr;

    void setupReceiver();
    /** Message thread only. */
    void setupServer();

    /** Applies one received message; message thread. */
    void processMessage (const OSCMessageData& message, const String& sourceId = {});

    void sendManualFeedbackForControllable (Controllable* c);
    void sendAllManualFeedback();

    void sendOSCQueryFeedback (const OSCMessageData& message, const StringArray& ids);
    StringArray getListeningConnections (Controllable* c, const String& excludedId);
    StringArray getFeedbackConnections (Controllable* c);
    static bool engineIsLoadingOrClearing();

    void sendPathAddedFeedback (const String& address);
    void sendPathRemovedFeedback (const String& address);
    void sendPathRenamedFeedback (const String& oldAddress, const String& newAddress);
    void sendPathChangedFeedback (const String& address);
    void sendWarningFeedback (const String& source, const String& id, const String& message);
    void sendLogLineFeedback (const String& type, const String& source, const String& message);

    /** The running OSCQuery server's port (0 when none runs). */
    int getServerPort() const;
    bool isReceiverConnected() const        { return receiverConnected; }
    int getReceiverPort() const             { return receiver.getBoundPort(); }
    bool hasServer() const;

    /** Removes every expression control mode from remote project data, with
        one warning: remote data must not bring code that can write files
        or start programs. True when something was removed. */
    static bool stripExpressions (var& data);
    /** Whether project data holds a parameter in the expression control mode. */
    static bool holdsExpressions (const var& data);
    /** Whether the file is one of the user's recent files. */
    static bool isRecentFile (const File& file);

    /** Reads a project file named from the network: only a regular file
        of at most maxRemoteProjectBytes, tested and read through one
        descriptor in one bounded pass, that parses to project data (an
        object with "metaData"). On failure data is void and the result says
        why; nothing is loaded either way. text, when given, gets the text
        that was parsed. */
    static Result readRemoteProjectFile (const File& file, var& data, int64 sizeLimit = maxRemoteProjectBytes, String* text = nullptr);

    /** Project data from the network that the engine can load: an object
        with a "metaData" object. */
    static Result checkRemoteProjectData (const var& data);

    static constexpr int64 maxRemoteProjectBytes = (int64) 512 * 1024 * 1024;

    /** The answer of the OSCQuery server to one request (message thread). */
    String buildHTTPAnswer (const HTTPServerRequest& request, StringPairArray& fields);

    // ControllableContainer
    void onOwnParameterChanged (Parameter* p) override;
    void onDescendantControllableChanged (ControllableContainer* cc, Controllable* c) override;
    void afterLoad() override;

    // ControllableContainerListener
    void controllableFeedbackUpdate (ControllableContainer* cc, Controllable* c) override;
    void controllableStateUpdate (ControllableContainer* cc, Controllable* c) override;

    // SimpleWebSocketServerBase::Listener (server thread)
    void serverInitSuccess() override;
    void serverInitError (const String& message) override;
    void connectionOpened (const String& id) override;
    void messageReceived (const String& id, const String& message) override;
    void dataReceived (const String& id, const MemoryBlock& data) override;
    void connectionClosed (const String& id, int status, const String& reason) override;
    void connectionError (const String& id, int code, const String& message) override;
    /** Logged as information: a client that goes without closing is routine. */
    void connectionLost (const String& id, int code, const String& message) override;

    // SimpleWebSocketServerBase::RequestHandler (server thread)
    bool handleHTTPRequest (std::shared_ptr<SimpleWebSocketServerBase::Response>, std::shared_ptr<SimpleWebSocketServerBase::Request>) override;
    bool acceptWebSocketUpgrade (const SimpleWebSocketServerBase::Request& request) override;

private:
    void newMessage (const CustomLogger::LogEvent& e) override;
    void newMessage (const WarningReporter::WarningReporterEvent& e) override;

    void updateEngineListener();
    void receivedFromUDP (const OSCMessageData& m);
    /** Queues an OSC message of a receiver for processMessage. */
    void queueMessage (RemoteMessageQueue& queue, const OSCMessageData& m, const String& sourceId);
    /** What a queued message weighs: the file commands heavy, the project
        loads under one key (only the last counts), value sets to an address
        known to hold a parameter under their address, the rest as the
        listeners' weigher says. */
    RemoteMessageQueue::Weight weightOf (const OSCMessageData& m, const String& sourceId) const;
    void noteValueAddress (const OSCMessageData& m, Controllable* c);
    void openFileFromRemote (const OSCMessageData& m);
    void loadFileFromRemote (const OSCMessageData& m);
    /** Runs fn on the message thread unless this object is gone by then or
        a project loads or clears. */
    void postToMessageThread (std::function<void (OSCRemoteControl&)> fn);
    bool handleSpecialAddress (const OSCMessageData& m);
    void setNoFeedbackSource (Controllable* c, const String& sourceId, const String& senderAddress);
    void clearNoFeedbackSource (Controllable* c);
    void processTextChanges (const String& id, const var& object);
    void processCommand (const String& id, const var& object);
    void saveFileFromRemote (const OSCMessageData& m);
    var getAutosaveFilesData();
    var getRecentFilesData();
    var getHostInfo();
    void sendText (const var& object);
    void callListeners (std::function<void (RemoteControlListener&)> fn);
    /** A connection that ended: nothing listens for it any more, and the listeners hear why. */
    void forgetConnection (const String& id, const String& why);

    OSCUDPReceiver receiver;
    bool receiverConnected = false;
    OSCFormatErrorLog formatErrors { "OSCRemoteControl" };
    RemoteMessageQueue udpQueue { "OSCRemoteControl", "OSC over UDP" };
    RemoteMessageQueue webSocketQueue { "OSCRemoteControl", "WebSocket clients" };

    mutable CriticalSection valueAddressLock;   // a leaf; guards the set
    std::set<String> valueAddresses;            // addresses last seen holding a parameter
    static constexpr size_t maxValueAddresses = 4096;
    OSCUDPSender manualSender;

    mutable CriticalSection serverAccessLock;   // guards the pointer; never held while stopping
    std::unique_ptr<SimpleWebSocketServer> server;

    CriticalSection feedbackLock;   // guards the two maps
    std::map<String, Array<Controllable*>> listenedControllables;
    std::map<Controllable*, String> noFeedbackMap;

    CriticalSection listenersLock;
    std::atomic<MessageWeigher> listenerWeigher { nullptr };
    Array<RemoteControlListener*> remoteControlListeners;

    bool setupPendingAfterLoad = false;
    bool listeningToEngine = false;
    bool listeningToWarnings = false;
    bool listeningToLog = false;

    class RetryTimer;
    std::unique_ptr<Timer> retryTimer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OSCRemoteControl)
};

} // namespace juce
