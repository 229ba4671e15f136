#include <csignal>
#include <gtest/gtest.h>

#include <juce_ondrelui/juce_ondrelui.h>
// After JUCE's headers: Xlib's macros would break them.
#include <X11/Xlib.h>

#include "helpers/FreePort.h"
#include "helpers/MessageLoop.h"
#include "helpers/ProcessRunner.h"
#include "helpers/TempFolder.h"
#include "helpers/TestPaths.h"
#include "helpers/WebSocketTestClient.h"
#include "helpers/X11Tools.h"

using lumivar::test::ProcessRunner;
using lumivar::test::pumpUntil;
using lumivar::test::runTool;
using lumivar::test::windowsOf;

namespace
{
    /** A home whose preferences launch minimised, close to the tray and turn
        the remote control on (to make an unsaved change from outside). */
    struct TrayHome
    {
        juce::File dir = lumivar::test::uniqueTempFolder ("lumivar-tray");
        ~TrayHome()     { lumivar::test::removeFolder (dir); }

        void writePreferences (int remotePort)
        {
            auto settings = dir.getChildFile (".Lumivar/Lumivar.settings");
            settings.getParentDirectory().createDirectory();
            juce::XmlElement xml ("PROPERTIES");
            auto* value = xml.createNewChildElement ("VALUE");
            value->setAttribute ("name", "globalSettings");
            value->setAttribute ("val", "{\"containers\": {"
                                        "\"startupAndUpdate\": {\"parameters\": [{\"controlAddress\": \"/launchMinimized\", \"value\": true},"
                                        "{\"controlAddress\": \"/checkUpdatesOnStartup\", \"value\": false},"
                                        "{\"controlAddress\": \"/updateHelpOnStartup\", \"value\": false}]},"
                                        "\"interface\": {\"parameters\": [{\"controlAddress\": \"/closeToSystemTray\", \"value\": true}]},"
                                        "\"oscRemoteControl\": {\"parameters\": [{\"controlAddress\": \"/enabled\", \"value\": true},"
                                        "{\"controlAddress\": \"/localPort\", \"value\": " + juce::String (remotePort) + "}]}}}");
            xml.writeTo (settings);
        }
    };

    /** A tray host on this display for the test's length. */
    struct TrayHost
    {
        ProcessRunner trayer;

        bool start()
        {
            if (! trayer.start ({ "trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel",
                                  "--width", "120", "--height", "32", "--SetDockType", "false" }))
                return false;
            return pumpUntil ([] { return juce::OndrelApplication::TrayIcon::isTrayHostPresent(); }, 20000);
        }
    };

    /** What a window's close button sends: WM_DELETE_WINDOW, as the window manager would. */
    void sendDeleteWindow (const juce::String& windowId)
    {
        Display* display = XOpenDisplay (nullptr);
        ASSERT_NE (display, nullptr);
        XEvent ev {};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = (Window) windowId.getLargeIntValue();
        ev.xclient.message_type = XInternAtom (display, "WM_PROTOCOLS", False);
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = (long) XInternAtom (display, "WM_DELETE_WINDOW", False);
        ev.xclient.data.l[1] = CurrentTime;
        XSendEvent (display, ev.xclient.window, False, NoEventMask, &ev);
        XFlush (display);
        XCloseDisplay (display);
    }

    juce::StringArray mainWindowsOf (pid_t pid)  { return windowsOf (pid, "^Lumivar"); }
    juce::StringArray trayIconsOf (pid_t pid)    { return windowsOf (pid, "^Lumivar tray icon$"); }

    void clickWindow (const juce::String& window, int button)
    {
        const auto geometry = runTool ({ "xdotool", "getwindowgeometry", window });
        const auto size = geometry.fromFirstOccurrenceOf ("Geometry: ", false, false).upToFirstOccurrenceOf ("\n", false, false);
        const int w = size.upToFirstOccurrenceOf ("x", false, false).getIntValue();
        const int h = size.fromFirstOccurrenceOf ("x", false, false).getIntValue();
        runTool ({ "xdotool", "mousemove", "--window", window, juce::String (juce::jmax (1, w / 2)),
                   juce::String (juce::jmax (1, h / 2)), "click", juce::String (button) });
    }
}

