#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/remotecontrol/RemoteNamespaceAnswers.h>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <future>
#include "helpers/MessageLoop.h"
#include "helpers/ObjectModelFixtures.h"
#include "helpers/WebSocketTestClient.h"
#include "helpers/FreePort.h"
#include "helpers/OscSend.h"
#include "helpers/ProcessRunner.h"
#include "helpers/RemoteCommand.h"
#include "Modules/juce_ondrelui/manager/ManagerFixtures.h"
#include <juce_ondrelui/dashboard/DashboardManager.h>
#include <juce_ondrelui/dashboard/DashboardGroupItem.h>
#include <juce_ondrelui/dashboard/DashboardCommentItem.h>

using namespace juce;
using lumivar::test::freePort;
using lumivar::test::LogCapture;
using lumivar::test::pumpUntil;
using lumivar::test::pumpMessagesFor;
using lumivar::test::ScopedMainEngine;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = boost::asio::ip::tcp;

namespace
{
    constexpr int bound = 10000;

    bool oscsend (int port, const StringArray& words)      { return lumivar::test::oscSend (port, words, bound); }

    /** Runs a blocking call on another thread while this one, the message
        thread, keeps delivering: the remote control answers from there. */
    template <typename Fn>
    auto whilePumping (Fn&& fn)
    {
        auto done = std::async (std::launch::async, std::forward<Fn> (fn));
        pumpUntil ([&] { return done.wait_for (std::chrono::seconds (0)) == std::future_status::ready; }, bound);
        return done.get();
    }

    String curl (const StringArray& extra)
    {
        return whilePumping ([extra]
        {
            StringArray args { "curl", "-s", "-i", "--max-time", "10" };
            args.addArray (extra);
            String answer;
            lumivar::test::runProgram (args, 15000, &answer);
            return answer;
        });
    }

    /** The test client, speaking OSC in binary messages. */
    struct WSClient : lumivar::test::WebSocketTestClient
    {
        using WebSocketTestClient::WebSocketTestClient;

        void sendOSC (const OSCMessageData& m)
        {
            MemoryBlock b;
            OSCCodec::encode (m, b);
            sendBinary (b.getData(), b.getSize());
        }

        /** The next binary message as OSC, skipping text messages; empty
            address when none came within the bound. */
        OSCMessageData readOSC()
        {
            return whilePumping ([this]
            {
                for (;;)
                {
                    beast::flat_buffer buffer;
                    if (read (buffer))
                        return OSCMessageData();
                    if (gotText())
                        continue;
                    OSCMessageData m;
                    auto data = buffer.data();
                    OSCCodec::decodeMessage (data.data(), data.size(), m);
                    return m;
                }
            });
        }
    };

    /** The remote control on a free port, with a small tree under the engine. */
    struct RemoteFixture : public ::testing::Test
    {
        void SetUp() override
        {
            main.engine.addChildContainer (&cc);
            level = new FloatParameter ("Level", "", 0.0f, 0.0f, 1.0f);
            cc.addControllable (level);
            flag = cc.addBoolParameter ("Flag", "", false);

            remote = OSCRemoteControl::getInstance();
            ASSERT_NE (remote, nullptr);
            port = freePort();
            ASSERT_GT (port, 0);
            remote->localPort->setValue (port);
        }

        void TearDown() override
        {
            if (auto* r = OSCRemoteControl::getInstanceWithoutCreating())
                r->enabled->setValue (false);
            main.engine.removeChildContainer (&cc);
        }

        void enable()
        {
            remote->enabled->setValue (true);
            ASSERT_TRUE (pumpUntil ([this] { return remote->getServerPort() == port; }, bound)) << lumivar::test::joined (log.getLines());
        }

        /** Waits until the message thread has applied what the connection sent. */
        bool pumpFor (const std::function<bool()>& done) { return pumpUntil (done, bound); }

        LogCapture log;
        ScopedMainEngine main;
        ControllableContainer cc { "Show" };
        FloatParameter* level = nullptr;
        BoolParameter* flag = nullptr;
        OSCRemoteControl* remote = nullptr;
        int port = 0;
    };

    struct RemoteRecorder : OSCRemoteControl::RemoteControlListener
    {
        void processMessage (const OSCMessageData& m, const String&) override { addresses.add (m.address); }
        StringArray addresses;
    };
}

TEST_F (RemoteFixture, OffByDefaultAndNothingListens)
{
    EXPECT_FALSE (remote->enabled->boolValue());
    EXPECT_FALSE (remote->hasServer());
    DatagramSocket udp;
    EXPECT_TRUE (udp.bindToPort (port));
    StreamingSocket tcpSocket;
    EXPECT_TRUE (tcpSocket.createListener (port));
}

TEST_F (RemoteFixture, UdpFromOscsendDrivesTheTreeAndTheRestReachesListeners)
{
    RemoteRecorder recorder;
    remote->addRemoteControlListener (&recorder);
    remote->logIncoming->setValue (true);
    enable();
    EXPECT_TRUE (log.anyLineContains ("Now receiving on port : " + String (port)));
    EXPECT_TRUE (log.anyLineContains ("Local IPs:"));

    ASSERT_TRUE (oscsend (port, { "/show/flag", "T" }));
    ASSERT_TRUE (oscsend (port, { "/show/level", "f", "0.75" }));
    EXPECT_TRUE (pumpFor ([&] { return flag->boolValue() && std::abs (level->floatValue() - 0.75f) < 1e-6; }));
    EXPECT_TRUE (log.anyLineContains ("Received : /show/flag\nTrue"));

    ASSERT_TRUE (oscsend (port, { "/show/flag/attributes/enabled", "F" }));
    ASSERT_TRUE (oscsend (port, { "/show/*", "i", "1" }));
    ASSERT_TRUE (oscsend (port, { "/show/level/resetValue" }));
    EXPECT_TRUE (pumpFor ([&] { return recorder.addresses.contains ("/show/level/resetValue"); }));
    EXPECT_FALSE (flag->enabled);
    EXPECT_EQ (level->floatValue(), 0.0f);
    EXPECT_TRUE (recorder.addresses.contains ("/show/*"));
    EXPECT_TRUE (recorder.addresses.contains ("/show/flag/attributes/enabled"));

    // A packet that does not decode is logged with its bytes, and nothing breaks.
    DatagramSocket raw;
    raw.write ("127.0.0.1", port, "/bad\0\0\0\0,q\0\0", 12);
    EXPECT_TRUE (pumpFor ([&] { return log.anyLineContains ("OSC Error : /bad"); }));
    ASSERT_TRUE (oscsend (port, { "/show/flag/attributes/enabled", "T" }));
    EXPECT_TRUE (pumpFor ([&] { return flag->enabled; }));

    remote->removeRemoteControlListener (&recorder);
}

