#pragma once

#include "SimpleWebSocketServerBase.h"

namespace juce
{

/** The HTTP/1.1 and WebSocket (RFC 6455) server on Boost.Beast and Asio,
    one io_context run by the server thread.

    HTTP: keep-alive; 1 s for a request's head, `bodyTimeoutMs` for its
    body, `answerWriteTimeoutMs` for the answer; a head of at most 64 KB and
    100 fields (else 431), a body of at most 1,000,000 bytes (else 413);
    `maxConnections` at once and `maxConnectionsPerAddress` from one remote
    address (the last quarter only for an address's first four), then 503.
    Requests with the methods GET POST PUT DELETE PATCH OPTIONS go to the
    request handlers, then to files of `rootFolder`, else "HTTP/1.1 404 Not
    Found".
    WebSocket: an upgrade whose path matches "^" + wsPath + "/?$" and that
    the handlers accept; every client is pinged each `pingIntervalMs`, and
    closed when nothing came by the next ping; messages up to 1,000,000
    bytes, a longer one ends the connection with close 1009. The handshake's
    answers name no library. A connection's id is "ip:port". Stopping sends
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

    /** Answers a request with a regular file of at most maxServedFileBytes,
        read with RegularFileReader (never waiting on a FIFO or a device), on
        the caller's thread. False, with nothing written, when it cannot. */
    static bool serveFile (const File& file, std::shared_ptr<Response> response, int status = 200, const String& reason = "OK");
    /** Answers with bytes already read, sent as they are: the MIME type of
        the extension, "Accept-range", "Access-Control-Allow-Origin: *". */
    static void answerWithFile (const String& extension, const MemoryBlock& body, std::shared_ptr<Response> response,
                                int status = 200, const String& reason = "OK");
    static constexpr int64 maxServedFileBytes = (int64) 32 << 20;

    /** Where a request's path leads in a served folder: a file within it
        (links resolved; a folder's "index.html"), nothing, or out of it. A
        path that leaves the folder by its name is `outside` whether or not
        something is there, so the answer tells nothing of what lies outside;
        a link inside that leads out is `outside` too. */
    struct ServedFile
    {
        enum Where { found, missing, outside } where;
        File file;
    };
    static ServedFile findServedFile (const File& folder, const String& requestPath);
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
