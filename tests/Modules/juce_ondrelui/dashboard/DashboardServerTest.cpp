/*
 * Drives the dashboards' web server over real local connections: HTTP through curl, WebSocket
 * messages through a small client, and hand-written bytes where neither gives enough control. The
 * test body runs on the message thread, which the server needs in order to answer, so blocking
 * reads run on another thread while this one pumps, and effects of a message are awaited with
 * pumpUntil. Settings made before the server is started are in place when it begins to listen. A
 * WebSocket client first reads its token; an HTTP request that carries the token shares what that
 * connection has unlocked. To show that a message had no effect, tests send a probe value after it
 * and check once the probe has arrived.
 */
#include "DashboardServerFixtures.h"
#include "helpers/RawExchange.h"
#include <juce_ondrelui/dashboard/DashboardImageFiles.h>
#include <juce_ondrelui/dashboard/DashboardWebFiles.h>
#include <juce_ondrelui/controllable/parameter/ui/StringParameterFileUI.h>
#include <boost/beast/core/buffers_to_string.hpp>
#include <sys/stat.h>
#include <unistd.h>

using namespace juce;
using namespace lumivar::test;
namespace beast = boost::beast;

namespace
{
    /** A web client speaking the dashboard protocol: JSON text messages. */
    struct DashboardTestClient : WebSocketTestClient
    {
        explicit DashboardTestClient (int port, const std::string& origin = {}, const std::string& fromAddress = "127.0.0.1")
            : WebSocketTestClient (port, origin, fromAddress) {}

        /** The next message, parsed; void when none came within the bound or the connection closed. */
        var next (int timeoutMs = dashboardServerBound)
        {
            // Capturing this is fine because the call returns only after the other thread has
            // finished.
            return dashboardWhilePumping ([this, timeoutMs]
            {
                beast::flat_buffer buffer;
                // A true result is an error: timed out or closed. Callers see both as a void var.
                if (read (buffer, timeoutMs))
                    return var();
                return JSON::parse (String (beast::buffers_to_string (buffer.data())));
            });
        }

        /** The next answer to an unlock, skipping feedback and other messages. */
        var nextUnlockAnswer()
        {
            for (;;)
            {
                auto m = next();
                // Refusals carry "unlocked" too, as false. A void message also ends the loop, so a
                // closed connection cannot keep it turning.
                if (! m.isObject() || m.hasProperty ("unlocked"))
                    return m;
            }
        }

        /** Reads the token the server sends first. */
        String readToken()
        {
            token = next()["token"].toString();
            return token;
        }

        void send (const var& message)      { sendText (JSON::toString (message)); }

        String token;
    };

    var dashboardServerTestObject (std::initializer_list<std::pair<const char*, var>> properties)
    {
        var v (new DynamicObject());
        for (auto& [name, value] : properties)
            v.getDynamicObject()->setProperty (name, value);
        return v;
    }

    var control (const Controllable* c, var value = var::undefined())
    {
        // Without a value the message has no "value" field at all, which is not the same as
        // sending a null one.
        auto m = dashboardServerTestObject ({ { "controlAddress", const_cast<Controllable*> (c)->getControlAddress() } });
        if (! value.isUndefined())
            m.getDynamicObject()->setProperty ("value", value);
        return m;
    }

    /** The client's control messages are applied in order on the message
        thread: once the probe's value arrives, everything sent before it was handled. */
    bool probeArrives (DashboardTestClient& client, FloatParameter* probe, float value)
    {
        // The probe must be shown by a writable item, or it would not arrive. It also needs a
        // value it does not hold yet: with an old one the wait ends at once and proves nothing.
        client.send (control (probe, value));
        return pumpUntil ([&] { return std::abs (probe->floatValue() - value) < 1.0e-6f; }, dashboardServerBound);
    }

    bool isHexToken (const String& s)
    {
        // 32 lower-case digits are 16 bytes.
        return s.length() == 32 && s.containsOnly ("0123456789abcdef");
    }

    /** The start of a PNG file: what tells a picture from a file named like one. */
    MemoryBlock dashboardTestPicture (const String& text)
    {
        // The length is given so that exactly the eight signature bytes are taken. The text after
        // them makes two pictures differ, so a comparison of bytes tells which file was served.
        MemoryBlock b ("\x89PNG\r\n\x1a\n", 8);
        b.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
        return b;
    }

    /** Raw bytes to the server, while this thread keeps delivering. */
    String dashboardRawExchange (int port, const String& request, const String& until = {})
    {
        return dashboardWhilePumping ([port, request, until] { return rawExchange (port, request, until, dashboardServerBound); });
    }

    // gtest makes a new fixture for each test, so each has its own world, port and temporary
    // folder; the world's destructor turns the server off and deletes the folder.
    struct DashboardServerTest : public ::testing::Test
    {
        DashboardServerWorld w;
    };
}