TEST_F (RemoteFixture, HostInfoAndNamespaceOverHTTP)
{
    enable();
    auto base = "http://127.0.0.1:" + String (port);

    auto info = curl ({ base + "/?HOST_INFO" });
    ASSERT_TRUE (info.startsWith ("HTTP/1.1 200 OK")) << info;
    EXPECT_TRUE (info.contains ("Accept-range: bytes"));
    auto json = JSON::parse (info.fromFirstOccurrenceOf ("\r\n\r\n", false, false));
    StringArray extensions;
    for (auto& p : json["EXTENSIONS"].getDynamicObject()->getProperties())
        extensions.add (p.name.toString() + "=" + p.value.toString());
    EXPECT_EQ (extensions.joinIntoString (" "),
               "ACCESS=1 CLIPMODE=0 CRITICAL=0 RANGE=1 TAGS=0 TYPE=1 UNIT=0 VALUE=1 LISTEN=1 PATH_ADDED=1 "
               "PATH_REMOVED=1 PATH_RENAMED=1 PATH_CHANGED=0");
    EXPECT_EQ ((int) json["OSC_PORT"], port);
    EXPECT_EQ (json["OSC_TRANSPORT"].toString(), "UDP");

    // The HOST_INFO query wins over the path.
    EXPECT_TRUE (curl ({ base + "/sessionFile?HOST_INFO" }).contains ("\"EXTENSIONS\""));

    auto node = JSON::parse (curl ({ base + "/show/level" }).fromFirstOccurrenceOf ("\r\n\r\n", false, false));
    EXPECT_EQ (node["FULL_PATH"].toString(), "/show/level");
    EXPECT_EQ (node["TYPE"].toString(), "f");
    EXPECT_TRUE (curl ({ base + "/nothing/here" }).endsWith ("null"));

    auto session = curl ({ base + "/sessionFile" });
    EXPECT_TRUE (session.contains ("Content-Type: force-download")) << session;
    EXPECT_TRUE (session.contains ("filename=\"sessionFile.json\""));
}

TEST_F (RemoteFixture, ForeignOriginsAreRefused)
{
    enable();
    auto base = "http://127.0.0.1:" + String (port);

    EXPECT_TRUE (curl ({ "-H", "Origin: http://evil.example", base + "/sessionFile" }).startsWith ("HTTP/1.1 403"));
    EXPECT_TRUE (curl ({ "-H", "Origin: http://127.0.0.1:" + String (port), base + "/sessionFile" }).startsWith ("HTTP/1.1 200"));
    // Answered, but a page of another site may not read it.
    const auto foreignInfo = curl ({ "-H", "Origin: http://evil.example", base + "/?HOST_INFO" });
    EXPECT_TRUE (foreignInfo.startsWith ("HTTP/1.1 200")) << foreignInfo;
    EXPECT_FALSE (foreignInfo.contains ("Access-Control-Allow-Origin"));
    EXPECT_FALSE (curl ({ "-H", "Origin: http://evil.example", base + "/" }).contains ("Access-Control-Allow-Origin"));
    EXPECT_TRUE (curl ({ base + "/?HOST_INFO" }).contains ("Access-Control-Allow-Origin: *"));

    EXPECT_THROW (WSClient (port, "http://evil.example"), boost::system::system_error);
    EXPECT_TRUE (log.anyLineContains ("foreign Origin http://evil.example"));
    EXPECT_NO_THROW (WSClient c (port));
}

TEST_F (RemoteFixture, ListenStreamsFeedbackWithoutEchoToTheSender)
{
    enable();
    WSClient a (port), b (port, {}, "127.0.0.12");
    a.sendText (R"({"COMMAND": "LISTEN", "DATA": ["/show/level", true]})");
    // The current value comes at once.
    auto first = a.readOSC();
    EXPECT_EQ (first.address, "/show/level");
    b.sendText (R"({"COMMAND": "LISTEN", "DATA": "/show/level"})");
    b.sendText (R"({"COMMAND": "LISTEN", "DATA": "/show"})");   // a container: nothing

    // Arrival order holds: after a's own binary change is applied, b's LISTEN is too.
    a.sendOSC (OSCMessageData ("/show/level", { OSCArg::fromFloat (0.25f) }));
    ASSERT_TRUE (pumpFor ([&] { return std::abs (level->floatValue() - 0.25f) < 1e-6; }));
    auto atB = b.readOSC();
    EXPECT_EQ (atB.address, "/show/level");
    EXPECT_FLOAT_EQ ((float) atB[0].doubleValue, 0.25f);

    // The same change as a JSON member is echoed to its sender.
    a.sendText (R"({"/show/level": 0.5})");
    ASSERT_TRUE (pumpFor ([&] { return std::abs (level->floatValue() - 0.5f) < 1e-6; }));
    auto echo = a.readOSC();
    EXPECT_FLOAT_EQ ((float) echo[0].doubleValue, 0.5f);   // and not the 0.25 a sent itself
    EXPECT_FLOAT_EQ ((float) b.readOSC()[0].doubleValue, 0.5f);

    // UDP from 127.0.0.1 spares the connection of that host only: the one
    // from 127.0.0.12 (whose id contains "127.0.0.1") still hears it.
    ASSERT_TRUE (oscsend (port, { "/show/level", "f", "0.125" }));
    ASSERT_TRUE (pumpFor ([&] { return std::abs (level->floatValue() - 0.125f) < 1e-6; }));
    EXPECT_FLOAT_EQ ((float) b.readOSC()[0].doubleValue, 0.125f);

    // A set from code reaches a again, so a heard nothing in between.
    level->setValue (0.0);
    EXPECT_FLOAT_EQ ((float) a.readOSC()[0].doubleValue, 0.0f);

    a.sendText (R"({"COMMAND": "IGNORE", "DATA": "/show/level"})");
    a.sendText (R"({"COMMAND": "LISTEN", "DATA": "/show/flag"})");
    ASSERT_TRUE (pumpFor ([&] { return remote->getListeningConnections (flag, {}).contains (a.id()); }));
    level->setValue (0.9);
    flag->setValue (true);
    EXPECT_EQ (a.readOSC().address, "/show/flag");
}

