#include <csignal>
#include <cstdlib>
#include <sys/stat.h>
#include <gtest/gtest.h>

#include "helpers/CurlGet.h"
#include "helpers/FreePort.h"
#include "helpers/MessageLoop.h"
#include "helpers/OscSend.h"
#include "helpers/ProcessRunner.h"
#include "helpers/RemoteControlHome.h"
#include "helpers/RemoteControlledConsole.h"
#include "helpers/TestPaths.h"
#include "helpers/TempFolder.h"
#include "helpers/SavedParameter.h"

using lumivar::test::ProcessRunner;

namespace
{
    struct SignalCase { const char* name; int signalNumber; juce::StringArray extraArgs; juce::StringArray env; };

    void expectCleanStopOnSignal (const SignalCase& c)
    {
        juce::StringArray args { LUMIVAR_APP_PATH };
        args.addArray (c.extraArgs);

        ProcessRunner app;
        ASSERT_TRUE (app.start (args, c.env)) << c.name;
        ASSERT_TRUE (app.waitForOutput ("started (headless)", 20000)) << c.name << "\n" << app.getOutput();
        ASSERT_TRUE (app.sendSignal (c.signalNumber)) << c.name;
        EXPECT_EQ (app.waitForExit (20000), 0) << c.name << "\n" << app.getOutput();
        EXPECT_FALSE (app.exitedFromSignal()) << c.name;
        EXPECT_TRUE (app.getOutput().contains ("Shut down")) << c.name;
    }
}

TEST (LumivarApplication, HeadlessRunStopsCleanlyOnSignals)
{
    const SignalCase cases[] = {
        { "SIGTERM with -headless", SIGTERM, { "-headless" }, {} },
        { "SIGINT with -headless", SIGINT, { "-headless" }, {} },
        { "SIGHUP with -headless", SIGHUP, { "-headless" }, {} },
        // No display at all: runs headless without being asked to.
        { "SIGTERM without display", SIGTERM, {}, { "DISPLAY=", "WAYLAND_DISPLAY=" } },
    };
    for (auto& c : cases)
        expectCleanStopOnSignal (c);
}

// An expression on cuelist 1's chaser speed that clears the cuelists, its own
// with them, deleted itself on its own thread and waited for that thread to
// end, holding the message thread: the console hung and SIGINT no longer
// stopped it. Now the cuelists go, the expression lets go, and SIGINT stops
// the console cleanly.
TEST (LumivarApplication, AnExpressionThatClearsItsOwnCuelistLeavesTheConsoleRunning)
{
    const juce::File folder = juce::File::createTempFile ("expression-show");
    ASSERT_TRUE (folder.createDirectory());
    const juce::File marker = folder.getChildFile ("cleared.txt");

    // The example show with the chaser speed of its cuelist 1 driven by the expression.
    juce::var show = juce::JSON::parse (juce::File (lumivar::test::sourceDir()).getChildFile ("docs/examples/first-show.vesk"));
    auto cuelist = show["cuelist"]["items"][0];
    ASSERT_TRUE (cuelist.isObject());
    auto* containers = cuelist["containers"].getDynamicObject();
    ASSERT_NE (containers, nullptr);
    juce::var chaserOptions = containers->getProperty ("chaserOptions");
    if (! chaserOptions.isObject())
    {
        chaserOptions = juce::var (new juce::DynamicObject());
        containers->setProperty ("chaserOptions", chaserOptions);
    }
    juce::var speed (new juce::DynamicObject());
    speed.getDynamicObject()->setProperty ("controlAddress", "/speed");
    speed.getDynamicObject()->setProperty ("controlMode", 1);
    speed.getDynamicObject()->setProperty ("expression", "root.cuelist.loadJSONData({items: []}) ? util.writeFile('"
                                                           + marker.getFullPathName() + "', 'cleared', true) : 0");
    chaserOptions.getDynamicObject()->setProperty ("parameters", juce::Array<juce::var> { speed });
    const juce::File file = folder.getChildFile ("show.vesk");
    ASSERT_TRUE (file.replaceWithText (juce::JSON::toString (show)));

    ProcessRunner app;
    ASSERT_TRUE (app.start ({ LUMIVAR_APP_PATH, "-f", file.getFullPathName(), "-headless" }, { "HOME=" + folder.getFullPathName() }));
    ASSERT_TRUE (app.waitForOutput ("started (headless)", 30000)) << app.getOutput();
    EXPECT_TRUE (lumivar::test::waitFor ([&] { return marker.existsAsFile(); }, 20000)) << app.getOutput();

    ASSERT_TRUE (app.sendSignal (SIGINT));
    EXPECT_EQ (app.waitForExit (20000), 0) << app.getOutput();
    EXPECT_FALSE (app.exitedFromSignal());
    EXPECT_TRUE (app.getOutput().contains ("Shut down")) << app.getOutput();
    folder.deleteRecursively();
}