TEST_F (DashboardServerTest, StartsOnTheSettingsAndStopsWithThem)
{
    EXPECT_FALSE (w.dashboards->getServer().isRunning());
    // The port setting is enabled only while the server is switched on; this is checked before,
    // during and after.
    EXPECT_FALSE (w.settings->serverPort->enabled);
    ASSERT_TRUE (w.start());
    EXPECT_TRUE (w.settings->serverPort->enabled);
    EXPECT_TRUE (pumpUntil ([&] { return w.log.anyLineContains (w.runningLine (w.port)); }, dashboardServerBound));
    EXPECT_EQ (w.dashboards->getServer().getBoundPort(), w.port);

    // No web folder yet: the program's own client is installed and served.
    EXPECT_TRUE (w.log.anyLineContains ("You got a new dashboard my friend !"));
    auto page = dashboardCurl (w.port, "/");
    EXPECT_EQ (page.status, 200);
    EXPECT_TRUE (page.body.contains ("dashboard.js"));
    auto script = dashboardCurl (w.port, "/dashboard.js");
    EXPECT_EQ (script.status, 200);
    // The served size equals that of the built-in entry, so the script was installed and sent in
    // full.
    EXPECT_EQ ((size_t) script.bytes.getSize(), DashboardWebFiles::find ("dashboard.js")->size);
    // Without this option curl itself would resolve the "..", and the server would not see the
    // path as written.
    auto outside = dashboardCurl (w.port, "/../../etc/passwd", { "--path-as-is" });
    EXPECT_NE (outside.status, 200);

    {
        // The inner scope ends the connection, which the count after it then has to notice.
        DashboardTestClient client (w.port);
        EXPECT_TRUE (isHexToken (client.readToken()));
        EXPECT_TRUE (pumpUntil ([&] { return w.dashboards->connectedClients->intValue() == 1; }, dashboardServerBound));
        EXPECT_TRUE (w.log.anyLineContains ("New browser connection to the Dashboard from " + client.id()));
    }
    EXPECT_TRUE (pumpUntil ([&] { return w.dashboards->connectedClients->intValue() == 0; }, dashboardServerBound));

    w.settings->enableServer->setValue (false);
    // Stopping takes effect within the setValue call, so nothing is awaited here, unlike the
    // start.
    EXPECT_FALSE (w.dashboards->getServer().isRunning());
    EXPECT_FALSE (w.settings->serverPort->enabled);
    EXPECT_TRUE (w.log.anyLineContains ("Dashboard server is not running"));
    // 0 is the status of an answer that got no head.
    EXPECT_EQ (dashboardCurl (w.port, "/data").status, 0);   // nothing listens
}

TEST_F (DashboardServerTest, ATakenPortIsAnErrorAndAWarningNotARunningServer)
{
    StreamingSocket taker;
    // Holds the very port the settings name, so the server cannot bind it.
    ASSERT_TRUE (taker.createListener (w.port, "127.0.0.1"));

    // Not through start(), which would wait its whole bound for a server that cannot run.
    w.settings->enableServer->setValue (true);
    // Only the beginning is compared, since the reason after the colon comes from the system.
    const auto error = "Dashboard server could not start on port " + String (w.port) + " : ";
    EXPECT_TRUE (pumpUntil ([&] { return w.log.anyLineContains (error); }, dashboardServerBound));
    EXPECT_TRUE (pumpUntil ([&] { return w.dashboards->getWarningText ("server").startsWith (error); }, dashboardServerBound));
    // Looked at only after the error has arrived; earlier the attempt might still have been under
    // way.
    EXPECT_FALSE (w.log.anyLineContains ("Dashboard server is running"));
    EXPECT_FALSE (w.dashboards->getServer().isRunning());

    // Freed and set again: it runs, and the warning goes.
    taker.close();
    const int other = freePort();
    // A change of port alone makes the server try again, without switching it off and on.
    w.settings->serverPort->setValue (other);
    EXPECT_TRUE (pumpUntil ([&] { return w.log.anyLineContains (w.runningLine (other)); }, dashboardServerBound));
    EXPECT_TRUE (pumpUntil ([&] { return w.dashboards->getWarningText ("server").isEmpty(); }, dashboardServerBound));
}

TEST_F (DashboardServerTest, DataIsOneLineWithItsHeadersTabsLastAndItsByteLength)
{
    const auto name = String::fromUTF8 ("T\xc3\xa4nze");
    w.dashboard->setNiceName (name);
    // Its "items" must come out void below: a dashboard without items leaves the key out, it does
    // not send an empty list.
    auto* empty = w.dashboards->addItem (nullptr, var(), false);
    w.put (w.level);
    ASSERT_TRUE (w.start());

    auto a = dashboardCurl (w.port, "/data");
    EXPECT_EQ (a.status, 200);
    // Compares names and order, so an additional header fails here too.
    EXPECT_EQ (a.fieldOrder, (StringArray { "Content-Type", "Content-Length", "Accept-range", "Access-Control-Allow-Origin" }));
    EXPECT_EQ (a.fields["Content-Type"], "application/json");
    EXPECT_EQ (a.fields["Accept-range"], "bytes");
    EXPECT_EQ (a.fields["Access-Control-Allow-Origin"], "*");
    // Compared with the bytes received, not with the characters of the text.
    EXPECT_EQ (a.fields["Content-Length"].getLargeIntValue(), (int64) a.bytes.getSize());
    // The writer escapes "ä" as \u00e4: the length counts what is sent, and the name comes back whole.
    EXPECT_TRUE (a.body.contains ("T\\u00e4nze"));
    EXPECT_FALSE (a.body.containsAnyOf ("\r\n"));

    auto data = JSON::parse (a.body);
    auto keys = dashboardKeysOf (data);
    EXPECT_EQ (keys[0], "dataType");
    EXPECT_EQ (keys[keys.size() - 1], "tabs");
    EXPECT_FALSE (keys.contains ("password"));
    // Nothing that tells who runs the console, or where: every client reads this.
    EXPECT_FALSE (keys.contains ("userName"));
    EXPECT_FALSE (keys.contains ("computerName"));
    EXPECT_EQ (dashboardKeysOf (data["tabs"]), (StringArray { "bgColor", "labelColor", "borderColor", "borderWidth", "bgColorSelected",
                                                              "labelColorSelected", "borderColorSelected", "borderWidthSelected" }));
    EXPECT_EQ (data["items"][0]["name"].toString(), name);
    EXPECT_EQ (data["items"][0]["items"].size(), 1);
    EXPECT_EQ (data["items"][1]["id"].toString(), empty->shortName);
    EXPECT_TRUE (data["items"][1]["items"].isVoid());
}