TEST_F (RemoteFixture, UndoableChangesFromTextMessages)
{
    enable();
    WSClient a (port);
    a.sendText (R"({"undoables:": {"/show/level": [0, 0.5], "/show/flag": [false, true]}})");
    ASSERT_TRUE (pumpFor ([&] { return flag->boolValue(); }));
    EXPECT_FLOAT_EQ (level->floatValue(), 0.5f);
    EXPECT_EQ (UndoMaster::getInstance()->getUndoDescription(), "Set 2 values from remote");
    a.sendText (R"({"COMMAND": "UNDO"})");
    ASSERT_TRUE (pumpFor ([&] { return ! flag->boolValue(); }));
    EXPECT_FLOAT_EQ (level->floatValue(), 0.0f);
}

TEST_F (RemoteFixture, RemoteDataLosesItsExpressions)
{
    auto data = JSON::parse (R"J({"containers": {"a": {"parameters": [
        {"controlAddress": "/x", "value": 1, "controlMode": 1, "expression": "util.launchFile('/bin/sh')"},
        {"controlAddress": "/y", "value": 2}]}}})J");
    EXPECT_TRUE (OSCRemoteControl::stripExpressions (data));
    auto stripped = JSON::toString (data);
    EXPECT_FALSE (stripped.contains ("expression"));
    EXPECT_EQ ((int) data["containers"]["a"]["parameters"][0]["controlMode"], 0);
    int warnings = 0;
    for (auto& line : log.getLines())
        warnings += line.contains ("came with expressions") ? 1 : 0;
    EXPECT_EQ (warnings, 1);

    auto clean = JSON::parse (R"({"a": [1, {"b": 2}]})");
    EXPECT_FALSE (OSCRemoteControl::stripExpressions (clean));
}

TEST_F (RemoteFixture, SaveFileNameCannotLeaveTheFolder)
{
    remote->processMessage (OSCMessageData ("/saveFile", { OSCArg::fromString ("../../escaped") }));
    EXPECT_TRUE (log.anyLineContains ("Cannot save file, the name leads out of"));
    EXPECT_FALSE (log.anyLineContains ("File saved."));
    auto docs = File::getSpecialLocation (File::userDocumentsDirectory);
    EXPECT_FALSE (docs.getParentDirectory().getChildFile ("escaped.test").exists());
}

// A name that makes a hidden file or none (empty, only dots, also as the last
// part after a sub-folder) or that holds a control character is refused with
// the reason: nothing is written, and the project keeps its file.
TEST_F (RemoteFixture, SaveFileRefusesNamesOfNoVisibleFile)
{
    // The project files of this test's engine in the folder, hidden ones too.
    const auto folder = File::getSpecialLocation (File::userDocumentsDirectory).getChildFile ("Lumivar");
    const bool hadShows = folder.getChildFile ("shows").exists();
    auto listing = [&folder, this]
    {
        StringArray paths;
        for (auto& f : folder.findChildFiles (File::findFiles, true, "*" + main.engine.fileExtension + "*", File::FollowSymlinks::no))
            paths.add (f.getFullPathName());
        paths.sort (false);
        return paths;
    };
    const auto before = listing();

    struct Case { const char* name; const char* why; };
    const Case cases[] = {
        { "", "the name is empty or only dots" },
        { ".", "the name is empty or only dots" },
        { "..", "the name is empty or only dots" },
        { "shows/", "the name is empty or only dots" },
        { "shows/...", "the name is empty or only dots" },
        { "show\nnew", "the name holds a control character" },
        { "show\tnew", "the name holds a control character" },
        { "show\x1b", "the name holds a control character" },
    };
    for (auto& c : cases)
    {
        log.clear();
        remote->processMessage (OSCMessageData ("/saveFile", { OSCArg::fromString (c.name) }));
        EXPECT_TRUE (log.anyLineContains (String ("Cannot save file, ") + c.why)) << JSON::toString (var (c.name)) << ": " << lumivar::test::joined (log.getLines());
        EXPECT_FALSE (log.anyLineContains ("File saved.")) << JSON::toString (var (c.name));
    }

    const auto after = listing();
    EXPECT_EQ (after, before);
    for (auto& path : after)
        if (! before.contains (path))
            File (path).deleteFile();
    if (! hadShows)
        folder.getChildFile ("shows").deleteRecursively();
    EXPECT_EQ (main.engine.getFile(), File());
}

