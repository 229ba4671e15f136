#include <csignal>
#include <gtest/gtest.h>

#include "helpers/MessageLoop.h"
#include "helpers/ProcessRunner.h"
#include "helpers/X11Tools.h"
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/app/CrashReportWindow.h>
#include <optional>
#include "helpers/TestPaths.h"
#include "helpers/TempFolder.h"

using namespace lumivar::test;

namespace
{
    // A panel alone in the window: its tree rows are 20 pixels high, the
    // first centred 81 pixels below the window's top (menu bar, tab and the
    // outliner's 20-pixel search header).
    constexpr int firstRowY = 81, rowHeight = 20, rowTextX = 60, rowArrowX = 10;

    struct ScratchFolder
    {
        juce::File folder { lumivar::test::uniqueTempFolder ("lumivar-menus") };
        ScratchFolder()     { folder.createDirectory(); home().createDirectory(); }
        ~ScratchFolder()    { removeFolder (folder); }
        juce::File home() const                         { return folder.getChildFile ("home"); }
        juce::File file (const juce::String& n) const   { return folder.getChildFile (n); }
    };

    /** A new project by the test driver, whose layout is one panel over the whole window. */
    bool writeProjectWithPanel (const ScratchFolder& scratch, const juce::File& project, const juce::String& panel)
    {
        ProcessRunner driver;
        if (! driver.start ({ LUMIVAR_TEST_DRIVER_PATH, "--new", "--save", project.getFullPathName() },
                            { "HOME=" + scratch.home().getFullPathName() })
            || driver.waitForExit (60000) != 0)
        {
            ADD_FAILURE() << driver.getOutput();
            return false;
        }

        juce::var data = juce::JSON::parse (project.loadFileAsString());
        const juce::String layout = R"({ "mainLayout": { "type": 1, "width": 1200, "height": 780, "direction": 2, "shifters": [
            { "type": 0, "width": 1200, "height": 780, "currentContent": "PANEL", "tabs": [ { "name": "PANEL" } ] } ] },
            "windows": null })";
        if (auto* o = data.getDynamicObject())
            o->setProperty ("layout", juce::JSON::parse (layout.replace ("PANEL", panel)));
        return project.replaceWithText (juce::JSON::toString (data));
    }

    juce::var interfacesOf (const juce::File& project)
    {
        return juce::JSON::parse (project.loadFileAsString())["interfaces"]["items"];
    }

    /** The clipboard's text, empty when its owner did not answer in time (a
        selection request can be lost: the caller asks again). */
    juce::String readClipboard()
    {
        return runTool ({ "xclip", "-o", "-selection", "clipboard" }, 3000);
    }

    void clickAt (const juce::String& window, int x, int y, int button = 1)
    {
        runTool ({ "xdotool", "mousemove", "--window", window, juce::String (x), juce::String (y), "click", juce::String (button) });
    }

    /** A screenshot of the window; invalid when none was taken. */
    juce::Image windowShot (const ScratchFolder& scratch, const juce::String& window)
    {
        const auto shot = scratch.file ("shot.png");
        runTool ({ "import", "-window", window, shot.getFullPathName() });
        return juce::ImageFileFormat::loadFrom (shot);
    }

    /** One pixel (RGB) of a screenshot, 0 when none was taken. */
    juce::uint32 rgbAt (const juce::Image& image, int x, int y)
    {
        return image.isValid() ? (image.getPixelAt (x, y).getARGB() & 0xFFFFFFu) : 0u;
    }

    juce::uint32 windowPixelAt (const ScratchFolder& scratch, const juce::String& window, int x, int y)
    {
        return rgbAt (windowShot (scratch, window), x, y);
    }

    struct RunningConsole
    {
        ProcessRunner app;
        juce::String window;

        bool start (const ScratchFolder& scratch, const juce::File& project, bool clickIntoPanel = true)
        {
            if (! app.start ({ LUMIVAR_APP_PATH, "-forceNoGL", "1", "-f", project.getFullPathName() },
                             { "HOME=" + scratch.home().getFullPathName() }))
                return false;
            if (! app.waitForOutput ("started", 30000))
                return false;
            if (! pumpUntil ([&]
                {
                    auto w = windowsOf (app.getPid());
                    w.removeEmptyStrings();
                    window = w[0];
                    return window.isNotEmpty();
                }, 20000))
                return false;

            // Keys go to the focused window; a click in the panel focuses it.
            runTool ({ "xdotool", "windowactivate", "--sync", window });
            runTool ({ "xdotool", "windowfocus", "--sync", window });
            if (clickIntoPanel)
                clickAt (window, 600, 700);
            return true;
        }

        /** Sends the keys until one more log line holds the text. A busy
            program can lose a key sent by XTEST, so it is sent up to three
            times: only keys that may safely be repeated come here, and a
            repeat's line comes before the next step's keys. */
        bool keysAndWait (const juce::String& combo, const juce::String& text)
        {
            return app.repeatUntilLogged ([&] { pressKeys (combo); }, text, 3, 10000);
        }

        ~RunningConsole()
        {
            if (app.getPid() > 0)
            {
                app.sendSignal (SIGKILL);
                app.waitForExit (20000);
            }
        }
    };
}