TEST_F (DashboardServerTest, FileDataServesOnlyTheFilesTheDashboardsShow)
{
    // The saved project gives relative and outside paths their meaning: its folder is the one the
    // picture lies in, which is what lets the picture be served.
    ASSERT_TRUE (w.main.engine.saveDocument (w.webFolder.getChildFile ("show.test")).wasOk());
    const auto image = w.webFolder.getChildFile ("back.png");
    const auto bytes = dashboardTestPicture ("back");
    ASSERT_TRUE (image.replaceWithData (bytes.getData(), bytes.getSize()));
    w.dashboard->itemManager.bgImage->setValue (image.getFullPathName());
    w.picture->setValue (image.getFullPathName());   // the same file, through a parameter nobody shows
    ASSERT_TRUE (w.start());

    // The address contains slashes, so it is escaped for the query. A request further down sends
    // it unescaped, with the argument's name in capitals, and is answered as well.
    auto fileData = [&] (Controllable* c) { return dashboardCurl (w.port, "/fileData?controlAddress=" + URL::addEscapeChars (c->getControlAddress(), true)); };

    auto missing = dashboardCurl (w.port, "/fileData");
    // A missing argument is answered with 200 and a sentence in HTML, so a client cannot tell it
    // by the status.
    EXPECT_EQ (missing.status, 200);
    EXPECT_EQ (missing.body, "Missing controlAddress argument in query");
    EXPECT_EQ (missing.fields["Content-Type"], "text/html");

    auto shown = fileData (w.dashboard->itemManager.bgImage);
    EXPECT_EQ (shown.status, 200);
    EXPECT_EQ (shown.bytes, bytes);
    EXPECT_EQ (shown.fields["Content-Type"], "image/png");
    EXPECT_EQ (dashboardCurl (w.port, "/fileData?CONTROLADDRESS=" + w.dashboard->itemManager.bgImage->getControlAddress()).status, 200);

    EXPECT_EQ (fileData (w.picture).status, 404);   // not on any dashboard
    EXPECT_EQ (fileData (w.count).status, 404);     // not a file
    EXPECT_EQ (dashboardCurl (w.port, "/fileData?controlAddress=/nothing/here").status, 404);

    // Shown by an item, it is served; once its file is gone, it is not.
    w.put (w.picture);
    EXPECT_EQ (fileData (w.picture).status, 200);
    ASSERT_TRUE (image.deleteFile());
    EXPECT_EQ (fileData (w.picture).status, 404);
}

// A background image named from the network, or by a project made
// elsewhere, serves nothing outside the project's folder; only a regular
// picture of bounded size is read, and never on the message thread: a FIFO
// holds nobody up.
TEST_F (DashboardServerTest, FileDataServesOnlyPicturesOfTheProjectOrChosenInTheWindow)
{
    // One level below the web folder, so that files in the web folder are outside the project and
    // can be reached with "..".
    const auto project = w.webFolder.getChildFile ("show");
    ASSERT_TRUE (project.createDirectory());
    ASSERT_TRUE (w.main.engine.saveDocument (project.getChildFile ("show.test")).wasOk());
    auto write = [] (const File& f, const MemoryBlock& b) { EXPECT_TRUE (f.replaceWithData (b.getData(), b.getSize())) << f.getFullPathName(); };
    const auto back = dashboardTestPicture ("back"), outside = dashboardTestPicture ("outside");
    write (project.getChildFile ("back.png"), back);
    write (w.webFolder.getChildFile ("outside.png"), outside);
    w.webFolder.getChildFile ("home_secret.txt").replaceWithText ("secret");
    // Named like a picture but without its first bytes, so only a look at the content can refuse
    // it.
    project.getChildFile ("notes.png").replaceWithText ("secret");
    // The link lies inside the project and leads to a real picture outside it: neither its own
    // path nor the content gives a reason to refuse, only the place it resolves to.
    ASSERT_EQ (::symlink ("../outside.png", project.getChildFile ("link.png").getFullPathName().toRawUTF8()), 0);
    // Opening a FIFO for reading blocks until somebody writes, and nobody does here.
    ASSERT_EQ (::mkfifo (project.getChildFile ("pipe.png").getFullPathName().toRawUTF8(), 0600), 0);
    const auto big = project.getChildFile ("big.png");
    write (big, dashboardTestPicture ("big"));
    // Grows a valid picture to one byte more than the limit. Its start is still that of a picture,
    // so the size is the only ground for refusal.
    ASSERT_EQ (::truncate (big.getFullPathName().toRawUTF8(), (off_t) DashboardImageFiles::maxBytes + 1), 0);
    auto* bg = w.dashboard->itemManager.bgImage;
    ASSERT_TRUE (w.start());
    auto fetch = [&] { return dashboardCurl (w.port, "/fileData?controlAddress=" + URL::addEscapeChars (bg->getControlAddress(), true)); };

    struct Case { const char* value; int status; };
    // The values are relative to the project's folder. The first one is served, which shows that
    // the setup works and that the refusals after it are due to the files.
    const Case cases[] = {
        { "back.png", 200 },
        { "../home_secret.txt", 404 },
        { "../outside.png", 404 },
        { "notes.png", 404 },
        { "link.png", 404 },
        { "pipe.png", 404 },
        { "big.png", 404 },
    };
    for (auto& c : cases)
    {
        bg->setValue (c.value);
        const auto answer = fetch();
        EXPECT_EQ (answer.status, c.status) << c.value;
        EXPECT_FALSE (answer.body.contains ("secret")) << c.value;
        // Other requests must still be answered after each case, above all after the FIFO.
        EXPECT_EQ (dashboardCurl (w.port, "/data").status, 200) << "after " << c.value;
    }
    // The parameter still holds the last case, the oversized file: asking a second time is refused
    // as well.
    EXPECT_EQ (fetch().status, 404);
    EXPECT_TRUE (w.log.anyLineContains ("lies outside the project's folder and was not chosen in the program"));
    EXPECT_TRUE (w.log.anyLineContains ("it is not a regular file"));

    // The same picture, chosen by the user in the window, is theirs to show.
    bg->setValue ("../outside.png");
    EXPECT_EQ (fetch().status, 404);
    {
        StringParameterFileUI ui (Array<Parameter*> { bg });
        ui.fileChosen (w.webFolder.getChildFile ("outside.png"));
        // This folder is static and would otherwise point later tests at a temporary folder that
        // is gone.
        StringParameterFileUI::lastChosenFolder = File();
    }
    auto chosen = fetch();
    EXPECT_EQ (chosen.status, 200);
    EXPECT_EQ (chosen.bytes, outside);
}