// A LOAD whose data gives a list in another form than its saved one (not a
// list, or a list holding something else than objects), be it the target's
// own list, a child's, or one inside an item the load would make, is refused
// whole with the line a load of that list logs: nothing is cleared. The saved
// form loads, and so do the saved forms of an empty list ("items" empty or absent).
TEST_F (RemoteFixture, ALoadOfAListNotInItsSavedFormChangesNothing)
{
    lumivar::test::ThingManager things;
    cc.addChildContainer (&things);
    cc.saveAndLoadRecursiveData = true;
    auto fillThings = [&things]
    {
        things.clear();
        for (int i = 0; i < 3; ++i)
            things.addItem (nullptr, var(), false)->value->setValue (i + 1);
    };
    fillThings();

    auto* dashboards = DashboardManager::getInstance();
    auto* board = dashboards->addItem (nullptr, var(), false);
    auto* group = new DashboardGroupItem();
    board->itemManager.addItem (group, var(), false);
    group->itemManager.addItem (new DashboardCommentItem(), var(), false);

    // The dashboards' own saved form, with the group's list broken inside it.
    const var ownDashboards = dashboards->getJSONData();
    var brokenInside = ownDashboards.clone();
    brokenInside["items"][0]["itemManager"]["items"][0]["itemManager"].getDynamicObject()->setProperty ("items", "x");

    // A curve's keys are a list too, held by its parameter: the show's own
    // saved form with the level's keys broken and the flag switched beside them.
    level->setControlMode (Parameter::AUTOMATION);
    ASSERT_NE (level->getAutomation(), nullptr);
    level->getAutomation()->stopPlaying();   // its position stays where the saved forms are compared
    auto withLevelKeys = [&] (const var& keys)
    {
        var form = cc.getJSONData().clone();
        auto* entries = form["parameters"].getArray();
        for (auto& entry : *entries)
            if (entry["controlAddress"].toString() == "/" + level->shortName)
                entry["paramAutomation"]["automation"].getDynamicObject()->setProperty ("items", keys);
        entries->add (JSON::parse (R"({"controlAddress": "/flag", "value": true})"));
        return form;
    };

    auto load = [] (const String& address, const var& data)
    {
        lumivar::test::sendRemoteCommand ("LOAD", { { "address", address }, { "data", JSON::toString (data, true) } });
    };
    auto savedForms = [&] { return JSON::toString (cc.getJSONData()) + JSON::toString (dashboards->getJSONData()); };
    auto groupItems = [dashboards]
    {
        auto* g = dynamic_cast<DashboardGroupItem*> (dashboards->items.getFirst()->itemManager.items.getFirst());
        return g != nullptr ? g->itemManager.items.size() : -1;
    };

    struct Case { const char* what; const char* address; var data; const char* line; };
    const Case cases[] = {
        { "not a list", "/show/things", JSON::parse (R"({"items": "x"})"), "Things::!!saved items are not a list, none loaded" },
        { "a list of a number", "/show/things", JSON::parse (R"({"items": [1]})"), "saved items are not a list of objects, none loaded" },
        { "a number among items", "/show/things", JSON::parse (R"({"items": [{"type": "Thing"}, 2]})"), "saved items are not a list of objects" },
        { "a child's list", "/show", JSON::parse (R"({"containers": {"things": {"items": {"a": 1}}}})"), "Things::!!saved items are not a list" },
        { "a list inside an item it would make", "/dashboards", brokenInside, "saved items are not a list, none loaded" },
        { "a parameter's keys not a list", "/show", withLevelKeys ("x"), "saved items are not a list, none loaded" },
        { "a parameter's keys of a number", "/show", withLevelKeys (Array<var> { 1 }), "saved items are not a list of objects, none loaded" },
    };

    // A script's loadJSONData takes the same data the same way.
    JavascriptEngine js;
    js.registerNativeObject ("root", main.engine.getScriptObject().getDynamicObject());
    auto scriptLoad = [&] (const String& address, const var& data)
    {
        main.engine.updateScriptObject();
        Result r = Result::ok();
        const var loaded = js.evaluate ("root" + address.replaceCharacter ('/', '.') + ".loadJSONData(" + JSON::toString (data, true) + ")", &r);
        EXPECT_TRUE (r.wasOk()) << r.getErrorMessage();
        return (bool) loaded;
    };

    const auto before = savedForms();
    for (auto& c : cases)
    {
        log.clear();
        load (c.address, c.data);
        EXPECT_TRUE (pumpFor ([&] { return log.anyLineContains ("LOAD of " + String (c.address) + " refused, nothing was changed"); })) << c.what;
        EXPECT_TRUE (log.anyLineContains (c.line)) << c.what << ": " << lumivar::test::joined (log.getLines());
        EXPECT_EQ (savedForms(), before) << c.what;

        log.clear();
        EXPECT_FALSE (scriptLoad (c.address, c.data)) << c.what;
        EXPECT_TRUE (log.anyLineContains ("Nothing loaded: a list is not in its saved form")) << c.what;
        EXPECT_TRUE (log.anyLineContains (c.line)) << c.what << ": " << lumivar::test::joined (log.getLines());
        EXPECT_EQ (savedForms(), before) << c.what;
    }

    log.clear();
    var emptied = ownDashboards.clone();
    emptied["items"][0]["itemManager"]["items"][0]["itemManager"].getDynamicObject()->removeProperty ("items");
    load ("/dashboards", emptied);
    EXPECT_TRUE (pumpFor ([&] { return groupItems() == 0; }));

    load ("/show/things", JSON::parse (R"({"items": []})"));
    EXPECT_TRUE (pumpFor ([&] { return things.items.isEmpty(); }));
    fillThings();
    load ("/show/things", JSON::parse ("{}"));
    EXPECT_TRUE (pumpFor ([&] { return things.items.isEmpty(); }));
    EXPECT_FALSE (log.anyLineContains ("refused")) << lumivar::test::joined (log.getLines());

    dashboards->clear();
    cc.removeChildContainer (&things);
}

TEST_F (RemoteFixture, BusyTcpPortWarnsAndRetriesWhileUdpWorks)
{
    StreamingSocket holder;
    ASSERT_TRUE (holder.createListener (port));
    remote->enabled->setValue (true);
    ASSERT_TRUE (pumpUntil ([&] { return remote->getWarningText ("server").startsWith ("Error starting server on port " + String (port)); }, bound));
    ASSERT_TRUE (oscsend (port, { "/show/flag", "T" }));
    EXPECT_TRUE (pumpFor ([&] { return flag->boolValue(); }));

    // Once the port is free, the next attempt starts the server.
    holder.close();
    EXPECT_TRUE (pumpUntil ([&] { return remote->getServerPort() == port; }, 15000));
    EXPECT_TRUE (pumpFor ([&] { return remote->getWarningText ("server").isEmpty(); }));
}

TEST_F (RemoteFixture, ManualSendMirrorsChangesAndSyncAllSendsTheTree)
{
    // Declared before the receiver so that its thread is stopped before they go.
    CriticalSection lock;
    StringArray got;
    OSCUDPReceiver target;
    target.onMessage = [&] (const OSCMessageData& m) { const ScopedLock sl (lock); got.add (m.address); };
    ASSERT_TRUE (target.connect (0));
    auto received = [&] (const String& a) { const ScopedLock sl (lock); return got.contains (a); };

    level->hideInRemoteControl = true;
    remote->processMessage (OSCMessageData ("/syncAll"));   // manual send off: nothing
    remote->manualPort->setValue (target.getBoundPort());
    remote->manualSendCC.enabled->setValue (true);
    remote->enabled->setValue (true);

    flag->setValue (true);
    EXPECT_TRUE (pumpFor ([&] { return received ("/show/flag"); }));

    remote->processMessage (OSCMessageData ("/syncAll"));
    EXPECT_TRUE (pumpFor ([&] { return received ("/manualOSCSend/port") || got.size() > 3; }));
    const ScopedLock sl (lock);
    EXPECT_FALSE (got.contains ("/show/level"));   // hidden from remote control
    EXPECT_GE (got.size(), 3);
}