// Many cuelists whose expressions remove their own cuelist once the grand
// master falls below a half, each after a busy wait of its own, and SIGINT
// among the removals: a removal whose turn came after the quit was posted
// could no longer post its expression's deletion, deleted it on its own
// thread, which waited for itself with the message thread held, and only
// SIGKILL ended the console. Now the console ends cleanly.
TEST (LumivarApplication, ExpressionsRemovingTheirCuelistsAsTheConsoleQuitsLetItEnd)
{
    const juce::File folder = juce::File::createTempFile ("quitting-expressions");
    ASSERT_TRUE (folder.createDirectory());

    juce::var show = juce::JSON::parse (juce::File (lumivar::test::sourceDir()).getChildFile ("docs/examples/first-show.vesk"));
    const juce::var first = show["cuelist"]["items"][0];
    ASSERT_TRUE (first.isObject());
    auto parameter = [] (const char* address, const char* key, const juce::var& value)
    {
        juce::var p (new juce::DynamicObject());
        p.getDynamicObject()->setProperty ("controlAddress", address);
        p.getDynamicObject()->setProperty (key, value);
        return p;
    };

    constexpr int numCuelists = 120;
    juce::Array<juce::var> cuelists;
    for (int i = 0; i < numCuelists; ++i)
    {
        const juce::var cuelist = first.clone();
        juce::Array<juce::var> parameters;
        for (auto& p : *cuelist["parameters"].getArray())
            if (p["controlAddress"].toString() != "/id")
                parameters.add (p);
        parameters.add (parameter ("/id", "value", i + 1));
        // Waits from 0 to 90 ms spread the removals out.
        auto level = parameter ("/htpLevel", "controlMode", 1);
        level.getDynamicObject()->setProperty ("expression", "(function() { if (root.inputPanel.grandMaster.get() > 0.5) return 1;"
                                                             " var t = util.getTime(); while (util.getTime() - t < "
                                                             + juce::String (0.09 * i / (numCuelists - 1), 4)
                                                             + ") {} root.cuelist.removeItem(parent); return 2; })()");
        parameters.add (level);
        cuelist.getDynamicObject()->setProperty ("parameters", parameters);
        cuelist.getDynamicObject()->setProperty ("niceName", "Cuelist " + juce::String (i + 1));
        cuelists.add (cuelist);
    }
    show["cuelist"].getDynamicObject()->setProperty ("items", cuelists);

    const juce::String following = "Detected reference in expression to parameter : Grand Master";
    // SIGINT at a few moments after the grand master's message came in.
    for (const int pauseMs : { 10, 40, 70 })
    {
        SCOPED_TRACE ("SIGINT " + juce::String (pauseMs) + " ms after the message");
        const juce::File home = folder.getChildFile ("home-" + juce::String (pauseMs));
        ASSERT_TRUE (home.createDirectory());
        // A file of its own: the quit saves what the last run removed.
        const juce::File file = folder.getChildFile ("show-" + juce::String (pauseMs) + ".vesk");
        ASSERT_TRUE (file.replaceWithText (juce::JSON::toString (show)));
        ProcessRunner app;
        int port = 0;
        ASSERT_TRUE (lumivar::test::startRemoteControlledConsole (app, file, home, port));
        // Every expression built and following the grand master first, so
        // that its fall sets all of them off.
        ASSERT_TRUE (lumivar::test::waitFor ([&]
        {
            const auto output = app.getOutput();
            int followers = 0;
            for (int i = output.indexOf (following); i >= 0; i = output.indexOf (i + 1, following))
                ++followers;
            return followers == numCuelists;
        }, 60000)) << app.getOutput();

        ASSERT_TRUE (lumivar::test::oscSend (port, { "/inputPanel/grandMaster", "f", "0.2" }));
        ASSERT_TRUE (app.waitForOutput ("Received : /inputPanel/grandMaster", 20000)) << app.getOutput();
        juce::Thread::sleep (pauseMs);
        ASSERT_TRUE (app.sendSignal (SIGINT));
        EXPECT_EQ (app.waitForExit (60000), 0) << app.getOutput();
        EXPECT_FALSE (app.exitedFromSignal());
        EXPECT_TRUE (app.getOutput().contains ("Shut down")) << app.getOutput();
    }
    lumivar::test::removeFolder (folder);
}

