/*
 * Serves HTTP and WebSocket clients on one port, with all socket work on the thread that runs the
 * io_context in initServer. An accepted socket takes a place in the connection shares and starts
 * as an HTTP session; an upgrade request moves socket and place on to a WebSocket session, listed
 * by its id. Other threads reach the sessions only by posting to the io_context. A plain request
 * goes to the request handlers in turn, then to the files of the root folder. Stopping closes the
 * acceptor and the HTTP sessions, gives WebSocket clients a bounded time to close, then stops the
 * io_context, so that initServer returns.
 */
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/helpers/NetworkText.h>
#include <juce_ondrelui/helpers/RealPath.h>
#include <juce_ondrelui/helpers/RegularFileReader.h>
#include <juce_ondrelui/helpers/CloseOnExec.h>
#include "SimpleWebSocketServer.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <array>
#include <deque>
#include <map>
#include <optional>
#include <regex>

namespace juce
{

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;

namespace
{
    // In bytes, for the body of one HTTP request and also for one incoming WebSocket message.
    constexpr size_t requestSizeLimit = 1000000;
    /** A request's head (request line and header fields) and its number of
        fields: a browser's are a few kilobytes and a few dozen. */
    constexpr size_t requestHeadLimit = 65536;
    constexpr size_t requestFieldLimit = 100;

    // Counted from the start of the read, so it is also how long a kept connection may stay idle
    // between two requests.
    constexpr auto requestHeadTimeout = std::chrono::seconds (1);
    /** Bytes waiting to go to one WebSocket client; one that lets more pile
        up (it does not read) is disconnected, so memory stays bounded. */
    constexpr int64 wsMaxQueuedBytesPerClient = (int64) 32 << 20;
    constexpr auto closeHandshakeBound = std::chrono::seconds (1);
    /** The connections of one address that may take the places kept for
        others: an OSCQuery client's HTTP and WebSocket, a dashboard page's
        socket and the requests beside it. */
    constexpr int firstConnectionsPerAddress = 4;

    // Whole answers, sent as they stand. The empty body is stated, and the connection ends after
    // them because the code that sends them also clears keepAlive or closes the socket itself.
    const std::string answer400 = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    const std::string answer403 = "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    const std::string answer413 = "HTTP/1.1 413 Payload Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    const std::string answer431 = "HTTP/1.1 431 Request Header Fields Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    // It states no length, so writeAnswer closes the connection after it, and that tells the
    // client where the answer ends.
    const std::string answer404 = "HTTP/1.1 404 Not Found\r\n\r\n";
    const std::string answer503 = "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    constexpr auto acceptRetryDelay = std::chrono::milliseconds (100);
    /** What the handshake's answers (101, and 400 or 426 for a request Beast
        refuses) give as "Server": the program, never a library and its version. */
    constexpr const char* handshakeServerName = "Lumivar";

    /** The remote address of a socket as text, without its port; empty when unknown. */
    String remoteAddressOf (const tcp::socket& socket)
    {
        beast::error_code ec;
        // A peer that has already gone gives an error, not an exception. Connections without a
        // known address are then all counted together under the empty one.
        auto ep = socket.remote_endpoint (ec);
        return ec ? String() : String (ep.address().to_string());
    }

    String endpointId (const tcp::socket& socket)
    {
        beast::error_code ec;
        auto ep = socket.remote_endpoint (ec);
        if (ec)
            return {};
        return String (ep.address().to_string()) + ":" + String ((int) ep.port());
    }

    /** The client ended its TCP connection, reset it, or answered no ping:
        it went away without a close handshake, not through a fault of its
        messages or of ours. */
    bool wentWithoutClosing (const beast::error_code& ec)
    {
        return ec == net::error::eof || ec == net::error::connection_reset || ec == net::error::connection_aborted
            || ec == net::error::broken_pipe || ec == beast::error::timeout;
    }

    // Case counts: "GET" is taken, while "get" and "HEAD" are not, and onRequest then closes the
    // connection without an answer.
    bool isAnsweredMethod (const String& method)
    {
        return StringArray { "GET", "POST", "PUT", "DELETE", "PATCH", "OPTIONS" }.contains (method);
    }

    /** An answer without a length runs to the end of the connection, so
        only one that states its length lets the connection be kept. */
    bool statesContentLength (const std::string& bytes)
    {
        // Only the head is searched, so a body that happens to contain the words does not count.
        // The line break in front of the name makes the match start at a field:
        // "X-Content-Length:" is not taken for it.
        auto headEnd = bytes.find ("\r\n\r\n");
        auto head = String (bytes.substr (0, headEnd == std::string::npos ? bytes.size() : headEnd)).toLowerCase();
        return head.contains ("\r\ncontent-length:");
    }
}

class WSSession;
class HTTPSession;

/** The connections open at once, in all and per remote address. A place is
    taken when a connection is accepted and given back when the last session
    holding it goes, on whatever thread that is. */
struct ConnectionShares : std::enable_shared_from_this<ConnectionShares>
{
    // Holding one is holding a place: the destructor gives it back, however the session ends. It
    // owns a reference to the shares, so it may go after the core that made them.
    class Place
    {
    public:
        Place (std::shared_ptr<ConnectionShares> s, String a) : shares (std::move (s)), address (std::move (a)) {}
        ~Place()    { shares->giveBack (address); }

    private:
        std::shared_ptr<ConnectionShares> shares;
        String address;
        JUCE_DECLARE_NON_COPYABLE (Place)
    };