TEST_F (RemoteFixture, SaveAnswersTheConnectionAndLogAndWarningsReachClients)
{
    enable();
    cc.setWarningText ("Something is off", "check", false);
    WSClient a (port);

    // Every client connecting gets the current warnings.
    auto readText = [&a]
    {
        return whilePumping ([&a]
        {
            beast::flat_buffer buffer;
            if (a.read (buffer) || ! a.gotText())
                return String();
            return String (beast::buffers_to_string (buffer.data()));
        });
    };
    auto warning = JSON::parse (readText());
    EXPECT_EQ (warning["COMMAND"].toString(), "WARNING");
    EXPECT_EQ (warning["DATA"]["source"].toString(), "/show");
    EXPECT_EQ (warning["DATA"]["message"].toString(), "Something is off");

    a.sendText (R"({"COMMAND": "SAVE", "DATA": {"address": "/show"}})");
    auto saved = JSON::parse (readText());
    EXPECT_EQ (saved["COMMAND"].toString(), "SAVE");
    EXPECT_EQ (saved["DATA"]["address"].toString(), "/show");
    EXPECT_TRUE (saved["DATA"]["data"].isObject());

    a.sendText (R"({"COMMAND": "LOG", "DATA": {"type": "warning", "message": "from the tablet"}})");
    EXPECT_TRUE (pumpFor ([&] { return log.anyLineContains ("from the tablet"); }));
    a.sendText ("not json at all");
    a.sendText (R"([1, 2, 3])");
    a.sendOSC (OSCMessageData ("/show/flag", { OSCArg::fromBool (true) }));
    EXPECT_TRUE (pumpFor ([&] { return flag->boolValue(); }));
    cc.clearWarningText ("check");
}

TEST_F (RemoteFixture, ChangingThePortRebindsBoth)
{
    enable();
    auto next = freePort();
    ASSERT_GT (next, 0);
    remote->localPort->setValue (next);
    ASSERT_TRUE (pumpUntil ([&] { return remote->getServerPort() == next; }, bound));
    EXPECT_EQ (remote->getReceiverPort(), next);
    ASSERT_TRUE (oscsend (next, { "/show/flag", "T" }));
    EXPECT_TRUE (pumpFor ([&] { return flag->boolValue(); }));
    EXPECT_TRUE (curl ({ "http://127.0.0.1:" + String (next) + "/?HOST_INFO" }).contains ("\"OSC_PORT\": " + String (next)));
}

TEST_F (RemoteFixture, RestoreTakesOnlyTheProjectsOwnAutosaves)
{
    enable();
    TemporaryFile other (".test");
    other.getFile().replaceWithText ("{}");
    WSClient a (port);
    a.sendText ("{\"COMMAND\": \"RESTORE\", \"DATA\": {\"file\": " + JSON::toString (other.getFile().getFullPathName()) + "}}");
    EXPECT_TRUE (pumpFor ([&] { return log.anyLineContains ("Refused to restore " + other.getFile().getFullPathName()); }));
    EXPECT_EQ (other.getFile().loadFileAsString(), "{}");
}

TEST_F (RemoteFixture, ValuesOfTheWrongKindAreRefusedNotReadAsZero)
{
    RemoteValueCheck::forgetRefusals();
    flag->setValue (true);
    level->setValue (0.5);
    remote->processMessage (OSCMessageData ("/show/flag", { OSCArg::fromString ("abc") }));
    remote->processMessage (OSCMessageData ("/show/level", { OSCArg::fromString ("abc") }));
    remote->processMessage (OSCMessageData ("/show/level", { OSCArg::fromBlob (MemoryBlock (8)) }));
    EXPECT_TRUE (flag->boolValue());
    EXPECT_FLOAT_EQ (level->floatValue(), 0.5f);
    EXPECT_TRUE (log.anyLineContains ("Parameter Flag takes a number or true or false, refused the text \"abc\""));
    EXPECT_TRUE (log.anyLineContains ("Parameter Level takes a number, refused binary data (8 bytes)"));

    // Numbers sent as text still count.
    remote->processMessage (OSCMessageData ("/show/level", { OSCArg::fromString ("0.25") }));
    remote->processMessage (OSCMessageData ("/show/flag", { OSCArg::fromString ("false") }));
    EXPECT_FLOAT_EQ (level->floatValue(), 0.25f);
    EXPECT_FALSE (flag->boolValue());
    remote->processMessage (OSCMessageData ("/show/flag", { OSCArg::fromString ("true") }));
    EXPECT_TRUE (flag->boolValue());

    // The same for a JSON member from a WebSocket client, set plainly or
    // undoably ([old, new]: an undo would set the old one), alone or several at once.
    enable();
    WSClient a (port);
    a.sendText (R"({"/show/flag": "abc", "undoable:/show/flag": [true, "zz"], "undoables:": {"/show/flag": [true, "zz"], "/show/level": [0.25, 0.5]},
                   "undoable:/show/level": ["x", 0.1], "/show/level": 0.75})");
    ASSERT_TRUE (pumpFor ([&] { return std::abs (level->floatValue() - 0.75f) < 1e-6; }));
    EXPECT_TRUE (flag->boolValue());
    EXPECT_TRUE (UndoMaster::getInstance()->undo());
    EXPECT_FLOAT_EQ (level->floatValue(), 0.25f) << "the pair that fits was set, as one step";
    EXPECT_TRUE (flag->boolValue());
    RemoteValueCheck::forgetRefusals();
    EXPECT_TRUE (log.anyLineContains ("3 more values of the wrong type refused (text where a number or true or false belongs)"))
        << log.getLines().joinIntoString ("\n");
    EXPECT_TRUE (log.anyLineContains ("1 more value of the wrong type refused (text where a number belongs)"));
}

