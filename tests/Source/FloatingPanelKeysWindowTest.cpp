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
#include "helpers/X11Tools.h"
#include "ExampleShowLayer.h"

using namespace lumivar::test;

// Under Xvfb with a window manager: the real program on a copy of the example
// show, its remote control on, with one panel floating in a window of its own
// as the last session left it. With the focus in that window the console's
// keys do what they do in the main window, except inside a text being typed.
// Named: the window tests share one unit.
namespace floatingPanelKeysWindow
{
    constexpr const char* layerAddress = exampleLayerAddress;

    /** The last session's layout: the Inspector in the main window, the panel
        floating over it at a place of its own. */
    juce::String layoutWithFloating (const juce::String& panel)
    {
        return juce::String (R"({ "mainLayout": { "type": 1, "width": 1200, "height": 776, "direction": 2, "shifters": [
            { "type": 0, "width": 1200, "height": 776, "currentContent": "Inspector", "tabs": [ { "name": "Inspector" } ] } ] },
            "windows": [ { "panel": { "type": 0, "width": 400, "height": 500, "currentContent": "PANEL", "tabs": [ { "name": "PANEL" } ] },
                           "x": 650, "y": 200, "width": 400, "height": 500 } ] })").replace ("PANEL", panel);
    }

    struct ConsoleWithFloatingPanel
    {
        ScratchWithHome scratch { "lumivar-floating-keys" };
        const juce::File show = scratch.file ("show.vesk");
        const int port = freePort();
        ProcessRunner app;
        juce::String mainWindow, panelWindow;

        /** Starts the program with the panel floating; true once the show is
            loaded and both windows are shown. */
        bool start (const juce::String& panel)
        {
            if (port <= 0 || ! juce::File (sourceDir()).getChildFile ("docs/examples/first-show.vesk").copyFileTo (show))
                return false;

            // This version ran last: the start restores the last session's layout.
            const auto settings = homeWithRemoteControl (scratch.home(), port);
            auto xml = juce::parseXML (settings);
            if (xml == nullptr)
                return false;
            auto* version = xml->createNewChildElement ("VALUE");
            version->setAttribute ("name", "lastVersion");
            version->setAttribute ("val", JUCE_APPLICATION_VERSION_STRING);
            const auto layouts = scratch.home().getChildFile ("Documents/Lumivar/layouts");
            if (! xml->writeTo (settings) || ! layouts.createDirectory()
                || ! layouts.getChildFile ("_lastSession.lumivarlayout").replaceWithText (layoutWithFloating (panel)))
                return false;

            if (! app.start ({ LUMIVAR_APP_PATH, "-forceNoGL", "1", "-f", show.getFullPathName() },
                             { "HOME=" + scratch.home().getFullPathName() }))
                return false;
            return app.waitForOutput ("Session loaded", 30000)
                && app.waitForOutput ("Server started on port " + juce::String (port), 20000)
                && pumpUntil ([&]
                   {
                       mainWindow = windowsOf (app.getPid(), "^Lumivar .*show\\.vesk")[0];
                       panelWindow = windowsOf (app.getPid(), "^" + panel + "$")[0];
                       return mainWindow.isNotEmpty() && panelWindow.isNotEmpty() && isViewable (panelWindow);
                   }, 30000);
        }

        /** The focus in the panel's window, as X has it. */
        bool focusPanel()
        {
            runTool ({ "xdotool", "windowactivate", "--sync", panelWindow });
            runTool ({ "xdotool", "windowfocus", "--sync", panelWindow });
            return pumpUntil ([&] { return runTool ({ "xdotool", "getwindowfocus" }) == panelWindow; }, 10000);
        }

        int layerNow()
        {
            return (int) juce::JSON::parse (curlGet ("127.0.0.1:" + juce::String (port) + layerAddress + "?VALUE"))["VALUE"][0];
        }

        /** An undoable set of the layer from the value it has, as the window's
            own edits are; true once the console holds it. */
        bool setLayerUndoable (int layer)
        {
            WebSocketTestClient ws (port);
            ws.sendText (juce::String (R"({"undoable:ADDRESS": [FROM, TO]})").replace ("ADDRESS", layerAddress)
                                                                               .replace ("FROM", juce::String (layerNow()))
                                                                               .replace ("TO", juce::String (layer)));
            return pumpUntil ([&] { return layerNow() == layer; }, 20000);
        }

        /** Ctrl+S until the program says it saved (a busy program can lose a key). */
        bool saveFromTheKeyboard()
        {
            return app.repeatUntilLogged ([] { pressKeys ("ctrl+s"); }, "File saved.", 3, 20000);
        }

        bool questionShown()    { return ! windowsOf (app.getPid(), "Closing document").isEmpty(); }

        /** Ctrl+Q until the program ends or asks: its exit code, -2 when it asked, -1 when neither. */
        int quitFromTheKeyboard()
        {
            for (int attempt = 0; attempt < 3; ++attempt)
            {
                pressKeys ("ctrl+q");
                int code = -1;
                bool asked = false;
                pumpUntil ([&]
                {
                    code = app.waitForExit (100);
                    asked = code == -1 && ! app.exitedFromSignal() && questionShown();
                    return code != -1 || app.exitedFromSignal() || asked;
                }, 10000);
                if (code != -1 || app.exitedFromSignal())
                    return code;
                if (asked)
                    return -2;
            }
            return -1;
        }

        ~ConsoleWithFloatingPanel()
        {
            if (app.getPid() > 0 && app.sendSignal (SIGKILL))
                app.waitForExit (20000);
        }
    };
}