// Under Xvfb with a window manager: the real program, driven by xdotool and xclip.
TEST (OndrelMainComponentCommandsWindow, CopyDeleteAndUndoOfAnOutlinerSelectionThroughTheirKeys)
{
    ScratchFolder scratch;
    const auto project = scratch.file ("menus.vesk");
    ASSERT_TRUE (writeProjectWithPanel (scratch, project, "Outliner"));
    ASSERT_EQ (interfacesOf (project).size(), 1);

    RunningConsole console;
    ASSERT_TRUE (console.start (scratch, project)) << console.app.getOutput();
    const auto& w = console.window;

    // The Outliner's rows are the root's lists: the one whose copy holds
    // "DMX Universe 1" is found by copying down the rows.
    // A slow (sanitised) program may take the click after the keys: the copy
    // is repeated until the clipboard holds another row than the last one.
    int interfacesRow = -1;
    juce::String previous;
    for (int row = 0; row < 30 && interfacesRow < 0; ++row)
    {
        clickAt (w, rowTextX, firstRowY + row * rowHeight);
        juce::String clip;
        for (int attempt = 0; attempt < 10 && (clip.isEmpty() || clip == previous); ++attempt)
        {
            ASSERT_TRUE (console.keysAndWait ("ctrl+c", "1 containers copied to clipboard")) << console.app.getOutput();
            clip = readClipboard();
        }
        previous = clip;
        const auto items = juce::JSON::parse (clip)["items"];
        if (items.size() > 0 && items[0]["niceName"].toString() == "DMX Universe 1")
            interfacesRow = row;
    }
    ASSERT_GE (interfacesRow, 0);

    // Opened, its first row is "DMX Universe 1".
    const int listY = firstRowY + interfacesRow * rowHeight;
    clickAt (w, rowArrowX, listY);
    clickAt (w, rowTextX + 20, listY + rowHeight);
    ASSERT_TRUE (console.keysAndWait ("ctrl+c", "1 items copied to clipboard")) << console.app.getOutput();

    juce::String clip;
    for (int attempt = 0; attempt < 5 && clip.isEmpty(); ++attempt)
        clip = readClipboard();
    const auto copied = juce::JSON::parse (clip);
    EXPECT_TRUE (clip.containsChar ('\n'));
    EXPECT_TRUE (copied["itemType"].toString().isNotEmpty()) << clip;
    ASSERT_EQ (copied["items"].size(), 1) << clip;
    EXPECT_EQ (copied["items"][0]["niceName"].toString(), "DMX Universe 1");

    // Delete removes it, Ctrl+Z brings it back: each saved with Ctrl+S. A
    // lost key is sent again; a repeat does nothing more (the selection is
    // gone after the removal, and there is one step to undo).
    auto pressAndSaveUntil = [&] (const juce::String& combo, int interfaces)
    {
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            pressKeys (combo);
            if (! console.keysAndWait ("ctrl+s", "File saved."))
                return false;
            if (interfacesOf (project).size() == interfaces)
                return true;
        }
        return false;
    };
    ASSERT_TRUE (pressAndSaveUntil ("Delete", 0)) << console.app.getOutput();
    ASSERT_TRUE (pressAndSaveUntil ("ctrl+z", 1)) << console.app.getOutput();
    EXPECT_EQ (interfacesOf (project)[0]["niceName"].toString(), "DMX Universe 1");
}