// A file named from the network is read only when it is a project: anything
// else is refused before the running show is touched.
TEST_F (RemoteFixture, OnlyRegularProjectFilesWithinTheLimitAreReadFromTheNetwork)
{
    TemporaryFile project (".test"), notJson (".test"), noMeta (".test"), deep (".test");
    const auto metaData = main.engine.getJSONData()["metaData"];
    ASSERT_TRUE (project.getFile().replaceWithText ("{\"metaData\": " + JSON::toString (metaData) + "}"));
    ASSERT_TRUE (notJson.getFile().replaceWithText ("root:x:0:0:root:/root:/bin/bash\n"));
    ASSERT_TRUE (noMeta.getFile().replaceWithText ("{\"a\": 1}"));
    ASSERT_TRUE (deep.getFile().replaceWithText (String::repeatedString ("[", 100000)));

    struct Case { File file; int64 limit; String error; };
    const Case cases[] {
        { project.getFile(), OSCRemoteControl::maxRemoteProjectBytes, {} },
        { project.getFile(), 10, "it is larger than 10 bytes" },
        { File ("/dev/zero"), OSCRemoteControl::maxRemoteProjectBytes, "it is not a regular file" },
        { project.getFile().getParentDirectory(), OSCRemoteControl::maxRemoteProjectBytes, "it is not a regular file" },
        { project.getFile().getSiblingFile ("missing.test"), OSCRemoteControl::maxRemoteProjectBytes, "it is not a regular file" },
        { notJson.getFile(), OSCRemoteControl::maxRemoteProjectBytes, "it is not valid JSON" },
        { deep.getFile(), OSCRemoteControl::maxRemoteProjectBytes, "it is not valid JSON" },
        { noMeta.getFile(), OSCRemoteControl::maxRemoteProjectBytes, "it is not a project (no metaData)" },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.file.getFullPathName() + " " + String (c.limit));
        var data;
        const auto r = OSCRemoteControl::readRemoteProjectFile (c.file, data, c.limit);
        if (c.error.isEmpty())
        {
            EXPECT_TRUE (r.wasOk()) << r.getErrorMessage();
            EXPECT_TRUE (data["metaData"].isObject());
        }
        else
        {
            EXPECT_TRUE (r.getErrorMessage().startsWith (c.error)) << r.getErrorMessage();
            EXPECT_TRUE (data.isVoid());
        }
    }

    // A refused open leaves the show as it was.
    remote->processMessage (OSCMessageData ("/openFile", { OSCArg::fromString (notJson.getFile().getFullPathName()) }));
    remote->processMessage (OSCMessageData ("/loadFile", { OSCArg::fromString ("{\"a\": 1}") }));
    remote->processMessage (OSCMessageData ("/loadFile", { OSCArg::fromString (String::repeatedString ("[", 65000)) }));
    EXPECT_TRUE (log.anyLineContains ("Cannot open " + notJson.getFile().getFullPathName() + " : it is not valid JSON"));
    EXPECT_TRUE (log.anyLineContains ("Cannot load file : it is not a project (no metaData)"));
    EXPECT_TRUE (log.anyLineContains ("Cannot load file, argument #0 is not a valid JSON object"));
    EXPECT_EQ (cc.parentContainer.get(), &main.engine);
    EXPECT_EQ (level->parentContainer.get(), &cc);
}

// A page of another site whose name its DNS turns into this machine's
// address names that site as the Host, also in its Origin: refused.
TEST_F (RemoteFixture, RequestsNamingAForeignHostAreRefused)
{
    enable();
    const auto base = "http://127.0.0.1:" + String (port);
    const auto evil = "evil.example:" + String (port);
    for (auto* path : { "/sessionFile", "/", "/?HOST_INFO" })
    {
        SCOPED_TRACE (path);
        EXPECT_TRUE (curl ({ "-H", "Host: " + evil, "-H", "Origin: http://" + evil, base + path }).startsWith ("HTTP/1.1 403"));
    }
    EXPECT_TRUE (log.anyLineContains ("naming the host " + evil));
    for (auto* host : { "localhost", "127.0.0.1", "LOCALHOST." })
        EXPECT_TRUE (curl ({ "-H", "Host: " + String (host) + ":" + String (port), base + "/?HOST_INFO" }).startsWith ("HTTP/1.1 200")) << host;

    // A name the user lists is accepted.
    remote->allowedHosts->setValue ("console.lan, evil.example");
    EXPECT_TRUE (curl ({ "-H", "Host: " + evil, base + "/?HOST_INFO" }).startsWith ("HTTP/1.1 200"));
    remote->allowedHosts->setValue ("");
}

TEST_F (RemoteFixture, ConnectionsBeyondTheLimitAreRefused)
{
    remote->maxConnections->setValue (1);
    enable();
    {
        WSClient a (port);
        ASSERT_TRUE (pumpFor ([&] { return log.anyLineContains ("Got a connection from " + a.id()); }));
        EXPECT_TRUE (curl ({ "http://127.0.0.1:" + String (port) + "/?HOST_INFO" }).startsWith ("HTTP/1.1 503"));
    }
    EXPECT_TRUE (pumpUntil ([&] { return curl ({ "http://127.0.0.1:" + String (port) + "/?HOST_INFO" }).startsWith ("HTTP/1.1 200"); }, bound));
}

// A client that goes without a close handshake is routine and logged as
// information; a fault of its messages stays an error. The wording is the same.
TEST_F (RemoteFixture, AClientThatGoesWithoutClosingIsLoggedAsInformation)
{
    enable();
    struct Case { const char* what; std::function<void (WSClient&)> leave; const char* mark; };
    const Case cases[] = {
        { "drops its connection", [] (WSClient& c) { c.drop(); }, "::" },
        { "resets its connection", [] (WSClient& c) { c.drop (true); }, "::" },
        { "sends a message over the limit", [] (WSClient& c)
          {
              c.sendText (String::repeatedString ("x", 1000001));
              beast::flat_buffer closing;
              c.read (closing);   // answers the server's close
          }, "::!!!" },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        WSClient client (port);
        const auto id = client.id();
        ASSERT_TRUE (pumpFor ([&] { return log.anyLineContains ("Got a connection from " + id); }));
        c.leave (client);
        const auto line = "Connection error from " + id + " : ";
        ASSERT_TRUE (pumpFor ([&] { return log.anyLineContains (line); })) << lumivar::test::joined (log.getLines());
        EXPECT_TRUE (log.anyLineContains ("OSC Remote Control" + String (c.mark) + line)) << lumivar::test::joined (log.getLines());
    }
}