TEST_F (DashboardServerTest, AForeignOriginGetsNoDataAndNoConnection)
{
    ASSERT_TRUE (w.start());
    const StringArray evil { "-H", "Origin: http://evil.example" };
    EXPECT_EQ (dashboardCurl (w.port, "/data", evil).status, 403);
    EXPECT_EQ (dashboardCurl (w.port, "/fileData?controlAddress=/x", evil).status, 403);
    // The server's own address and port count as the same origin.
    EXPECT_EQ (dashboardCurl (w.port, "/data", { "-H", "Origin: http://127.0.0.1:" + String (w.port) }).status, 200);
    // A refused handshake comes out of the constructor as an exception, so building the client is
    // the whole check.
    EXPECT_THROW (DashboardTestClient (w.port, "http://evil.example"), boost::system::system_error);
    EXPECT_NO_THROW (DashboardTestClient (w.port, "http://127.0.0.1:" + std::to_string (w.port)));
}

// A page of another site whose name its DNS turns into this machine's
// address (DNS rebinding) names its own site as the Host: it gets nothing,
// not even a token. The names of this machine are served.
TEST_F (DashboardServerTest, AForeignHostGetsNoDataNoFileAndNoToken)
{
    ASSERT_TRUE (w.start());
    const auto evil = "evil.example:" + String (w.port);
    for (auto* path : { "/data", "/fileData?controlAddress=/x", "/" })
    {
        EXPECT_EQ (dashboardCurl (w.port, path, { "-H", "Host: " + evil }).status, 403) << path;
        // Here Origin and Host agree, so a check that only compares the two would let the request
        // pass. The Host has to be judged on its own.
        EXPECT_EQ (dashboardCurl (w.port, path, { "-H", "Host: " + evil, "-H", "Origin: http://" + evil }).status, 403) << path;
    }
    EXPECT_TRUE (w.log.anyLineContains ("naming the host " + evil));
    // The last one shows that neither case nor a trailing dot matters.
    for (auto* host : { "localhost", "127.0.0.1", "LOCALHOST." })
        EXPECT_EQ (dashboardCurl (w.port, "/data", { "-H", "Host: " + String (host) + ":" + String (w.port) }).status, 200) << host;

    // Written by hand so that the Host can be chosen and a refusal read as text. It stops before
    // the Host line; each use adds that line and the blank one that ends the head.
    const String upgrade = "GET / HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                           "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n";
    const auto refused = dashboardRawExchange (w.port, upgrade + "Host: " + evil + "\r\n\r\n");
    EXPECT_TRUE (refused.startsWith ("HTTP/1.1 403")) << refused;
    EXPECT_FALSE (refused.contains ("token"));
    // An accepted upgrade stays open, so the exchange is told to end at the blank line after the
    // head.
    EXPECT_TRUE (dashboardRawExchange (w.port, upgrade + "Host: 127.0.0.1:" + String (w.port) + "\r\n\r\n", "\r\n\r\n")
                     .startsWith ("HTTP/1.1 101"));
}

// Clients that send heads of tens of thousands of parameters are refused
// before anything reads them, and a parameter after thousands of others is
// still found: the owner's requests are answered meanwhile.
TEST_F (DashboardServerTest, HugeQueriesHoldNobodyUp)
{
    // With a password set, /data needs an unlocked token, so the status below shows whether the
    // token in the query was found.
    w.settings->password->setValue ("abc");
    ASSERT_TRUE (w.start());
    DashboardTestClient client (w.port);
    client.readToken();
    client.send (dashboardServerTestObject ({ { "unlock", "abc" } }));
    ASSERT_TRUE ((bool) client.nextUnlockAnswer()["unlocked"]);

    // 20000 parameters of the form p7=7& come to about 238 kB, far beyond the 50000 bytes that are
    // accepted further down.
    std::string flood = "GET /data?";
    for (int i = 0; i < 20000; ++i)
        flood += "p" + std::to_string (i) + "=" + std::to_string (i) + "&";
    flood += " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    // From another machine, within its share of connections.
    boost::asio::io_context io;
    // Keeps the sockets open while the owner's request runs; closed ones would put no load on the
    // server.
    std::vector<std::unique_ptr<boost::asio::ip::tcp::socket>> flooders;
    for (int i = 0; i < 15; ++i)
    {
        auto& socket = *flooders.emplace_back (std::make_unique<boost::asio::ip::tcp::socket> (io));
        socket.open (boost::asio::ip::tcp::v4());
        // Binding comes before connecting, as it sets the address the server sees. Port 0 lets the
        // system choose.
        socket.bind ({ boost::asio::ip::make_address ("127.0.0.2"), 0 });
        socket.connect ({ boost::asio::ip::make_address ("127.0.0.1"), (unsigned short) w.port });
        boost::system::error_code refusedMidway;   // the server may close before it has all
        boost::asio::write (socket, boost::asio::buffer (flood), refusedMidway);
    }
    EXPECT_EQ (dashboardCurl (w.port, "/data?token=" + client.token).status, 200);

    // As many as a head holds, the token last: read to the end.
    std::string many;
    for (int i = 0; many.size() < 50000; ++i)
        many += "a" + std::to_string (i) + "&";
    // The name is matched without regard to case, and the first of two tokens counts: "other"
    // would not be unlocked.
    EXPECT_EQ (dashboardCurl (w.port, "/data?" + String (many) + "TOKEN=" + client.token + "&token=other").status, 200);
    // The counterpart without a token, so the 200 above was owed to the token and not to a server
    // that let everyone in.
    EXPECT_EQ (dashboardCurl (w.port, "/data?" + String (many)).status, 401);
}