TEST (OndrelMainComponentCommandsWindow, PreferencesShowTheKeyEditorAndARemovedKeyIsStoredOnQuit)
{
    ScratchFolder scratch;
    const auto project = scratch.file ("keys.vesk");
    ASSERT_TRUE (writeProjectWithPanel (scratch, project, "Inspector"));

    RunningConsole console;
    ASSERT_TRUE (console.start (scratch, project)) << console.app.getOutput();
    const auto& w = console.window;

    // Pixel probes of the window (colours of the framework's look): the
    // inspector's root header, a box header, a row and the key editor's tree.
    auto pixelAt = [&] (int x, int y) { return windowPixelAt (scratch, w, x, y); };

    const auto emptyInspector = pixelAt (200, 63);
    pressKeys ("ctrl+comma");
    ASSERT_TRUE (pumpUntil ([&] { return pixelAt (200, 63) != emptyInspector; }, 20000));

    // At the end of the settings "Key Mappings" is the fourth box from the
    // bottom, collapsed; opened, its editor lists "General" with "New" first.
    // The wheel's clicks are handled one by one, and a busy program paints
    // nothing while it scrolls: a key's line after them says they were all
    // handled (X hands the program its input in order), so that none is left
    // to scroll the opened box away. Then the probes show where the view stopped.
    // xdotool spaces the clicks 100 ms apart: 8 s, bounded well above that.
    runTool ({ "xdotool", "mousemove", "--window", w, "600", "400", "click", "--repeat", "80", "5" }, 30000);
    // Its line waits behind every step's scroll and paint: a long while on a busy machine.
    ASSERT_TRUE (console.app.repeatUntilLogged ([] { pressKeys ("ctrl+s"); }, "File saved.", 3, 60000)) << console.app.getOutput();
    ASSERT_TRUE (pumpUntil ([&]
    {
        const auto shot = windowShot (scratch, w);
        return rgbAt (shot, 200, 207) == 0x3E3E3Eu && rgbAt (shot, 600, 265) == 0x282828u;
    }, 20000));
    clickAt (w, 18, 207);
    ASSERT_TRUE (pumpUntil ([&] { return pixelAt (600, 265) == 0x222222u; }, 20000));

    // The key of "New" ("ctrl + N"), then "Remove this key-mapping" from its menu.
    const int windowsBefore = windowsOf (console.app.getPid()).size();
    clickAt (w, 1109, 265);
    ASSERT_TRUE (pumpUntil ([&] { return windowsOf (console.app.getPid()).size() > windowsBefore; }, 20000));
    pressKeys ("Down");
    pressKeys ("Down");
    pressKeys ("Return");
    ASSERT_TRUE (pumpUntil ([&] { return windowsOf (console.app.getPid()).size() == windowsBefore; }, 20000));

    ASSERT_TRUE (console.app.sendSignal (SIGTERM));
    ASSERT_EQ (console.app.waitForExit (30000), 0) << console.app.getOutput();

    const auto prefs = juce::parseXML (scratch.home().getChildFile (".Lumivar/Lumivar.settings"));
    ASSERT_NE (prefs, nullptr);
    auto* value = prefs->getChildByAttribute ("name", "globalSettings");
    ASSERT_NE (value, nullptr);
    const auto stored = juce::JSON::parse (value->getStringAttribute ("val"))["containers"]["keyMappings"]["keyMappings"].toString();
    EXPECT_TRUE (stored.contains ("UNMAPPING")) << stored;
    EXPECT_TRUE (stored.contains ("commandId=\"30003\"")) << stored;
}

