#pragma once

#include "RigProjectFile.h"
#include "helpers/ProcessRunner.h"
#include "helpers/TestPaths.h"
#include "Source/Common/DMX/device/LoopbackReceiver.h"

#include <array>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace lumivar::test
{

/** An Art-Net frame the test driver sent: when it came (seconds from the start of the run) and its first four channels. */
struct FourChannelFrame
{
    double seconds;
    std::array<int, 4> values;
};

/** The project of a kind's driver tests: fixtures 1 to 4 of world at
    addresses 1 to 4 of an interface sending Art-Net to 127.0.0.1:port, the
    rig and the kind's list (saved under key) in folder/name; an empty file
    without the interface. */
template <class World>
juce::File writeFourDimmerProject (World& world, const juce::File& folder, const juce::String& name, int port,
                                   const juce::String& key, const juce::var& list)
{
    auto* di = addLoopbackArtNetInterface (port);
    if (di == nullptr)
        return {};
    for (int id = 1; id <= 4; ++id)
        world.patch (world.brain->getFixtureById (id), di, id);
    auto parts = rigParts();
    parts.push_back ({ key, list });
    return writeProjectFile (folder, name, world.mainEngine.engine.getJSONData()["metaData"], parts, di);
}

/** Runs the test driver on project with the steps given, and returns the frames receiver got meanwhile. */
inline std::vector<FourChannelFrame> runDriverReadingFrames (LoopbackReceiver& receiver, const juce::File& project,
                                                             const juce::StringArray& steps)
{
    std::vector<FourChannelFrame> frames;
    std::atomic<bool> stop { false };
    const auto start = std::chrono::steady_clock::now();
    std::thread reader ([&]
    {
        Bytes d;
        while (! stop)
            if (receiver.receive (d, 100) && d.size() >= 22 && juce::String ((const char*) d.data(), 7) == "Art-Net")
                frames.push_back ({ std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count(),
                                    { d[18], d[19], d[20], d[21] } });
    });

    ProcessRunner driver;
    juce::StringArray args { LUMIVAR_TEST_DRIVER_PATH, "--load", project.getFullPathName(), "--wait", "300" };
    args.addArray (steps);
    EXPECT_TRUE (driver.start (args));
    EXPECT_EQ (driver.waitForExit (60000), 0) << driver.getOutput();
    stop = true;
    reader.join();
    return frames;
}

} // namespace lumivar::test
