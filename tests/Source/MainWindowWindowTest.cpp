#include <csignal>
#include <gtest/gtest.h>

#include "helpers/CurlGet.h"
#include "helpers/FreePort.h"
#include "helpers/MessageLoop.h"
#include "helpers/ProcessRunner.h"
#include "helpers/WebSocketTestClient.h"
#include "helpers/X11Tools.h"
#include "helpers/TempFolder.h"
#include "helpers/TestPaths.h"

using lumivar::test::ProcessRunner;
using lumivar::test::freePort;
using lumivar::test::runTool;
using lumivar::test::windowsOf;

namespace
{
    /** A home whose preferences turn the OSC remote control on, on the port. */
    void writeRemoteControlPreferences (const juce::File& home, int port)
    {
        auto settings = home.getChildFile (".Lumivar/Lumivar.settings");
        settings.getParentDirectory().createDirectory();
        juce::XmlElement xml ("PROPERTIES");
        auto* value = xml.createNewChildElement ("VALUE");
        value->setAttribute ("name", "globalSettings");
        value->setAttribute ("val", "{\"containers\": {\"oscRemoteControl\": {\"parameters\": ["
                                    "{\"controlAddress\": \"/enabled\", \"value\": true},"
                                    "{\"controlAddress\": \"/localPort\", \"value\": " + juce::String (port) + "}]}}}");
        xml.writeTo (settings);
    }
}

// Run under Xvfb with a window manager (scripts/lumivar.sh test).
TEST (MainWindowWindow, HeadlessWithADisplayOpensNoWindowAndStopsOnSigint)
{
    ASSERT_FALSE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty());
    struct Home
    {
        juce::File dir = lumivar::test::uniqueTempFolder ("lumivar-headless");
        ~Home()     { lumivar::test::removeFolder (dir); }
    } home;
    ASSERT_TRUE (home.dir.createDirectory());
    const int port = freePort();
    ASSERT_GT (port, 0);
    writeRemoteControlPreferences (home.dir, port);

    ProcessRunner app;
    ASSERT_TRUE (app.start ({ LUMIVAR_APP_PATH, "-headless" }, { "HOME=" + home.dir.getFullPathName() }));
    ASSERT_TRUE (app.waitForOutput ("started (headless)", 20000)) << app.getOutput();
    ASSERT_TRUE (app.waitForOutput ("Server started on port " + juce::String (port), 20000)) << app.getOutput();
    // Answered by the message loop, past the start where the window would be
    // made; a window not mapped yet is looked for too.
    ASSERT_TRUE (lumivar::test::curlGet ("127.0.0.1:" + juce::String (port) + "/?HOST_INFO").contains ("NAME")) << app.getOutput();
    const auto windows = lumivar::test::windowIdsIn (runTool ({ "xdotool", "search", "--pid", juce::String ((int) app.getPid()) }));
    EXPECT_TRUE (windows.isEmpty()) << windows.joinIntoString (" ");

    ASSERT_TRUE (app.sendSignal (SIGINT));
    EXPECT_EQ (app.waitForExit (20000), 0) << app.getOutput();
}

TEST (MainWindowWindow, AFreshHomeShowsTheBuiltInFramesInA1200By800Window)
{
    ProcessRunner app;
    ASSERT_TRUE (app.start ({ LUMIVAR_APP_PATH, "-forceNoGL", "1" }));
    ASSERT_TRUE (app.waitForOutput ("started", 20000)) << app.getOutput();

    juce::StringArray windows;
    ASSERT_TRUE (lumivar::test::pumpUntil ([&]
    {
        windows = windowsOf (app.getPid());
        windows.removeEmptyStrings();
        return ! windows.isEmpty();
    }, 20000));

    const auto geometry = runTool ({ "xdotool", "getwindowgeometry", windows[0] });
    EXPECT_TRUE (geometry.contains ("Geometry: 1200x800")) << geometry;

    // Pixel probes of the window: the frames' headers (FF363636) and bodies (FF222222).
    const auto shot = juce::File::createTempFile (".png");
    bool sawHeader = false, sawBody = false;
    ASSERT_TRUE (lumivar::test::pumpUntil ([&]
    {
        runTool ({ "import", "-window", windows[0], shot.getFullPathName() });
        const auto image = juce::ImageFileFormat::loadFrom (shot);
        if (! image.isValid())
            return false;
        for (int y = 0; y < image.getHeight(); y += 2)
            for (int x = 0; x < image.getWidth(); x += 7)
            {
                const auto c = image.getPixelAt (x, y).getARGB() & 0xFFFFFF;
                sawHeader = sawHeader || c == 0x363636;
                sawBody = sawBody || c == 0x222222;
            }
        return sawHeader && sawBody;
    }, 20000));
    shot.deleteFile();

    ASSERT_TRUE (app.sendSignal (SIGTERM));
    EXPECT_EQ (app.waitForExit (20000), 0) << app.getOutput();
}

// The title marks unsaved changes with " *": a fresh session has none, an
// undoable edit from outside (a rename through the remote control) adds it.
TEST (MainWindowWindow, TheTitleMarksUnsavedChanges)
{
    // Deleted after the runner has ended the program, with the instance
    // socket the killed program leaves (removeFolder, not deleteRecursively).
    struct Home
    {
        juce::File dir = lumivar::test::uniqueTempFolder ("lumivar-title");
        ~Home()     { lumivar::test::removeFolder (dir); }
    } homeHolder;
    const auto home = homeHolder.dir;
    ASSERT_TRUE (home.createDirectory());
    const int port = freePort();
    ASSERT_GT (port, 0);
    writeRemoteControlPreferences (home, port);

    ProcessRunner app;
    ASSERT_TRUE (app.start ({ LUMIVAR_APP_PATH, "-forceNoGL", "1" }, { "HOME=" + home.getFullPathName() }));
    ASSERT_TRUE (app.waitForOutput ("New project ready", 20000)) << app.getOutput();
    ASSERT_TRUE (app.waitForOutput ("Server started on port " + juce::String (port), 20000)) << app.getOutput();

    juce::StringArray windows;
    ASSERT_TRUE (lumivar::test::pumpUntil ([&]
    {
        windows = windowsOf (app.getPid());
        return ! windows.isEmpty();
    }, 20000));
    auto title = [&] { return runTool ({ "xdotool", "getwindowname", windows[0] }); };
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return title().startsWith ("Lumivar"); }, 20000)) << title();
    // Nothing to save yet: "New" reads the saved form itself (marking the
    // title if it moved) rather than waiting for the watch that marks it, and
    // starts a new project unasked; a question would hold it back.
    runTool ({ "xdotool", "windowactivate", "--sync", windows[0] });
    runTool ({ "xdotool", "windowfocus", "--sync", windows[0] });
    ASSERT_TRUE (app.repeatUntilLogged ([] { runTool ({ "xdotool", "key", "--clearmodifiers", "ctrl+n" }); }, "New project ready", 3, 10000))
        << windowsOf (app.getPid()).joinIntoString (" ") << "\n" << app.getOutput();
    EXPECT_FALSE (title().endsWith (" *")) << title();

    {
        lumivar::test::WebSocketTestClient ws (port);
        ws.sendText (R"({"COMMAND": "RENAME", "DATA": {"address": "/interfaces/dMXUniverse1", "name": "Stage"}})");
        EXPECT_TRUE (lumivar::test::pumpUntil ([&] { return title().endsWith (" *"); }, 20000)) << title() << "\n" << app.getOutput();
    }
    // With unsaved changes a quit asks first: the runner kills the program.
}