// Under Xvfb with a window manager, trayer as the tray host: the program
// starts with only its icon, a click brings the window back, the close button
// sends it to the tray again, and the tray's "Exit" asks about unsaved changes.
TEST (TrayIconWindow, LaunchedIntoTheTrayTheIconRestoresTheWindowAndExitAsksToSave)
{
    TrayHost host;
    ASSERT_TRUE (host.start()) << host.trayer.getOutput();

    TrayHome home;
    ASSERT_TRUE (home.dir.createDirectory());
    const int port = lumivar::test::freePort();
    ASSERT_GT (port, 0);
    home.writePreferences (port);

    ProcessRunner app;
    ASSERT_TRUE (app.start ({ LUMIVAR_APP_PATH, "-forceNoGL", "1" }, { "HOME=" + home.dir.getFullPathName() }));
    ASSERT_TRUE (app.waitForOutput ("New project ready", 20000)) << app.getOutput();

    ASSERT_TRUE (pumpUntil ([&] { return trayIconsOf (app.getPid()).size() == 1; }, 20000)) << app.getOutput();
    EXPECT_TRUE (mainWindowsOf (app.getPid()).isEmpty());

    // A left click on the icon: the window comes back and the icon goes.
    clickWindow (trayIconsOf (app.getPid())[0], 1);
    ASSERT_TRUE (pumpUntil ([&] { return mainWindowsOf (app.getPid()).size() == 1; }, 20000)) << app.getOutput();
    EXPECT_TRUE (pumpUntil ([&] { return trayIconsOf (app.getPid()).isEmpty(); }, 20000));

    // The close button leaves only the icon.
    sendDeleteWindow (mainWindowsOf (app.getPid())[0]);
    ASSERT_TRUE (pumpUntil ([&] { return trayIconsOf (app.getPid()).size() == 1
                                          && mainWindowsOf (app.getPid()).isEmpty(); }, 20000)) << app.getOutput();

    // An unsaved change, then "Exit" from the icon's menu: the save prompt shows.
    ASSERT_TRUE (app.waitForOutput ("Server started on port " + juce::String (port), 20000)) << app.getOutput();
    {
        lumivar::test::WebSocketTestClient ws (port);
        ws.sendText (R"({"COMMAND": "RENAME", "DATA": {"address": "/interfaces/dMXUniverse1", "name": "Stage"}})");
        ASSERT_TRUE (app.waitForOutput ("Stage", 20000)) << app.getOutput();
    }

    auto menus = [&]
    {
        juce::StringArray others;
        for (auto& w : windowsOf (app.getPid()))
            if (! trayIconsOf (app.getPid()).contains (w))
                others.add (w);
        return others;
    };
    clickWindow (trayIconsOf (app.getPid())[0], 3);
    ASSERT_TRUE (pumpUntil ([&] { return menus().size() == 1; }, 20000)) << app.getOutput();
    clickWindow (menus()[0], 1);
    EXPECT_TRUE (pumpUntil ([&] { return windowsOf (app.getPid(), "^Closing document").size() == 1; }, 20000))
        << app.getOutput();
    // The prompt is left open: the runner kills the program.
}

// No tray host: the window is minimised instead, so it can always come back.
TEST (TrayIconWindow, WithoutATrayHostTheWindowIsMinimisedInsteadOfHidden)
{
    ASSERT_FALSE (juce::OndrelApplication::TrayIcon::isTrayHostPresent());

    TrayHome home;
    ASSERT_TRUE (home.dir.createDirectory());
    home.writePreferences (lumivar::test::freePort());

    ProcessRunner app;
    ASSERT_TRUE (app.start ({ LUMIVAR_APP_PATH, "-forceNoGL", "1" }, { "HOME=" + home.dir.getFullPathName() }));
    ASSERT_TRUE (app.waitForOutput ("New project ready", 20000)) << app.getOutput();

    // A minimised window is iconic: not listed as visible, still managed.
    juce::String state;
    ASSERT_TRUE (pumpUntil ([&]
    {
        for (auto& w : juce::StringArray::fromLines (runTool ({ "xdotool", "search", "--pid", juce::String ((int) app.getPid()), "--name", "^Lumivar" })))
        {
            state = runTool ({ "xprop", "-id", w.trim(), "WM_STATE" });
            if (state.contains ("Iconic"))
                return true;
        }
        return false;
    }, 20000)) << state << "\n" << app.getOutput();
    EXPECT_TRUE (trayIconsOf (app.getPid()).isEmpty());

    ASSERT_TRUE (app.sendSignal (SIGTERM));
    EXPECT_EQ (app.waitForExit (20000), 0) << app.getOutput();
}
