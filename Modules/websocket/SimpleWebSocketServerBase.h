#pragma once

#include <juce_core/juce_core.h>
#include "HTTPServerRequest.h"
#include "HTTPServerResponse.h"

namespace juce
{

/** An HTTP and WebSocket server on one TCP port, run by its own thread
    ("Web socket"). The network side is the concrete server's; this base
    holds the settings, the listeners and the request handlers.

    Users create it, add their handler and listener, then `start`; to switch
    it off they `stop` it and delete it. Never stop or delete it from one of
    its own callbacks: they run on the server thread. */
class SimpleWebSocketServerBase : public Thread
{
public:
    using Request = HTTPServerRequest;
    using Response = HTTPServerResponse;

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void serverInitSuccess() {}
        virtual void serverInitError (const String& /*message*/) {}
        virtual void connectionOpened (const String& /*id*/) {}
        virtual void messageReceived (const String& /*id*/, const String& /*message*/) {}
        virtual void dataReceived (const String& /*id*/, const MemoryBlock& /*data*/) {}
        virtual void connectionClosed (const String& /*id*/, int /*status*/, const String& /*reason*/) {}
        virtual void connectionError (const String& /*id*/, int /*code*/, const String& /*message*/) {}
        /** The client went without a close handshake: its TCP connection
            ended or was reset, or it answered no ping. Routine on a network
            (a closed laptop, a killed tool); a listener that does not tell
            it apart hears it as a connectionError. */
        virtual void connectionLost (const String& id, int code, const String& message) { connectionError (id, code, message); }
    };

    class RequestHandler
    {
    public:
        virtual ~RequestHandler() = default;
        /** True when the request is answered, or the response kept to be
            answered later (from any thread). Runs on the server thread. */
        virtual bool handleHTTPRequest (std::shared_ptr<Response>, std::shared_ptr<Request>) { return false; }
        /** Part of the interface for secure servers; this system builds none. */
        virtual bool handleHTTPSRequest (std::shared_ptr<Response>, std::shared_ptr<Request>) { return false; }
        /** Asked before a WebSocket handshake is answered; false refuses it
            with 403. Runs on the server thread. */
        virtual bool acceptWebSocketUpgrade (const Request&) { return true; }
    };

    SimpleWebSocketServerBase();
    ~SimpleWebSocketServerBase() override;

    File rootFolder;
    String localAddress;
    int port = 0;
    bool reuseAddress = false;
    /** Connections at once, HTTP and WebSocket; beyond it a new one gets
        "503 Service Unavailable" and is closed, so a flood of connections
        cannot take every file descriptor of the process. */
    int maxConnections = 64;
    /** Of those, the most one remote address may hold, so that one machine
        (slow bodies, idle WebSockets) cannot lock every other one out. The
        last quarter of `maxConnections` is kept for the first few
        connections of each address: a handful of machines that take all they
        may still leave another one its way in. */
    int maxConnectionsPerAddress = 16;
    /** Every WebSocket client is pinged this often, and closed when nothing,
        not even its pong, came by the next ping (one that went silent goes
        within one to two intervals): one that went away without closing
        gives its place back. Browsers
        and WebSocket libraries answer pings by themselves. */
    int pingIntervalMs = 15000;
    /** A request's body must arrive whole within this time. */
    int bodyTimeoutMs = 10000;
    /** An HTTP answer the client has not taken within this time is dropped
        with its connection. */
    int answerWriteTimeoutMs = 30000;
    String wsPath;

    void start (int port, const String& wsPath, const String& localAddress);
    void stop();

    void addWebSocketListener (Listener* l);
    void addHTTPRequestHandler (RequestHandler* h);

    virtual void send (const char* data, int numBytes)                              { ignoreUnused (data, numBytes); }
    virtual void send (const String& message)                                       { ignoreUnused (message); }
    virtual void sendTo (const MemoryBlock& data, const String& id)                 { ignoreUnused (data, id); }
    virtual void sendTo (const String& message, const String& id)                   { ignoreUnused (message, id); }
    virtual void sendExclude (const MemoryBlock& data, StringArray excludeIds)      { ignoreUnused (data, excludeIds); }
    virtual void sendExclude (const String& message, StringArray excludeIds)        { ignoreUnused (message, excludeIds); }
    virtual void stopServer() {}
    virtual void closeConnection (const String& id, int code, const String& reason) { ignoreUnused (id, code, reason); }
    virtual int getNumActiveConnections()                                           { return 0; }

    bool isServerConnected() const      { return isConnected.load(); }

    /** True when the request carries an Origin whose host and port differ
        from its Host: a page of another site that a browser lets talk to
        us. Requests without Origin (native clients, curl) are not. */
    static bool isCrossOrigin (const Request& request);

protected:
    void run() override;
    virtual void initServer() {}

    std::atomic<bool> isConnected { false };
    CriticalSection serverLock;
    ListenerList<Listener> webSocketListeners;
    Array<RequestHandler*> requestHandlers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleWebSocketServerBase)
};

} // namespace juce
