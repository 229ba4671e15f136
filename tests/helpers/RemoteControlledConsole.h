#pragma once

#include "FreePort.h"
#include "ProcessRunner.h"
#include "RemoteControlHome.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

namespace lumivar::test
{

/** Starts the program headless on a project, in a home folder whose settings
    turn its remote control on at a free port (written to port). Succeeds once
    the project is loaded and the server listens; else says what the program
    printed. */
inline ::testing::AssertionResult startRemoteControlledConsole (ProcessRunner& app, const juce::File& project,
                                                                const juce::File& home, int& port)
{
    port = freePort();
    if (port <= 0)
        return ::testing::AssertionFailure() << "no free port";
    homeWithRemoteControl (home, port);

    if (! app.start ({ LUMIVAR_APP_PATH, "-f", project.getFullPathName(), "-headless" }, { "HOME=" + home.getFullPathName() }))
        return ::testing::AssertionFailure() << "the program did not start";
    if (! app.waitForOutput ("Session loaded", 30000))
        return ::testing::AssertionFailure() << "no \"Session loaded\":\n" << app.getOutput();
    if (! app.waitForOutput ("Server started on port " + juce::String (port), 30000))
        return ::testing::AssertionFailure() << "the remote control does not listen:\n" << app.getOutput();
    return ::testing::AssertionSuccess();
}

} // namespace lumivar::test
