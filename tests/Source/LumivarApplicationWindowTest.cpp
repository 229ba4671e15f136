#include <csignal>
#include <gtest/gtest.h>

#include "helpers/ProcessRunner.h"
#include "helpers/TestPaths.h"

using lumivar::test::ProcessRunner;

// Runs under Xvfb: with a display the console opens its window, and a
// termination request still runs the normal shutdown.
TEST (LumivarApplicationWindow, WindowedRunStopsCleanlyOnSigterm)
{
    ASSERT_FALSE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        << "window tests need a display (the test script starts Xvfb)";

    ProcessRunner app;
    ASSERT_TRUE (app.start ({ LUMIVAR_APP_PATH }));
    ASSERT_TRUE (app.waitForOutput ("started", 20000)) << app.getOutput();
    EXPECT_FALSE (app.getOutput().contains ("(headless)")) << app.getOutput();
    ASSERT_TRUE (app.sendSignal (SIGTERM));
    EXPECT_EQ (app.waitForExit (20000), 0) << app.getOutput();
    EXPECT_TRUE (app.getOutput().contains ("Shut down"));
}