// Expressions are code: a project holding them opens from the network only
// when the user opened it before (one of the recent files).
TEST_F (RemoteFixture, ProjectsWithExpressionsOpenOnlyFromTheRecentFiles)
{
    PropertySet prefs;
    main.engine.setPreferences (&prefs);
    TemporaryFile project (".test"), plain (".test");
    const auto metaData = JSON::toString (main.engine.getJSONData()["metaData"]);
    ASSERT_TRUE (project.getFile().replaceWithText ("{\"metaData\": " + metaData
                                                    + ", \"show\": {\"parameters\": [{\"controlMode\": 1, \"expression\": \"1\"}]}}"));
    ASSERT_TRUE (plain.getFile().replaceWithText ("{\"metaData\": " + metaData + "}"));
    EXPECT_TRUE (OSCRemoteControl::holdsExpressions (JSON::parse (project.getFile())));
    EXPECT_FALSE (OSCRemoteControl::holdsExpressions (JSON::parse (plain.getFile())));

    const String path = project.getFile().getFullPathName();
    const String refused = "Not opened from remote control: " + path + " holds expressions and is not a recent file";
    remote->processMessage (OSCMessageData ("/openFile", { OSCArg::fromString (path) }));
    EXPECT_TRUE (log.anyLineContains (refused));
    EXPECT_NE (main.engine.getFile(), project.getFile());

    main.engine.setLastDocumentOpened (project.getFile());
    ASSERT_TRUE (OSCRemoteControl::isRecentFile (project.getFile()));
    EXPECT_FALSE (OSCRemoteControl::isRecentFile (plain.getFile()));
    remote->processMessage (OSCMessageData ("/openFile", { OSCArg::fromString (path) }));
    int refusals = 0;
    for (auto& line : log.getLines())
        refusals += line.contains (refused) ? 1 : 0;
    EXPECT_EQ (refusals, 1);
    ASSERT_TRUE (pumpUntil ([&] { return main.engine.getFile() == project.getFile(); }));
    main.engine.setPreferences (nullptr);
}

// A burst of project opens from the network leaves one load behind it, the
// last one asked for, not one per message; what loads are the bytes that
// were checked, and no remote open joins the recent files, which decide
// what may bring expressions.
TEST_F (RemoteFixture, ABurstOfRemoteOpensLoadsOnlyTheLastAndRemembersNone)
{
    PropertySet prefs;
    main.engine.setPreferences (&prefs);
    struct LoadCounter : EngineListener
    {
        int loads = 0;
        void endLoadFile() override     { ++loads; }
    } counter;
    main.engine.addEngineListener (&counter);

    TemporaryFile first (".test"), last (".test");
    const auto metaData = JSON::toString (main.engine.getJSONData()["metaData"]);
    for (auto* f : { &first, &last })
        ASSERT_TRUE (f->getFile().replaceWithText ("{\"metaData\": " + metaData + "}"));

    remote->logIncoming->setValue (true);
    enable();
    DatagramSocket udp;
    const auto openFile = [&] (const File& f)
    {
        MemoryBlock bytes;
        OSCCodec::encode (OSCMessageData ("/openFile", { OSCArg::fromString (f.getFullPathName()) }), bytes);
        udp.write ("127.0.0.1", port, bytes.getData(), (int) bytes.getSize());
    };
    for (int i = 0; i < 100; ++i)
        openFile (first.getFile());
    openFile (last.getFile());

    // All received before this thread, the message thread, runs any of them.
    const auto received = [&]
    {
        int n = 0;
        for (auto& line : log.getLines())
            n += line.contains ("Received : /openFile") ? 1 : 0;
        return n;
    };
    ASSERT_TRUE (lumivar::test::waitFor ([&] { return received() == 101; }, bound)) << received();
    ASSERT_TRUE (pumpUntil ([&] { return main.engine.getFile() == last.getFile(); }, bound));
    pumpMessagesFor (100);
    EXPECT_EQ (counter.loads, 1);
    EXPECT_FALSE (OSCRemoteControl::isRecentFile (last.getFile()));
    EXPECT_FALSE (OSCRemoteControl::isRecentFile (first.getFile()));

    // The engine loads the data it was given, not what the file holds by then.
    auto* marker = new FloatParameter ("Marker", "", 0.0f, 0.0f, 1.0f);
    main.engine.addControllable (marker);
    const auto withMarker = [&] (float v)
    {
        return first.getFile().replaceWithText ("{\"metaData\": " + metaData + ", \"parameters\": [{\"controlAddress\": \"/marker\", \"value\": "
                                                + String (v) + "}]}");
    };
    ASSERT_TRUE (withMarker (0.75f));
    var checked;
    String text;
    ASSERT_TRUE (OSCRemoteControl::readRemoteProjectFile (first.getFile(), checked, OSCRemoteControl::maxRemoteProjectBytes, &text).wasOk());
    ASSERT_TRUE (withMarker (0.25f));
    main.engine.loadDocumentFromRemote (first.getFile(), checked, text);
    EXPECT_FLOAT_EQ (marker->floatValue(), 0.75f);
    EXPECT_FALSE (OSCRemoteControl::isRecentFile (first.getFile()));
    main.engine.loadDocumentNoCheck (first.getFile());
    EXPECT_FLOAT_EQ (marker->floatValue(), 0.25f) << "a plain open reads the file";
    EXPECT_TRUE (OSCRemoteControl::isRecentFile (first.getFile())) << "and the user's own open is remembered";
    main.engine.removeControllable (marker);

    main.engine.removeEngineListener (&counter);
    main.engine.setPreferences (nullptr);
}

// Requests for the whole namespace that come while one is being built all
// get that one: the message thread builds it once, not once per client.
TEST_F (RemoteFixture, TheWholeNamespaceIsBuiltOnceForEveryRequestWaiting)
{
    enable();
    const int builtBefore = RemoteNamespaceAnswers::getNumBuilt();
    const auto url = "http://127.0.0.1:" + String (port) + "/";

    // This thread is the message thread: until it delivers, every request
    // waits. The clients start at once from six threads.
    std::vector<std::future<String>> bodies;
    for (int i = 0; i < 6; ++i)
        bodies.push_back (std::async (std::launch::async, [url]
        {
            String body;
            if (lumivar::test::runProgram ({ "curl", "-s", "--max-time", "30", url }, 40000, &body) != 0)
                return String();
            return body;
        }));
    EXPECT_TRUE (lumivar::test::waitFor ([] { return RemoteNamespaceAnswers::getNumWaiting() >= 6; }, bound));
    EXPECT_EQ (RemoteNamespaceAnswers::getNumWaiting(), 6);

    const auto allAnswered = [&]
    {
        for (auto& b : bodies)
            if (b.wait_for (std::chrono::seconds (0)) != std::future_status::ready)
                return false;
        return true;
    };
    ASSERT_TRUE (pumpUntil (allAnswered, bound));
    StringArray texts;
    for (auto& b : bodies)
        texts.add (b.get());
    EXPECT_EQ (RemoteNamespaceAnswers::getNumBuilt() - builtBefore, 1);
    EXPECT_EQ (RemoteNamespaceAnswers::getNumWaiting(), 0);
    EXPECT_TRUE (texts[0].contains ("\"/show/level\"")) << texts[0].substring (0, 300);
    for (auto& t : texts)
        EXPECT_EQ (t, texts[0]);

    // A later request starts a build of its own.
    EXPECT_TRUE (curl ({ url }).contains ("\"/show/flag\""));
    EXPECT_EQ (RemoteNamespaceAnswers::getNumBuilt() - builtBefore, 2);
}

