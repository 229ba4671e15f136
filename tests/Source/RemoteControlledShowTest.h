#pragma once

#include "Source/Common/DMX/device/ArtNetFrameRecorder.h"
#include "helpers/RemoteControlledConsole.h"
#include "helpers/TempFolder.h"

#include <csignal>
#include <functional>

namespace lumivar::test
{

/** A test of the real program on a show: headless, with its remote control
    on, in a home folder of its own inside the test's temporary folder, its
    Art-Net frames recorded. */
class RemoteControlledShowTest : public ::testing::Test
{
protected:
    /** Starts the program on the show write (folder, Art-Net port) writes in
        a new temporary folder named after folderName; fails saying what went
        wrong. */
    ::testing::AssertionResult startShow (const juce::String& folderName,
                                          const std::function<juce::File (const juce::File&, int)>& write)
    {
        folder = uniqueTempFolder (folderName);
        const auto home = folder.getChildFile ("home");
        if (! home.createDirectory())
            return ::testing::AssertionFailure() << "no home folder";
        project = write (folder, frames.getPort());
        if (! project.existsAsFile())
            return ::testing::AssertionFailure() << "no show written";
        return startRemoteControlledConsole (app, project, home, port);
    }

    /** SIGTERM stops the program, with exit code 0. */
    void expectCleanStop()
    {
        EXPECT_TRUE (app.sendSignal (SIGTERM));
        EXPECT_EQ (app.waitForExit (20000), 0) << app.getOutput();
    }

    juce::File folder, project;
    ArtNetFrameRecorder frames;
    ProcessRunner app;
    /** The remote control's port. */
    int port = 0;
};

} // namespace lumivar::test