namespace
{
    // What /proc says of one descriptor of a running process: the socket it
    // names ("socket:[inode]"), and whether it is close-on-exec ("flags",
    // octal). Empty when the descriptor is not a socket or was closed while
    // it was read: the program opens and closes short-lived sockets (the
    // interface lookups) at any moment.
    struct SocketFlags
    {
        juce::String socket;
        bool closeOnExec = false;
    };

    SocketFlags socketFlags (int pid, const juce::String& fd)
    {
        const juce::String proc ("/proc/" + juce::String (pid));
        const auto target = juce::File (proc + "/fd/" + fd).getLinkedTarget().getFileName();
        if (! target.startsWith ("socket:"))
            return {};
        const auto info = juce::File (proc + "/fdinfo/" + fd).loadFileAsString();
        if (! info.contains ("flags:") || juce::File (proc + "/fd/" + fd).getLinkedTarget().getFileName() != target)
            return {};
        const auto flags = info.fromFirstOccurrenceOf ("flags:", false, false).upToFirstOccurrenceOf ("\n", false, false).trim();
        return { target, (std::strtoll (flags.toRawUTF8(), nullptr, 8) & 02000000) != 0 };
    }
}

// The running program, with its remote control and an Art-Net output on:
// every socket it holds is close-on-exec. A socket is made close-on-exec
// right after it is opened; one seen in between is looked at again until it
// is marked or gone, and only one that stays unmarked fails.
TEST (LumivarApplication, EverySocketOfTheProgramIsCloseOnExec)
{
    const juce::File home = juce::File::createTempFile ("home");
    ASSERT_TRUE (home.createDirectory());
    lumivar::test::homeWithRemoteControl (home, lumivar::test::freePort());
    const juce::File show = juce::File (lumivar::test::sourceDir()).getChildFile ("docs/examples/first-show.vesk");

    ProcessRunner app;
    ASSERT_TRUE (app.start ({ LUMIVAR_APP_PATH, "-f", show.getFullPathName(), "-headless" }, { "HOME=" + home.getFullPathName() }));
    ASSERT_TRUE (app.waitForOutput ("Server started on port", 30000)) << app.getOutput();
    // The remote control starts with the preferences, before the program
    // takes a quit signal its own way: the SIGTERM below waits for the start.
    ASSERT_TRUE (app.waitForOutput ("started (headless)", 30000)) << app.getOutput();

    const int pid = (int) app.getPid();
    // One time budget for all the second looks, so that a program whose
    // sockets all stay unmarked fails within it.
    const auto deadline = juce::Time::getMillisecondCounter() + 20000;
    int sockets = 0;
    for (auto& fd : juce::File ("/proc/" + juce::String (pid) + "/fd").findChildFiles (juce::File::findFilesAndDirectories, false))
    {
        const auto seen = socketFlags (pid, fd.getFileName());
        if (seen.socket.isEmpty())
            continue;
        ++sockets;
        if (seen.closeOnExec)
            continue;
        EXPECT_TRUE (lumivar::test::waitFor ([&]
        {
            const auto now = socketFlags (pid, fd.getFileName());
            return now.socket != seen.socket || now.closeOnExec;
        }, (int) (deadline - std::min (deadline, juce::Time::getMillisecondCounter())))) << "socket " << fd.getFileName() << " (" << seen.socket << ") stays without close-on-exec";
    }
    EXPECT_GE (sockets, 3) << "the message queue's pair, OSC in, Art-Net out at least";

    const juce::String before = show.loadFileAsString();
    ASSERT_TRUE (app.sendSignal (SIGTERM));
    EXPECT_EQ (app.waitForExit (20000), 0) << app.getOutput();
    EXPECT_EQ (show.loadFileAsString(), before) << "an untouched show is not saved at the quit";
    lumivar::test::removeFolder (home);
}