TEST_F (DashboardServerTest, ControlMessagesSetOnlyWhatAWritableItemShows)
{
    // Shown by a writable item, so it can serve as the probe behind the refused messages.
    auto* probe = w.add (new FloatParameter ("Probe", "", 0.0, 0.0, 1.0));
    w.put (probe);
    auto* gain = w.add (new FloatParameter ("Gain", "", 0.5, 0.0, 1.0));
    w.put (gain);
    w.put (w.count);
    w.put (w.go);
    // Three items that show their target without opening it: one read-only, one hidden, and one
    // whose parameter is feedback only.
    auto* locked = w.put<DashboardControllableItem> (w.flag);
    locked->readOnly->setValue (true);
    auto* hidden = w.put<DashboardItem> (w.label);
    hidden->isVisible->setValue (false);
    w.put (w.dashboards->connectedClients);
    ASSERT_TRUE (w.start());

    DashboardTestClient client (w.port);
    client.readToken();

    // A message and a check that its target kept its value. Where there is no target the check is
    // simply true, and the probe alone shows that the server went on.
    struct Case { const char* what; var message; std::function<bool()> unchanged; };
    const std::vector<Case> refused {
        { "a parameter no dashboard shows", control (w.level, 0.9), [&] { return w.level->floatValue() == 0.0f; } },
        { "a read-only item's target", control (w.flag, true), [&] { return ! w.flag->boolValue(); } },
        { "a hidden item's target", control (w.label, "x"), [&] { return w.label->stringValue().isEmpty(); } },
        { "a feedback-only parameter", control (w.dashboards->connectedClients, 7), [&] { return w.dashboards->connectedClients->intValue() == 1; } },
        { "a parameter without value", control (w.count), [&] { return w.count->intValue() == 0; } },
        { "an unknown address", dashboardServerTestObject ({ { "controlAddress", "/box/none" }, { "value", 1 } }), [] { return true; } },
        { "no JSON object", var ("[1,2]"), [] { return true; } },
        { "a text for a number", control (gain, "abc"), [&] { return gain->floatValue() == 0.5f; } },
    };
    // One of the checks expects the count to be 1, so this client has to be counted before the
    // loop starts.
    ASSERT_TRUE (pumpUntil ([&] { return w.dashboards->connectedClients->intValue() == 1; }, dashboardServerBound));
    float probeValue = 0.1f;
    for (auto& c : refused)
    {
        client.send (c.message);
        // The step gives the probe a new value each time. Eight cases take it from 0.15 to 0.5,
        // within its range of 0 to 1.
        ASSERT_TRUE (probeArrives (client, probe, probeValue += 0.05f)) << c.what;
        EXPECT_TRUE (c.unchanged()) << c.what;
    }
    client.sendText ("not json {");
    // Nested deeper than any parser's stack holds: refused, the server goes on.
    client.sendText (String::repeatedString ("[", 100000));

    // Sent on the same connection after the two unreadable messages, so its arrival shows that
    // they neither closed it nor stopped the server.
    client.send (control (w.count, 42));
    EXPECT_TRUE (pumpUntil ([&] { return w.count->intValue() == 42; }, dashboardServerBound));

    int fired = 0;
    struct Counter : Trigger::TriggerListener { int& n; explicit Counter (int& c) : n (c) {} void onTriggerFired (Trigger*) override { ++n; } } counter (fired);
    w.go->addTriggerListener (&counter);
    // A trigger fires once, whatever value comes along.
    client.send (control (w.go, 5));
    EXPECT_TRUE (pumpUntil ([&] { return fired == 1; }, dashboardServerBound));
    // The listener is a local, so it has to be removed before it goes out of scope.
    w.go->removeTriggerListener (&counter);
}

TEST_F (DashboardServerTest, AContainerItemOpensWhatItShows)
{
    // The parameter has no item of its own; the item showing its container is what lets clients
    // set it. The list owns the item once it is added.
    auto* cc = new DashboardCCItem (&w.box);
    w.dashboard->itemManager.addItem (cc, var(), false);
    ASSERT_TRUE (w.start());

    DashboardTestClient client (w.port);
    client.readToken();
    client.send (control (w.level, 0.4));
    EXPECT_TRUE (pumpUntil ([&] { return std::abs (w.level->floatValue() - 0.4f) < 1.0e-6f; }, dashboardServerBound));
}

