#include <csignal>
#include <gtest/gtest.h>

#include "helpers/CurlGet.h"
#include "helpers/FreePort.h"
#include "helpers/MessageLoop.h"
#include "helpers/OscSend.h"
#include "helpers/ProcessRunner.h"
#include "helpers/RemoteControlHome.h"
#include "helpers/ScreenGrab.h"
#include "helpers/TestPaths.h"
#include "helpers/WebSocketTestClient.h"
#include "helpers/WindowClose.h"
#include "helpers/X11Tools.h"
#include "ExampleShowLayer.h"

using namespace lumivar::test;

// Under Xvfb with a window manager: the real program with its window, on a
// copy of the example show, its remote control on. Every change a save would
// write marks the title and makes a quit, "New" or "Open" ask; the backups
// newer than the file go only with a save or a "Discard changes".
// Named: the window tests share one unit.
namespace unsavedChangesWindow
{
    constexpr const char* layerAddress = exampleLayerAddress;

    /** A run of the real program on a copy of the example show, its remote
        control on; reopened on the same show and home as often as a test asks. */
    struct ConsoleOnShow
    {
        ScratchWithHome scratch { "lumivar-unsaved" };
        const juce::File show = scratch.file ("show.vesk");
        const juce::File backup = scratch.file ("show_autosave").getChildFile ("show_autosave_0.vesk");
        const int port = freePort();
        /** Further preferences: entries of the settings' "containers" (JSON text). */
        juce::String preferences;
        /** A change to the example show before it is written. */
        std::function<void (juce::var&)> shapeShow;

        ProcessRunner runs[3];
        int run = 0;
        /** The first run, which most tests are about. */
        ProcessRunner& app = runs[0];
        juce::String window;

        bool start()
        {
            if (port <= 0 || ! writeShow())
                return false;
            homeWithRemoteControl (scratch.home(), port, preferences);
            return launch (true);
        }

        /** The next run, once the one before ended; with waitForShow until the
            show is loaded and the window titled with it. */
        bool reopen (bool waitForShow)
        {
            if (run + 1 >= (int) std::size (runs))
                return false;
            ++run;
            return launch (waitForShow);
        }

        ProcessRunner& current()            { return runs[run]; }

        bool writeShow()
        {
            const auto example = juce::File (sourceDir()).getChildFile ("docs/examples/first-show.vesk");
            if (shapeShow == nullptr)
                return example.copyFileTo (show);
            auto data = juce::JSON::parse (example.loadFileAsString());
            shapeShow (data);
            return show.replaceWithText (juce::JSON::toString (data));
        }

        bool launch (bool waitForShow)
        {
            auto& p = current();
            if (! p.start ({ LUMIVAR_APP_PATH, "-forceNoGL", "1", "-f", show.getFullPathName() },
                           { "HOME=" + scratch.home().getFullPathName() })
                || ! pumpUntil ([&] { window = windowsOf (p.getPid())[0]; return window.isNotEmpty(); }, 30000))
                return false;
            if (waitForShow
                && (! p.waitForOutput ("Session loaded", 30000)
                    || ! p.waitForOutput ("Server started on port " + juce::String (port), 20000)
                    || ! pumpUntil ([&] { return title().contains ("show.vesk"); }, 20000)))
                return false;
            runTool ({ "xdotool", "windowactivate", "--sync", window });
            runTool ({ "xdotool", "windowfocus", "--sync", window });
            return true;
        }

        juce::String title()                { return runTool ({ "xdotool", "getwindowname", window }); }
        int loads()
        {
            const auto out = current().getOutput();
            int n = 0;
            for (int i = out.indexOf ("Session loaded"); i >= 0; i = out.indexOf (i + 1, "Session loaded"))
                ++n;
            return n;
        }

        /** The names of the program's windows, for a failure's message. */
        juce::String windowNames()
        {
            juce::StringArray names;
            for (auto& w : windowsOf (current().getPid()))
                names.add (runTool ({ "xdotool", "getwindowname", w }));
            return names.joinIntoString (" | ");
        }
        bool titleMarked()                  { return title().endsWith (" *"); }
        bool waitForTitle (bool marked)     { return pumpUntil ([&] { return titleMarked() == marked; }, 20000); }
        bool questionShown()                { return ! windowsOf (current().getPid(), "Closing document").isEmpty(); }
        bool restoreQuestionShown()         { return ! windowsOf (current().getPid(), "Restore autosave").isEmpty(); }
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

