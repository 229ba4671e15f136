/*
 * Runs the built application headless as a child process, with a home folder made for the test,
 * and talks to it from outside over UDP, HTTP and a WebSocket. One test starts from an empty home
 * and expects nothing to hold port 42000. The other writes preferences first, then follows one
 * switch from an OSC message to the WebSocket feedback and the HTTP answer, and ends the process
 * while a client is still connected. Both wait for a line of the app's output before they open a
 * connection, as its servers are not up from the first moment.
 */
#include <csignal>
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include "helpers/ProcessRunner.h"
#include "helpers/WebSocketTestClient.h"
#include "helpers/FreePort.h"
#include "helpers/RemoteControlHome.h"
#include "helpers/TestPaths.h"

using lumivar::test::ProcessRunner;
using namespace juce;
using lumivar::test::freePort;
using lumivar::test::homeWithRemoteControl;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = boost::asio::ip::tcp;

namespace
{
    String remoteAppRun (const StringArray& args)
    {
        return lumivar::test::programOutput (args);
    }

    // An empty origin leaves the Origin header out altogether, as clients other than browsers
    // commonly do. The blank line at the end closes the request's head; without it a server would
    // go on waiting for more headers.
    std::string upgradeRequest (int port, const std::string& origin)
    {
        return "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string (port) + "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
               + (origin.empty() ? std::string() : "Origin: " + origin + "\r\n")
               + "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
    }

    // Failures come back as bracketed texts that tell a refused connection, ten seconds of silence
    // and a close without data apart.
    String firstLineOfAnswer (int port, const std::string& request)
    {
        StreamingSocket s;
        if (! s.connect ("127.0.0.1", port, 10000))
            return "(no connection)";
        s.write (request.data(), (int) request.size());
        // Filled with zeros and read to one byte less than its size, so the text is terminated
        // even when 1023 bytes arrive.
        char buffer[1024] = {};
        if (s.waitUntilReady (true, 10000) != 1)
            return "(no answer)";
        // The false asks for whatever has arrived: after an upgrade the connection stays open, and
        // a read that waits for a full buffer would hang.
        auto n = s.read (buffer, sizeof (buffer) - 1, false);
        return n > 0 ? String (buffer).upToFirstOccurrenceOf ("\r\n", false, false) : String ("(closed)");
    }
}

TEST (RemoteControlApp, FreshPreferencesListenOnNothing)
{
    // Serves only to find an unused path, which is then made a directory.
    TemporaryFile homeHolder;
    auto home = homeHolder.getFile();
    ASSERT_TRUE (home.createDirectory());

    ProcessRunner app;
    ASSERT_TRUE (app.start ({ LUMIVAR_APP_PATH, "-headless" }, { "HOME=" + home.getFullPathName() }));
    ASSERT_TRUE (app.waitForOutput ("started (headless)", 20000)) << app.getOutput();
    DatagramSocket udp;
    // Binding works only while no other process holds the port, so this also fails when something
    // else on the machine uses it.
    EXPECT_TRUE (udp.bindToPort (42000));
    StreamingSocket tcpSocket;
    EXPECT_FALSE (tcpSocket.connect ("127.0.0.1", 42000, 2000));
    ASSERT_TRUE (app.sendSignal (SIGTERM));
    EXPECT_EQ (app.waitForExit (20000), 0) << app.getOutput();
}