// A set over OSC is no undoable step: the document's mark never sees it. The
// headless quit saves it all the same, and a show nothing changed in stays as
// it was, byte for byte.
TEST (LumivarApplication, AHeadlessQuitSavesWhatChangedWhateverPathChangedIt)
{
    const juce::File home = juce::File::createTempFile ("home");
    ASSERT_TRUE (home.createDirectory());
    const int port = lumivar::test::freePort();
    lumivar::test::homeWithRemoteControl (home, port);
    const juce::File show = home.getChildFile ("show.vesk");
    ASSERT_TRUE (juce::File (lumivar::test::sourceDir()).getChildFile ("docs/examples/first-show.vesk").copyFileTo (show));
    auto layerOf = [] (const juce::File& f)
    {
        const juce::var project = juce::JSON::parse (f);
        for (auto& cuelist : *project["cuelist"]["items"].getArray())
            if (const juce::var layer = lumivar::test::savedParameterValue (cuelist, "/layer"); ! layer.isVoid())
                return (int) layer;
        return 1;   // saved at its default
    };
    ASSERT_EQ (layerOf (show), 1);

    struct Case { const char* name; bool set; int layer; };
    for (const auto& c : { Case { "a set over OSC", true, 37 }, Case { "nothing changed", false, 37 } })
    {
        SCOPED_TRACE (c.name);
        const juce::String before = show.loadFileAsString();
        ProcessRunner app;
        ASSERT_TRUE (app.start ({ LUMIVAR_APP_PATH, "-f", show.getFullPathName(), "-headless" }, { "HOME=" + home.getFullPathName() }));
        ASSERT_TRUE (app.waitForOutput ("Server started on port", 30000)) << app.getOutput();
        if (c.set)
        {
            ASSERT_TRUE (lumivar::test::oscSend (port, { "/cuelist/1_NewCuelist/layer", "i", "37" }));
            const juce::String url = "http://127.0.0.1:" + juce::String (port) + "/cuelist/1_NewCuelist/layer";
            ASSERT_TRUE (lumivar::test::waitFor ([&] { return lumivar::test::curlGet (url).contains ("37"); }, 20000));
        }
        ASSERT_TRUE (app.sendSignal (SIGINT));
        EXPECT_EQ (app.waitForExit (20000), 0) << app.getOutput();
        EXPECT_EQ (layerOf (show), c.layer) << app.getOutput();
        if (! c.set)
        {
            EXPECT_EQ (show.loadFileAsString(), before);
        }
    }
    lumivar::test::removeFolder (home);
}