        /** The files of the show's backup folder newer than the show, by name. */
        juce::String backupsNewerThanTheShow()
        {
            juce::StringArray names;
            for (auto& f : backup.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*.vesk"))
                if (f.getLastModificationTime() > show.getLastModificationTime())
                    names.add (f.getFileName());
            return names.joinIntoString (", ");
        }

        /** The window's client area on the screen, to click at its panels. */
        juce::Rectangle<int> clientArea()   { return windowGeometry (window); }

        ~ConsoleOnShow()
        {
            for (auto& p : runs)
                if (p.getPid() > 0 && p.sendSignal (SIGKILL))
                    p.waitForExit (20000);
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
    EXPECT_EQ (exampleLayerIn (console.show), 1);
    EXPECT_FALSE (console.backup.existsAsFile());
}

// A signal quits as Ctrl+Q does: with a change it asks, and the program runs
// on until the question is answered. Cancel keeps it running with the change;
// the next signal asks again, and "Discard changes" ends the run with exit
// code 0 and the file as it was.
TEST (UnsavedChangesWindow, ASignalWithAChangeAsksAndTheRunGoesOnUntilAnswered)
{
    ConsoleOnShow console;
    ASSERT_TRUE (console.start()) << console.app.getOutput();
    ASSERT_TRUE (oscSend (console.port, { layerAddress, "i", "37" }));
    ASSERT_TRUE (console.waitForTitle (true)) << console.title() << "\n" << console.app.getOutput();

    for (int sig : { SIGTERM, SIGHUP })
    {
        SCOPED_TRACE (sig);
        ASSERT_TRUE (console.ask ([&] { console.app.sendSignal (sig); })) << console.app.getOutput();
        ASSERT_TRUE (console.answer ("Escape"));
        // Answered by an HTTP request after the cancel: still running, the change held.
        EXPECT_EQ (console.layerNow(), 37) << console.app.getOutput();
        EXPECT_TRUE (console.titleMarked()) << console.title();
    }

    ASSERT_TRUE (console.ask ([&] { console.app.sendSignal (SIGINT); })) << console.app.getOutput();
    ASSERT_TRUE (console.answer ("d"));
    EXPECT_EQ (console.app.waitForExit (20000), 0) << console.app.getOutput();
    EXPECT_FALSE (console.app.exitedFromSignal());
    EXPECT_EQ (exampleLayerIn (console.show), 1);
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
    ASSERT_EQ (exampleLayerIn (console.show), 37);

    pressKeys ("ctrl+z");
    ASSERT_TRUE (pumpUntil ([&] { return console.layerNow() == 1; }, 20000)) << console.app.getOutput();
    ASSERT_TRUE (console.waitForTitle (true)) << console.title() << "\n" << console.app.getOutput();

    // "Save" at "Open Last Document": the undone layer is written, then the file opens again.
    const int loadsBefore = console.loads();
    ASSERT_TRUE (console.ask ([] { pressKeys ("ctrl+shift+o"); })) << console.app.getOutput();
    ASSERT_TRUE (console.answer ("s"));
    EXPECT_TRUE (pumpUntil ([&] { return exampleLayerIn (console.show) == 1; }, 20000));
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

namespace unsavedChangesWindow
{
    /** "Auto-save time" at its shortest, a minute: the first tick comes a minute after the start. */
    const char* const autosaveEveryMinute = "\"saveAndLoad\": {\"parameters\": [{\"controlAddress\": \"/auto_saveTime\", \"value\": 1}]}";

    /** An undoable set of the cuelist's layer, as the window's own edits are;
        true once the console holds it. */
    bool setLayerUndoable (ConsoleOnShow& console, int layer)
    {
        WebSocketTestClient ws (console.port);
        ws.sendText (juce::String (R"({"undoable:ADDRESS": [1, LAYER]})").replace ("ADDRESS", layerAddress).replace ("LAYER", juce::String (layer)));
        return pumpUntil ([&] { return console.layerNow() == layer; }, 20000);
    }

    /** Ctrl+Q until the program ends (a busy program can lose a key): its
        exit code; -2 when it asked instead, -1 when it did not end. */
    int quitFromTheKeyboard (ConsoleOnShow& console)
    {
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            pressKeys ("ctrl+q");
            const int code = console.current().waitForExit (10000);
            if (code != -1 || console.current().exitedFromSignal())
                return code;
            if (console.questionShown())
                return -2;
        }
        return -1;
    }

    /** Ctrl+S until the program says it saved (a busy program can lose a
        key; a repeat's save comes before the next change), then until the
        title has lost its mark. A title without a mark proves no save: one
        not marked yet shows none before the key is handled. */
    bool saveFromTheKeyboard (ConsoleOnShow& console)
    {
        return console.current().repeatUntilLogged ([] { pressKeys ("ctrl+s"); }, "File saved.", 3, 20000)
            && console.waitForTitle (false);
    }
}

// A save is a kept copy: the auto-save's tick after it writes nothing, the
// quit asks nothing and leaves no backup, and the next opening loads the
// show without a restore question.
TEST (UnsavedChangesWindow, AfterASaveTheTickBacksUpNothingAndTheNextOpeningAsksNothing)
{
    ConsoleOnShow console;
    console.preferences = autosaveEveryMinute;
    ASSERT_TRUE (console.start()) << console.app.getOutput();

    // "Nothing to back up" is said once per quiet spell, and only a backup
    // ends one: the change is backed up at a tick before the save, so that
    // the tick after the save has something to say. (Without it, a first
    // tick before the change says it, and the tick after the save is silent.)
    const int changed = console.app.outputMark();
    ASSERT_TRUE (setLayerUndoable (console, 37)) << console.app.getOutput();
    ASSERT_TRUE (console.waitForTitle (true)) << console.title() << "\n" << console.app.getOutput();
    ASSERT_TRUE (console.app.waitForOutputAfter (changed, "Saved backup to", 150000)) << console.app.getOutput();
    ASSERT_TRUE (saveFromTheKeyboard (console)) << console.title() << "\n" << console.app.getOutput();
    ASSERT_EQ (exampleLayerIn (console.show), 37);

    // The first tick after the save finds nothing to back up and says so.
    const int saved = console.app.outputMark();
    ASSERT_TRUE (console.app.waitForOutputAfter (saved, "Nothing to back up: " + console.show.getFullPathName(), 150000)) << console.app.getOutput();
    EXPECT_EQ (console.app.getOutput().indexOf (saved, "Saved backup"), -1) << console.app.getOutput();
    EXPECT_EQ (console.backupsNewerThanTheShow(), "");

    EXPECT_EQ (quitFromTheKeyboard (console), 0) << console.windowNames() << "\n" << console.app.getOutput();
    EXPECT_EQ (console.backupsNewerThanTheShow(), "");

    // Loaded at once: a restore question would have held the load back.
    ASSERT_TRUE (console.reopen (true)) << console.windowNames() << "\n" << console.current().getOutput();
    EXPECT_FALSE (console.restoreQuestionShown()) << console.windowNames();
    EXPECT_EQ (console.layerNow(), 37);
    // Opened clean: the quit reads the saved form itself, without waiting
    // for the watch that marks the title, and asks nothing.
    EXPECT_EQ (quitFromTheKeyboard (console), 0) << console.windowNames() << "\n" << console.current().getOutput();
}

// The control case: a change after the save is backed up at the tick, and
// after a kill the next opening asks to restore it; "Yes" brings it back.
TEST (UnsavedChangesWindow, AChangeAfterASaveIsBackedUpAndAskedForAfterAKill)
{
    ConsoleOnShow console;
    console.preferences = autosaveEveryMinute;
    ASSERT_TRUE (console.start()) << console.app.getOutput();

    ASSERT_TRUE (setLayerUndoable (console, 37)) << console.app.getOutput();
    ASSERT_TRUE (saveFromTheKeyboard (console)) << console.title() << "\n" << console.app.getOutput();
    ASSERT_EQ (exampleLayerIn (console.show), 37);
    // Only the backup of what follows the save counts.
    const int saved = console.app.outputMark();
    ASSERT_TRUE (oscSend (console.port, { layerAddress, "i", "5" }));
    ASSERT_TRUE (console.waitForTitle (true)) << console.title() << "\n" << console.app.getOutput();
    ASSERT_TRUE (console.app.waitForOutputAfter (saved, "Saved backup to", 150000)) << console.app.getOutput();
    EXPECT_NE (console.backupsNewerThanTheShow(), "");

    ASSERT_TRUE (console.app.sendSignal (SIGKILL));
    console.app.waitForExit (20000);
    ASSERT_EQ (exampleLayerIn (console.show), 37);

    ASSERT_TRUE (console.reopen (false)) << console.current().getOutput();
    ASSERT_TRUE (pumpUntil ([&] { return console.restoreQuestionShown(); }, 30000)) << console.windowNames() << "\n" << console.current().getOutput();
    // Nothing is open yet: nothing to save either.
    EXPECT_FALSE (pumpUntil ([&] { return console.titleMarked(); }, 1000)) << console.title();
    for (int attempt = 0; attempt < 3 && console.restoreQuestionShown(); ++attempt)
    {
        pressKeys ("Return");
        pumpUntil ([&] { return ! console.restoreQuestionShown(); }, 10000);
    }
    ASSERT_TRUE (console.current().waitForOutput ("Session loaded", 30000)) << console.current().getOutput();
    ASSERT_TRUE (console.current().waitForOutput ("Server started on port " + juce::String (console.port), 20000));
    EXPECT_EQ (console.layerNow(), 5);
    EXPECT_EQ (exampleLayerIn (console.show), 5);
}

namespace unsavedChangesWindow
{
    /** The example show laid out as three panels side by side, each where a
        click can find it: "Fixtures" (x 0 to 380), "Outliner" (380 to 700)
        and "Inspector" (700 to 1200), in the window's 1200 x 800. */
    void layOutListOutlinerAndInspector (juce::var& show)
    {
        auto object = [] (std::initializer_list<std::pair<const char*, juce::var>> properties)
        {
            juce::var o (new juce::DynamicObject());
            for (auto& p : properties)
                o.getDynamicObject()->setProperty (p.first, p.second);
            return o;
        };
        auto panel = [&] (int width, const char* name)
        {
            return object ({ { "type", 0 }, { "width", width }, { "height", 760 }, { "currentContent", name },
                             { "tabs", juce::Array<juce::var> { object ({ { "name", name } }) } } });
        };
        auto row = object ({ { "type", 1 }, { "width", 1200 }, { "height", 760 }, { "direction", 1 },
                             { "shifters", juce::Array<juce::var> { panel (380, "Fixtures"), panel (320, "Outliner"), panel (500, "Inspector") } } });
        auto main = object ({ { "type", 1 }, { "width", 1200 }, { "height", 760 }, { "direction", 2 },
                              { "shifters", juce::Array<juce::var> { row } } });
        show.getDynamicObject()->setProperty ("layout", object ({ { "mainLayout", main }, { "windows", juce::var() } }));
    }

    /** Places in that layout, from the window's top left. */
    const juce::Point<int> fixtureInTheList { 47, 63 }, projectSettingsInTheOutliner { 455, 57 },
                           fixturesExpanderInTheOutliner { 393, 216 }, firstFixtureInTheOutliner { 470, 236 },
                           fontReloadDelayLabel { 769, 426 }, itsExpressionField { 954, 444 };
    const juce::Rectangle<int> outlinerArea { 385, 40, 310, 750 }, inspectorArea { 705, 40, 490, 750 };

    struct LaidOutConsole : ConsoleOnShow
    {
        LaidOutConsole()    { shapeShow = layOutListOutlinerAndInspector; }

        juce::Image grab (juce::Rectangle<int> area)   { return grabScreenArea (area + clientArea().getPosition()); }
        juce::Image inspector()                         { return grab (inspectorArea); }

        /** Waits until the area of the window shows something else than before. */
        bool seeChange (const juce::Image& before, juce::Rectangle<int> area, int timeoutMs = 5000)
        {
            return pumpUntil ([&] { return differingPixels (before, grab (area), area.withZeroOrigin()) > 100; }, timeoutMs);
        }

        /** The pointer's move and click, queued in that order for the program. */
        void click (juce::Point<int> at, int button = 1)
        {
            const auto screen = clientArea().getPosition() + at;
            runTool ({ "xdotool", "mousemove", juce::String (screen.x), juce::String (screen.y), "click", juce::String (button) });
        }

        /** Clicks until the area shows something else (a busy program can lose
            a click); only for a click that a late first one makes no harm of. */
        bool clickAndSee (juce::Point<int> at, juce::Rectangle<int> area)
        {
            const auto before = grab (area);
            for (int attempt = 0; attempt < 3; ++attempt)
            {
                click (at);
                if (seeChange (before, area))
                    return true;
            }
            return false;
        }

        bool clickAndSeeTheInspectorChange (juce::Point<int> at)    { return clickAndSee (at, inspectorArea); }

        /** The pop-up menus open now (the display is the test's own). */
        static int menusOpen()              { return windowsNamed ("^menu$").size(); }

        /** No " *" comes to the title within a few of the watch's periods. */
        bool titleStaysClean()          { return ! pumpUntil ([&] { return titleMarked(); }, 1200); }
    };
}

// Selecting an object shows it in the Inspector and changes nothing a save
// writes: a fixture in its list, the project settings and the fixture in the
// Outliner leave the title clean, and the quit asks nothing.
TEST (UnsavedChangesWindow, SelectingInAListAndInTheOutlinerMarksNothing)
{
    LaidOutConsole console;
    ASSERT_TRUE (console.start()) << console.app.getOutput();
    const auto fileBefore = console.show.loadFileAsString();
    ASSERT_TRUE (console.titleStaysClean()) << console.title();

    ASSERT_TRUE (console.clickAndSeeTheInspectorChange (fixtureInTheList)) << console.app.getOutput();
    EXPECT_TRUE (console.titleStaysClean()) << "fixture in its list: " << console.title();

    ASSERT_TRUE (console.clickAndSeeTheInspectorChange (projectSettingsInTheOutliner)) << console.app.getOutput();
    EXPECT_TRUE (console.titleStaysClean()) << "project settings in the Outliner: " << console.title();

    // Clicked once: a second click, should the first come late, would close the list again.
    const auto outlinerBefore = console.grab (outlinerArea);
    console.click (fixturesExpanderInTheOutliner);
    ASSERT_TRUE (console.seeChange (outlinerBefore, outlinerArea, 20000)) << console.app.getOutput();
    ASSERT_TRUE (console.clickAndSeeTheInspectorChange (firstFixtureInTheOutliner)) << console.app.getOutput();
    EXPECT_TRUE (console.titleStaysClean()) << "fixture in the Outliner: " << console.title();

    EXPECT_EQ (quitFromTheKeyboard (console), 0) << console.windowNames() << "\n" << console.app.getOutput();
    EXPECT_EQ (console.show.loadFileAsString(), fileBefore);
}

// A preference is no part of the show: typing one's expression leaves the
// title clean, the quit asks nothing, and the preferences file keeps the
// expression.
TEST (UnsavedChangesWindow, APreferencesExpressionMarksNothingAndIsKept)
{
    LaidOutConsole console;
    ASSERT_TRUE (console.start()) << console.app.getOutput();
    ASSERT_TRUE (console.titleStaysClean()) << console.title();

    // The preferences in the Inspector, then "Font reload delay" > "Control Mode" > "Expression":
    // each key waits for the menu it goes to.
    auto shown = console.inspector();
    pressKeys ("ctrl+comma");
    ASSERT_TRUE (console.seeChange (shown, inspectorArea));
    shown = console.inspector();
    console.click (fontReloadDelayLabel, 3);
    ASSERT_TRUE (pumpUntil ([] { return LaidOutConsole::menusOpen() == 1; }, 10000));
    for (int down = 0; down < 7; ++down)
        pressKeys ("Down");
    pressKeys ("Right");
    ASSERT_TRUE (pumpUntil ([] { return LaidOutConsole::menusOpen() == 2; }, 10000)) << "the control modes";
    pressKeys ("Down");
    pressKeys ("Return");
    ASSERT_TRUE (pumpUntil ([] { return LaidOutConsole::menusOpen() == 0; }, 10000));
    ASSERT_TRUE (console.seeChange (shown, inspectorArea)) << "the expression's field";

    // Its click, the keys and Return are queued in that order; the value shown follows.
    shown = console.inspector();
    console.click (itsExpressionField);
    runTool ({ "xdotool", "type", "--delay", "40", "200+100" });
    pressKeys ("Return");
    ASSERT_TRUE (console.seeChange (shown, inspectorArea)) << "the value the expression gives";
    EXPECT_TRUE (console.titleStaysClean()) << console.title();

    EXPECT_EQ (quitFromTheKeyboard (console), 0) << console.windowNames() << "\n" << console.app.getOutput();
    const auto preferences = console.scratch.home().getChildFile (".Lumivar/Lumivar.settings").loadFileAsString();
    EXPECT_TRUE (preferences.contains ("200+100")) << preferences.substring (0, 3000);
}

namespace unsavedChangesWindow
{
    /** A field of the fixture in the Inspector of that layout: where a click
        opens its editor, the area it draws in, two texts to type into it and
        what the file holds of it. */
    struct TypedField
    {
        const char* what;
        juce::Point<int> at;
        juce::Rectangle<int> area;
        const char* typed[2];
        std::function<juce::String (const juce::File&)> inFile;
    };

    juce::var savedValueIn (const juce::var& parameters, const char* address)
    {
        if (auto* list = parameters.getArray())
            for (auto& p : *list)
                if (p["controlAddress"].toString() == address)
                    return p["value"];
        return {};
    }

    const TypedField typedFields[] = {
        { "the fixture's Name", { 1025, 88 }, { 866, 78, 318, 21 }, { "Spot", "Wash" },
          [] (const juce::File& show) { return savedValueIn (juce::JSON::parse (show.loadFileAsString())["fixture"]["items"][0]["parameters"], "/name").toString(); } },
        { "its patch Address (a slider's box)", { 923, 382 }, { 880, 372, 90, 21 }, { "488", "256" },
          [] (const juce::File& show)
          {
              const auto fixture = juce::JSON::parse (show.loadFileAsString())["fixture"]["items"][0];
              return savedValueIn (fixture["containers"]["patch"]["items"][0]["parameters"], "/address").toString();
          } },
    };

    /** The field's editor opened, the old text selected and the text typed over
        it: true once the field shows it. Nothing commits it: no Return, no Tab,
        no click elsewhere. */
    bool typeInto (LaidOutConsole& console, const TypedField& field, const juce::String& text)
    {
        if (! console.clickAndSee (field.at, field.area))
            return false;
        const auto opened = console.grab (field.area);
        pressKeys ("ctrl+a");
        runTool ({ "xdotool", "type", "--delay", "40", text });
        return console.seeChange (opened, field.area);
    }

    /** The example show's fixture shown in the Inspector. */
    bool showTheFixture (LaidOutConsole& console)
    {
        return console.clickAndSeeTheInspectorChange (fixtureInTheList);
    }

    /** Typed into the field: Ctrl+S writes it; typed again: Ctrl+Q asks, and "Save" writes it. */
    void ctrlSAndCtrlQKeepWhatIsTypedInto (const TypedField& field)
    {
        LaidOutConsole console;
        ASSERT_TRUE (console.start()) << console.app.getOutput();
        ASSERT_TRUE (showTheFixture (console)) << console.app.getOutput();

        ASSERT_TRUE (typeInto (console, field, field.typed[0])) << console.app.getOutput();
        ASSERT_TRUE (saveFromTheKeyboard (console)) << console.title() << "\n" << console.app.getOutput();
        ASSERT_EQ (field.inFile (console.show), juce::String (field.typed[0]));

        ASSERT_TRUE (typeInto (console, field, field.typed[1])) << console.app.getOutput();
        ASSERT_TRUE (console.ask ([] { pressKeys ("ctrl+q"); })) << console.windowNames() << "\n" << console.app.getOutput();
        ASSERT_TRUE (console.answer ("s"));
        EXPECT_EQ (console.app.waitForExit (20000), 0) << console.windowNames() << "\n" << console.app.getOutput();
        EXPECT_EQ (field.inFile (console.show), juce::String (field.typed[1]));
    }
}

// What a field shows is what a save keeps: text typed and not committed is
// committed by Ctrl+S, which writes it, and by Ctrl+Q, which then asks, and
// whose "Save" writes it; a text and a number alike.
TEST (UnsavedChangesWindow, TypedTextIsSavedByCtrlSAndAskedForByCtrlQ)
{
    for (auto& field : typedFields)
    {
        SCOPED_TRACE (field.what);
        ctrlSAndCtrlQKeepWhatIsTypedInto (field);
    }
}

// Escape drops what was typed: the quit that follows finds nothing to ask about.
TEST (UnsavedChangesWindow, TypedTextDroppedByEscapeIsNeitherAskedForNorSaved)
{
    LaidOutConsole console;
    ASSERT_TRUE (console.start()) << console.app.getOutput();
    const auto fileBefore = console.show.loadFileAsString();
    ASSERT_TRUE (showTheFixture (console)) << console.app.getOutput();

    const auto& name = typedFields[0];
    ASSERT_TRUE (typeInto (console, name, "Spot")) << console.app.getOutput();
    const auto typed = console.grab (name.area);
    pressKeys ("Escape");
    ASSERT_TRUE (console.seeChange (typed, name.area)) << "the editor closed";

    EXPECT_EQ (quitFromTheKeyboard (console), 0) << console.windowNames() << "\n" << console.app.getOutput();
    EXPECT_EQ (console.show.loadFileAsString(), fileBefore);
}

namespace unsavedChangesWindow
{
    /** The entry of a saved "parameters" list with that address, added when
        the list has none; null without a list. */
    juce::DynamicObject* parameterIn (const juce::var& parameters, const char* address)
    {
        auto* list = parameters.getArray();
        if (list == nullptr)
            return nullptr;
        for (auto& p : *list)
            if (p["controlAddress"].toString() == address)
                return p.getDynamicObject();
        auto* added = new juce::DynamicObject();
        added->setProperty ("controlAddress", address);
        list->add (added);
        return added;
    }

    juce::var fixturePatchParameters (const juce::var& show)   { return show["fixture"]["items"][0]["containers"]["patch"]["items"][0]["parameters"]; }

    /** The laid-out show with its fixture's patch address following cuelist 1's
        layer (37), which the file holds later: linked once the load has made it. */
    void followALaterLayer (juce::var& show)
    {
        layOutListOutlinerAndInspector (show);
        auto* layer = parameterIn (show["cuelist"]["items"][0]["parameters"], "/layer");
        auto* address = parameterIn (fixturePatchParameters (show), "/address");
        if (layer == nullptr || address == nullptr)
            return;
        layer->setProperty ("value", 37);
        address->setProperty ("controlMode", 2);
        juce::var reference (new juce::DynamicObject());
        reference.getDynamicObject()->setProperty ("value", layerAddress);
        address->setProperty ("reference", reference);
    }

    /** The reference the file's fixture patch address follows, empty for none. */
    juce::String patchReferenceIn (const juce::File& show)
    {
        const auto saved = juce::JSON::parse (show.loadFileAsString());
        auto* address = parameterIn (fixturePatchParameters (saved), "/address");
        return address != nullptr && (int) address->getProperty ("controlMode") == 2 ? address->getProperty ("reference")["value"].toString() : juce::String();
    }

    /** Places in the laid-out show: the fixture's patch address's reference
        chooser in the Inspector, and the preferences' "Font reload delay"
        number box (where it is clicked and what it shows) and its "+". */
    const juce::Point<int> patchReferenceChooser { 731, 401 }, fontReloadDelayBox { 917, 426 }, itsPlusButton { 1122, 426 },
                           awayFromTheMenus { 20, 700 };
    const juce::Rectangle<int> fontReloadDelayNumber { 880, 419, 74, 14 };

    /** Waits until the area shows another number: a digit's worth of pixels. */
    bool seeAnotherNumber (LaidOutConsole& console, const juce::Image& before, juce::Rectangle<int> area)
    {
        return pumpUntil ([&] { return differingPixels (before, console.grab (area), area.withZeroOrigin()) > 15; }, 20000);
    }

    /** Ctrl+, then whether the Inspector showed the preferences. */
    bool showThePreferences (LaidOutConsole& console)
    {
        const auto shown = console.inspector();
        pressKeys ("ctrl+comma");
        return console.seeChange (shown, inspectorArea);
    }
}

// A console-saved show with a reference to what its file holds later opens
// clean and quits without a question; the reference is live. The control
// case: choosing another reference marks the show, and "Save" keeps it.
TEST (UnsavedChangesWindow, AShowWithALateReferenceOpensCleanAndAnotherReferenceMarksIt)
{
    LaidOutConsole console;
    console.shapeShow = followALaterLayer;
    ASSERT_TRUE (console.start()) << console.app.getOutput();
    const auto addressNow = [&] { return (int) juce::JSON::parse (curlGet ("127.0.0.1:" + juce::String (console.port) + "/fixture/1_Dimmer/patch/patch/address?VALUE"))["VALUE"][0]; };
    ASSERT_TRUE (pumpUntil ([&] { return addressNow() == 37; }, 20000)) << console.app.getOutput();

    // Saved in the console's own form, which the next opening reads.
    ASSERT_TRUE (saveFromTheKeyboard (console)) << console.title() << "\n" << console.app.getOutput();
    ASSERT_EQ (patchReferenceIn (console.show), layerAddress);
    ASSERT_EQ (quitFromTheKeyboard (console), 0) << console.windowNames() << "\n" << console.app.getOutput();

    // Opened clean: the quit reads the saved form itself, without waiting for
    // the watch that marks the title, and asks nothing.
    ASSERT_TRUE (console.reopen (true)) << console.current().getOutput();
    ASSERT_TRUE (pumpUntil ([&] { return addressNow() == 37; }, 20000)) << console.current().getOutput();
    ASSERT_EQ (quitFromTheKeyboard (console), 0) << console.windowNames() << "\n" << console.current().getOutput();

    ASSERT_TRUE (console.reopen (true)) << console.current().getOutput();
    ASSERT_TRUE (pumpUntil ([&] { return addressNow() == 37; }, 20000)) << console.current().getOutput();
    EXPECT_TRUE (console.titleStaysClean()) << console.title();

    // The fixture's reference chooser > "Cuelist" > "1 - New cuelist" > "ID"
    // by keys, each waiting for the menu it goes to. The window at the top of
    // the screen, the chooser's menu opens below the pointer, which then goes
    // away from all of them: no item is under it to take the keys' place.
    ASSERT_TRUE (console.clickAndSeeTheInspectorChange (fixtureInTheList)) << console.current().getOutput();
    runTool ({ "xdotool", "windowmove", "--sync", console.window, "x", "0" });
    console.click (patchReferenceChooser);
    ASSERT_TRUE (pumpUntil ([] { return LaidOutConsole::menusOpen() == 1; }, 10000));
    const auto away = console.clientArea().getPosition() + awayFromTheMenus;
    runTool ({ "xdotool", "mousemove", juce::String (away.x), juce::String (away.y) });
    for (int down = 0; down < 9; ++down)
        pressKeys ("Down");
    pressKeys ("Right");
    ASSERT_TRUE (pumpUntil ([] { return LaidOutConsole::menusOpen() == 2; }, 10000)) << "the cuelists";
    pressKeys ("Right");
    ASSERT_TRUE (pumpUntil ([] { return LaidOutConsole::menusOpen() == 3; }, 10000)) << "the cuelist's members";
    for (int down = 0; down < 6; ++down)
        pressKeys ("Down");
    pressKeys ("Return");
    ASSERT_TRUE (pumpUntil ([] { return LaidOutConsole::menusOpen() == 0; }, 10000));
    ASSERT_TRUE (pumpUntil ([&] { return addressNow() == 1; }, 20000)) << "following the cuelist's ID";
    EXPECT_TRUE (console.waitForTitle (true)) << console.title();

    ASSERT_TRUE (console.ask ([] { pressKeys ("ctrl+q"); })) << console.current().getOutput();
    ASSERT_TRUE (console.answer ("s"));
    EXPECT_EQ (console.current().waitForExit (20000), 0) << console.current().getOutput();
    EXPECT_EQ (patchReferenceIn (console.show), "/cuelist/1_NewCuelist/id");
}

// A preference is no part of the show, whatever sets it: a number typed into
// "Font reload delay" and one step of its "+" leave the title clean, the quit
// asks nothing, and the preferences file keeps the number.
TEST (UnsavedChangesWindow, APreferencesNumberTypedOrSteppedMarksNothingAndIsKept)
{
    LaidOutConsole console;
    ASSERT_TRUE (console.start()) << console.app.getOutput();
    ASSERT_TRUE (console.titleStaysClean()) << console.title();
    ASSERT_TRUE (showThePreferences (console));

    // Its click, the keys and Return are queued in that order; the number shown follows.
    auto shown = console.grab (fontReloadDelayNumber);
    console.click (fontReloadDelayBox);
    pressKeys ("ctrl+a");
    runTool ({ "xdotool", "type", "--delay", "40", "260" });
    pressKeys ("Return");
    ASSERT_TRUE (seeAnotherNumber (console, shown, fontReloadDelayNumber)) << "the number typed";
    EXPECT_TRUE (console.titleStaysClean()) << "typed: " << console.title();

    shown = console.grab (fontReloadDelayNumber);
    console.click (itsPlusButton);
    ASSERT_TRUE (seeAnotherNumber (console, shown, fontReloadDelayNumber)) << "the step";
    EXPECT_TRUE (console.titleStaysClean()) << "stepped: " << console.title();

    EXPECT_EQ (quitFromTheKeyboard (console), 0) << console.windowNames() << "\n" << console.app.getOutput();
    const auto preferences = console.scratch.home().getChildFile (".Lumivar/Lumivar.settings").loadFileAsString();
    const auto xml = juce::XmlDocument::parse (preferences);
    auto* global = xml != nullptr ? xml->getChildByAttribute ("name", "globalSettings") : nullptr;
    ASSERT_NE (global, nullptr) << preferences.substring (0, 3000);
    const auto settings = juce::JSON::parse (global->getStringAttribute ("val"));
    auto* delay = parameterIn (settings["containers"]["interface"]["parameters"], "/fontReloadDelay");
    ASSERT_NE (delay, nullptr);
    EXPECT_EQ ((int) delay->getProperty ("value"), 261) << preferences.substring (0, 3000);
}

namespace unsavedChangesWindow
{
    /** The fixture's multi-line "Infos" box in the laid-out Inspector: where a
        click puts the caret, and the area its focused outline changes. */
    const juce::Point<int> infosBox { 1025, 175 };
    const juce::Rectangle<int> infosArea { 866, 143, 320, 66 };

    juce::String infosIn (const juce::File& show)
    {
        return savedValueIn (juce::JSON::parse (show.loadFileAsString())["fixture"]["items"][0]["parameters"], "/infos").toString();
    }

    /** The keys sent as one batch of key events, as a slow or remote display
        delivers them: the program may read them all before it handles one. */
    void pressKeysInOneBatch (const juce::StringArray& keys)
    {
        juce::StringArray args { "xdotool", "key", "--delay", "0" };
        args.addArray (keys);
        runTool (args);
    }

    /** After keys that end with Ctrl+Q: true once the quit asks, false when
        the program ends instead. Ctrl+Q alone is sent again should the
        program have lost it. */
    bool quitAsks (ConsoleOnShow& console)
    {
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            if (attempt > 0)
                pressKeys ("ctrl+q");
            if (pumpUntil ([&] { return console.questionShown() || console.current().waitForExit (0) != -1
                                            || console.current().exitedFromSignal(); }, 10000))
                return console.questionShown();
        }
        return false;
    }
}

// A text box's keys reach its value through messages the box posts: a Ctrl+S
// or Ctrl+Q read in the same batch of keys is handled before them. The save
// writes the text all the same; the quit asks for the text typed after it,
// and "Save" writes that too.
TEST (UnsavedChangesWindow, TextTypedIntoATextBoxInTheSameBatchAsCtrlSOrCtrlQIsKept)
{
    LaidOutConsole console;
    ASSERT_TRUE (console.start()) << console.app.getOutput();
    ASSERT_TRUE (showTheFixture (console)) << console.app.getOutput();
    ASSERT_TRUE (console.clickAndSee (infosBox, infosArea)) << "the box's focus";

    const int beforeTheSave = console.app.outputMark();
    pressKeysInOneBatch ({ "a", "b", "c", "ctrl+s" });
    ASSERT_TRUE (console.app.waitForOutputAfter (beforeTheSave, "File saved.", 20000)) << console.app.getOutput();
    EXPECT_EQ (infosIn (console.show), "abc");

    pressKeysInOneBatch ({ "d", "e", "f", "ctrl+q" });
    ASSERT_TRUE (quitAsks (console)) << "exit code " << console.app.waitForExit (0) << "\n" << console.app.getOutput();
    ASSERT_TRUE (console.answer ("s"));
    EXPECT_EQ (console.app.waitForExit (20000), 0) << console.windowNames() << "\n" << console.app.getOutput();
    EXPECT_EQ (infosIn (console.show), "abcdef");
}

namespace unsavedChangesWindow
{
    /** The laid-out show with a second fixture on the same universe, patched at 7. */
    void addASecondFixtureAt7 (juce::var& show)
    {
        layOutListOutlinerAndInspector (show);
        auto* fixtures = show["fixture"]["items"].getArray();
        if (fixtures == nullptr || fixtures->isEmpty())
            return;

        auto second = juce::JSON::parse (juce::JSON::toString (fixtures->getReference (0)));
        second.getDynamicObject()->setProperty ("niceName", "2 - Dimmer 2");
        parameterIn (second["parameters"], "/id")->setProperty ("value", 2);
        parameterIn (second["parameters"], "/name")->setProperty ("value", "Dimmer 2");
        parameterIn (second["containers"]["patch"]["items"][0]["parameters"], "/address")->setProperty ("value", 7);
        fixtures->add (second);
    }

