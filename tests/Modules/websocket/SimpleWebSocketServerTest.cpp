/*
 * Runs the HTTP and WebSocket server on loopback against raw request texts, WebSocket clients,
 * curl and, where installed, a real browser. The Server helper configures a server, starts it on a
 * port picked by the system and waits until it reports that it runs. A Recorder serves as both
 * listener and request handler: it stores each callback as a line of text, and tests wait for a
 * line by its prefix. The tests go from files, handlers and handshakes to messages and then to the
 * limits on connections, sizes and times. Other 127.0.0.x source addresses play other machines,
 * since the server shares out its places by address.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <future>
#include <sys/stat.h>
#include <unistd.h>
#include "helpers/ChromiumDriver.h"
#include "helpers/MessageLoop.h"
#include "helpers/RawExchange.h"
#include "helpers/WebSocketCrowd.h"
#include "helpers/WebSocketTestClient.h"

using namespace juce;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = boost::asio::ip::tcp;

namespace
{
    constexpr int wsTestBound = 10000;   // ms: generous, every wait ends as soon as its condition holds

    /** Records the server's events; waits on them with a bound. */
    struct Recorder : SimpleWebSocketServerBase::Listener, SimpleWebSocketServerBase::RequestHandler
    {
        // Each line starts with the kind of event and, for connections, the id, so waiting for
        // "open " plus an id singles out one client.
        void serverInitSuccess() override               { add ("started"); }
        void serverInitError (const String& m) override { add ("error " + m); }
        void connectionOpened (const String& id) override  { add ("open " + id); }
        void messageReceived (const String& id, const String& m) override { add ("text " + id + " " + m); }
        void dataReceived (const String& id, const MemoryBlock& d) override { add ("data " + id + " " + String ((int) d.getSize())); }
        void connectionClosed (const String& id, int status, const String& r) override { add ("close " + id + " " + String (status) + " " + r); }
        void connectionError (const String& id, int, const String&) override { add ("failed " + id); }
        void connectionLost (const String& id, int, const String&) override { add ("lost " + id); }

        bool handleHTTPRequest (std::shared_ptr<SimpleWebSocketServerBase::Response> response,
                                std::shared_ptr<SimpleWebSocketServerBase::Request> request) override
        {
            // Two paths are handled here. For any other the handler returns false, and the server
            // goes on to its files or a 404.
            if (request->path == "/big")
            {
                // More than a socket's buffers hold: written only as the client reads.
                StringPairArray f;
                // 64 << 20 is 67,108,864 characters, so the write stalls if the client does not
                // read.
                response->writeResponse (200, "OK", f, String::repeatedString ("x", 64 << 20));
                return true;
            }
            if (request->path != "/handled")
                return false;
            // Answered later from another thread, as the remote control does.
            Thread::launch ([response, request]
            {
                // The lambda copied both shared pointers, so request and response stay alive after
                // the handler has returned.
                StringPairArray f;
                f.set ("X-Method", request->method);
                response->writeResponse (200, "OK", f, "body:" + String (request->body));
            });
            // True claims the request although its answer may not be written yet; the server must
            // not answer it as well.
            return true;
        }

        bool acceptWebSocketUpgrade (const SimpleWebSocketServerBase::Request& r) override
        {
            // Clients that send no Origin pass, as the handshakes in these tests do; an Origin
            // containing "evil" gets the 403 checked below.
            return ! r.getHeader ("Origin").contains ("evil");
        }

        void add (const String& e)
        {
            // Callbacks can come on another thread than the one that runs the test, so the list is
            // touched only under the lock.
            const ScopedLock sl (lock);
            events.add (e);
            changed.signal();
        }

        // Looks through everything recorded so far, so an event that came before the call counts
        // too. A short prefix such as "open" is therefore met by any earlier connection; add the
        // id to wait for a particular one.
        bool waitFor (const String& prefix, int boundMs = wsTestBound)
        {
            for (auto end = Time::getMillisecondCounter() + (uint32) boundMs; Time::getMillisecondCounter() < end;)
            {
                {
                    // Held for the scan alone. Waiting below with the lock taken would block add,
                    // and the awaited event could never be recorded.
                    const ScopedLock sl (lock);
                    for (auto& e : events)
                        if (e.startsWith (prefix))
                            return true;
                }
                // The list is scanned again at least every 50 ms, so a signal consumed by another
                // waiter costs little time.
                changed.wait (50);
            }
            return false;
        }

        // Hands out a copy made under the lock, which the caller can read while further events
        // arrive.
        StringArray get() { const ScopedLock sl (lock); return events; }

        CriticalSection lock;
        StringArray events;
        WaitableEvent changed;
    };

    struct Server
    {
        // The configure function runs before start, so its limits and intervals hold from the
        // first connection on.
        explicit Server (File root = {}, std::function<void (SimpleWebSocketServer&)> configure = {})
        {
            if (configure != nullptr)
                configure (server);
            server.rootFolder = root;
            server.addHTTPRequestHandler (&recorder);
            server.addWebSocketListener (&recorder);
            // Port 0 lets the system choose a free port. The real number comes from getBoundPort,
            // so the constructor waits for the start event before anyone asks for it.
            server.start (0, {}, {});
            EXPECT_TRUE (recorder.waitFor ("started"));
        }
        // Stops the server while the recorder still exists, as stopping can send it further
        // events.
        ~Server() { server.stop(); }

        int port() const { return server.getBoundPort(); }

        // Declared before the server, and so destroyed after it.
        Recorder recorder;
        SimpleWebSocketServer server;
    };

    String exchange (int port, const String& request, const String& until = {})
    {
        return lumivar::test::rawExchange (port, request, until, wsTestBound);
    }

    // The "Connection: close" makes the server end the connection after its answer, so no end
    // marker is needed. Lines passed as extra must each end with \r\n, because the blank line that
    // ends the head follows directly.
    String get (int port, const String& path, const String& extra = {})
    {
        return exchange (port, "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + extra + "\r\n");
    }

    struct TempFolder
    {
        TempFolder()  { root.createDirectory(); }
        // Deletes the parent, not just the served folder, so files that a test put beside it go
        // too.
        ~TempFolder() { root.getParentDirectory().deleteRecursively(); }
        // Creates missing folders on the way, so "sub/index.html" works without further steps.
        File file (const String& rel, const String& content)
        {
            auto f = root.getChildFile (rel);
            f.getParentDirectory().createDirectory();
            f.replaceWithText (content);
            return f;
        }
        // The served folder lies one level below the temporary one, which gives tests a place that
        // is outside the served folder and still cleaned up.
        File root = File::createTempFile ("served").getChildFile ("www");
    };

    using WSTestClient = lumivar::test::WebSocketTestClient;
}

