#include <csignal>
#include <gtest/gtest.h>

#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/MessageLoop.h"
#include "helpers/ProcessRunner.h"
#include "helpers/TempFolder.h"
#include "helpers/TestPaths.h"
#include "helpers/X11Tools.h"

using namespace lumivar::test;

// The real program under Xvfb with a window manager, its dialogs answered
// from the keyboard alone (XTEST), as a newcomer types into them.
namespace
{
    struct FileDialogsConsole
    {
        juce::File home = uniqueTempFolder ("lumivar-dialogs");
        ProcessRunner app;
        juce::String mainWindow;

        ~FileDialogsConsole()
        {
            if (app.getPid() > 0)
            {
                app.sendSignal (SIGKILL);
                app.waitForExit (20000);
            }
            removeFolder (home);
        }

        bool start()
        {
            if (! home.createDirectory() || ! app.start ({ LUMIVAR_APP_PATH, "-forceNoGL", "1" }, { "HOME=" + home.getFullPathName() })
                || ! app.waitForOutput ("started", 30000))
                return false;
            if (! pumpUntil ([&] { mainWindow = windowsOf (app.getPid(), "^Lumivar [0-9]")[0]; return mainWindow.isNotEmpty(); }, 20000))
                return false;
            runTool ({ "xdotool", "windowactivate", "--sync", mainWindow });
            return pumpUntil ([&] { return focusedWindow().isNotEmpty(); }, 20000);
        }

        /** The X window with the keyboard focus (JUCE's key window inside a top-level one). */
        static juce::String focusedWindow()     { return runTool ({ "xdotool", "getwindowfocus", "-f" }); }

        /** Sends the keys, then waits for a window of that title to show and take the focus. */
        juce::String openDialog (const juce::String& combo, const juce::String& titleRegex)
        {
            const auto before = focusedWindow();
            runTool ({ "xdotool", "key", "--clearmodifiers", combo });
            juce::String dialog;
            if (! pumpUntil ([&] { dialog = windowsOf (app.getPid(), titleRegex)[0]; return dialog.isNotEmpty(); }, 20000)
                || ! pumpUntil ([&] { const auto now = focusedWindow(); return now.isNotEmpty() && now != before; }, 20000))
                return {};
            // Inside it the name box takes the focus on JUCE's focus callback,
            // soon after the window took the X focus.
            return dialog;
        }

        static void type (const juce::String& text)
        {
            runTool ({ "xdotool", "type", "--delay", "30", text });
            runTool ({ "xdotool", "key", "Return" });
        }
    };
}

// Ctrl+S on a new project: the name in the save dialog has the focus, all
// of it selected, so the typed name replaces it and Return saves under it.
TEST (FileDialogsWindow, TheSaveDialogTakesTheTypedNameAtOnce)
{
    FileDialogsConsole console;
    ASSERT_TRUE (console.start()) << console.app.getOutput();
    const auto dialog = console.openDialog ("ctrl+s", "^Save");
    ASSERT_TRUE (dialog.isNotEmpty()) << console.app.getOutput();

    FileDialogsConsole::type ("first-show");
    ASSERT_TRUE (console.app.waitForOutput ("File saved.", 20000)) << console.app.getOutput();
    juce::StringArray saved;
    for (auto& f : console.home.findChildFiles (juce::File::findFiles, true, "*.vesk"))
        saved.add (f.getFileName());
    EXPECT_EQ (saved.joinIntoString (", "), "first-show.vesk");
}

// Alt+O: a path typed into "file:" and Return import that file.
TEST (FileDialogsWindow, TheImportDialogOpensATypedPath)
{
    const auto gdtf = juce::File (sourceDir()).getChildFile ("docs/examples/guide-par-rgbw.gdtf");
    ASSERT_TRUE (gdtf.existsAsFile()) << gdtf.getFullPathName();

    FileDialogsConsole console;
    ASSERT_TRUE (console.start()) << console.app.getOutput();
    const auto dialog = console.openDialog ("alt+o", "^Load some files");
    ASSERT_TRUE (dialog.isNotEmpty()) << console.app.getOutput();

    FileDialogsConsole::type (gdtf.getFullPathName());
    EXPECT_TRUE (console.app.waitForOutput ("Import done", 20000)) << console.app.getOutput();
    EXPECT_TRUE (pumpUntil ([&] { return windowsOf (console.app.getPid(), "^Load some files").isEmpty(); }, 20000));
}
