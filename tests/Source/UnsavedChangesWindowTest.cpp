#include <csignal>
#include <gtest/gtest.h>

#include "helpers/CurlGet.h"
#include "helpers/FreePort.h"
#include "helpers/MessageLoop.h"
#include "helpers/OscSend.h"
#include "helpers/ProcessRunner.h"
#include "helpers/RemoteControlHome.h"
#include "helpers/TestPaths.h"
#include "helpers/WebSocketTestClient.h"
#include "helpers/WindowClose.h"
#include "helpers/X11Tools.h"

using namespace lumivar::test;

// Under Xvfb with a window manager: the real program with its window, on a
// copy of the example show, its remote control on. Every change a save would
// write marks the title and makes a quit, "New" or "Open" ask; the backups
// newer than the file go only with a save or a "Discard changes".
// Named: the window tests share one unit.
namespace unsavedChangesWindow
{
    constexpr const char* layerAddress = "/cuelist/1_NewCuelist/layer";

    /** The layer of the show's cuelist as the file holds it (1, the default, is not written). */
    int layerIn (const juce::File& show)
    {
        const auto parameters = juce::JSON::parse (show.loadFileAsString())["cuelist"]["items"][0]["parameters"];
        if (auto* list = parameters.getArray())
            for (auto& p : *list)
                if (p["controlAddress"].toString() == "/layer")
                    return (int) p["value"];
        return 1;
    }

    void pressKeys (const juce::String& combo)
    {
        runTool ({ "xdotool", "key", "--clearmodifiers", combo });
    }

    struct ConsoleOnShow
    {
        ScratchWithHome scratch { "lumivar-unsaved" };
        const juce::File show = scratch.file ("show.vesk");
        const juce::File backup = scratch.file ("show_autosave").getChildFile ("show_autosave_0.vesk");
        const int port = freePort();
        ProcessRunner app;
        juce::String window;

        bool start()
        {
            if (port <= 0 || ! juce::File (sourceDir()).getChildFile ("docs/examples/first-show.vesk").copyFileTo (show))
                return false;
            homeWithRemoteControl (scratch.home(), port);
            if (! app.start ({ LUMIVAR_APP_PATH, "-forceNoGL", "1", "-f", show.getFullPathName() },
                             { "HOME=" + scratch.home().getFullPathName() })
                || ! app.waitForOutput ("Session loaded", 30000)
                || ! app.waitForOutput ("Server started on port " + juce::String (port), 20000))
                return false;
            if (! pumpUntil ([&] { window = windowsOf (app.getPid())[0]; return window.isNotEmpty(); }, 20000)
                || ! pumpUntil ([&] { return title().contains ("show.vesk"); }, 20000))
                return false;
            runTool ({ "xdotool", "windowactivate", "--sync", window });
            runTool ({ "xdotool", "windowfocus", "--sync", window });
            return true;
        }

        juce::String title()                { return runTool ({ "xdotool", "getwindowname", window }); }
        int loads()
        {
            const auto out = app.getOutput();
            int n = 0;
            for (int i = out.indexOf ("Session loaded"); i >= 0; i = out.indexOf (i + 1, "Session loaded"))
                ++n;
            return n;
        }

        /** The names of the program's windows, for a failure's message. */
        juce::String windowNames()
        {
            juce::StringArray names;
            for (auto& w : windowsOf (app.getPid()))
                names.add (runTool ({ "xdotool", "getwindowname", w }));
            return names.joinIntoString (" | ");
        }
        bool titleMarked()                  { return title().endsWith (" *"); }
        bool waitForTitle (bool marked)     { return pumpUntil ([&] { return titleMarked() == marked; }, 20000); }
        bool questionShown()                { return ! windowsOf (app.getPid(), "Closing document").isEmpty(); }
        int layerNow()                      { return (int) juce::JSON::parse (curlGet ("127.0.0.1:" + juce::String (port) + layerAddress + "?VALUE"))["VALUE"][0]; }
        bool cuelistOn()                    { return (bool) juce::JSON::parse (curlGet ("127.0.0.1:" + juce::String (port) + "/cuelist/1_NewCuelist/isOn?VALUE"))["VALUE"][0]; }

        /** Sends the keys until the question shows (a busy program can lose a key). */
        bool ask (const std::function<void()>& request)
        {
            for (int attempt = 0; attempt < 3; ++attempt)
            {
                request();
                if (pumpUntil ([&] { return questionShown(); }, 10000))
                    return true;
            }
            return false;
        }

        /** Answers the question by its button's key ("s", "d", Escape) until it is gone. */
        bool answer (const juce::String& key)
        {
            for (int attempt = 0; attempt < 3; ++attempt)
            {
                pressKeys (key);
                if (pumpUntil ([&] { return ! questionShown(); }, 10000))
                    return true;
            }
            return false;
        }

        /** A backup newer than the show, as the auto-save leaves one. */
        bool plantBackup()
        {
            return backup.getParentDirectory().createDirectory()
                && show.copyFileTo (backup)
                && backup.setLastModificationTime (show.getLastModificationTime() + juce::RelativeTime::minutes (1));
        }

