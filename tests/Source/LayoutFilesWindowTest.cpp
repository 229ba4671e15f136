#include <csignal>
#include <gtest/gtest.h>

#include "helpers/MessageLoop.h"
#include "helpers/ProcessRunner.h"
#include "helpers/X11Tools.h"
#include "UI/DefaultLayout.h"
#include "helpers/TestPaths.h"

using lumivar::test::ProcessRunner;
using lumivar::test::runTool;
using lumivar::test::windowsOf;

// The console itself, under Xvfb with a window manager, in a home of the test's own.
namespace
{
    /** x, y, width, height of a window's client area on the screen. */
    /** Panel records by their tabs, containers by direction: the shape of a layout without its sizes. */
    juce::String shapeOf (const juce::var& record, bool withTabs = true)
    {
        if ((int) record["type"] == 1)
        {
            juce::StringArray children;
            if (auto* list = record["shifters"].getArray())
                for (auto& c : *list)
                    children.add (shapeOf (c, withTabs));
            return juce::String ((int) record["direction"] == 1 ? "row[" : "col[") + children.joinIntoString (",") + "]";
        }

        juce::StringArray tabs;
        if (auto* list = record["tabs"].getArray(); list != nullptr && withTabs)
            for (auto& t : *list)
                tabs.add (t["name"].toString());
        return "(" + tabs.joinIntoString (" ") + ")";
    }

    struct ConsoleHome
    {
        ConsoleHome()
        {
            home.createDirectory();
            home.getChildFile ("run").createDirectory();
        }
        ~ConsoleHome()      { lumivar::test::removeFolder (home); }

        juce::StringArray env() const
        {
            return { "HOME=" + home.getFullPathName(),
                     "XDG_RUNTIME_DIR=" + home.getChildFile ("run").getFullPathName(),
                     "XDG_CONFIG_HOME=" + home.getChildFile ("config").getFullPathName() };
        }

        juce::File layout (const juce::String& name) const
        {
            return home.getChildFile ("Documents/Lumivar/layouts").getChildFile (name + ".lumivarlayout");
        }

        /** A windowed run; the steps run once its main window shows; then a normal quit. */
        void runWindowed (const std::function<void (ProcessRunner&)>& steps = {}) const
        {
            ProcessRunner app;
            ASSERT_TRUE (app.start ({ LUMIVAR_APP_PATH, "-forceNoGL", "1" }, env()));
            ASSERT_TRUE (app.waitForOutput ("started", 30000)) << app.getOutput();
            if (steps)
                steps (app);
            ASSERT_TRUE (app.sendSignal (SIGTERM));
            EXPECT_EQ (app.waitForExit (30000), 0) << app.getOutput();
        }

        juce::File home { juce::File::createTempFile ("lumivar-layout-home") };
    };
}

TEST (LayoutFilesWindow, AFreshStartWritesDefaultAndSessionAndTheNextStartRestoresTheSession)
{
    ConsoleHome home;
    home.runWindowed();

    // Tabs of panels the console does not have yet are left out: the tree itself is the built-in one.
    const auto builtIn = shapeOf (DefaultLayout::create()["mainLayout"], false);
    for (auto* name : { "default", "_lastSession" })
    {
        SCOPED_TRACE (name);
        const auto text = home.layout (name).loadFileAsString();
        ASSERT_TRUE (text.isNotEmpty());
        EXPECT_TRUE (text.contains ("\r\n  ")) << "multi-line form";
        const auto main = juce::JSON::parse (text)["mainLayout"];
        EXPECT_EQ ((int) main["direction"], 2);
        EXPECT_EQ (shapeOf (main, false), builtIn);
        EXPECT_TRUE (shapeOf (main).contains ("(Inspector")) << shapeOf (main);
    }

    // The next start shows what "_lastSession" holds, and writes it back at exit.
    const auto defaultBefore = home.layout ("default").loadFileAsString();
    home.layout ("_lastSession").replaceWithText (R"({ "mainLayout": { "type": 1, "width": 800, "height": 600, "direction": 2, "shifters": [
        { "type": 0, "width": 800, "height": 600, "currentContent": "Outliner", "tabs": [ { "name": "Outliner" }, { "name": "Inspector" } ] } ] },
        "windows": null })");
    home.runWindowed();

    EXPECT_EQ (shapeOf (juce::JSON::parse (home.layout ("_lastSession").loadFileAsString())["mainLayout"]), "col[(Outliner Inspector)]");
    EXPECT_EQ (home.layout ("default").loadFileAsString(), defaultBefore);
}

