#include <csignal>
#include <gtest/gtest.h>

#include "helpers/MessageLoop.h"
#include "helpers/ProcessRunner.h"
#include "helpers/XdoTool.h"

using lumivar::test::ProcessRunner;
using lumivar::test::runTool;
using lumivar::test::windowsOf;

// Run under Xvfb with a window manager (scripts/lumivar.sh test).
TEST (MainWindowWindow, HeadlessWithADisplayOpensNoWindowAndStopsOnSigint)
{
    ASSERT_FALSE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty());

    ProcessRunner app;
    ASSERT_TRUE (app.start ({ LUMIVAR_APP_PATH, "-headless" }));
    ASSERT_TRUE (app.waitForOutput ("started (headless)", 20000)) << app.getOutput();
    auto windows = windowsOf (app.getPid());
    windows.removeEmptyStrings();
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