    /** Null when the server or the address has no place left. The last
        quarter of the places goes only to an address's first connections,
        so that a few addresses that take all they may cannot starve another. */
    std::shared_ptr<Place> take (const String& address, int maxInAll, int maxPerAddress)
    {
        {
            // With maxInAll 100, 25 places are kept: once 75 are taken, an address that has 4 or
            // more gets no further one, while an address with 3 still does, until all 100 are
            // gone. Checking and counting happen under one lock, so two callers cannot both take
            // the last place.
            const ScopedLock sl (lock);
            auto& mine = counts[address];
            const int keptForOthers = maxInAll / 4;
            if (total >= maxInAll || mine >= maxPerAddress
                || (mine >= firstConnectionsPerAddress && total >= maxInAll - keptForOthers))
            {
                // Looking the address up has made an entry of 0 for it. Left there, each refused
                // address would make the map grow.
                if (mine == 0)
                    counts.erase (address);
                return nullptr;
            }
            ++mine;
            ++total;
        }
        return std::make_shared<Place> (shared_from_this(), address);
    }

private:
    void giveBack (const String& address)
    {
        const ScopedLock sl (lock);
        auto it = counts.find (address);
        // The entry goes with the address's last connection, so the map stays as small as the
        // number of addresses connected now.
        if (it != counts.end() && --it->second <= 0)
            counts.erase (it);
        --total;
    }

    CriticalSection lock;   // a leaf
    std::map<String, int> counts;
    int total = 0;
};

using ConnectionPlace = std::shared_ptr<ConnectionShares::Place>;

// What belongs to one run of the server; each initServer makes a new one. It is shared, because a
// thread that sends, or an answer still being built, may hold it a little longer than initServer
// does.
struct SimpleWebSocketServer::Core : std::enable_shared_from_this<Core>
{
    explicit Core (SimpleWebSocketServer& o) : owner (o) {}

    SimpleWebSocketServer& owner;
    net::io_context ioc;                // first member: destroyed last, after every socket
    tcp::acceptor acceptor { ioc };
    std::regex wsPathRegex;
    std::shared_ptr<ConnectionShares> shares = std::make_shared<ConnectionShares>();

    // Guards connections: the server thread adds and removes sessions, while any thread may look
    // them up to send, close or count.
    CriticalSection connectionsLock;
    std::map<String, std::shared_ptr<WSSession>> connections;

    // Server thread only.
    std::vector<std::weak_ptr<HTTPSession>> httpSessions;
    // Set once, by beginShutdown, and never cleared: the next run has a core of its own.
    bool stopping = false;
    std::unique_ptr<net::steady_timer> stopTimer;
    std::unique_ptr<net::steady_timer> acceptRetryTimer;

    void doAccept();
    void acceptLater();
    void forgetEndedSessions();
    void refuse (tcp::socket&& socket);
    void beginShutdown();
    void checkShutdownDone();

    // The functions passed in refer to locals of the caller, so they must have run when call
    // returns. They run on the server thread, where a slow listener holds up every connection.
    template <typename Fn>
    void callListeners (Fn&& fn)    { owner.webSocketListeners.call (fn); }

    // On the server thread: a handler that needs long should keep the response, return, and let it
    // go from another thread once it is filled.
    void handleRequest (std::shared_ptr<HTTPServerResponse> response, std::shared_ptr<HTTPServerRequest> request)
    {
        owner.httpDefaultCallback (std::move (response), std::move (request));
    }

    bool acceptUpgrade (const HTTPServerRequest& request)   { return owner.acceptUpgrade (request); }
};

//==============================================================================
class WSSession : public std::enable_shared_from_this<WSSession>
{
public:
    WSSession (SimpleWebSocketServer::Core& c, tcp::socket&& s, ConnectionPlace p)
        : core (c), place (std::move (p)), ws (std::move (s)) {}

    // Takes over a request the HTTP session has already read from the socket: Beast must be given
    // it, as it cannot read it again.
    void run (http::request<http::string_body> request)
    {
        // Beast's timer ticks every half idle time and pings, or closes when
        // not a byte (not even the pong) came since its last ping.
        auto timeouts = websocket::stream_base::timeout::suggested (beast::role_type::server);
        // A pingIntervalMs of 5000 gives an idle time of 10000: a silent client is pinged after
        // about 5 seconds and dropped about 5 seconds later if nothing comes. Zero or less counts
        // as 1. The cast comes before the doubling, which could overflow an int.
        timeouts.idle_timeout = std::chrono::milliseconds (2 * (int64) jmax (1, core.owner.pingIntervalMs));
        timeouts.keep_alive_pings = true;
        ws.set_option (timeouts);
        // Beast names itself and its version in the handshake's answer
        // unless the field is set; the HTTP answers name nothing either.
        ws.set_option (websocket::stream_base::decorator ([] (websocket::response_type& r) { r.set (http::field::server, handshakeServerName); }));
        ws.read_message_max (requestSizeLimit);
        // The WebSocket stream has its own time-outs, set above; one on the TCP stream below it
        // would cut in on them.
        beast::get_lowest_layer (ws).expires_never();
        // Each handler holds a reference to its session, so the session cannot go while an
        // operation on its socket is pending. When none is pending and the connections no longer
        // list it, it is destroyed.
        auto self = shared_from_this();
        ws.async_accept (request, [self] (beast::error_code ec) { self->onAccept (ec); });
    }