TEST_F (DashboardServerTest, FeedbackRefreshAndSwitchesReachTheClients)
{
    w.put (w.level);
    auto* second = w.dashboards->addItem (nullptr, var(), false);
    ASSERT_TRUE (w.start());

    DashboardTestClient a (w.port), b (w.port);
    // Both tokens are read away first, so the next message on either connection is the feedback.
    a.readToken();
    b.readToken();

    // 0.25 has an exact binary form, so it survives float, JSON and double and can be compared
    // without a tolerance.
    w.level->setValue (0.25);
    auto feedback = a.next();
    EXPECT_EQ (feedback["dataType"].toString(), "feedback");
    EXPECT_EQ (feedback["controlAddress"].toString(), w.level->getControlAddress());
    EXPECT_DOUBLE_EQ ((double) feedback["value"], 0.25);
    EXPECT_EQ (b.next()["dataType"].toString(), "feedback");

    // A switch from one browser goes to the others only, the sender hears nothing of it.
    a.send (dashboardServerTestObject ({ { "setDashboard", second->niceName }, { "setInNative", false } }));
    // The switch was sent with the nice name and is passed on with the short name.
    EXPECT_EQ (b.next()["setDashboard"].toString(), second->shortName);
    // Messages arrive in order, so if the next one the sender gets is this feedback, its own
    // switch was not sent back to it.
    w.level->setValue (0.5);
    EXPECT_EQ (a.next()["dataType"].toString(), "feedback");

    // A change to the list itself makes clients fetch everything anew.
    w.dashboards->addItem (nullptr, var(), false);
    EXPECT_EQ (a.next()["refresh"].toString(), "*");
}

TEST_F (DashboardServerTest, AProjectPasswordLocksEverythingButTheToken)
{
    w.put (w.level);
    auto* probe = w.add (new FloatParameter ("Probe", "", 0.0, 0.0, 1.0));
    w.put (probe);
    w.settings->password->setValue ("abc");
    ASSERT_TRUE (w.start());

    auto locked = dashboardCurl (w.port, "/data");
    EXPECT_EQ (locked.status, 401);
    // Parsed and written again, so that spacing does not matter while fields and their order do.
    EXPECT_EQ (JSON::toString (JSON::parse (locked.body), true), "{\"dataType\": \"locked\", \"appName\": \"Lumivar\"}");
    EXPECT_FALSE (locked.body.contains ("abc"));
    EXPECT_EQ (dashboardCurl (w.port, "/fileData?controlAddress=/x").status, 401);

    DashboardTestClient open (w.port), shut (w.port);
    open.readToken();
    shut.readToken();
    // A token by itself opens nothing: it stands for its connection, and that one is still locked.
    EXPECT_EQ (dashboardCurl (w.port, "/data?token=" + shut.token).status, 401);

    // One letter off and of the same length as the right password.
    open.send (dashboardServerTestObject ({ { "unlock", "abd" } }));
    EXPECT_FALSE ((bool) open.nextUnlockAnswer()["unlocked"]);
    open.send (dashboardServerTestObject ({ { "unlock", "abc" } }));
    EXPECT_TRUE ((bool) open.nextUnlockAnswer()["unlocked"]);

    // The locked connection's control is ignored, and it hears no feedback.
    shut.send (control (w.level, 0.7));
    ASSERT_TRUE (probeArrives (open, probe, 0.5f));
    EXPECT_EQ (w.level->floatValue(), 0.0f);
    // The first feedback is the probe's. Had the locked connection's message been applied, the
    // level's feedback would have come before it.
    EXPECT_EQ (open.next()["controlAddress"].toString(), probe->getControlAddress());
    shut.send (dashboardServerTestObject ({ { "unlock", "abc" } }));
    // Read with next() on purpose: nextUnlockAnswer() would skip any feedback that had come in
    // between and so hide it.
    EXPECT_TRUE ((bool) shut.next()["unlocked"]);   // the first message since its token

    auto unlocked = dashboardCurl (w.port, "/data?token=" + open.token);
    EXPECT_EQ (unlocked.status, 200);
    EXPECT_FALSE (unlocked.body.contains ("password"));
    EXPECT_FALSE (unlocked.body.contains ("abc"));
    auto data = JSON::parse (unlocked.body);
    EXPECT_FALSE ((bool) data["locked"]);
    EXPECT_TRUE (data.hasProperty ("unlockOnce"));
    // Both parameters are listed again once the token is unlocked.
    EXPECT_EQ (data["items"][0]["items"].size(), 2);

    // A new password locks again what the old one opened.
    w.settings->password->setValue ("new");
    EXPECT_EQ (dashboardCurl (w.port, "/data?token=" + open.token).status, 401);
}

TEST_F (DashboardServerTest, TheFifthWrongPasswordClosesTheConnection)
{
    w.settings->password->setValue ("abc");
    ASSERT_TRUE (w.start());
    DashboardTestClient client (w.port);
    client.readToken();
    // Taken while the connection stands, as it is needed for the log after the server has closed
    // it.
    const auto id = client.id();

    // Starts at 1 and so sends one wrong password fewer than the limit. None of these may close
    // the connection or reach the log.
    for (int i = 1; i < DashboardServer::maxWrongPasswords; ++i)
    {
        client.send (dashboardServerTestObject ({ { "unlock", "wrong" } }));
        EXPECT_FALSE ((bool) client.nextUnlockAnswer()["unlocked"]) << i;
    }
    EXPECT_FALSE (w.log.anyLineContains ("Wrong dashboard password from"));
    client.send (dashboardServerTestObject ({ { "unlock", "wrong" } }));
    // The last wrong try is still answered before the connection closes.
    EXPECT_FALSE ((bool) client.nextUnlockAnswer()["unlocked"]);
    EXPECT_TRUE (client.next().isVoid());   // closed
    // 1008 is the WebSocket code for a policy violation.
    EXPECT_EQ (client.closeCode(), 1008);
    EXPECT_EQ (client.closeReason(), "Wrong password");
    EXPECT_TRUE (w.log.anyLineContains ("Wrong dashboard password from " + id));
}