TEST (LayoutFilesWindow, DraggingTheFloatingOutlinerOntoTheLeftOfTheInspectorDocksItThere)
{
    ConsoleHome home;
    home.runWindowed();   // the version is now known: the next start restores the session
    home.layout ("_lastSession").replaceWithText (R"({ "mainLayout": { "type": 1, "width": 1200, "height": 776, "direction": 2, "shifters": [
        { "type": 0, "width": 1200, "height": 776, "currentContent": "Inspector", "tabs": [ { "name": "Inspector" } ] } ] },
        "windows": [ { "panel": { "type": 0, "width": 300, "height": 300, "currentContent": "Outliner", "tabs": [ { "name": "Outliner" } ] },
                       "x": 700, "y": 300, "width": 300, "height": 300 } ] })");

    home.runWindowed ([&] (ProcessRunner& app)
    {
        juce::StringArray outliner, main;
        ASSERT_TRUE (lumivar::test::pumpUntil ([&]
        {
            outliner = windowsOf (app.getPid(), "^Outliner$");
            main = windowsOf (app.getPid(), "^Lumivar");
            return outliner.size() == 1 && main.size() == 1;
        }, 30000)) << app.getOutput();

        const auto area = lumivar::test::windowGeometry (main[0]);
        ASSERT_GT (area.getWidth(), 400);
        const juce::Point<int> drop (area.getX() + area.getWidth() / 20, area.getCentreY());

        // On a busy display the window manager may still be placing the window when the first drag
        // comes: a drag that did not end in a drop is made again from where the window is now,
        // unless the drop came late and the window is gone.
        const auto floating = [&] { return ! windowsOf (app.getPid(), "^Outliner$").isEmpty(); };
        bool docked = false;
        for (int attempt = 0; attempt < 3 && ! docked; ++attempt)
        {
            if (! floating())
            {
                docked = true;
                break;
            }
            const auto from = lumivar::test::windowGeometry (outliner[0]);
            // Press on the header right of the tab, then move in steps to the left tenth of the Inspector.
            const juce::Point<int> press (from.getX() + 200, from.getY() + 12);
            runTool ({ "xdotool", "mousemove", juce::String (press.x), juce::String (press.y) });
            runTool ({ "xdotool", "mousedown", "1" });
            // Each step waits for the window to follow: an event read against a window still moving
            // would be placed where the window was.
            const auto grab = press - from.getPosition();
            for (int step = 1; step <= 10; ++step)
            {
                const auto p = press + (drop - press) * step / 10;
                runTool ({ "xdotool", "mousemove", juce::String (p.x), juce::String (p.y) });
                lumivar::test::pumpUntil ([&] { return lumivar::test::windowGeometry (outliner[0]).getPosition() == p - grab; }, 3000);
            }
            runTool ({ "xdotool", "mouseup", "1" });
            docked = lumivar::test::pumpUntil ([&] { return ! floating(); }, 10000);
        }
        EXPECT_TRUE (docked)
            << "the floating window went with its drop";
    });

    const auto main = juce::JSON::parse (home.layout ("_lastSession").loadFileAsString())["mainLayout"];
    ASSERT_EQ (shapeOf (main), "col[row[(Outliner),(Inspector)]]");
    const auto row = main["shifters"][0];
    EXPECT_EQ ((int) row["shifters"][0]["width"], (int) row["shifters"][1]["width"]);
    EXPECT_GT ((int) row["shifters"][0]["width"], 150);
    EXPECT_TRUE (juce::JSON::parse (home.layout ("_lastSession").loadFileAsString())["windows"].isVoid());
}

TEST (LayoutFilesWindow, AHeadlessRunStoppedBySigintLeavesTheLayoutFilesAsTheyWere)
{
    ConsoleHome home;
    home.runWindowed();
    juce::MemoryBlock session, def;
    ASSERT_TRUE (home.layout ("_lastSession").loadFileAsData (session));
    ASSERT_TRUE (home.layout ("default").loadFileAsData (def));
    ASSERT_GT (session.getSize(), 0u);

    // A headless run shows no panel: it restores and writes no layout file.
    ProcessRunner app;
    ASSERT_TRUE (app.start ({ LUMIVAR_APP_PATH, "-headless" }, home.env()));
    ASSERT_TRUE (app.waitForOutput ("started (headless)", 30000)) << app.getOutput();
    ASSERT_TRUE (app.sendSignal (SIGINT));
    EXPECT_EQ (app.waitForExit (30000), 0) << app.getOutput();

    juce::MemoryBlock sessionAfter, defAfter;
    ASSERT_TRUE (home.layout ("_lastSession").loadFileAsData (sessionAfter));
    ASSERT_TRUE (home.layout ("default").loadFileAsData (defAfter));
    EXPECT_TRUE (sessionAfter == session);
    EXPECT_TRUE (defAfter == def);
}