    /** Server thread only. */
    void enqueueText (std::shared_ptr<const std::string> payload, bool binary)
    {
        // Posted from other threads, this may run after the client has gone or the close was
        // queued: the message is then dropped.
        if (ended || closing)
            return;
        const auto size = (int64) payload->size();
        // queuedBytes includes the message being written now. The limit is 33554432 bytes: with
        // 33000000 waiting, a message of 1000000 more drops the client instead of being queued.
        if (queuedBytes + size > wsMaxQueuedBytesPerClient)
            return dropSlowClient();
        queuedBytes += size;
        queue.push_back ({ binary ? Outgoing::binary : Outgoing::text, std::move (payload), 0, {} });
        // Beast allows one write at a time. The message being written stays at the front until
        // onWrite removes it, so a size of 1 means that no write is running and this one must be
        // started; otherwise onWrite goes on to it.
        if (queue.size() == 1)
            doWrite();
    }

    // The close waits its turn behind the messages already queued, so they still go out. Setting
    // closing at once keeps anything from being queued after it.
    void enqueueClose (int code, const std::string& reason)
    {
        if (ended || closing)
            return;
        closing = true;
        queue.push_back ({ Outgoing::close, nullptr, code, reason });
        if (queue.size() == 1)
            doWrite();
    }

    // Fixed when the handshake is done, because a closed socket can no longer tell its peer and
    // the end must be reported under the same id. Empty until then.
    String id;

private:
    struct Outgoing
    {
        enum Kind { text, binary, close } kind;
        // Shared by all the clients a message goes to; null for a close, which uses code and
        // reason instead.
        std::shared_ptr<const std::string> payload;
        int code;
        std::string reason;
    };

    void onAccept (beast::error_code ec)
    {
        if (ec)
            return;   // the handshake failed: the client was never connected

        id = endpointId (beast::get_lowest_layer (ws).socket());
        {
            const ScopedLock sl (core.connectionsLock);
            // Listed before the listeners are told, so that one may already send to this id from
            // connectionOpened.
            core.connections[id] = shared_from_this();
        }
        core.callListeners ([this] (auto& l) { l.connectionOpened (id); });

        // beginShutdown closes only the sessions listed at that moment; one whose handshake ends
        // later closes itself here. The read below is started all the same: its failure is what
        // leads to end, which takes the session off the list.
        if (core.stopping)
            enqueueClose (1000, "Server destroyed");
        doRead();
    }

    // Beast deals with pings, pongs and the client's close while a read is pending, so a new one
    // follows every message. It is also how a lost connection is noticed.
    void doRead()
    {
        auto self = shared_from_this();
        ws.async_read (buffer, [self] (beast::error_code ec, size_t) { self->onRead (ec); });
    }

    void onRead (beast::error_code ec)
    {
        if (ec)
            return end (ec);

        auto data = buffer.data();
        if (ws.got_text())
        {
            auto text = textFromNetworkBytes (data.data(), data.size());
            core.callListeners ([&] (auto& l) { l.messageReceived (id, text); });
        }
        else
        {
            MemoryBlock block (data.data(), data.size());
            core.callListeners ([&] (auto& l) { l.dataReceived (id, block); });
        }
        // Without this the next message would be appended to the one just handled.
        buffer.consume (buffer.size());
        doRead();
    }

    // The one way out for a session that was opened. It runs once and tells the listeners one of
    // three things: closed by the handshake (with the code and reason given), lost when the client
    // just went away, or an error for the rest.
    void end (beast::error_code ec)
    {
        if (ended)
            return;
        ended = true;
        // A write may still be pending; its onWrite finds the queue empty and does nothing.
        queue.clear();

        {
            const ScopedLock sl (core.connectionsLock);
            auto it = core.connections.find (id);
            // The system may give a client's port to a new connection before the old one has ended
            // here. The id then belongs to the newer session, which must stay listed.
            if (it != core.connections.end() && it->second.get() == this)
                core.connections.erase (it);
        }

        if (ec == websocket::error::closed)
        {
            auto reason = ws.reason();
            auto text = textFromNetworkBytes (reason.reason.data(), reason.reason.size());
            core.callListeners ([&] (auto& l) { l.connectionClosed (id, (int) reason.code, text); });
        }
        else
        {
            auto text = String (ec.message());
            if (wentWithoutClosing (ec))
                core.callListeners ([&] (auto& l) { l.connectionLost (id, ec.value(), text); });
            else
                core.callListeners ([&] (auto& l) { l.connectionError (id, ec.value(), text); });
        }
        // Comes last, after the listeners have been told: during a shutdown this stops the
        // io_context when no session is left.
        core.checkShutdownDone();
    }