// Guesses are counted per address: a client that opens a new connection for
// each guess waits all the same, even with the right password, until its
// time has come; another address is not held up. The throttle's clock is
// the test's, so nothing waits.
TEST_F (DashboardServerTest, PasswordGuessesAreThrottledPerAddress)
{
    w.settings->password->setValue ("abc");
    int64 now = 1000000;
    // Set before the server starts, so no guess is judged by the real time. The clock counts
    // milliseconds, while "retryAfter" is in seconds: 1000 here is 1 there.
    w.dashboards->getServer().passwordThrottle.setClock ([&now] { return now; });
    ASSERT_TRUE (w.start());
    auto unlock = [] (DashboardTestClient& c, const char* password)
    {
        c.send (dashboardServerTestObject ({ { "unlock", password } }));
        return c.nextUnlockAnswer();
    };

    // These use up the free tries. Since each comes over its own connection, the limit per
    // connection plays no part.
    for (int i = 0; i < PasswordThrottle::freeTries; ++i)
    {
        DashboardTestClient guesser (w.port);   // a fresh connection for each guess
        guesser.readToken();
        EXPECT_FALSE ((bool) unlock (guesser, "zz")["unlocked"]) << i;
    }

    DashboardTestClient again (w.port);
    again.readToken();
    // The right password is refused as well, so a client learns nothing about it while it has to
    // wait.
    auto held = unlock (again, "abc");
    EXPECT_FALSE ((bool) held["unlocked"]);
    EXPECT_EQ ((int) held["retryAfter"], 1);

    DashboardTestClient elsewhere (w.port, {}, "127.0.0.2");
    elsewhere.readToken();
    // The same right password from another address is accepted at once.
    EXPECT_TRUE ((bool) unlock (elsewhere, "abc")["unlocked"]);

    // Each wrong guess after its wait doubles the next.
    now += 1000;
    EXPECT_FALSE ((bool) unlock (again, "zz")["unlocked"]);
    EXPECT_EQ ((int) unlock (again, "abc")["retryAfter"], 2);
    now += 2000;
    EXPECT_TRUE ((bool) unlock (again, "abc")["unlocked"]);

    // The right one clears the count.
    DashboardTestClient later (w.port);
    later.readToken();
    // Without the cleared count this wrong guess would start a longer wait, and the right password
    // after it would be held.
    EXPECT_FALSE ((bool) unlock (later, "zz")["unlocked"]);
    EXPECT_TRUE ((bool) unlock (later, "abc")["unlocked"]);
}

TEST_F (DashboardServerTest, ADashboardPasswordLocksThatDashboardOnly)
{
    auto* probe = w.add (new FloatParameter ("Probe", "", 0.0, 0.0, 1.0));
    // The probe lies on the fixture's open dashboard, the level only on the locked one.
    w.put (probe);
    auto* secret = w.dashboards->addItem (nullptr, var(), false);
    secret->password->setValue ("abc");
    secret->itemManager.addItem (w.level->makeDashboardItem(), var(), false);
    ASSERT_TRUE (w.start());

    DashboardTestClient client (w.port), other (w.port);
    client.readToken();
    other.readToken();

    auto data = JSON::parse (dashboardCurl (w.port, "/data?token=" + client.token).body);
    auto board = data["items"][1];
    // A locked dashboard is still listed, so that a client can offer to unlock it, but without its
    // items.
    EXPECT_TRUE ((bool) board["locked"]);
    EXPECT_FALSE (board.hasProperty ("items"));
    EXPECT_FALSE (board.hasProperty ("password"));
    EXPECT_TRUE (board.hasProperty ("unlockOnce"));
    EXPECT_EQ (data["items"][0]["items"].size(), 1);

    client.send (control (w.level, 0.6));
    ASSERT_TRUE (probeArrives (client, probe, 0.3f));
    // The project has no password here, so the locked dashboard alone keeps the level from being
    // set.
    EXPECT_EQ (w.level->floatValue(), 0.0f);

    // With "dashboard" the password is meant for that dashboard, without it for the project. The
    // answer repeats the short name, so a client knows which one it concerns.
    client.send (dashboardServerTestObject ({ { "unlock", "abd" }, { "dashboard", secret->shortName } }));
    auto refused = client.nextUnlockAnswer();
    EXPECT_FALSE ((bool) refused["unlocked"]);
    EXPECT_EQ (refused["dashboard"].toString(), secret->shortName);
    client.send (dashboardServerTestObject ({ { "unlock", "abc" }, { "dashboard", secret->shortName } }));
    EXPECT_TRUE ((bool) client.nextUnlockAnswer()["unlocked"]);

    board = JSON::parse (dashboardCurl (w.port, "/data?token=" + client.token).body)["items"][1];
    EXPECT_FALSE ((bool) board["locked"]);
    EXPECT_EQ (board["items"].size(), 1);
    // Same moment, different token: unlocking holds for one connection only.
    EXPECT_TRUE ((bool) JSON::parse (dashboardCurl (w.port, "/data?token=" + other.token).body)["items"][1]["locked"]);

    // Its feedback goes only to the connection that unlocked it.
    client.send (control (w.level, 0.6));
    // The probe's feedback of 0.3 is still queued and is read past.
    for (var m; (m = client.next()).isObject();)   // the earlier probe feedback first
        if (m["controlAddress"].toString() == w.level->getControlAddress())
            break;
    EXPECT_TRUE (pumpUntil ([&] { return std::abs (w.level->floatValue() - 0.6f) < 1.0e-6f; }, dashboardServerBound));
    // Marks the end for the other client: it comes after the level's change, so once 0.9 is read
    // without the level's address before it, the level's feedback was not sent there. The earlier
    // 0.3 does not match and is passed over.
    probe->setValue (0.9);
    for (;;)
    {
        auto m = other.next();
        ASSERT_TRUE (m.isObject());
        ASSERT_NE (m["controlAddress"].toString(), w.level->getControlAddress());
        if (std::abs ((double) m["value"] - 0.9) < 1.0e-6)
            break;
    }
}