    /** What the file holds of a fixture's patch. */
    struct SavedPatch
    {
        int address;
        bool on;

        bool operator== (const SavedPatch& other) const     { return address == other.address && on == other.on; }
        juce::String toString() const                       { return "address " + juce::String (address) + (on ? ", on" : ", off"); }
    };

    SavedPatch patchIn (const juce::File& show, int fixture)
    {
        const auto parameters = juce::JSON::parse (show.loadFileAsString())["fixture"]["items"][fixture]["containers"]["patch"]["items"][0]["parameters"];
        return { (int) savedValueIn (parameters, "/address"), (bool) savedValueIn (parameters, "/enabled") };
    }

    /** An answer to "Be careful !" (its button's key) and what the file then
        holds of the two fixtures' patches. */
    struct OverlapAnswer
    {
        const char* button;
        const char* key;
        SavedPatch first, second;
    };

    const OverlapAnswer overlapAnswers[] = {
        { "Overwrite", "o", { 7, true }, { 7, false } },
        { "Cancel", "c", { 7, false }, { 7, true } },
    };

    bool overlapQuestionShown (ConsoleOnShow& console)     { return ! windowsOf (console.current().getPid(), "Be careful").isEmpty(); }

    /** Fixture 2's address typed into fixture 1's patch "Address", without
        Return, then the command's keys: "Be careful !" comes alone; once it
        is answered the quit asks and "Save" writes, or the save writes, what
        the answer made. */
    void oneQuestionAtATime (const OverlapAnswer& answer, const char* command)
    {
        const bool quit = juce::String (command) == "ctrl+q";
        LaidOutConsole console;
        console.shapeShow = addASecondFixtureAt7;
        ASSERT_TRUE (console.start()) << console.app.getOutput();
        ASSERT_TRUE (showTheFixture (console)) << console.app.getOutput();
        const auto& address = typedFields[1];
        ASSERT_TRUE (console.clickAndSee (address.at, address.area)) << console.app.getOutput();
        const auto opened = console.grab (address.area);
        pressKeys ("ctrl+a");
        pressKeys ("7");
        ASSERT_TRUE (seeAnotherNumber (console, opened, address.area)) << "the 7 typed";

        const int beforeTheCommand = console.app.outputMark();
        for (int attempt = 0; attempt < 3 && ! overlapQuestionShown (console); ++attempt)
        {
            pressKeys (command);
            pumpUntil ([&] { return overlapQuestionShown (console); }, 10000);
        }
        ASSERT_TRUE (overlapQuestionShown (console)) << console.windowNames() << "\n" << console.app.getOutput();

        // Alone: the quit's question, or the save, waits for the answer.
        EXPECT_FALSE (pumpUntil ([&] { return console.questionShown(); }, 2000)) << console.windowNames();
        EXPECT_EQ (console.app.countAfter (beforeTheCommand, "File saved."), 0) << console.app.getOutput();

        const int answered = console.app.outputMark();
        for (int attempt = 0; attempt < 3 && overlapQuestionShown (console); ++attempt)
        {
            pressKeys (answer.key);
            pumpUntil ([&] { return ! overlapQuestionShown (console); }, 10000);
        }
        ASSERT_FALSE (overlapQuestionShown (console)) << console.windowNames();

        if (quit)
        {
            ASSERT_TRUE (pumpUntil ([&] { return console.questionShown(); }, 20000)) << console.windowNames() << "\n" << console.app.getOutput();
            ASSERT_TRUE (console.answer ("s"));
            EXPECT_EQ (console.app.waitForExit (20000), 0) << console.windowNames() << "\n" << console.app.getOutput();
        }
        else
        {
            ASSERT_TRUE (console.app.waitForOutputAfter (answered, "File saved.", 20000)) << console.app.getOutput();
        }

        EXPECT_EQ (patchIn (console.show, 0), answer.first) << patchIn (console.show, 0).toString();
        EXPECT_EQ (patchIn (console.show, 1), answer.second) << patchIn (console.show, 1).toString();

        // Saved: the quit asks nothing.
        if (! quit)
        {
            EXPECT_EQ (quitFromTheKeyboard (console), 0) << console.windowNames() << "\n" << console.app.getOutput();
        }
    }
}

// One question at a time: a typed address that another fixture holds asks
// "Be careful !" as Ctrl+Q or Ctrl+S commits it. The quit's own question
// comes once that is answered, and "Save" writes what the answer made; the
// save waits for the answer and writes what it made. ("New" and "Open" take
// the quit's way through the save check.)
TEST (UnsavedChangesWindow, ATakenAddressCommittedByCtrlQOrCtrlSIsAnsweredFirst)
{
    for (auto& answer : overlapAnswers)
        for (auto* command : { "ctrl+q", "ctrl+s" })
        {
            SCOPED_TRACE (juce::String (command) + ", then " + answer.button);
            oneQuestionAtATime (answer, command);
        }
}