    /** The client does not take what it is sent: its connection goes, and
        the pending read reports the end. */
    void dropSlowClient()
    {
        // The socket is closed directly, as a close frame would have to wait behind the very bytes
        // the client does not read. With closing set nothing more is queued, and the pending read
        // then fails and calls end.
        closing = true;
        queue.clear();
        queuedBytes = 0;
        beast::error_code ignored;
        beast::get_lowest_layer (ws).socket().shutdown (tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer (ws).socket().close (ignored);
    }

    void doWrite()
    {
        auto self = shared_from_this();
        auto& next = queue.front();
        if (next.kind == Outgoing::close)
        {
            // Nothing can follow a close in the queue, so onWrite finds it empty afterwards and
            // starts no further write.
            ws.async_close (websocket::close_reason (static_cast<websocket::close_code> (next.code), next.reason),
                            [self] (beast::error_code ec) { self->onWrite (ec); });
            return;
        }
        // The stream keeps this setting from one message to the next, so it is set each time: text
        // and binary may alternate in one queue.
        ws.text (next.kind == Outgoing::text);
        // The handler keeps the bytes alive: a dropped queue must not free them under the write.
        ws.async_write (net::buffer (*next.payload), [self, payload = next.payload] (beast::error_code ec, size_t) { self->onWrite (ec); });
    }

    void onWrite (beast::error_code ec)
    {
        // end or dropSlowClient emptied the queue while the write was under way, so there is
        // nothing to remove.
        if (queue.empty())
            return;
        if (queue.front().payload != nullptr)
            queuedBytes -= (int64) queue.front().payload->size();
        queue.pop_front();
        if (ec)
        {
            queue.clear();   // the pending read reports the failure
            return;
        }
        if (! queue.empty())
            doWrite();
    }

    SimpleWebSocketServer::Core& core;
    // Handed on by the HTTP session, so a connection keeps its one place through the upgrade and
    // gives it back when this session goes.
    ConnectionPlace place;
    websocket::stream<beast::tcp_stream> ws;
    beast::flat_buffer buffer;
    std::deque<Outgoing> queue;
    int64 queuedBytes = 0;
    // closing means that nothing more may be queued, though the read goes on; ended means that the
    // read has failed and the session is off the list.
    bool closing = false, ended = false;
};

//==============================================================================
class HTTPSession : public std::enable_shared_from_this<HTTPSession>
{
public:
    HTTPSession (SimpleWebSocketServer::Core& c, tcp::socket&& s, ConnectionPlace p)
        : core (c), place (std::move (p)), stream (std::move (s)) {}

    void doRead()
    {
        if (core.stopping)
            return close();

        // A parser takes one message only, so each request gets a new one. The buffer is kept, as
        // it may already hold the start of the client's next request.
        parser.emplace();
        parser->header_limit ((uint32) requestHeadLimit);
        parser->body_limit (requestSizeLimit);
        stream.expires_after (requestHeadTimeout);
        auto self = shared_from_this();
        // Only the head is read at first: an upgrade or too many fields can then be dealt with
        // before any time goes into a body.
        http::async_read_header (stream, buffer, *parser, [self] (beast::error_code ec, size_t) { self->onHeader (ec); });
    }

    /** Writes an answer built on any thread, then its shared body when it
        has one; runs on the server thread. */
    void writeAnswer (std::string bytes, std::shared_ptr<const std::string> sharedBody = nullptr)
    {
        // A handler that lets its response go without writing anything ends the connection this
        // way.
        if ((bytes.empty() && sharedBody == nullptr) || core.stopping)
            return close();

        // The client must want to go on and the answer must say where it ends. After an answer
        // without a length the client waits for the connection to close, so keeping it would leave
        // the client hanging.
        auto keep = keepAlive && statesContentLength (bytes);
        auto payload = std::make_shared<std::string> (std::move (bytes));
        // The shared body is only referred to: every client of it sends the same bytes.
        const std::array<net::const_buffer, 2> buffers { net::buffer (*payload),
                                                         sharedBody != nullptr ? net::buffer (*sharedBody) : net::const_buffer() };
        // One allowance for the whole answer, not for each part: a client that takes it too slowly
        // is cut off, which frees its place and the answer's memory.
        stream.expires_after (std::chrono::milliseconds (jmax (1, core.owner.answerWriteTimeoutMs)));
        auto self = shared_from_this();
        // The write uses the bytes where they are. The handler holds payload and sharedBody only
        // so that both stay alive until it is done; without a shared body the second buffer is
        // empty and adds nothing.
        net::async_write (stream, buffers, [self, payload, sharedBody, keep] (beast::error_code ec, size_t)
        {
            if (ec || ! keep)
                return self->close();
            self->doRead();
        });
    }

    // May run twice for one session: closing it at shutdown makes the pending operation fail, and
    // fail closes it again. Errors are ignored for that reason.
    void close()
    {
        beast::error_code ec;
        stream.socket().shutdown (tcp::socket::shutdown_both, ec);
        stream.socket().close (ec);
    }

private:
    void onHeader (beast::error_code ec)
    {
        if (ec)
            return fail (ec);

        // Each field is looked up by name later: their number stays small.
        if ((size_t) std::distance (parser->get().begin(), parser->get().end()) > requestFieldLimit)
        {
            // The body, if there is one, has not been read. On a kept connection its bytes would
            // be taken for the next request.
            keepAlive = false;
            return writeAnswer (answer431);
        }

        if (websocket::is_upgrade (parser->get()))
            return upgrade();

        // Short, and for the whole body: a client that trickles it in holds a place no longer.
        stream.expires_after (std::chrono::milliseconds (jmax (1, core.owner.bodyTimeoutMs)));
        auto self = shared_from_this();
        http::async_read (stream, buffer, *parser, [self] (beast::error_code e, size_t) { self->onRequest (e); });
    }

    std::shared_ptr<HTTPServerRequest> makeRequest (const http::request<http::string_body>& message)
    {
        auto request = std::make_shared<HTTPServerRequest>();
        request->method = String (std::string (message.method_string()));
        auto target = textFromNetworkBytes (message.target().data(), message.target().size());
        // Split at the first question mark only: "/a?b=1?c" gives the path "/a" and the query
        // "b=1?c".
        request->path = target.upToFirstOccurrenceOf ("?", false, false);
        request->queryString = target.fromFirstOccurrenceOf ("?", false, false);
        // Beast gives the version as one number: 11 becomes "1.1" and 10 becomes "1.0".
        request->httpVersion = String (message.version() / 10) + "." + String (message.version() % 10);
        for (auto& field : message)
            request->headers.set (String (std::string (field.name_string())), textFromNetworkBytes (field.value().data(), field.value().size()));
        request->body = message.body();

        beast::error_code e;
        auto ep = stream.socket().remote_endpoint (e);
        // When the client has already gone, the address stays empty and the port 0.
        if (! e)
        {
            request->remoteAddress = ep.address().to_string();
            request->remotePort = ep.port();
        }
        return request;
    }