namespace
{
    int runDriver (const juce::StringArray& steps, const juce::File& home)
    {
        return lumivar::test::runTestDriver (steps, home);
    }

    juce::var readProject (const juce::File& f)
    {
        juce::var v = juce::JSON::parse (f.loadFileAsString());
        if (auto* o = v.getDynamicObject())
            o->removeProperty ("metaData");
        return v;
    }

    juce::StringArray appKeysOf (const juce::var& v)
    {
        juce::StringArray keys;
        if (auto* o = v.getDynamicObject())
            for (auto& p : o->getProperties())
                keys.add (p.name.toString());
        return keys;
    }

    void forgetAutomationKeyNames (const juce::var& node)
    {
        if (auto* o = node.getDynamicObject())
        {
            if (o->getProperty ("type").toString() == "Key")
                o->removeProperty ("niceName");
            for (auto& p : o->getProperties())
                forgetAutomationKeyNames (p.value);
        }
        else if (auto* a = node.getArray())
        {
            for (auto& e : *a)
                forgetAutomationKeyNames (e);
        }
    }

    struct ScratchFolder
    {
        juce::File folder { lumivar::test::uniqueTempFolder ("lumivar-app") };
        ScratchFolder()     { folder.createDirectory(); folder.getChildFile ("home").createDirectory(); }
        ~ScratchFolder()    { lumivar::test::removeFolder (folder); }
        juce::File home() const                         { return folder.getChildFile ("home"); }
        juce::File file (const juce::String& n) const   { return folder.getChildFile (n); }
    };
}

TEST (LumivarApplication, ANewProjectSavedToDiskOpensHeadlessAndComesBackIdentical)
{
    ScratchFolder scratch;
    const auto project = scratch.file ("new.vesk");
    ASSERT_EQ (runDriver ({ "--new", "--save", project.getFullPathName() }, scratch.home()), 0);

    const auto saved = readProject (project);
    const juce::StringArray expectedKeys { "projectSettings", "interfaces", "fixtureType", "channelFamilies", "programmer", "curvePreset" };
    EXPECT_EQ (appKeysOf (saved).joinIntoString (" "), expectedKeys.joinIntoString (" "));
    EXPECT_EQ (saved["interfaces"]["items"][0]["niceName"].toString(), "DMX Universe 1");
    EXPECT_EQ (saved["fixtureType"]["items"][0]["niceName"].toString(), "Channel");
    EXPECT_EQ (saved["channelFamilies"]["items"].size(), 7);

    // The program opens it without a window, reports no error and, having
    // nothing changed, leaves the file as it was when it quits.
    const auto bytesBefore = project.loadFileAsString();
    ProcessRunner app;
    ASSERT_TRUE (app.start ({ LUMIVAR_APP_PATH, "-f", project.getFullPathName(), "-headless" },
                            { "HOME=" + scratch.home().getFullPathName() }));
    ASSERT_TRUE (app.waitForOutput ("started (headless)", 20000)) << app.getOutput();
    EXPECT_TRUE (app.getOutput().contains ("Session loaded")) << app.getOutput();
    ASSERT_TRUE (app.sendSignal (SIGTERM));
    EXPECT_EQ (app.waitForExit (20000), 0) << app.getOutput();
    EXPECT_FALSE (app.getOutput().contains ("[error]")) << app.getOutput();
    EXPECT_EQ (project.loadFileAsString(), bytesBefore);

    // Loaded in another process and saved again, it is the same project.
    const auto again = scratch.file ("again.vesk");
    ASSERT_EQ (runDriver ({ "--load", project.getFullPathName(), "--save", again.getFullPathName() }, scratch.home()), 0);
    EXPECT_EQ (juce::JSON::toString (readProject (again)), juce::JSON::toString (saved));
}

