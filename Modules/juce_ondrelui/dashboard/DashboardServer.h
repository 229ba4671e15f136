#pragma once

#include <juce_ondrelui/dashboard/DashboardManager.h>
#include <juce_ondrelui/dashboard/PasswordThrottle.h>
#include <juce_ondrelui/remotecontrol/RemoteMessageQueue.h>
#include <websocket/SimpleWebSocketServer.h>
#include <array>
#include <map>
#include <optional>
#include <set>

namespace juce
{

/** The dashboards' web server: the web client's files, "/data" and
    "/fileData" over HTTP, and the WebSocket protocol on the same port, as
    the project's "Dashboard Settings" say.

    Each connection first receives {"token": <32 hex digits>}, valid while it
    is open, which its HTTP requests carry as "token=". With a project
    password a connection gets nothing else, and its messages are ignored,
    until it sends {"unlock": password}; a dashboard's own password locks that
    dashboard alike ({"unlock": password, "dashboard": id}). Passwords never
    leave the program; wrong ones are counted per address (PasswordThrottle),
    and an address that must wait is answered {"unlocked": false,
    "retryAfter": seconds} without its password being looked at. A web client
    may set only what the dashboards it can see show (DashboardExposure), and
    "/fileData" gives only the pictures DashboardImageFiles allows, read off
    the message thread. Requests and upgrades follow AllowedHosts.

    Threads: the server's threads parse, check tokens and post; the tree is
    read and changed on the message thread only (control messages in arrival
    order, dropped during a load or a clear). Messages to clients go out from
    the thread of the change.

    Lock order: serverLock, then the server's own locks; sessionLock is a
    leaf. Neither is held while the server is stopped. */
class DashboardServer : public DashboardManager::ClientSender,
                        public SimpleWebSocketServerBase::Listener,
                        public SimpleWebSocketServerBase::RequestHandler,
                        private EngineListener
{
public:
    explicit DashboardServer (DashboardManager& manager);
    ~DashboardServer() override;

    /** Stops the running server and starts one from the settings; deferred
        to the end of a load. From another thread it is posted to the message thread. */
    void setup();

    /** Installs the program's own web client into webFolder, whole or not at all. */
    Result installWebFiles();

    /** Where the web client is installed and served from, when the project
        has no "dashboard" folder of its own. */
    File webFolder;

    bool isRunning() const;
    /** The port bound by the running server; 0 while none is bound. */
    int getBoundPort() const;
    int getNumSessions() const;

    static constexpr int maxWrongPasswords = 5;

    /** Wrong passwords per address; tests give it a clock of their own. */
    PasswordThrottle passwordThrottle;

    // DashboardManager::ClientSender (any thread)
    void sendToClients (const var& message, const StringArray& excludedIds) override;
    void sendToClients (const var& message, const StringArray& excludedIds, const Dashboard* source) override;

    // SimpleWebSocketServerBase::Listener (server threads)
    void serverInitSuccess() override;
    void serverInitError (const String& message) override;
    void connectionOpened (const String& id) override;
    void messageReceived (const String& id, const String& message) override;
    void connectionClosed (const String& id, int status, const String& reason) override;
    void connectionError (const String& id, int code, const String& message) override;

    // SimpleWebSocketServerBase::RequestHandler (server threads)
    bool handleHTTPRequest (std::shared_ptr<SimpleWebSocketServerBase::Response>, std::shared_ptr<SimpleWebSocketServerBase::Request>) override;
    bool acceptWebSocketUpgrade (const SimpleWebSocketServerBase::Request& request) override;

private:
    using Digest = std::array<unsigned char, 32>;
    using Response = SimpleWebSocketServerBase::Response;
    using Request = SimpleWebSocketServerBase::Request;

    /** One open connection: its token and what it unlocked, kept as digests
        of the passwords it gave, so that a changed password locks it again. */
    struct Session
    {
        String token;
        bool projectUnlocked = false;
        Digest projectDigest {};
        std::map<const Dashboard*, Digest> unlockedDashboards;
        int wrongPasswords = 0;
    };

    void endLoadFile() override;
    void start (bool afterLoad);
    void stopServer();
    File chooseServedFolder();
    void updateConnectedClients();
    void post (std::function<void (DashboardServer&)> fn);

    // Passwords
    static Digest digestOf (const String& text);
    static bool sameDigest (const Digest& a, const Digest& b);
    static String newToken();
    static String projectPassword();
    /** The digest a password locks with; none for no password. */
    static std::optional<Digest> lockOf (const String& password);
    static std::optional<Digest> lockOf (const Dashboard* d);
    /** Whether the session unlocked what the lock guards; under sessionLock. */
    static bool projectIsOpenFor (const Session* s, const std::optional<Digest>& lock);
    static bool dashboardIsOpenFor (const Session* s, const Dashboard* d, const std::optional<Digest>& lock);
    /** The session of a token, as a copy (empty token when none). */
    Session findSessionOfToken (const String& token, String& id) const;
    bool findSession (const String& id, Session& copy) const;

    // Requests and messages
    void answerData (std::shared_ptr<Response> response, const String& sessionId);
    void answerFileData (std::shared_ptr<Response> response, const String& sessionId, const String& controlAddress);
    /** Message thread. */
    void warnNotServed (const File& file, const String& address, const String& why);
    static String addressOf (const String& connectionId);
    var getClientData (const Session* s);
    void processMessage (const String& id, const var& message);
    void processUnlock (const String& id, const var& message);
    void processSetDashboard (const String& id, const var& message);
    void processControl (const String& id, const Session& s, const var& message);
    void sendTo (const String& id, const var& message);
    StringArray getClosedSessionIds (const Dashboard* source);

    DashboardManager& manager;
    WeakReference<DashboardServer> selfRef;
    RemoteMessageQueue messageQueue { "DashboardManager", "Dashboard clients" };

    mutable CriticalSection serverLock;     // guards the pointer; never held while stopping
    std::unique_ptr<SimpleWebSocketServer> server;
    std::atomic<int> startedPort { 0 };

    mutable CriticalSection sessionLock;    // a leaf
    std::map<String, Session> sessions;
    std::set<String> warnedFiles;           // message thread
    static constexpr size_t maxWarnedFiles = 256;

    bool listeningToEngine = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (DashboardServer)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DashboardServer)
};

} // namespace juce
