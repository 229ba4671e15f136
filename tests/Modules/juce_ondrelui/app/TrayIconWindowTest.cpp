#include <csignal>
#include <gtest/gtest.h>

#include <juce_ondrelui/juce_ondrelui.h>
// After JUCE's headers: Xlib's macros would break them.
#include <X11/Xlib.h>

#include "helpers/CurlGet.h"
#include "helpers/FreePort.h"
#include "helpers/MessageLoop.h"
#include "helpers/ProcessRunner.h"
#include "helpers/TempFolder.h"
#include "helpers/TestPaths.h"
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
            if (! trayer.start ({ "/usr/bin/trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel",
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

    // The main window's title starts with the version; the icon's window is named apart.
    juce::StringArray mainWindowsOf (pid_t pid)  { return windowsOf (pid, "^Lumivar [0-9]"); }
    juce::StringArray trayIconsOf (pid_t pid)    { return windowsOf (pid, "^Lumivar tray icon$"); }

    /** The icon windows of the process, viewable or not (embedded, the tray host decides). */
    juce::StringArray trayIconWindowsOf (pid_t pid)
    {
        return lumivar::test::windowIdsIn (runTool ({ "xdotool", "search", "--all", "--pid", juce::String ((int) pid), "--name", "^Lumivar tray icon$" }));
    }

    /** The size of a window once the tray host has embedded it (its parent is
        no longer the root window) at least minimum × minimum, or the last
        size read if that never happens in time. */
    juce::Rectangle<int> embeddedSizeOf (const juce::String& window, int minimum)
    {
        juce::Rectangle<int> size;
        pumpUntil ([&]
        {
            const auto info = runTool ({ "xwininfo", "-tree", "-id", window });
            if (! info.contains ("Parent window id:") || info.fromFirstOccurrenceOf ("Parent window id:", false, false)
                                                                 .upToFirstOccurrenceOf ("\n", false, false).contains ("(the root window)"))
                return false;
            const auto geometry = runTool ({ "xwininfo", "-id", window });
            size = { geometry.fromFirstOccurrenceOf ("Width:", false, false).getIntValue(),
                     geometry.fromFirstOccurrenceOf ("Height:", false, false).getIntValue() };
            return size.getWidth() >= minimum && size.getHeight() >= minimum;
        }, 20000);
        return size;
    }

}

// Under Xvfb with a window manager, trayer as the tray host: the program
// starts with its icon and no window, a second start brings the window back
// (as a click on the icon does), and the close button sends it to the tray
// again instead of quitting.
TEST (TrayIconWindow, LaunchedIntoTheTrayTheWindowComesBackAndTheCloseButtonHidesIt)
{
    TrayHost host;
    ASSERT_TRUE (host.start()) << host.trayer.getOutput();

    TrayHome home;
    ASSERT_TRUE (home.dir.createDirectory());
    const int port = lumivar::test::freePort();
    ASSERT_GT (port, 0);
    home.writePreferences (port);
    const juce::StringArray env { "HOME=" + home.dir.getFullPathName() };

    ProcessRunner app;
    ASSERT_TRUE (app.start ({ LUMIVAR_APP_PATH, "-forceNoGL", "1" }, env));
    ASSERT_TRUE (app.waitForOutput ("New project ready", 20000)) << app.getOutput();
    ASSERT_TRUE (app.waitForOutput ("Server started on port " + juce::String (port), 20000)) << app.getOutput();

    // The icon's own window exists (named apart from the main window's title),
    // embedded at its own size, not as a sliver.
    juce::String icon;
    ASSERT_TRUE (pumpUntil ([&]
    {
        icon = runTool ({ "xdotool", "search", "--pid", juce::String ((int) app.getPid()), "--name", "^Lumivar tray icon$" });
        return icon.isNotEmpty();
    }, 20000)) << app.getOutput();
    EXPECT_TRUE (mainWindowsOf (app.getPid()).isEmpty());
    const auto embedded = embeddedSizeOf (icon.upToFirstOccurrenceOf ("\n", false, false).trim(), 16);
    EXPECT_GE (embedded.getWidth(), 16) << embedded.toString();
    EXPECT_GE (embedded.getHeight(), 16) << embedded.toString();

    // A second start hands over and brings the window back from the tray.
    ProcessRunner second;
    ASSERT_TRUE (second.start ({ LUMIVAR_APP_PATH, "-forceNoGL", "1" }, env));
    EXPECT_EQ (second.waitForExit (20000), 0) << second.getOutput();
    ASSERT_TRUE (pumpUntil ([&] { return mainWindowsOf (app.getPid()).size() == 1; }, 20000)) << app.getOutput();
    // Restored, the icon goes: one that comes again is the close's own.
    ASSERT_TRUE (pumpUntil ([&] { return trayIconWindowsOf (app.getPid()).isEmpty(); }, 20000)) << app.getOutput();

    // The close button hides the window again and shows the icon; the program keeps running.
    // Bringing the window forward may re-create its X window once, so the
    // close is sent again, each second, to the window found then.
    juce::uint32 lastSent = 0;
    ASSERT_TRUE (pumpUntil ([&]
    {
        const auto windows = mainWindowsOf (app.getPid());
        if (windows.isEmpty())
            return true;
        if (juce::Time::getMillisecondCounter() - lastSent > 1000)
        {
            sendDeleteWindow (windows[0]);
            lastSent = juce::Time::getMillisecondCounter();
        }
        return false;
    }, 20000)) << app.getOutput();
    ASSERT_TRUE (pumpUntil ([&] { return ! trayIconWindowsOf (app.getPid()).isEmpty(); }, 20000)) << app.getOutput();
    // Answered on the message thread after the close was handled: a quit it had started would have ended it first.
    EXPECT_TRUE (lumivar::test::curlGet ("127.0.0.1:" + juce::String (port) + "/?HOST_INFO").contains ("NAME")) << app.getOutput();
    EXPECT_FALSE (app.getOutput().contains ("Shut down"));

    ASSERT_TRUE (app.sendSignal (SIGTERM));
    EXPECT_EQ (app.waitForExit (20000), 0) << app.getOutput();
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