    void onRequest (beast::error_code ec)
    {
        if (ec)
            return fail (ec);

        auto& message = parser->get();
        // What the client asks for: HTTP/1.1 keeps the connection unless told to close it,
        // HTTP/1.0 closes it unless told to keep it.
        keepAlive = message.keep_alive();
        auto request = makeRequest (message);

        if (! isAnsweredMethod (request->method))
            return close();

        // The answer may be built on another thread; it comes back through
        // the io_context, which the delivery keeps alive until then.
        auto coreRef = core.shared_from_this();
        auto self = shared_from_this();
        // Called by the response's destructor, on whatever thread lets it go last. The session
        // reads nothing more until writeAnswer is done, so requests sent in a row on one
        // connection are answered one by one, in order.
        auto response = std::make_shared<HTTPServerResponse> ([coreRef, self] (std::string&& bytes, std::shared_ptr<const std::string> body) mutable
        {
            net::post (coreRef->ioc, [self, b = std::move (bytes), shared = std::move (body)]() mutable
            {
                self->writeAnswer (std::move (b), std::move (shared));
            });
            self.reset();   // before the core: a session needs the io_context it runs on
        });
        core.handleRequest (std::move (response), std::move (request));
    }

    // From here the connection is a WebSocket's or it ends. A path that does not match is closed
    // without an answer; a request that acceptUpgrade refuses gets a 403.
    void upgrade()
    {
        auto message = parser->release();
        auto request = makeRequest (message);
        auto path = request->path.toStdString();

        if (! std::regex_match (path, core.wsPathRegex))
            return close();

        if (! core.acceptUpgrade (*request))
        {
            keepAlive = false;
            return writeAnswer (answer403);
        }

        // Both the socket and the place move to the new session. This one starts no further
        // operation, so it is destroyed as soon as the current handler returns.
        std::make_shared<WSSession> (core, stream.release_socket(), std::move (place))->run (std::move (message));
    }

    // Answers when the client's message was at fault: a head too large gives 431, a body too large
    // 413, any other parsing error 400. When the connection itself failed there is no one left to
    // answer.
    void fail (beast::error_code ec)
    {
        keepAlive = false;
        if (ec == http::error::header_limit)
            return writeAnswer (answer431);
        if (ec == http::error::body_limit || ec == http::error::buffer_overflow)
            return writeAnswer (answer413);
        // Any code of Beast's HTTP errors would do here to get their category. The two left out
        // mean that the client closed the connection, between two requests or in the middle of
        // one.
        if (ec.category() == http::make_error_code (http::error::bad_method).category()
            && ec != http::error::end_of_stream && ec != http::error::partial_message)
            return writeAnswer (answer400);
        close();   // time-out, end of stream, reset
    }