using namespace floatingPanelKeysWindow;

// Ctrl+Z undoes the last step, Ctrl+S writes the show and Ctrl+Q quits, with
// the focus in the floating panel.
TEST (FloatingPanelKeysWindow, UndoSaveAndQuitWorkInEachFloatingPanel)
{
    for (const char* panel : { "Dashboard", "Cuelists", "Virtual buttons" })
    {
        SCOPED_TRACE (panel);
        ConsoleWithFloatingPanel console;
        ASSERT_TRUE (console.start (panel)) << console.app.getOutput();
        ASSERT_TRUE (console.setLayerUndoable (37)) << console.app.getOutput();
        ASSERT_TRUE (console.setLayerUndoable (38)) << console.app.getOutput();
        ASSERT_TRUE (console.focusPanel());

        pressKeys ("ctrl+z");
        ASSERT_TRUE (pumpUntil ([&] { return console.layerNow() == 37; }, 20000))
            << "layer " << console.layerNow() << "\n" << console.app.getOutput();

        ASSERT_TRUE (console.saveFromTheKeyboard()) << console.app.getOutput();
        EXPECT_EQ (exampleLayerIn (console.show), 37);

        // Saved: nothing to ask.
        EXPECT_EQ (console.quitFromTheKeyboard(), 0) << console.app.getOutput();
    }
}

namespace floatingPanelKeysWindow
{
    /** Double-clicks the name of the Interfaces list's first item (where the
        default sizes put it in the floating window) until its editor shows,
        black behind the text where the row is grey. */
    bool editFirstInterfaceName (ConsoleWithFloatingPanel& console)
    {
        const auto window = windowGeometry (console.panelWindow);
        const juce::Point<int> name (window.getX() + 45, window.getY() + 63);
        const juce::Rectangle<int> label (window.getX() + 26, window.getY() + 55, 40, 16);
        const auto editorShown = [&]
        {
            const auto image = grabScreenArea (label);
            int black = 0;
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    if ((image.getPixelAt (x, y).getARGB() & 0xFFFFFF) == 0)
                        ++black;
            return black >= 20;
        };
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            runTool ({ "xdotool", "mousemove", "--sync", juce::String (name.x), juce::String (name.y) });
            runTool ({ "xdotool", "click", "--repeat", "2", "--delay", "80", "1" });
            if (pumpUntil (editorShown, 10000))
                return true;
        }
        return false;
    }
}

// Inside a text being typed in a floating panel the keys are the editor's:
// letters the console maps stay in the text and Ctrl+Z undoes the typing, not
// the console's last step. Once it is committed, the console's keys are back.
TEST (FloatingPanelKeysWindow, ATextTypedInAFloatingPanelKeepsItsKeys)
{
    ConsoleWithFloatingPanel console;
    ASSERT_TRUE (console.start ("Interfaces")) << console.app.getOutput();
    const auto interfaceName = [&] { return juce::JSON::parse (console.show.loadFileAsString())["interfaces"]["items"][0]["niceName"].toString(); };
    const auto name = interfaceName();
    ASSERT_TRUE (console.setLayerUndoable (37)) << console.app.getOutput();

    // "x" is the console's Clear key; typed over the selected name it is one
    // step of the editor's own, which its Ctrl+Z takes back.
    ASSERT_TRUE (editFirstInterfaceName (console)) << console.app.getOutput();
    ASSERT_EQ (runTool ({ "xdotool", "getwindowfocus" }), console.panelWindow);
    pressKeys ("x");
    pressKeys ("ctrl+z");
    pressKeys ("Return");

    // The save comes after the keys before it: the file shows what they did.
    ASSERT_TRUE (console.saveFromTheKeyboard()) << console.app.getOutput();
    EXPECT_EQ (interfaceName(), name);
    EXPECT_EQ (exampleLayerIn (console.show), 37);

    // A change the save did not write: Ctrl+Q asks, and "Discard changes" quits.
    ASSERT_TRUE (oscSend (console.port, { layerAddress, "i", "40" }));
    ASSERT_TRUE (pumpUntil ([&] { return console.layerNow() == 40; }, 20000)) << console.app.getOutput();
    ASSERT_EQ (console.quitFromTheKeyboard(), -2) << console.app.getOutput();
    int code = -1;
    for (int attempt = 0; attempt < 3 && code == -1 && ! console.app.exitedFromSignal(); ++attempt)
    {
        pressKeys ("d");
        code = console.app.waitForExit (10000);
    }
    EXPECT_EQ (code, 0) << console.app.getOutput();
    EXPECT_EQ (exampleLayerIn (console.show), 37);
}