TEST (LumivarApplication, AnExportedSelectionImportedIntoAFreshProjectReproducesIt)
{
    ScratchFolder scratch;
    const auto original = scratch.file ("original.vesk");
    const auto exchange = scratch.file ("all.reder");
    const auto rebuilt = scratch.file ("rebuilt.vesk");

    ASSERT_EQ (runDriver ({ "--new", "--save", original.getFullPathName(), "--select-all", "--export", exchange.getFullPathName() },
                          scratch.home()), 0);
    ASSERT_EQ (runDriver ({ "--import", exchange.getFullPathName(), "--save", rebuilt.getFullPathName() }, scratch.home()), 0);

    const auto a = readProject (original);
    const auto b = readProject (rebuilt);
    // Keys of an automation curve are renamed uniquely ("Key 1") when they are
    // added outside a project load; their names are not what an import keeps.
    forgetAutomationKeyNames (a);
    forgetAutomationKeyNames (b);
    for (auto key : { "interfaces", "fixtureType", "channelFamilies" })
        EXPECT_EQ (juce::JSON::toString (b[key]), juce::JSON::toString (a[key])) << key;
}

// A new user's first start: no documents folder, nothing in the home folder.
// A crash right after start-up still leaves the trace and the new project.
TEST (LumivarApplication, ACrashOnAFreshAccountLeavesTheTraceAndTheNewProject)
{
    // An empty home; the crash leaves the instance socket in it (see removeFolder).
    ScratchFolder scratch;
    const juce::File home = scratch.home();
    ASSERT_TRUE (home.isDirectory() && home.getNumberOfChildFiles (juce::File::findFilesAndDirectories) == 0);

    ProcessRunner app;
    ASSERT_TRUE (app.start ({ LUMIVAR_APP_PATH, "-headless" },
                            { "HOME=" + home.getFullPathName(), "XDG_CONFIG_HOME=", "XDG_DATA_HOME=", "XDG_DOCUMENTS_DIR=" }));
    ASSERT_TRUE (app.waitForOutput ("New project ready", 20000)) << app.getOutput();
    ASSERT_TRUE (app.sendSignal (SIGSEGV));
    app.waitForExit (20000);
    EXPECT_TRUE (app.exitedFromSignal()) << app.getOutput();

    const juce::File folder = home.getChildFile ("Documents/Lumivar");
    const juce::File trace = folder.getChildFile ("crashlog.txt");
    const juce::File recovered = folder.getChildFile ("recovered_session.vesk");
    ASSERT_TRUE (trace.existsAsFile()) << app.getOutput();
    EXPECT_TRUE (trace.loadFileAsString().contains ("SIGSEGV"));
    ASSERT_TRUE (recovered.existsAsFile()) << app.getOutput();
    EXPECT_TRUE (recovered.loadFileAsString().contains ("\"DMX Universe 1\"")) << recovered.loadFileAsString().substring (0, 2000);
}

TEST (LumivarApplication, TheTestDriverFailsOnAFailedImportAndPrintsTheLog)
{
    ScratchFolder scratch;
    const auto broken = scratch.file ("broken.reder");
    broken.replaceWithText (juce::String::repeatedString ("[", 5000));
    const auto good = scratch.file ("good.reder");
    const auto otherKind = scratch.file ("show.v2");
    otherKind.replaceWithText ("{}");

    struct Case { const char* name; juce::StringArray steps; int exitCode; const char* printed; };
    const Case cases[] = {
        { "export then import", { "--new", "--select-all", "--export", good.getFullPathName(), "--import", good.getFullPathName() }, 0, "Session loaded in" },
        { "a broken exchange file", { "--new", "--import", broken.getFullPathName() }, 1, "broken.reder is not an exchange file, nothing imported (Line 1, column 401" },
        { "a missing file", { "--import", scratch.file ("absent.reder").getFullPathName() }, 1, "Could not read " },
        { "a file of another kind", { "--import", otherKind.getFullPathName() }, 1, "show.v2 is not imported: the console reads exchange (.reder)" },
    };
    for (auto& c : cases)
    {
        juce::StringArray args { LUMIVAR_TEST_DRIVER_PATH };
        args.addArray (c.steps);
        ProcessRunner driver;
        ASSERT_TRUE (driver.start (args, { "HOME=" + scratch.home().getFullPathName() })) << c.name;
        EXPECT_EQ (driver.waitForExit (60000), c.exitCode) << c.name << "\n" << driver.getOutput();
        EXPECT_TRUE (driver.getOutput().contains (c.printed)) << c.name << "\n" << driver.getOutput();
    }
}