TEST (SimpleWebSocketServer, AnswersWithHandlersFilesOr404)
{
    // Declared before the server, so the server has stopped by the time the files are deleted.
    TempFolder folder;
    folder.file ("index.html", "<p>root</p>");
    folder.file ("sub/index.html", "<p>sub</p>");
    folder.file ("data.json", "{\"a\": 1}");
    folder.file ("page.htm", "htm");
    // The page with this name becomes the body of 403 answers.
    folder.file ("403.html", "no way");
    folder.root.getParentDirectory().getChildFile ("secret.txt").replaceWithText ("secret");
    Server s (folder.root);

    auto root = get (s.port(), "/");
    EXPECT_TRUE (root.startsWith ("HTTP/1.1 200 OK\r\n")) << root;
    EXPECT_TRUE (root.contains ("Content-Type: text/html\r\n"));
    EXPECT_TRUE (root.contains ("Accept-range: bytes\r\n"));
    EXPECT_TRUE (root.contains ("Access-Control-Allow-Origin: *\r\n"));
    EXPECT_TRUE (root.endsWith ("<p>root</p>"));

    // A folder is answered with its index.html, with or without the slash at the end.
    EXPECT_TRUE (get (s.port(), "/sub/").endsWith ("<p>sub</p>"));
    EXPECT_TRUE (get (s.port(), "/sub").endsWith ("<p>sub</p>"));
    EXPECT_TRUE (get (s.port(), "/data.json").contains ("Content-Type: application/json\r\n"));
    // The .htm ending has no entry in the MIME table, so the field is sent with an empty value.
    EXPECT_TRUE (get (s.port(), "/page.htm").contains ("Content-Type: \r\n"));

    auto escape = get (s.port(), "/../secret.txt");
    EXPECT_TRUE (escape.startsWith ("HTTP/1.1 403 Forbidden\r\n")) << escape;
    EXPECT_TRUE (escape.endsWith ("no way"));
    EXPECT_FALSE (escape.contains ("secret"));

    // Compared whole: with neither a handler nor a file, the answer is a bare status line without
    // fields or body.
    EXPECT_EQ (get (s.port(), "/missing.txt"), "HTTP/1.1 404 Not Found\r\n\r\n");

    // The handler echoes method and body, so the answer shows that the 3 bytes announced by
    // Content-Length reached it.
    auto handled = exchange (s.port(), "POST /handled HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\nConnection: close\r\n\r\nabc");
    EXPECT_TRUE (handled.startsWith ("HTTP/1.1 200 OK\r\nX-Method: POST\r\n")) << handled;
    EXPECT_TRUE (handled.endsWith ("body:abc"));

    // HEAD is not among the answered methods: the connection just ends.
    EXPECT_EQ (exchange (s.port(), "HEAD / HTTP/1.1\r\nHost: x\r\n\r\n"), "");
}

TEST (SimpleWebSocketServer, CurlPathAsIsIsRefusedOutsideTheFolder)
{
    TempFolder folder;
    folder.file ("403.html", "forbidden page");
    folder.root.getParentDirectory().getChildFile ("outside.txt").replaceWithText ("outside");
    Server s (folder.root);

    ChildProcess curl;
    // By default curl resolves "/../" itself before sending; --path-as-is lets the path reach the
    // server unchanged.
    ASSERT_TRUE (curl.start (StringArray { "curl", "-s", "-i", "--max-time", "10", "--path-as-is",
                                           "http://127.0.0.1:" + String (s.port()) + "/../outside.txt" }));
    auto out = curl.readAllProcessOutput();
    EXPECT_TRUE (out.startsWith ("HTTP/1.1 403 Forbidden")) << out;
    EXPECT_TRUE (out.contains ("forbidden page"));
}