        ~ConsoleOnShow()
        {
            if (app.sendSignal (SIGKILL))
                app.waitForExit (20000);
        }
    };
}

using namespace unsavedChangesWindow;

// A set over OSC is no undoable step, yet a save would write it.
TEST (UnsavedChangesWindow, AnOscSetAsksAtTheCloseButtonAtNewAndAtCtrlQ)
{
    ConsoleOnShow console;
    ASSERT_TRUE (console.start()) << console.app.getOutput();
    ASSERT_FALSE (console.titleMarked()) << console.title();

    ASSERT_TRUE (oscSend (console.port, { layerAddress, "i", "37" }));
    ASSERT_TRUE (console.waitForTitle (true)) << console.title() << "\n" << console.app.getOutput();
    ASSERT_TRUE (console.plantBackup());

    // Cancel at the close button and at "New": the show and its backup stay.
    ASSERT_TRUE (console.ask ([&] { sendWindowCloseRequest (console.window); })) << console.app.getOutput();
    ASSERT_TRUE (console.answer ("Escape"));
    ASSERT_TRUE (console.ask ([] { pressKeys ("ctrl+n"); })) << console.app.getOutput();
    ASSERT_TRUE (console.answer ("Escape"));
    EXPECT_EQ (console.layerNow(), 37);
    EXPECT_TRUE (console.titleMarked()) << console.title();
    EXPECT_TRUE (console.backup.existsAsFile());

    // "Discard changes" at Ctrl+Q: the file keeps its layer, the backup of the dropped change goes.
    ASSERT_TRUE (console.ask ([] { pressKeys ("ctrl+q"); })) << console.app.getOutput();
    ASSERT_TRUE (console.answer ("d"));
    EXPECT_EQ (console.app.waitForExit (20000), 0) << console.app.getOutput();
    EXPECT_EQ (layerIn (console.show), 1);
    EXPECT_FALSE (console.backup.existsAsFile());
}

// An undo after a save changes what a save writes: the title and the question know it.
TEST (UnsavedChangesWindow, AnUndoAfterASaveMarksTheTitleAndOpenAsksToSaveIt)
{
    ConsoleOnShow console;
    ASSERT_TRUE (console.start()) << console.app.getOutput();

    {
        WebSocketTestClient ws (console.port);
        ws.sendText (juce::String (R"({"undoable:ADDRESS": [1, 37]})").replace ("ADDRESS", layerAddress));
        ASSERT_TRUE (console.waitForTitle (true)) << console.title() << "\n" << console.app.getOutput();
    }
    pressKeys ("ctrl+s");
    ASSERT_TRUE (console.waitForTitle (false)) << console.title() << "\n" << console.app.getOutput();
    ASSERT_EQ (layerIn (console.show), 37);

    pressKeys ("ctrl+z");
    ASSERT_TRUE (pumpUntil ([&] { return console.layerNow() == 1; }, 20000)) << console.app.getOutput();
    ASSERT_TRUE (console.waitForTitle (true)) << console.title() << "\n" << console.app.getOutput();

    // "Save" at "Open Last Document": the undone layer is written, then the file opens again.
    const int loadsBefore = console.loads();
    ASSERT_TRUE (console.ask ([] { pressKeys ("ctrl+shift+o"); })) << console.app.getOutput();
    ASSERT_TRUE (console.answer ("s"));
    EXPECT_TRUE (pumpUntil ([&] { return layerIn (console.show) == 1; }, 20000));
    ASSERT_TRUE (pumpUntil ([&] { return console.loads() > loadsBefore; }, 20000)) << console.app.getOutput();
    EXPECT_EQ (console.layerNow(), 1);
    ASSERT_TRUE (console.waitForTitle (false)) << console.title();

    // Saved: the close button asks nothing.
    ASSERT_TRUE (sendWindowCloseRequest (console.window));
    EXPECT_EQ (console.app.waitForExit (20000), 0) << console.windowNames() << "\n" << console.app.getOutput();
}

// Played, not changed: a cuelist's OFF, which resets its one-shot "Next
// cue" settings when they hold anything, leaves what a save writes as it
// was. The title stays clean and the close button quits without a question.
// (A GO writes its cue's "Last triggered" and the blackout key toggles a
// saved setting: the file keeps both.)
TEST (UnsavedChangesWindow, AShowPlayedButNotChangedAsksNothing)
{
    ConsoleOnShow console;
    ASSERT_TRUE (console.start()) << console.app.getOutput();
    const auto fileBefore = console.show.loadFileAsString();

    for (const char* address : { "/cuelist/1/off", "/cuelist/1/off" })
        ASSERT_TRUE (oscSend (console.port, { address }));
    // Answered after the messages before it: they are applied.
    ASSERT_FALSE (console.cuelistOn());

    // The title follows the saved form within a few of its watch's periods.
    pumpMessagesFor (1500);
    EXPECT_FALSE (console.titleMarked()) << console.title() << "\n" << console.app.getOutput();

    ASSERT_TRUE (sendWindowCloseRequest (console.window));
    EXPECT_EQ (console.app.waitForExit (20000), 0) << console.windowNames() << "\n" << console.app.getOutput();
    EXPECT_EQ (console.show.loadFileAsString(), fileBefore);
}