// Clients that ask for the whole namespace and never read the answer: one
// body is built for all of them and every answer only refers to it, so what
// the answers hold does not grow with the clients; it goes with the last one.
TEST_F (RemoteFixture, ClientsThatDoNotReadShareOneNamespaceBody)
{
    // More than the socket buffers of a client that never reads can take, so
    // each answer is still being sent while the test looks.
    auto* big = new StringParameter ("Big", "", String::repeatedString ("x", 16 << 20));
    cc.addControllable (big);
    enable();
    const int builtBefore = RemoteNamespaceAnswers::getNumBuilt();
    const int numClients = 24;

    boost::asio::io_context io;
    std::vector<std::unique_ptr<tcp::socket>> clients;
    const std::string request = "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string (port) + "\r\n\r\n";
    for (int i = 0; i < numClients; ++i)
    {
        auto socket = std::make_unique<tcp::socket> (io);
        boost::system::error_code ec;
        socket->open (tcp::v4(), ec);
        socket->set_option (boost::asio::socket_base::receive_buffer_size (4096), ec);
        // From three machines: one address gets a share of the connections only.
        socket->bind ({ boost::asio::ip::make_address ("127.0.0." + std::to_string (1 + i % 3)), 0 }, ec);
        socket->connect ({ boost::asio::ip::make_address ("127.0.0.1"), (unsigned short) port }, ec);
        ASSERT_FALSE (ec) << ec.message();
        boost::asio::write (*socket, boost::asio::buffer (request), ec);
        ASSERT_FALSE (ec) << ec.message();
        clients.push_back (std::move (socket));
    }

    // This thread is the message thread: every request waits for the one build.
    EXPECT_TRUE (lumivar::test::waitFor ([&] { return RemoteNamespaceAnswers::getNumWaiting() >= numClients; }, bound));
    const auto holders = [] { return (int) RemoteNamespaceAnswers::getLastBody().use_count(); };
    EXPECT_TRUE (pumpUntil ([&] { return RemoteNamespaceAnswers::getNumBuilt() - builtBefore == 1 && holders() == numClients; }, bound))
        << "built " << RemoteNamespaceAnswers::getNumBuilt() - builtBefore << ", held by " << holders();
    EXPECT_EQ (RemoteNamespaceAnswers::getNumWaiting(), 0);
    {
        const auto body = RemoteNamespaceAnswers::getLastBody().lock();
        ASSERT_NE (body, nullptr);
        EXPECT_GT (body->size(), (size_t) 16 << 20);
    }

    // The clients go: their answers are dropped, and the body with them.
    clients.clear();
    EXPECT_TRUE (pumpUntil ([&] { return holders() == 0; }, bound)) << holders();
    EXPECT_EQ (RemoteNamespaceAnswers::getNumBuilt() - builtBefore, 1);
    cc.removeControllable (big);
}

namespace
{
    /** Posts a job for the message thread when the namespace is read from it. */
    struct RemoteNamespaceTrap : ControllableContainer
    {
        explicit RemoteNamespaceTrap (std::function<void()> j) : ControllableContainer ("Trap"), job (std::move (j)) {}
        void fillOSCQueryData (var) override
        {
            if (auto j = std::exchange (job, nullptr))
                MessageManager::callAsync (j);
        }
        std::function<void()> job;
    };
}

// A large tree is read in slices: work that comes for the message thread
// meanwhile runs in between, and a container deleted before its turn is left
// out of the answer rather than read after its deletion.
TEST_F (RemoteFixture, TheWholeNamespaceIsReadInSlicesBetweenOtherWork)
{
    ControllableContainer many ("Many");
    OwnedArray<ControllableContainer> items;
    const int numItems = RemoteNamespaceAnswers::maxContainersPerSlice * 4;
    for (int i = 0; i < numItems; ++i)
    {
        items.add (new ControllableContainer ("Item " + String (i)));
        items.getLast()->addBoolParameter ("On", "", false);
        many.addChildContainer (items.getLast());
    }
    const auto firstName = items[0]->shortName;
    // The walk takes the last child first: the trap is read before every
    // item, and its job deletes the item read last.
    bool jobRan = false;
    RemoteNamespaceTrap trap ([&]
    {
        many.removeChildContainer (items[0]);
        items.remove (0);
        jobRan = true;
    });
    many.addChildContainer (&trap);
    cc.addChildContainer (&many);
    enable();

    const auto answer = curl ({ "http://127.0.0.1:" + String (port) + "/" });
    ASSERT_TRUE (answer.startsWith ("HTTP/1.1 200")) << answer.substring (0, 300);
    EXPECT_TRUE (jobRan);
    const auto body = answer.fromFirstOccurrenceOf ("\r\n\r\n", false, false);
    // The tree as it is now, read in one go, is what the slices made.
    EXPECT_EQ (body, JSON::toString (main.engine.getOSCQueryData(), false, 15));
    const auto doc = SafeJSON::parse (body);
    const auto contents = doc["CONTENTS"][Identifier (cc.shortName)]["CONTENTS"][Identifier (many.shortName)]["CONTENTS"];
    ASSERT_NE (contents.getDynamicObject(), nullptr) << answer.substring (0, 300);
    EXPECT_EQ (contents.getDynamicObject()->getProperties().size(), numItems);   // the other items and the trap
    EXPECT_FALSE (contents.hasProperty (Identifier (firstName)));
    for (auto* item : items)
    {
        const auto node = contents[Identifier (item->shortName)];
        EXPECT_EQ (node["FULL_PATH"].toString(), item->getControlAddress());
        EXPECT_TRUE (node["CONTENTS"].hasProperty (Identifier (item->controllables[0]->shortName))) << item->shortName;
    }
    EXPECT_EQ (contents[Identifier (trap.shortName)]["DESCRIPTION"].toString(), "Trap");

    cc.removeChildContainer (&many);
    many.removeChildContainer (&trap);
    for (auto* item : items)
        many.removeChildContainer (item);
}