TEST (RemoteControlApp, EnabledInPreferencesAHeadlessRunIsRemoteControlled)
{
    TemporaryFile homeHolder;
    auto home = homeHolder.getFile();
    ASSERT_TRUE (home.createDirectory());
    const int port = freePort();
    ASSERT_GT (port, 0);
    const auto p = String (port);
    // Has to be written before the start, since the app is expected to listen from its restored
    // preferences alone.
    homeWithRemoteControl (home, port);

    ProcessRunner app;
    ASSERT_TRUE (app.start ({ LUMIVAR_APP_PATH, "-headless" }, { "HOME=" + home.getFullPathName() }));
    ASSERT_TRUE (app.waitForOutput ("Server started on port " + p, 20000)) << app.getOutput();
    // The restored preferences bind once, on their own port.
    EXPECT_FALSE (app.getOutput().contains ("receiving on port : 42000")) << app.getOutput();

    auto info = remoteAppRun ({ "curl", "-s", "--max-time", "10", "127.0.0.1:" + p + "/?HOST_INFO" });
    auto json = JSON::parse (info);
    ASSERT_NE (json["EXTENSIONS"].getDynamicObject(), nullptr) << info;
    EXPECT_EQ (json["EXTENSIONS"].getDynamicObject()->getProperties().size(), 13);
    // Names are read by position, 0 and 12 being the first and last of 13, so a changed order
    // fails here too.
    EXPECT_EQ (json["EXTENSIONS"].getDynamicObject()->getProperties().getName (0).toString(), "ACCESS");
    EXPECT_EQ (json["EXTENSIONS"].getDynamicObject()->getProperties().getName (12).toString(), "PATH_CHANGED");

    // A client on another host (127.0.0.2) listening to the black-out switch;
    // a client on the sender's own host would not get its own change echoed.
    lumivar::test::WebSocketTestClient ws (port, {}, "127.0.0.2");
    // With the feedback flag the current value comes at once: then the
    // LISTEN is in place before the change is sent.
    ws.sendText (R"({"COMMAND": "LISTEN", "DATA": ["/inputPanel/blackOut", true]})");
    // The next binary message; text ones (structure notices) are skipped.
    auto readOSC = [&ws] (OSCMessageData& m)
    {
        // Bounded, so a stream of text messages ends in an error text instead of a hang. An empty
        // string means success, which lets the callers' comparison print the reason otherwise.
        for (int i = 0; i < 1000; ++i)
        {
            // New for each read, because Beast appends to a buffer and a skipped text would
            // otherwise stand before the OSC bytes.
            beast::flat_buffer buffer;
            if (auto ec = ws.read (buffer))
                return ec.message();
            if (ws.gotText())
                continue;
            auto r = OSCCodec::decodeMessage (buffer.data().data(), buffer.data().size(), m);
            return r.wasOk() ? std::string() : r.getErrorMessage().toStdString();
        }
        return std::string ("only text messages");
    };
    OSCMessageData m;
    ASSERT_EQ (readOSC (m), "") << app.getOutput();
    EXPECT_EQ (m.address, "/inputPanel/blackOut");
    ASSERT_EQ (m.size(), 1);
    // The switch travels as an integer over OSC, 0 and then 1, while the HTTP answer below gives a
    // JSON true.
    EXPECT_EQ (m[0].intValue, 0);

    ASSERT_EQ (remoteAppRun ({ "oscsend", "127.0.0.1", p, "/inputPanel/blackOut", "T" }), "");
    ASSERT_EQ (readOSC (m), "") << app.getOutput();
    EXPECT_EQ (m.address, "/inputPanel/blackOut");
    ASSERT_EQ (m.size(), 1);
    EXPECT_EQ (m[0].intValue, 1);

    auto node = JSON::parse (remoteAppRun ({ "curl", "-s", "--max-time", "10", "127.0.0.1:" + p + "/inputPanel/blackOut" }));
    EXPECT_EQ (node["VALUE"][0], var (true));

    // The two requests differ only in the Origin header: a foreign page's origin must not get the
    // 101 that a request without one gets.
    EXPECT_FALSE (firstLineOfAnswer (port, upgradeRequest (port, "http://evil.example")).startsWith ("HTTP/1.1 101"));
    EXPECT_TRUE (firstLineOfAnswer (port, upgradeRequest (port, {})).startsWith ("HTTP/1.1 101"));

    ASSERT_TRUE (app.sendSignal (SIGINT));
    // Shutting down may still send feedback first; the close comes last.
    beast::flat_buffer buffer;
    beast::error_code ec;
    for (int i = 0; i < 1000 && ! ec; ++i)
    {
        // Emptied before each read so that the feedback does not pile up; the loop ends at the
        // first error, which is how the close shows itself.
        buffer.consume (buffer.size());
        ec = ws.read (buffer, 20000);
    }
    EXPECT_TRUE (ws.closedByServer (ec)) << ec.message();
    EXPECT_EQ (ws.closeCode(), 1000);
    EXPECT_EQ (ws.closeReason(), "Server destroyed");
    EXPECT_EQ (app.waitForExit (20000), 0) << app.getOutput();
}