// A newcomer's first key: no click into the window before it.
TEST (OndrelMainComponentCommandsWindow, CommandKeysWorkAtStartAndAfterAMenuWithoutAClick)
{
    ScratchFolder scratch;
    const auto project = scratch.file ("focus.vesk");
    ASSERT_TRUE (writeProjectWithPanel (scratch, project, "Inspector"));

    RunningConsole console;
    ASSERT_TRUE (console.start (scratch, project, false)) << console.app.getOutput();
    const auto& w = console.window;

    auto pixelAt = [&] (int x, int y) { return windowPixelAt (scratch, w, x, y); };

    // Ctrl+, shows the settings in the inspector.
    const auto emptyInspector = pixelAt (200, 63);
    pressKeys ("ctrl+comma");
    ASSERT_TRUE (pumpUntil ([&] { return pixelAt (200, 63) != emptyInspector; }, 20000)) << console.app.getOutput();

    // A menu of the menu bar opened and closed leaves the keys working.
    const int windowsBefore = windowsOf (console.app.getPid()).size();
    clickAt (w, 20, 10);
    ASSERT_TRUE (pumpUntil ([&] { return windowsOf (console.app.getPid()).size() > windowsBefore; }, 20000));
    pressKeys ("Escape");
    ASSERT_TRUE (pumpUntil ([&] { return windowsOf (console.app.getPid()).size() == windowsBefore; }, 20000));
    EXPECT_TRUE (console.keysAndWait ("ctrl+s", "File saved.")) << console.app.getOutput();
}

namespace
{
    /** The visible window of that size whose title holds the text (the
        program's small helper windows carry its title too). */
    juce::String findWindowNamed (const juce::String& name, const juce::String& size)
    {
        for (auto& id : windowsNamed (name))
            if (runTool ({ "xdotool", "getwindowgeometry", id }).contains ("Geometry: " + size))
                return id;
        return {};
    }

    bool processAlive (pid_t pid)  { return pid > 0 && ::kill (pid, 0) == 0; }
}

TEST (OndrelMainComponentCommandsWindow, AReportedCrashShowsGotCrashedAndCloseOnlyEndsWithoutRestart)
{
    ScratchFolder scratch;
    const auto project = scratch.file ("crash.vesk");
    ASSERT_TRUE (writeProjectWithPanel (scratch, project, "Outliner"));

    // "Action On Crash" is "Report" by default.
    RunningConsole console;
    ASSERT_TRUE (console.start (scratch, project)) << console.app.getOutput();
    ASSERT_TRUE (console.app.sendSignal (SIGSEGV));
    EXPECT_EQ (console.app.waitForExit (20000), -1);
    EXPECT_TRUE (console.app.exitedFromSignal());

    juce::String dialog;
    ASSERT_TRUE (pumpUntil ([&] { dialog = findWindowNamed ("Got crashed ?", "800x600"); return dialog.isNotEmpty(); }, 30000))
        << console.app.getOutput();
    const pid_t reportPid = runTool ({ "xdotool", "getwindowpid", dialog }).getIntValue();
    ASSERT_GT (reportPid, 0);

    const auto button = juce::CrashReportWindow::getButtonBounds (1).getCentre();   // "Close only"
    runTool ({ "xdotool", "mousemove", "--window", dialog, juce::String (button.x), juce::String (button.y), "click", "1" });

    const bool ended = pumpUntil ([&] { return ! processAlive (reportPid); }, 30000);
    if (! ended)
        ::kill (reportPid, SIGKILL);
    ASSERT_TRUE (ended) << console.app.getOutput();

    const auto out = console.app.getOutput();
    EXPECT_TRUE (out.contains ("Crash report : Close only")) << out;
    EXPECT_FALSE (out.contains ("Restarting with")) << out;
}

TEST (OndrelMainComponentCommandsWindow, TheCrashReportAnswersThroughEachButtonAndEscapeMeansCloseOnly)
{
    using Answer = juce::CrashReportWindow::Answer;
    const auto names = juce::CrashReportWindow::getButtonNames();

    auto clickAndGet = [] (std::function<void (juce::CrashReportWindow&)> act)
    {
        std::optional<Answer> got;
        int calls = 0;
        {
            juce::CrashReportWindow w ({}, [&] (Answer a) { got = a; ++calls; });
            act (w);
            act (w);   // a second press after the answer does nothing

            // Clicks are delivered through the message queue: past this, both were.
            bool drained = false;
            juce::MessageManager::callAsync ([&] { drained = true; });
            EXPECT_TRUE (pumpUntil ([&] { return drained; }, 10000));
        }
        EXPECT_EQ (calls, 1);
        return got.value_or ((Answer) -1);
    };

    for (int i = 0; i < names.size(); ++i)
    {
        const auto got = clickAndGet ([i, &names] (juce::CrashReportWindow& w)
        {
            for (auto* c : w.getContentComponent()->getChildren())
                if (auto* b = dynamic_cast<juce::TextButton*> (c); b != nullptr && b->getButtonText() == names[i])
                {
                    EXPECT_EQ (b->getBounds(), juce::CrashReportWindow::getButtonBounds (i));
                    b->triggerClick();
                }
        });
        EXPECT_EQ ((int) got, i) << names[i];
    }

    EXPECT_EQ (clickAndGet ([] (juce::CrashReportWindow& w) { w.escapeKeyPressed(); }), Answer::closeOnly);
    EXPECT_EQ (clickAndGet ([] (juce::CrashReportWindow& w) { w.closeButtonPressed(); }), Answer::closeOnly);
}