    SimpleWebSocketServer::Core& core;
    ConnectionPlace place;
    beast::tcp_stream stream;
    beast::flat_buffer buffer;
    std::optional<http::request_parser<http::string_body>> parser;
    bool keepAlive = false;
};

//==============================================================================
void SimpleWebSocketServer::Core::doAccept()
{
    // One accept is pending at a time, and the handler starts the next. Each way through it must
    // do so, now or by acceptLater, unless the server is stopping; otherwise no client could
    // connect any more.
    acceptor.async_accept ([this] (beast::error_code ec, tcp::socket socket)
    {
        if (ec)
        {
            // Out of descriptors, say: try again soon rather than spin.
            if (! stopping && ec != net::error::operation_aborted)
                acceptLater();
            return;
        }

        CloseOnExec::setOn (socket.native_handle());
        forgetEndedSessions();

        // One address (one machine) gets a share only: it cannot take every place.
        auto place = shares->take (remoteAddressOf (socket), jmax (1, owner.maxConnections), jmax (1, owner.maxConnectionsPerAddress));
        // A refused client hears so at once instead of waiting unanswered. Accepting goes on,
        // because the next client may come from an address that still has a place.
        if (place == nullptr)
        {
            refuse (std::move (socket));
            return doAccept();
        }

        auto session = std::make_shared<HTTPSession> (*this, std::move (socket), std::move (place));
        // Held weakly, so that beginShutdown can find it: the session's own pending operation is
        // what keeps it alive.
        httpSessions.push_back (session);
        session->doRead();
        doAccept();
    });
}

void SimpleWebSocketServer::Core::acceptLater()
{
    acceptRetryTimer = std::make_unique<net::steady_timer> (ioc, acceptRetryDelay);
    acceptRetryTimer->async_wait ([this] (beast::error_code e)
    {
        // Cancelling gives an error, but a timer that had just run out when it was cancelled still
        // comes without one. Hence the look at stopping too.
        if (! e && ! stopping)
            doAccept();
    });
}

void SimpleWebSocketServer::Core::forgetEndedSessions()
{
    // A session that became a WebSocket has let go of its HTTP side.
    httpSessions.erase (std::remove_if (httpSessions.begin(), httpSessions.end(),
                                        [] (auto& w) { return w.expired(); }),
                        httpSessions.end());
}

void SimpleWebSocketServer::Core::refuse (tcp::socket&& socket)
{
    tcp::socket s (std::move (socket));
    beast::error_code ec;
    // A blocking write to a client that does not read would hold up all the others, as they share
    // this thread.
    s.non_blocking (true, ec);
    // The short answer fits the socket's buffer: written at once or not at all.
    s.write_some (net::buffer (answer503), ec);
    s.shutdown (tcp::socket::shutdown_both, ec);
    s.close (ec);
}

// Runs on the server thread, posted by stopServer. HTTP connections are cut at once, even with an
// answer under way; WebSocket clients are asked to close and given closeHandshakeBound to do it.
void SimpleWebSocketServer::Core::beginShutdown()
{
    stopping = true;
    beast::error_code ec;
    // Ends the pending accept with operation_aborted, which doAccept takes as a reason not to try
    // again.
    acceptor.close (ec);
    if (acceptRetryTimer != nullptr)
        acceptRetryTimer->cancel();

    for (auto& w : httpSessions)
        if (auto s = w.lock())
            s->close();
    httpSessions.clear();

    // Collected first, so that the lock is not held while the sessions start writing.
    std::vector<std::shared_ptr<WSSession>> open;
    {
        const ScopedLock sl (connectionsLock);
        for (auto& [id, s] : connections)
            open.push_back (s);
    }

    // With no WebSocket open, no session's end would come to stop the io_context, so it is stopped
    // here.
    if (open.empty())
        return ioc.stop();

    for (auto& s : open)
        s->enqueueClose (1000, "Server destroyed");

    // Clients that do not answer the close in time are cut off.
    stopTimer = std::make_unique<net::steady_timer> (ioc, closeHandshakeBound);
    stopTimer->async_wait ([this] (beast::error_code e) { if (! e) ioc.stop(); });
}

// Asked at the end of every WebSocket session. Outside a shutdown an empty list only means that no
// client is connected. During one, the last client to go ends the wait before the timer does.
void SimpleWebSocketServer::Core::checkShutdownDone()
{
    if (! stopping)
        return;
    const ScopedLock sl (connectionsLock);
    if (connections.empty())
        ioc.stop();
}

//==============================================================================
SimpleWebSocketServer::SimpleWebSocketServer() = default;

SimpleWebSocketServer::~SimpleWebSocketServer()
{
    // Comes first, so that an initServer that has not yet published its core gives up. stopServer
    // then waits for the thread, which uses this object's members.
    signalThreadShouldExit();
    stopServer();
    isConnected = false;
}

// Sets the server up and then runs it: it returns when the io_context is stopped or the setup
// fails. serverLock is held all that time, which is what stopServer waits on at its end.
void SimpleWebSocketServer::initServer()
{
    const ScopedLock sl (serverLock);
    std::shared_ptr<Core> c;

    try
    {
        c = std::make_shared<Core> (*this);
        // wsPath is used as a regular expression. "/ws" takes "/ws" and "/ws/", but not "/ws/a". A
        // pattern that is not valid throws and is reported by serverInitError.
        c->wsPathRegex = std::regex ("^" + wsPath.toStdString() + "/?$");

        // Empty means every IPv4 interface of the machine. Text that is not an IP address, a host
        // name for example, throws and ends in serverInitError.
        auto address = localAddress.isEmpty() ? net::ip::address (net::ip::address_v4::any())
                                              : net::ip::make_address (localAddress.toStdString());
        tcp::endpoint endpoint (address, (unsigned short) port);
        c->acceptor.open (endpoint.protocol());
        CloseOnExec::setOn (c->acceptor.native_handle());
        // Has an effect only when set before bind. This call and those around it throw on failure,
        // a port in use for instance, so the catch below reports them all.
        c->acceptor.set_option (net::socket_base::reuse_address (reuseAddress));
        c->acceptor.bind (endpoint);
        c->acceptor.listen (net::socket_base::max_listen_connections);

        {
            const ScopedLock cl (coreLock);
            // Looking at the flag and publishing the core are one step under coreLock. stopServer
            // either finds the core and stops it, or has set the flag before and is obeyed here;
            // no stop request falls in between.
            if (stopRequested || threadShouldExit())
                return;
            core = c;
        }

        // With port 0 the system picks a free one, so the number is asked from the socket.
        boundPort = (int) c->acceptor.local_endpoint().port();
        // This only queues the accept. Nothing is handled before run, so serverInitSuccess comes
        // before the first connectionOpened.
        c->doAccept();
        isConnected = true;
        webSocketListeners.call ([] (Listener& l) { l.serverInitSuccess(); });
        c->ioc.run();
    }
    catch (const std::exception& e)
    {
        auto text = String (e.what());
        webSocketListeners.call ([&] (Listener& l) { l.serverInitError (text); });
    }

    {
        // From here senders find no core and return at once; one that has already copied the
        // pointer keeps its core alive until it is done.
        const ScopedLock cl (coreLock);
        core.reset();
    }
    boundPort = 0;
    if (c != nullptr)
    {
        const ScopedLock cl (c->connectionsLock);
        // Clients cut off by the timer may still be listed. A sender that holds the core now finds
        // no one to send to.
        c->connections.clear();
    }
}

void SimpleWebSocketServer::stopServer()
{
    jassert (getCurrentThreadId() != getThreadId());   // would wait for itself

    std::shared_ptr<Core> c;
    {
        const ScopedLock cl (coreLock);
        // Set under the same lock as the copy of core is taken, to match the check in initServer.
        stopRequested = true;
        c = core;
    }

    if (c != nullptr)
    {
        auto* raw = c.get();   // not owned by the handler: it only runs while the core lives
        net::post (c->ioc, [raw] { raw->beginShutdown(); });
    }

    // Bounded: the shutdown stops the io_context within a second.
    waitForThreadToExit (-1);

    // Taken only to wait: once it is free, no initServer is running any more, on whatever thread
    // it was called.
    const ScopedLock sl (serverLock);
}

// Sends one message to each client whose id include accepts; the clients share the same bytes. The
// two locks are taken one after the other, never together. include runs on the caller's thread
// before this returns, so it may refer to the caller's locals, but it runs under connectionsLock
// and should be short.
void SimpleWebSocketServer::sendToMatching (std::shared_ptr<const std::string> payload, bool binary,
                                            const std::function<bool (const String&)>& include)
{
    std::shared_ptr<Core> c;
    {
        const ScopedLock cl (coreLock);
        c = core;
    }
    if (c == nullptr)
        return;

    std::vector<std::shared_ptr<WSSession>> targets;
    {
        const ScopedLock sl (c->connectionsLock);
        for (auto& [id, s] : c->connections)
            if (include (id))
                targets.push_back (s);
    }

    // The queues belong to the server thread, so the message is handed over there. The reference
    // in the handler keeps a session that ends meanwhile alive, and enqueueText then drops the
    // message.
    for (auto& s : targets)
        net::post (c->ioc, [s, payload, binary] { s->enqueueText (payload, binary); });
}

// Goes out as a binary message, the String version as text. The bytes are copied once, so the
// caller's may go as soon as this returns. numBytes must not be negative, as it is cast to an
// unsigned size.
void SimpleWebSocketServer::send (const char* data, int numBytes)
{
    sendToMatching (std::make_shared<const std::string> (data, (size_t) numBytes), true, [] (const String&) { return true; });
}

void SimpleWebSocketServer::send (const String& message)
{
    sendToMatching (std::make_shared<const std::string> (message.toStdString()), false, [] (const String&) { return true; });
}

// An id that is not connected matches no one, and nothing is sent or reported.
void SimpleWebSocketServer::sendTo (const MemoryBlock& data, const String& id)
{
    sendToMatching (std::make_shared<const std::string> (static_cast<const char*> (data.getData()), data.getSize()), true,
                    [&] (const String& other) { return other == id; });
}

void SimpleWebSocketServer::sendTo (const String& message, const String& id)
{
    sendToMatching (std::make_shared<const std::string> (message.toStdString()), false,
                    [&] (const String& other) { return other == id; });
}

// Ids in the list that are not connected make no difference; an empty list sends to every client.
void SimpleWebSocketServer::sendExclude (const MemoryBlock& data, StringArray excludeIds)
{
    sendToMatching (std::make_shared<const std::string> (static_cast<const char*> (data.getData()), data.getSize()), true,
                    [&] (const String& other) { return ! excludeIds.contains (other); });
}

void SimpleWebSocketServer::sendExclude (const String& message, StringArray excludeIds)
{
    sendToMatching (std::make_shared<const std::string> (message.toStdString()), false,
                    [&] (const String& other) { return ! excludeIds.contains (other); });
}

// Does nothing for an unknown id. Messages queued before still go out first. The reason must fit a
// WebSocket close frame, which leaves 123 bytes of UTF-8 for it.
void SimpleWebSocketServer::closeConnection (const String& id, int code, const String& reason)
{
    std::shared_ptr<Core> c;
    {
        const ScopedLock cl (coreLock);
        c = core;
    }
    if (c == nullptr)
        return;

    std::shared_ptr<WSSession> s;
    {
        const ScopedLock sl (c->connectionsLock);
        auto it = c->connections.find (id);
        if (it == c->connections.end())
            return;
        s = it->second;
    }
    auto text = reason.toStdString();
    net::post (c->ioc, [s, code, text] { s->enqueueClose (code, text); });
}

// Counts WebSocket clients whose handshake is done, not HTTP connections; 0 while the server is
// not running.
int SimpleWebSocketServer::getNumActiveConnections()
{
    std::shared_ptr<Core> c;
    {
        const ScopedLock cl (coreLock);
        c = core;
    }
    if (c == nullptr)
        return 0;
    const ScopedLock sl (c->connectionsLock);
    return (int) c->connections.size();
}

// A single handler that says no is enough to refuse. Without handlers every upgrade is accepted.
bool SimpleWebSocketServer::acceptUpgrade (const Request& request)
{
    for (auto* h : requestHandlers)
        if (! h->acceptWebSocketUpgrade (request))
            return false;
    return true;
}

SimpleWebSocketServer::ServedFile SimpleWebSocketServer::findServedFile (const File& folder, const String& requestPath)
{
    // Drops the leading slash: "/css/a.css" is looked up as "css/a.css" and "/" as "index.html".
    auto relative = requestPath.substring (1);
    if (relative.isEmpty())
        relative = "index.html";

    // Outside by its name: refused whether or not something is there.
    const auto named = folder.getChildFile (relative);
    // "/../a.txt" leads above the folder, and "//a.txt" leaves the absolute path "/a.txt"; both
    // end here. The folder itself passes and leads to its index.html below.
    if (named != folder && ! named.isAChildOf (folder))
        return { ServedFile::outside, {} };

    // Then by what it is: a link inside may lead out. The name, not the
    // link's target, gives the file's type.
    auto file = named;
    // A folder stands for its index.html; one without it counts as missing, and its contents are
    // not listed.
    if (file.isDirectory())
        file = file.getChildFile ("index.html");
    if (! file.exists())
        return { ServedFile::missing, {} };
    if (! liesWithinFolder (file, folder))
        return { ServedFile::outside, {} };
    return { ServedFile::found, file };
}

void SimpleWebSocketServer::httpDefaultCallback (std::shared_ptr<Response> response, std::shared_ptr<Request> request)
{
    // The first handler to return true has taken the request, even if it answers later, and the
    // others are not asked.
    for (auto* h : requestHandlers)
        if (h->handleHTTPRequest (response, request))
            return;

    if (rootFolder.isDirectory())
    {
        const auto found = findServedFile (rootFolder, request->path);
        // A file that is found but cannot be read, for example because it is larger than
        // maxServedFileBytes, falls through to the 404 at the end.
        if (found.where == ServedFile::found && serveFile (found.file, response))
            return;
        if (found.where == ServedFile::outside)
        {
            const auto page = findServedFile (rootFolder, "/403.html");
            // The folder may bring its own page for this answer. Without a readable one the 403
            // goes out with an empty body.
            if (page.where != ServedFile::found || ! serveFile (page.file, response, 403, "Forbidden"))
                answerWithFile ({}, {}, response, 403, "Forbidden");
            return;
        }
    }

    response->write (answer404);
}

// On false nothing has been written to the response, so the caller can still give another answer.
bool SimpleWebSocketServer::serveFile (const File& file, std::shared_ptr<Response> response, int status, const String& reason)
{
    MemoryBlock body;
    if (RegularFileReader::read (file, maxServedFileBytes, body) != RegularFileReader::Outcome::read)
        return false;
    answerWithFile (file.getFileExtension(), body, response, status, reason);
    return true;
}

void SimpleWebSocketServer::answerWithFile (const String& extension, const MemoryBlock& body, std::shared_ptr<Response> response,
                                            int status, const String& reason)
{
    // Sent byte for byte, text too: its length is what is sent.
    StringPairArray fields;
    // With its length stated, writeAnswer can keep the connection open for the client's next
    // request.
    fields.set ("Content-Length", String ((int64) body.getSize()));
    fields.set ("Content-Type", getMimeType (extension));
    fields.set ("Accept-range", "bytes");
    fields.set ("Access-Control-Allow-Origin", "*");
    response->writeResponse (status, reason, fields, body.getData(), body.getSize());
}

String SimpleWebSocketServer::getMimeType (const String& extension)
{
    // Built on the first call and only read afterwards.
    static const std::map<String, String> table = []
    {
        const char* pairs[][2] = {
            { ".aac", "audio/aac" }, { ".abw", "application/x-abiword" }, { ".arc", "application/octet-stream" },
            { ".avi", "video/x-msvideo" }, { ".azw", "application/vnd.amazon.ebook" }, { ".bin", "application/octet-stream" },
            { ".bmp", "image/bmp" }, { ".bz", "application/x-bzip" }, { ".bz2", "application/x-bzip2" },
            { ".csh", "application/x-csh" }, { ".css", "text/css" }, { ".csv", "text/csv" },
            { ".doc", "application/msword" },
            { ".docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document" },
            { ".eot", "application/vnd.ms-fontobject" }, { ".epub", "application/epub+zip" }, { ".gif", "image/gif" },
            { ".html", "text/html" }, { ".ico", "image/x-icon" }, { ".ics", "text/calendar" },
            { ".jar", "application/java-archive" }, { ".jpeg", "image/jpeg" }, { ".jpg", "image/jpeg" },
            { ".js", "application/javascript" }, { ".json", "application/json" }, { ".mid", "audio/midi" },
            { ".midi", "audio/midi" }, { ".mpeg", "video/mpeg" }, { ".mp4", "video/mp4s" },
            { ".mpkg", "application/vnd.apple.installer+xml" }, { ".odp", "application/vnd.oasis.opendocument.presentation" },
            { ".ods", "application/vnd.oasis.opendocument.spreadsheet" }, { ".odt", "application/vnd.oasis.opendocument.text" },
            { ".oga", "audio/ogg" }, { ".ogv", "video/ogg" }, { ".ogx", "application/ogg" }, { ".otf", "font/otf" },
            { ".png", "image/png" }, { ".pdf", "application/pdf" }, { ".ppt", "application/vnd.ms-powerpoint" },
            { ".pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation" },
            { ".rar", "application/x-rar-compressed" }, { ".rtf", "application/rtf" }, { ".sh", "application/x-sh" },
            { ".svg", "image/svg+xml" }, { ".swf", "application/x-shockwave-flash" }, { ".tar", "application/x-tar" },
            { ".tif", "image/tiff" }, { ".tiff", "image/tiff" }, { ".ts", "application/typescript" }, { ".ttf", "font/ttf" },
            { ".vsd", "application/vnd.visio" }, { ".wav", "audio/x-wav" }, { ".weba", "audio/webm" },
            { ".webm", "video/webm" }, { ".webp", "image/webp" }, { ".woff", "font/woff" }, { ".woff2", "font/woff2" },
            { ".xhtml", "application/xhtml+xml" }, { ".xls", "application/vnd.ms-excel" },
            { ".xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet" }, { ".xml", "application/xml" },
            { ".xul", "application/vnd.mozilla.xul+xml" }, { ".zip", "application/zip" }, { ".3gp", "video/3gpp" },
            { ".3g2", "video/3gpp2" }, { ".7z", "application/x-7z-compressed" }
        };
        std::map<String, String> t;
        for (auto& p : pairs)
            t[p[0]] = p[1];
        return t;
    }();

    // The extension is matched with its dot and in lower case, as the table has it; one that is
    // not there gives an empty type.
    auto it = table.find (extension);
    return it != table.end() ? it->second : String();
}

} // namespace juce