TEST_F (DashboardServerTest, APortChangedByAWebClientRestartsTheServerOnTheMessageThread)
{
    // Being shown by an item is what lets a client set the port.
    w.put (w.settings->serverPort);
    ASSERT_TRUE (w.start());
    const int next = freePort();
    {
        DashboardTestClient client (w.port);
        client.readToken();
        // The message arrives through the very server it makes restart, so the restart must not
        // depend on that connection.
        client.send (control (w.settings->serverPort, next));
        EXPECT_TRUE (pumpUntil ([&] { return w.dashboards->getServer().getBoundPort() == next; }, dashboardServerBound));
        EXPECT_TRUE (client.next().isVoid());   // dropped with the old server
    }
    EXPECT_TRUE (w.log.anyLineContains (w.runningLine (next)));
    DashboardTestClient again (next);
    EXPECT_TRUE (isHexToken (again.readToken()));
}

TEST_F (DashboardServerTest, SettingsLoadedWithAProjectStartTheServerAfterTheLoad)
{
    const auto file = w.webFolder.getChildFile ("show.test");
    w.settings->enableServer->setValue (true);
    ASSERT_TRUE (pumpUntil ([&] { return w.dashboards->getServer().isRunning(); }, dashboardServerBound));
    ASSERT_TRUE (w.main.engine.saveDocument (file).wasOk());
    // Switched off after saving, so that only the loaded project can turn it on again.
    w.settings->enableServer->setValue (false);
    ASSERT_FALSE (w.dashboards->getServer().isRunning());

    // A project folder with a "dashboard" folder of its own is served from there.
    file.getSiblingFile ("dashboard").createDirectory();
    // A text of its own shows whose page is served; the built-in one would not match.
    file.getSiblingFile ("dashboard").getChildFile ("index.html").replaceWithText ("own client");

    ASSERT_TRUE (w.main.engine.loadDocument (file).wasOk());
    EXPECT_TRUE (pumpUntil ([&] { return w.dashboards->getServer().isRunning(); }, dashboardServerBound));
    EXPECT_TRUE (w.log.anyLineContains ("Found local dashboard in project's folder, using this one."));
    EXPECT_EQ (dashboardCurl (w.port, "/").body, "own client");
}

TEST (DashboardWebFiles, InstallsWholeAndReplacesWhatWasThere)
{
    const auto root = uniqueTempFolder ("dashboard-install");
    const auto folder = root.getChildFile ("dashboard");
    ASSERT_TRUE (folder.createDirectory());
    // Must be gone afterwards: installing replaces the folder as a whole and does not write into
    // the old one.
    ASSERT_TRUE (folder.getChildFile ("stale.txt").replaceWithText ("old"));

    ASSERT_TRUE (DashboardWebFiles::install (folder).wasOk());
    StringArray names;
    for (int i = 0; i < DashboardWebFiles::getNumEntries(); ++i)
    {
        const auto& e = DashboardWebFiles::getEntries()[i];
        names.add (e.name);
        MemoryBlock written;
        ASSERT_TRUE (folder.getChildFile (e.name).loadFileAsData (written)) << e.name;
        EXPECT_EQ (written, MemoryBlock (e.data, e.size)) << e.name;
    }
    EXPECT_EQ (names, (StringArray { "403.html", "dashboard.css", "dashboard.js", "index.html" }));
    EXPECT_FALSE (folder.getChildFile ("stale.txt").exists());
    // Counted once without hidden entries and once with them, so a temporary folder beside the
    // target would show up even under a hidden name.
    EXPECT_EQ (root.getNumberOfChildFiles (File::findFilesAndDirectories + File::ignoreHiddenFiles, "*"), 1);
    EXPECT_EQ (root.getNumberOfChildFiles (File::findFilesAndDirectories, "*"), 1);   // no folder left aside

    // Where it cannot be written, it fails with a reason and leaves nothing.
    const auto blocker = root.getChildFile ("file");
    // A plain file where a parent folder is needed makes the installation fail whatever rights the
    // user has.
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    auto failed = DashboardWebFiles::install (blocker.getChildFile ("dashboard"));
    EXPECT_TRUE (failed.failed());
    EXPECT_TRUE (failed.getErrorMessage().isNotEmpty());
    root.deleteRecursively();
}

TEST_F (DashboardServerTest, UpdateDashboardFilesInstallsOrSaysWhyNot)
{
    // Works while the server is off; the files go to the folder set in the server.
    ASSERT_TRUE (w.dashboards->updateDashboardFiles().wasOk());
    EXPECT_TRUE (w.dashboards->getServer().webFolder.getChildFile ("index.html").existsAsFile());
    EXPECT_TRUE (w.log.anyLineContains ("You got a new dashboard my friend !"));

    const auto blocker = w.webFolder.getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    // Points the server below a plain file, where no folder can be made. The failure must be both
    // returned and logged.
    w.dashboards->getServer().webFolder = blocker.getChildFile ("dashboard");
    EXPECT_TRUE (w.dashboards->updateDashboardFiles().failed());
    EXPECT_TRUE (w.log.anyLineContains ("Dashboard files could not be installed : "));
}

TEST_F (DashboardServerTest, OSCQueryShowsNoPassword)
{
    // Two different texts, one for the project and one for a dashboard, so a failure tells which
    // of them was shown.
    w.settings->password->setValue ("abc");
    w.dashboard->password->setValue ("def");
    const auto text = JSON::toString (w.main.engine.getOSCQueryData());
    EXPECT_FALSE (text.contains ("abc"));
    EXPECT_FALSE (text.contains ("def"));
}