namespace
{
    /** The first tab of the layout a project file saved. */
    juce::String savedPanelOf (const juce::File& project)
    {
        return juce::JSON::parse (project.loadFileAsString())["layout"]["mainLayout"]["shifters"][0]["tabs"][0]["name"].toString();
    }
}

TEST (OndrelMainComponentCommandsWindow, AQuitSignalWhileAFileChooserIsOpenEndsCleanly)
{
    for (int sig : { SIGTERM, SIGHUP })
    {
        ScratchFolder scratch;
        const auto project = scratch.file ("show.vesk");
        ASSERT_TRUE (writeProjectWithPanel (scratch, project, "Outliner"));
        RunningConsole console;
        ASSERT_TRUE (console.start (scratch, project)) << console.app.getOutput();

        // Alt+O opens the import's chooser, a modal dialog. A busy program
        // may lose the key; a second one goes to the dialog once it is open.
        bool open = false;
        for (int attempt = 0; attempt < 3 && ! open; ++attempt)
        {
            pressKeys ("alt+o");
            open = pumpUntil ([&] { return ! windowsOf (console.app.getPid(), "Load some files").isEmpty(); }, 10000);
        }
        ASSERT_TRUE (open) << console.app.getOutput();

        ASSERT_TRUE (console.app.sendSignal (sig));
        EXPECT_EQ (console.app.waitForExit (20000), 0) << sig << "\n" << console.app.getOutput();
        EXPECT_FALSE (console.app.exitedFromSignal()) << sig;
        EXPECT_TRUE (console.app.getOutput().contains ("Shut down")) << sig;
        EXPECT_FALSE (console.app.getOutput().contains ("A Crash happened")) << sig << "\n" << console.app.getOutput();
    }
}

TEST (OndrelMainComponentCommandsWindow, CtrlAndADigitLoadTheLayoutFilesInTheirOrder)
{
    ScratchFolder scratch;
    const auto project = scratch.file ("layouts.vesk");
    ASSERT_TRUE (writeProjectWithPanel (scratch, project, "Outliner"));

    // Two files in the user's layout folder: "a" (layout 1) and "b" (layout 2).
    const auto folder = scratch.home().getChildFile ("Documents/Lumivar/layouts");
    ASSERT_TRUE (folder.createDirectory());
    const juce::String layout = juce::JSON::toString (juce::JSON::parse (project.loadFileAsString())["layout"]);
    ASSERT_TRUE (folder.getChildFile ("a.lumivarlayout").replaceWithText (layout.replace ("Outliner", "Inspector")));
    ASSERT_TRUE (folder.getChildFile ("b.lumivarlayout").replaceWithText (layout.replace ("Outliner", "Logger")));

    RunningConsole console;
    ASSERT_TRUE (console.start (scratch, project)) << console.app.getOutput();

    // Each key is followed by a save, which writes the arrangement shown; a key taken
    // before the window had the focus is sent again.
    auto pressUntilSaved = [&] (const juce::String& combo, const juce::String& panel)
    {
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            pressKeys (combo);
            if (! console.keysAndWait ("ctrl+s", "File saved."))
                return false;
            if (savedPanelOf (project) == panel)
                return true;
        }
        return false;
    };

    EXPECT_TRUE (pressUntilSaved ("ctrl+2", "Logger")) << savedPanelOf (project) << console.app.getOutput();
    EXPECT_TRUE (pressUntilSaved ("ctrl+1", "Inspector")) << savedPanelOf (project) << console.app.getOutput();

    // Layout 3 has no file: the key changes nothing.
    pressKeys ("ctrl+3");
    ASSERT_TRUE (console.keysAndWait ("ctrl+s", "File saved.")) << console.app.getOutput();
    EXPECT_EQ (savedPanelOf (project), "Inspector");
}
