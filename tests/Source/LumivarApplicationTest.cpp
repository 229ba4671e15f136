#include <csignal>
#include <gtest/gtest.h>

#include "helpers/ProcessRunner.h"

using lumivar::test::ProcessRunner;

namespace
{
    struct SignalCase { const char* name; int signalNumber; juce::StringArray extraArgs; juce::StringArray env; };

    void expectCleanStopOnSignal (const SignalCase& c)
    {
        juce::StringArray args { LUMIVAR_APP_PATH };
        args.addArray (c.extraArgs);

        ProcessRunner app;
        ASSERT_TRUE (app.start (args, c.env)) << c.name;
        ASSERT_TRUE (app.waitForOutput ("started (headless)", 20000)) << c.name << "\n" << app.getOutput();
        ASSERT_TRUE (app.sendSignal (c.signalNumber)) << c.name;
        EXPECT_EQ (app.waitForExit (20000), 0) << c.name << "\n" << app.getOutput();
        EXPECT_FALSE (app.exitedFromSignal()) << c.name;
        EXPECT_TRUE (app.getOutput().contains ("Shut down")) << c.name;
    }
}

TEST (LumivarApplication, HeadlessRunStopsCleanlyOnSignals)
{
    const SignalCase cases[] = {
        { "SIGTERM with -headless", SIGTERM, { "-headless" }, {} },
        { "SIGINT with -headless", SIGINT, { "-headless" }, {} },
        // No display at all: runs headless without being asked to.
        { "SIGTERM without display", SIGTERM, {}, { "DISPLAY=", "WAYLAND_DISPLAY=" } },
    };
    for (auto& c : cases)
        expectCleanStopOnSignal (c);
}