TEST (LumivarApplication, ChannelTargetsFromThePreferencesResolveQuietlyOnEveryStart)
{
    ScratchFolder scratch;
    const auto project = scratch.file ("show.vesk");
    ASSERT_EQ (runDriver ({ "--new", "--save", project.getFullPathName() }, scratch.home()), 0);

    // The first start stores the targets in the preferences, the next ones read them.
    for (int run = 0; run < 2; ++run)
    {
        ProcessRunner app;
        ASSERT_TRUE (app.start ({ LUMIVAR_APP_PATH, "-f", project.getFullPathName(), "-headless" },
                                { "HOME=" + scratch.home().getFullPathName() }));
        ASSERT_TRUE (app.waitForOutput ("started (headless)", 30000)) << app.getOutput();
        ASSERT_TRUE (app.sendSignal (SIGTERM));
        EXPECT_EQ (app.waitForExit (20000), 0) << app.getOutput();
        EXPECT_FALSE (app.getOutput().contains ("Link is broken")) << run << "\n" << app.getOutput();
    }

    const auto settings = scratch.home().getChildFile (".Lumivar/Lumivar.settings").loadFileAsString();
    EXPECT_TRUE (settings.contains ("/color/channelTypes/red")) << settings;
    EXPECT_TRUE (settings.contains ("/position/channelTypes/tilt")) << settings;
}

// A test that gives the program a home of its own keeps it apart from the
// session it runs in: with the session's runtime folder (XDG_RUNTIME_DIR) it
// handed over to any console running there, a user's or another tree's,
// and quit at once.
TEST (LumivarApplication, AStartWithATestsOwnHomeIgnoresAConsoleRunningInTheSession)
{
    ScratchFolder scratch;
    const auto session = scratch.file ("session-run");
    ASSERT_TRUE (session.createDirectory());
    ASSERT_EQ (::chmod (session.getFullPathName().toRawUTF8(), 0700), 0);
    for (auto* name : { "a", "b" })
        ASSERT_TRUE (scratch.file (name).createDirectory());

    ProcessRunner running;
    ASSERT_TRUE (running.start ({ LUMIVAR_APP_PATH, "-headless" },
                                { "HOME=" + scratch.file ("a").getFullPathName(), "XDG_RUNTIME_DIR=" + session.getFullPathName() }));
    ASSERT_TRUE (running.waitForOutput ("started (headless)", 20000)) << running.getOutput();

    const auto* before = std::getenv ("XDG_RUNTIME_DIR");
    const std::string saved = before != nullptr ? before : "";
    ::setenv ("XDG_RUNTIME_DIR", session.getFullPathName().toRawUTF8(), 1);
    ProcessRunner test;
    const bool started = test.start ({ LUMIVAR_APP_PATH, "-headless" }, { "HOME=" + scratch.file ("b").getFullPathName() });
    if (before != nullptr)
        ::setenv ("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else
        ::unsetenv ("XDG_RUNTIME_DIR");
    ASSERT_TRUE (started);

    EXPECT_TRUE (test.waitForOutput ("started (headless)", 20000)) << test.getOutput();
    EXPECT_FALSE (test.getOutput().contains ("Handed over")) << test.getOutput();
    for (auto* p : { &test, &running })
    {
        p->sendSignal (SIGTERM);
        EXPECT_EQ (p->waitForExit (20000), 0) << p->getOutput();
    }
}
