#pragma once

#include "SimpleWebSocketServerBase.h"

namespace juce
{

/** The HTTP/1.1 and WebSocket (RFC 6455) server on Boost.Beast and Asio,
    one io_context run by the server thread.

    HTTP: keep-alive; 1 s for a request's head, 300 s for its body,
    `answerWriteTimeoutMs` for the answer; 1,000,000 bytes at most for head
    and body; `maxConnections` at once, then 503. Requests with the
    methods GET POST PUT DELETE PATCH OPTIONS go to the request handlers,
    then to files of `rootFolder`, else "HTTP/1.1 404 Not Found".
    WebSocket: an upgrade whose path matches "^" + wsPath + "/?$" and that
    the handlers accept; pings keep idle connections checked; messages up
    to 1,000,000 bytes. A connection's id is "ip:port". Stopping sends
    close 1000 "Server destroyed" to every client. */
class SimpleWebSocketServer : public SimpleWebSocketServerBase
{
public:
    SimpleWebSocketServer();
    ~SimpleWebSocketServer() override;

    void send (const char* data, int numBytes) override;
    void send (const String& message) override;
    void sendTo (const MemoryBlock& data, const String& id) override;
    void sendTo (const String& message, const String& id) override;
    void sendExclude (const MemoryBlock& data, StringArray excludeIds) override;
    void sendExclude (const String& message, StringArray excludeIds) override;
    void stopServer() override;
    void closeConnection (const String& id, int code, const String& reason) override;
    int getNumActiveConnections() override;

    /** The port bound by the running server (the chosen one for port 0); 0 otherwise. */
    int getBoundPort() const    { return boundPort.load(); }

    /** Answers a request with a file: its MIME type, "Accept-range",
        "Access-Control-Allow-Origin: *"; text types read as text. */
    static void serveFile (const File& file, std::shared_ptr<Response> response, int status = 200, const String& reason = "OK");
    /** The type for an extension with its dot ("" when unknown; case-sensitive). */
    static String getMimeType (const String& extension);

    struct Core;

protected:
    void initServer() override;

private:
    friend struct Core;
    void httpDefaultCallback (std::shared_ptr<Response> response, std::shared_ptr<Request> request);
    bool acceptUpgrade (const Request& request);
    void sendToMatching (std::shared_ptr<const std::string> payload, bool binary, const std::function<bool (const String&)>& include);

    CriticalSection coreLock;           // after serverLock
    std::shared_ptr<Core> core;
    bool stopRequested = false;
    std::atomic<int> boundPort { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleWebSocketServer)
};

} // namespace juce