TEST (SimpleWebSocketServer, KeepAliveAndMalformedRequests)
{
    TempFolder folder;
    folder.file ("a.txt", "A");
    Server s (folder.root);

    // Two requests on one connection: the answer states its length.
    auto both = exchange (s.port(), "GET /a.txt HTTP/1.1\r\nHost: x\r\n\r\nGET /a.txt HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_EQ (StringArray::fromTokens (both, "\n", "").size() > 0, true);
    // Different first and last positions of the status line mean that it occurs at least twice.
    EXPECT_EQ (both.indexOf ("HTTP/1.1 200 OK") != both.lastIndexOf ("HTTP/1.1 200 OK"), true) << both;

    EXPECT_TRUE (exchange (s.port(), "NOT A REQUEST\r\n\r\n").startsWith ("HTTP/1.1 400 Bad Request"));
    // 2,000,000 bytes are announced and 3 are sent: the refusal rests on the stated length and
    // does not wait for the body.
    EXPECT_TRUE (exchange (s.port(), "POST /a.txt HTTP/1.1\r\nHost: x\r\nContent-Length: 2000000\r\n\r\nabc")
                     .startsWith ("HTTP/1.1 413 Payload Too Large"));
    EXPECT_TRUE (exchange (s.port(), "GET /a.txt HTTP/1.1\r\nHost: x\r\nX-Big: " + String::repeatedString ("y", 1100000) + "\r\n\r\n")
                     .startsWith ("HTTP/1.1 431"));

    // A head that never completes is cut off after the request time-out.
    EXPECT_EQ (exchange (s.port(), "GET / HTTP/1.1\r\nHost: x\r\n"), "");

    // The server still answers after all that.
    EXPECT_TRUE (get (s.port(), "/a.txt").endsWith ("\r\n\r\nA"));
}

TEST (SimpleWebSocketServer, HandshakeUsesTheRFC6455Accept)
{
    Server s;
    // Key and expected accept value are the example pair of RFC 6455: the Base64 form of the SHA-1
    // over the key followed by the protocol's fixed GUID. Reading stops at the blank line because
    // an upgraded connection stays open.
    auto answer = exchange (s.port(), "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n",
                            "\r\n\r\n");
    EXPECT_TRUE (answer.startsWith ("HTTP/1.1 101")) << answer;
    EXPECT_TRUE (answer.contains ("Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n")) << answer;

    // Another path, or an Origin the handler refuses: no handshake.
    auto other = exchange (s.port(), "GET /other HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                     "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
    EXPECT_FALSE (other.contains ("101")) << other;
    auto evil = exchange (s.port(), "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                    "Origin: http://evil.example\r\n"
                                    "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
    // This refusal comes from the recorder's acceptWebSocketUpgrade, which turns down the Origin
    // above.
    EXPECT_TRUE (evil.startsWith ("HTTP/1.1 403")) << evil;
}

// The handshake's answers, taken or refused, name no library and no version.
TEST (SimpleWebSocketServer, HandshakeAnswersNameNoLibrary)
{
    Server s;
    // Ends without the blank line that closes a head; each case adds its remaining fields and then
    // that line.
    const String upgrade ("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n");
    const String key ("Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n");
    struct Case { const char* what; String request; const char* statusLine; };
    const Case cases[] = {
        { "taken", upgrade + key + "Sec-WebSocket-Version: 13\r\n\r\n", "HTTP/1.1 101" },
        { "another version", upgrade + key + "Sec-WebSocket-Version: 8\r\n\r\n", "HTTP/1.1 426" },
        { "no key", upgrade + "Sec-WebSocket-Version: 13\r\n\r\n", "HTTP/1.1 400" },
    };
    for (auto& c : cases)
    {
        const auto answer = exchange (s.port(), c.request, "\r\n\r\n");
        EXPECT_TRUE (answer.startsWith (c.statusLine)) << c.what << ": " << answer;
        EXPECT_FALSE (answer.containsIgnoreCase ("beast") || answer.containsIgnoreCase ("boost")) << c.what << ": " << answer;
    }
}

TEST (SimpleWebSocketServer, MessagesBothWaysAndCloseOnStop)
{
    auto s = std::make_unique<Server>();
    WSTestClient a (s->port()), b (s->port());
    ASSERT_TRUE (s->recorder.waitFor ("open"));
    // The wait above is met by the first of the two clients, so the count is polled until both are
    // in.
    for (auto end = Time::getMillisecondCounter() + (uint32) wsTestBound; s->server.getNumActiveConnections() < 2 && Time::getMillisecondCounter() < end;)
        s->recorder.changed.wait (50);
    ASSERT_EQ (s->server.getNumActiveConnections(), 2);

    auto idA = a.id(), idB = b.id();
    EXPECT_NE (idA, idB);

    a.sendText ("hello");
    // An empty binary message is still a message and must arrive as a data event of size 0.
    a.sendBinary ("", 0);
    EXPECT_TRUE (s->recorder.waitFor ("text " + idA + " hello"));
    EXPECT_TRUE (s->recorder.waitFor ("data " + idA + " 0"));

    s->server.sendTo (String ("to b"), idB);
    // Leaves out A, so B gets this as its second message. A's next read below returns the binary
    // message, which shows that this text never went to A.
    s->server.sendExclude (String ("not a"), StringArray (idA));
    beast::flat_buffer buffer;
    ASSERT_FALSE (b.read (buffer));
    EXPECT_EQ (beast::buffers_to_string (buffer.data()), "to b");
    // A read appends to the buffer, so the previous message is consumed first.
    buffer.consume (buffer.size());
    ASSERT_FALSE (b.read (buffer));
    EXPECT_EQ (beast::buffers_to_string (buffer.data()), "not a");

    // The length is given explicitly because the data starts with a zero byte.
    MemoryBlock bin ("\x00\x01\x02", 3);
    s->server.sendTo (bin, idA);
    buffer.consume (buffer.size());
    ASSERT_FALSE (a.read (buffer));
    EXPECT_FALSE (a.gotText());
    EXPECT_EQ (buffer.size(), 3u);

    // Stopping sends every client close 1000 "Server destroyed"; the clients
    // read meanwhile, as real ones do, and answer the close.
    auto readClose = [] (WSTestClient* c)
    {
        beast::flat_buffer rest;
        auto ec = c->read (rest);
        // The expected close is turned into an empty error code, so any other ending shows up as
        // an error with its own message.
        return std::make_pair (c->closedByServer (ec) ? beast::error_code() : ec,
                               c->closeReason() + " " + std::to_string (c->closeCode()));
    };
    auto atA = std::async (std::launch::async, readClose, &a);
    auto atB = std::async (std::launch::async, readClose, &b);
    // Both clients are already reading on threads of their own; stop needs them to take part in
    // the closing handshake.
    s->server.stop();
    for (auto* f : { &atA, &atB })
    {
        auto [ec, reason] = f->get();
        EXPECT_FALSE (ec) << ec.message();
        EXPECT_EQ (reason, "Server destroyed 1000");
    }
    EXPECT_EQ (s->server.getNumActiveConnections(), 0);
}

TEST (SimpleWebSocketServer, BusyPortIsReportedAndStopAfterFailureReturns)
{
    Server first;
    Recorder r;
    SimpleWebSocketServer second;
    second.addWebSocketListener (&r);
    // The port is held by the first server, so binding fails and the failure arrives as an event.
    second.start (first.port(), {}, {});
    EXPECT_TRUE (r.waitFor ("error "));
    // Stopping a server that never came up has to return instead of waiting for an end that cannot
    // come.
    second.stop();
    EXPECT_FALSE (second.isServerConnected());
}

// A program started while the server runs does not keep its port once it stops.
TEST (SimpleWebSocketServer, StartedProgramsDoNotInheritTheListeningSocket)
{
    auto server = std::make_unique<Server>();
    const int port = server->port();
    ASSERT_GT (port, 0);
    ChildProcess child;
    // Started while the socket listens and alive for 60 seconds, so a socket it inherited would
    // keep the port taken well past the 10-second wait below.
    ASSERT_TRUE (child.start (StringArray { "sleep", "60" }));
    server.reset();

    // The server's thread closes the socket after stop returns; the child would hold it for a minute.
    juce::StreamingSocket again;
    const bool bound = lumivar::test::waitFor ([&] { return again.createListener (port, "127.0.0.1"); }, 10000);
    // Ended before the check, so the child goes away whatever the result.
    child.kill();
    EXPECT_TRUE (bound) << "a started program still holds port " << port;
}

TEST (SimpleWebSocketServer, CrossOriginTellsForeignPagesApart)
{
    struct Case { const char* origin; const char* host; bool foreign; };
    const Case cases[] = {
        { nullptr, "127.0.0.1:42000", false },
        { "http://127.0.0.1:42000", "127.0.0.1:42000", false },
        { "HTTP://LocalHost:42000", "localhost:42000", false },
        { "http://example.com", "example.com:80", false },
        { "http://evil.example", "127.0.0.1:42000", true },
        { "http://127.0.0.1:8080", "127.0.0.1:42000", true },
        { "https://127.0.0.1", "127.0.0.1", true },
        { "null", "127.0.0.1:42000", true },
    };
    for (auto& c : cases)
    {
        SimpleWebSocketServerBase::Request r;
        r.headers.set ("Host", c.host);
        // A request without an Origin counts as not foreign; clients other than browsers usually
        // send none.
        if (c.origin != nullptr)
            r.headers.set ("Origin", c.origin);
        EXPECT_EQ (SimpleWebSocketServerBase::isCrossOrigin (r), c.foreign) << (c.origin ? c.origin : "(none)");
    }
}

TEST (SimpleWebSocketServer, MimeTable)
{
    // The ending is looked up with its dot and in exact case: ".HTML" finds nothing, and an
    // unknown ending gives an empty string.
    EXPECT_EQ (SimpleWebSocketServer::getMimeType (".mp4"), "video/mp4s");
    EXPECT_EQ (SimpleWebSocketServer::getMimeType (".ts"), "application/typescript");
    EXPECT_EQ (SimpleWebSocketServer::getMimeType (".png"), "image/png");
    EXPECT_EQ (SimpleWebSocketServer::getMimeType (".HTML"), "");
    EXPECT_EQ (SimpleWebSocketServer::getMimeType (".htm"), "");
}

// A flood of connections stops at the limit, and a client that asks and does
// not read gives its place back after the write time-out.
TEST (SimpleWebSocketServer, BoundsConnectionsAndDropsAnswersNobodyReads)
{
    Recorder recorder;
    SimpleWebSocketServer server;
    // A single place, so one held connection is enough to reach the limit.
    server.maxConnections = 1;
    server.answerWriteTimeoutMs = 3000;
    server.addHTTPRequestHandler (&recorder);
    server.addWebSocketListener (&recorder);
    server.start (0, {}, {});
    ASSERT_TRUE (recorder.waitFor ("started"));
    const int port = server.getBoundPort();
    // A place comes free some time after its client has left, so this asks again every 20 ms until
    // a 200 comes or the bound ends.
    auto answersOK = [&]
    {
        for (auto end = Time::getMillisecondCounter() + (uint32) wsTestBound; Time::getMillisecondCounter() < end;)
        {
            if (get (port, "/handled").startsWith ("HTTP/1.1 200"))
                return true;
            Thread::sleep (20);
        }
        return false;
    };

    {
        // Takes the one place until the block ends. Meanwhile a plain request gets 503 and another
        // handshake fails with an exception.
        WSTestClient a (port);
        ASSERT_TRUE (recorder.waitFor ("open "));
        EXPECT_TRUE (get (port, "/handled").startsWith ("HTTP/1.1 503 Service Unavailable"));
        EXPECT_THROW (WSTestClient refused (port), boost::system::system_error);
    }
    EXPECT_TRUE (answersOK());

    juce::StreamingSocket reader;
    ASSERT_TRUE (reader.connect ("127.0.0.1", port, wsTestBound));
    const String ask ("GET /big HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    // Asks for the 64 MB answer and never reads it. The write stalls and should be given up after
    // 3000 ms, well within the 10,000 ms that answersOK allows.
    ASSERT_EQ (reader.write (ask.toRawUTF8(), (int) ask.getNumBytesAsUTF8()), (int) ask.getNumBytesAsUTF8());
    // Accepted before the next connection: it holds the one place.
    EXPECT_TRUE (get (port, "/handled").startsWith ("HTTP/1.1 503"));
    // It never reads, and stays connected: only the time-out frees the place.
    EXPECT_TRUE (answersOK());
    server.stop();
}

// A WebSocket client that never reads is disconnected once more than the
// bound waits for it; one that reads keeps getting everything.
TEST (SimpleWebSocketServer, DisconnectsAClientThatLetsItsMessagesPileUp)
{
    Server s;
    WSTestClient sleeper (s.port()), reader (s.port());
    for (auto end = Time::getMillisecondCounter() + (uint32) wsTestBound; s.server.getNumActiveConnections() < 2 && Time::getMillisecondCounter() < end;)
        s.recorder.changed.wait (50);
    // Both have to be connected before the flood starts, as the drop to one connection is checked
    // later.
    ASSERT_EQ (s.server.getNumActiveConnections(), 2);

    const String chunk = String::repeatedString ("x", 1 << 20);
    // The bound is 32 MB; the sockets' own buffers take a few more.
    for (int i = 0; i < 160 && ! s.recorder.get().joinIntoString ("\n").contains ("failed " + sleeper.id()); ++i)
    {
        // Up to 160 chunks of 1 MB are five times the bound, enough to fill the sockets' buffers
        // as well; the loop ends early once the failure is recorded.
        s.server.sendTo (chunk, sleeper.id());
    }
    EXPECT_TRUE (s.recorder.waitFor ("failed " + sleeper.id())) << s.recorder.get().joinIntoString ("\n");
    // The count may fall a little after the failure event, so it is polled rather than read once.
    for (auto end = Time::getMillisecondCounter() + (uint32) wsTestBound; s.server.getNumActiveConnections() > 1 && Time::getMillisecondCounter() < end;)
        s.recorder.changed.wait (50);
    EXPECT_EQ (s.server.getNumActiveConnections(), 1);

    size_t got = 0;
    // 48 MB in all is more than the 32 MB bound, but each chunk is read before the next is sent,
    // so never more than one waits. The bound applies to what is pending, not to the total.
    for (int i = 0; i < 48; ++i)
    {
        s.server.sendTo (chunk, reader.id());
        beast::flat_buffer buffer;
        ASSERT_FALSE (reader.read (buffer));
        got += buffer.size();
    }
    EXPECT_EQ (got, (size_t) 48 << 20) << "more than the bound in all, taken as it came";
}

// The served folder is the whole of what a client may read: a link inside
// that leads out is refused, and every path out of it gets the same 403, so
// the answer tells nothing of what lies outside. Only regular files are read,
// and a FIFO holds nobody up.
TEST (SimpleWebSocketServer, ServesOnlyRegularFilesWithinTheFolder)
{
    TempFolder folder;
    folder.file ("403.html", "no way");
    folder.file ("inner.txt", "inner");
    const auto outside = folder.root.getParentDirectory();
    outside.getChildFile ("secret.txt").replaceWithText ("secret");
    outside.getChildFile ("other").createDirectory();
    outside.getChildFile ("other/secret.txt").replaceWithText ("secret");
    // The link stores its target text as given, so a relative target is resolved from the served
    // folder.
    auto link = [&] (const char* name, const String& target)
    {
        ASSERT_EQ (::symlink (target.toRawUTF8(), folder.root.getChildFile (name).getFullPathName().toRawUTF8()), 0) << name;
    };
    link ("in.txt", "inner.txt");
    link ("out.txt", "../secret.txt");
    // Here a folder on the way is the link, so checking the last part of the path alone would not
    // reveal that it leads out.
    link ("outdir", outside.getChildFile ("other").getFullPathName());
    link ("dangling.txt", "nothing-here.txt");
    // Opening a FIFO for reading normally blocks until someone writes, so a server that simply
    // opened it would hang; the expected answer is 404.
    ASSERT_EQ (::mkfifo (folder.root.getChildFile ("pipe.html").getFullPathName().toRawUTF8(), 0600), 0);
    const auto big = folder.root.getChildFile ("big.bin");
    ASSERT_TRUE (big.create());
    // Extends the file to one byte over the limit without writing any data, so it takes hardly any
    // disk space.
    ASSERT_EQ (::truncate (big.getFullPathName().toRawUTF8(), (off_t) SimpleWebSocketServer::maxServedFileBytes + 1), 0);
    Server s (folder.root);

    struct Case { const char* path; const char* statusLine; };
    // Paths that lead out get 403 whether or not something is there. Inside the folder, a missing
    // file, a dangling link, a FIFO and a file over the limit all get the same 404.
    const Case cases[] = {
        { "/in.txt", "HTTP/1.1 200 OK" },
        { "/out.txt", "HTTP/1.1 403 Forbidden" },
        { "/outdir/secret.txt", "HTTP/1.1 403 Forbidden" },
        { "/../secret.txt", "HTTP/1.1 403 Forbidden" },
        { "/../nothing.txt", "HTTP/1.1 403 Forbidden" },
        { "/../other", "HTTP/1.1 403 Forbidden" },
        { "/dangling.txt", "HTTP/1.1 404 Not Found" },
        { "/missing.txt", "HTTP/1.1 404 Not Found" },
        { "/pipe.html", "HTTP/1.1 404 Not Found" },
        { "/big.bin", "HTTP/1.1 404 Not Found" },
    };
    for (auto& c : cases)
    {
        auto answer = get (s.port(), c.path);
        EXPECT_TRUE (answer.startsWith (String (c.statusLine) + "\r\n")) << c.path << ": " << answer;
        EXPECT_FALSE (answer.contains ("secret")) << c.path;
    }
    EXPECT_TRUE (get (s.port(), "/in.txt").endsWith ("\r\n\r\ninner"));
    // Out is out, whatever is there: the two answers are the same bytes.
    EXPECT_EQ (get (s.port(), "/../secret.txt"), get (s.port(), "/../nothing.txt"));
}

namespace
{
    /** A raw connection from a local address of the test's choice (another
        loopback address plays another machine). */
    struct RawClient
    {
        RawClient (int port, const std::string& from)
        {
            socket.open (tcp::v4());
            socket.bind (tcp::endpoint (boost::asio::ip::make_address (from), 0));
            socket.connect (tcp::endpoint (boost::asio::ip::make_address ("127.0.0.1"), (unsigned short) port));
        }

        // Returns when all bytes are handed to the socket, and throws on failure.
        void send (const std::string& bytes)     { boost::asio::write (socket, boost::asio::buffer (bytes)); }

        /** Asks for a WebSocket and then reads nothing, so answers no ping;
            returns the connection's id. */
        String upgradeAndSayNothing()
        {
            // The server's answer stays unread in the socket, so a later readToEnd starts with the
            // 101 line.
            send ("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                  "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
            // The server names a connection by the client's address and port, so this end of the
            // socket yields the same id.
            const auto ep = socket.local_endpoint();
            return String (ep.address().to_string()) + ":" + String ((int) ep.port());
        }

        /** What comes until the server closes, or the bound ends. */
        std::string readToEnd (int timeoutMs = wsTestBound)
        {
            // The read blocks and has no time-out of its own, so it runs on another thread while
            // this one watches the clock.
            auto done = std::async (std::launch::async, [this]
            {
                std::string got;
                boost::system::error_code ec;
                char buffer[4096];
                // Ends with the first error, which includes the server's close; what arrived
                // before it is kept.
                while (! ec)
                    got.append (buffer, socket.read_some (boost::asio::buffer (buffer), ec));
                return got;
            });
            if (done.wait_for (std::chrono::milliseconds (timeoutMs)) != std::future_status::ready)
            {
                boost::system::error_code ignored;
                // Wakes the blocked read. Without it the get below would wait for as long as the
                // server keeps the connection.
                socket.shutdown (tcp::socket::shutdown_both, ignored);
                done.get();
                // A text of its own tells a time-out from a server that closed without answering,
                // which gives an empty string.
                return "(still open)";
            }
            return done.get();
        }

        // Must stay above the socket, which is constructed from it.
        boost::asio::io_context io;
        tcp::socket socket { io };
    };
}

// Another machine that holds every connection it can, with bodies that never
// come and WebSockets that say nothing, takes its share only: the others are
// still answered. The defaults are the ones both of the program's servers use.
TEST (SimpleWebSocketServer, OneAddressCannotTakeEveryConnection)
{
    Server s;
    const int port = s.port();
    // Announces 1000 bytes and sends 3, so the server keeps waiting for the other 997.
    const std::string slowBody = "POST /handled HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 1000\r\n\r\nabc";

    std::vector<std::unique_ptr<RawClient>> slow;
    std::vector<std::unique_ptr<WSTestClient>> idle;
    int refused = 0;
    // One address makes as many attempts as the server has places in all, half with slow bodies
    // and half as WebSockets.
    for (int i = 0; i < s.server.maxConnections; ++i)
    {
        if (i % 2 == 0)
        {
            slow.push_back (std::make_unique<RawClient> (port, "127.0.0.2"));
            slow.back()->send (slowBody);
        }
        else
        {
            // A refused handshake throws and is counted. A refused slow client goes unnoticed at
            // this point, because nothing reads its answer.
            try { idle.push_back (std::make_unique<WSTestClient> (port, std::string(), "127.0.0.2")); }
            catch (const boost::system::system_error&) { ++refused; }
        }
    }
    // Accepted in order: once its share is taken, the address gets 503.
    RawClient extra (port, "127.0.0.2");
    extra.send ("GET /handled HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    // Searching backwards from position 0 matches at the very start or not at all, so this tests a
    // prefix.
    EXPECT_EQ (extra.readToEnd().rfind ("HTTP/1.1 503 Service Unavailable", 0), 0u);
    EXPECT_GT (refused, 0);
    // The idle list holds accepted clients alone, while the slow list holds all attempts. The two
    // kinds alternate, so the refused handshakes stand in for the refused slow ones too: of 64
    // attempts with 16 handshakes refused, 16 + 32 - 16 = 32 count as held.
    EXPECT_LT ((int) idle.size() + (int) slow.size() - refused, s.server.maxConnections);

    EXPECT_TRUE (get (port, "/handled").startsWith ("HTTP/1.1 200")) << "the owner's own tools are still answered";
    WSTestClient owner (port);
    EXPECT_TRUE (s.recorder.waitFor ("open " + owner.id()));
}

// A body that trickles in, or never comes, holds its connection for the body
// time-out only.
TEST (SimpleWebSocketServer, ABodyMustArriveWithinItsTimeOut)
{
    Recorder recorder;
    SimpleWebSocketServer server;
    server.bodyTimeoutMs = 1000;
    server.addHTTPRequestHandler (&recorder);
    server.addWebSocketListener (&recorder);
    server.start (0, {}, {});
    ASSERT_TRUE (recorder.waitFor ("started"));

    RawClient slow (server.getBoundPort(), "127.0.0.1");
    slow.send ("POST /handled HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 1000\r\n\r\nabc");
    // Empty means closed without an answer; had the server kept waiting, the text would be "(still
    // open)" after 10 seconds.
    EXPECT_EQ (slow.readToEnd(), "") << "cut off, unanswered";
    server.stop();
}

// A head larger than a browser sends, or with more fields, is refused before
// anything reads it field by field.
TEST (SimpleWebSocketServer, LargeHeadsAreRefused)
{
    Server s;
    String manyFields;
    // The 200 short fields come to 1890 bytes, far less than the 8000-byte cookie accepted below,
    // so it is their number that gets them refused.
    for (int i = 0; i < 200; ++i)
        manyFields << "X-" << i << ": y\r\n";
    struct Case { const char* what; String request; const char* statusLine; };
    // The long target alone has 80,000 bytes. The last case guards the other side: a head with one
    // big cookie must still pass.
    const Case cases[] = {
        { "a long target", "GET /handled?" + String::repeatedString ("a&", 40000) + " HTTP/1.1\r\nHost: x\r\n\r\n",
          "HTTP/1.1 431 Request Header Fields Too Large" },
        { "200 fields", "GET /handled HTTP/1.1\r\nHost: x\r\n" + manyFields + "\r\n", "HTTP/1.1 431 Request Header Fields Too Large" },
        { "a usual head", "GET /handled HTTP/1.1\r\nHost: x\r\nCookie: " + String::repeatedString ("c", 8000) + "\r\nConnection: close\r\n\r\n",
          "HTTP/1.1 200 OK" },
    };
    for (auto& c : cases)
    {
        auto answer = exchange (s.port(), c.request);
        EXPECT_TRUE (answer.startsWith (c.statusLine)) << c.what << ": " << answer.substring (0, 80);
    }
}

// A client that answers no ping gives its place back; one that answers, as
// browsers and WebSocket libraries do by themselves, stays however long it
// says nothing.
TEST (SimpleWebSocketServer, AClientThatAnswersNoPingIsClosedOneThatAnswersStays)
{
    // A short interval, so that several pings fall within the waits below.
    Server s ({}, [] (SimpleWebSocketServer& server) { server.pingIntervalMs = 2500; });
    WSTestClient answering (s.port());
    RawClient silent (s.port(), "127.0.0.1");
    const auto silentId = silent.upgradeAndSayNothing();
    ASSERT_TRUE (s.recorder.waitFor ("open " + silentId));

    // Reads all along, and so answers every ping.
    auto reading = std::async (std::launch::async, [&answering]
    {
        beast::flat_buffer buffer;
        // Beast answers pings while a read is in progress, so this one pending read keeps the
        // client alive until a message ends it.
        const auto ec = answering.read (buffer, 4 * wsTestBound);
        return ec ? "(" + ec.message() + ")" : beast::buffers_to_string (buffer.data());
    });

    const auto got = silent.readToEnd (4 * wsTestBound);
    // The handshake's answer had been left unread, so it comes first; after it the server must
    // have closed the connection.
    EXPECT_TRUE (String (got).startsWith ("HTTP/1.1 101")) << got;
    EXPECT_NE (got, "(still open)");
    // A client that stops answering is reported as lost, not as closed.
    EXPECT_TRUE (s.recorder.waitFor ("lost " + silentId, 4 * wsTestBound)) << s.recorder.get().joinIntoString ("\n");

    EXPECT_TRUE (lumivar::test::waitFor ([&] { return answering.pings() >= 3; }, 4 * wsTestBound));
    // Also ends the pending read; without this message the get below would wait out its whole
    // bound.
    s.server.sendTo (String ("still here"), answering.id());
    EXPECT_EQ (reading.get(), "still here");
    EXPECT_EQ (s.server.getNumActiveConnections(), 1);
}

// A real browser answers the pings by itself: a page that only listens stays
// connected while a silent client beside it is closed.
TEST (SimpleWebSocketServer, ABrowserPageThatOnlyListensStaysConnected)
{
    if (! lumivar::test::ChromiumDriver::isInstalled())
        GTEST_SKIP() << "Debian's chromium is not installed";

    TempFolder folder;
    // The page sends nothing. It collects messages in window.got and adds "(closed)" if its socket
    // ends, so a disconnection would show in the final comparison.
    folder.file ("index.html", "<script>window.got = []; const s = new WebSocket ('ws://' + location.host + '/');"
                               "s.onmessage = e => window.got.push (e.data); s.onclose = () => window.got.push ('(closed)');</script>");
    Server s (folder.root, [] (SimpleWebSocketServer& server) { server.pingIntervalMs = 2500; });

    lumivar::test::ChromiumDriver browser;
    ASSERT_TRUE (browser.start()) << "chromium did not start";
    ASSERT_TRUE (browser.navigate ("http://127.0.0.1:" + String (s.port()) + "/"));
    ASSERT_TRUE (s.recorder.waitFor ("open "));

    // Opened after the page and as quiet as it, a counting client is pinged
    // no sooner than the page: the pings it sees are pings the page got too.
    WSTestClient witness (s.port());
    auto reading = std::async (std::launch::async, [&witness]
    {
        beast::flat_buffer buffer;
        const auto ec = witness.read (buffer, 8 * wsTestBound);
        return ec ? "(" + ec.message() + ")" : beast::buffers_to_string (buffer.data());
    });

    RawClient silent (s.port(), "127.0.0.1");
    const auto silentId = silent.upgradeAndSayNothing();
    // Once the silent client is gone, the server has had time to drop the page as well, had the
    // page not answered.
    EXPECT_TRUE (s.recorder.waitFor ("lost " + silentId, 4 * wsTestBound));
    // Counted from here, so the two further pings come after the silent client was dropped.
    const int pingsBefore = witness.pings();
    EXPECT_TRUE (lumivar::test::waitFor ([&] { return witness.pings() >= pingsBefore + 2; }, 4 * wsTestBound))
        << "two more pings to the page";

    // The page and the witness remain.
    EXPECT_EQ (s.server.getNumActiveConnections(), 2) << s.recorder.get().joinIntoString ("\n");
    // Goes to all clients: it ends the witness's read and gives the page its one expected message.
    s.server.send (String ("still here"));
    EXPECT_EQ (reading.get(), "still here");
    // Joining a single entry gives just its text, so an additional "(closed)" or a second message
    // would fail the comparison.
    EXPECT_TRUE (browser.waitUntil ("window.got.join () === 'still here'")) << browser.evaluate ("window.got.join (', ')").toString();
}

// Four machines that take every connection they may, silent or answering
// pings, leave a fifth its way in, HTTP and WebSocket: the last places are
// kept for the first connections of each address.
TEST (SimpleWebSocketServer, FourAddressesCannotStarveAFifth)
{
    using Manner = lumivar::test::WebSocketCrowd::Manner;
    struct Case { const char* what; Manner manner; int pingIntervalMs; };   // 0: the default
    const Case cases[] = {
        { "silent", Manner::silent, 0 },
        { "answering pings", Manner::answering, 2500 },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Server s ({}, [&] (SimpleWebSocketServer& server) { if (c.pingIntervalMs > 0) server.pingIntervalMs = c.pingIntervalMs; });
        // Four addresses with 16 attempts each make 64; at least 48 must get in and at least one
        // must be refused, or the server was not full enough to prove anything.
        lumivar::test::WebSocketCrowd crowd (s.port(), { "127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5" }, 16, c.manner);
        EXPECT_GE (crowd.connected(), 3 * 16) << "the crowd holds most of the places";
        EXPECT_GT (crowd.refused(), 0);
        if (c.manner == Manner::answering)
        {
            // Pinged, and answering: the pings alone would cut none of them.
            EXPECT_TRUE (lumivar::test::waitFor ([&] { return crowd.pings() >= 2 * crowd.connected(); }, 4 * wsTestBound));
            EXPECT_EQ (crowd.stillOpen(), crowd.connected());
        }

        EXPECT_TRUE (get (s.port(), "/handled").startsWith ("HTTP/1.1 200"));
        // Declared outside the macro's statement, so the client is still connected when its open
        // event is awaited.
        std::unique_ptr<WSTestClient> fifth;
        EXPECT_NO_THROW (fifth = std::make_unique<WSTestClient> (s.port()));
        // The null check comes first, so a failed handshake is reported as a failure and not
        // dereferenced.
        EXPECT_TRUE (fifth != nullptr && s.recorder.waitFor ("open " + fifth->id()));
    }
}
