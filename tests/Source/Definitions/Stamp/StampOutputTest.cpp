#include "StampWorld.h"
#include "helpers/FreePort.h"
#include "helpers/ProcessRunner.h"
#include "helpers/TempFolder.h"
#include "helpers/TestPaths.h"
#include "Source/Common/DMX/device/LoopbackReceiver.h"
#include "../Fixture/RigProjectFile.h"

#include <atomic>
#include <mutex>
#include <thread>

using namespace lumivar::test;

// The real program (the test driver, with the built-in NDI test pattern and
// the remote control on) runs stamps over two dimmers on layout 1; what it
// sends over Art-Net to 127.0.0.1 is read back. The pattern's red is 4 x
// column, its green 8 x row; a fixture at the centre of a (2, 2) rectangle
// samples column 31 and row 15 of its 64 x 32 picture.
namespace
{
    struct StampOutputTest : public ::testing::Test, public StampWorld
    {
        StampOutputTest() : StampWorld (2) {}
        ~StampOutputTest() override   { folder.deleteRecursively(); }

        /** Stamp 1 maps red, stamp 2 green, both onto "Intensity", from the test pattern. */
        void addStamps()
        {
            for (auto* component : { "Red", "Green" })
            {
                auto* s = addStamp();
                s->ndiSource->setValue ("LUMIVAR (Test Pattern)");
                addMapping (s, "Intensity", component);
                stamps.push_back (s);
            }
        }

        bool writeProject()
        {
            auto* di = addLoopbackArtNetInterface (receiver.getPort());
            if (di == nullptr)
                return false;
            // Three channels each, Intensity first: addresses 1 and 4.
            patch (brain->getFixtureById (1), di, 1);
            patch (brain->getFixtureById (2), di, 4);
            auto parts = rigParts();
            parts.push_back ({ "2dPlans", LayoutManager::getInstance()->getJSONData() });
            parts.push_back ({ "stamp", StampManager::getInstance()->getJSONData() });
            project = writeProjectFile (folder, "stamps.vesk", mainEngine.engine.getJSONData()["metaData"], parts, di);
            return true;
        }

        /** Each step is a driver argument list; after step k the driver waits for
            file k, which is made once the frames show expected[k]. */
        struct Expected { int first, second; };
        juce::String run (const std::vector<juce::StringArray>& steps, const std::vector<Expected>& expected, int& exitCode)
        {
            std::atomic<bool> stop { false };
            std::atomic<int> stage { 0 };
            std::mutex seenLock;
            juce::String seen;
            std::thread reader ([&]
            {
                Bytes d;
                while (! stop)
                    if (receiver.receive (d, 100) && d.size() >= 22 && juce::String ((const char*) d.data(), 7) == "Art-Net")
                    {
                        const int k = stage.load();
                        if (k >= (int) expected.size())
                            continue;
                        if (d[18] == expected[(size_t) k].first && d[21] == expected[(size_t) k].second)
                        {
                            {
                                const std::lock_guard<std::mutex> g (seenLock);
                                seen << (int) d[18] << "," << (int) d[21] << " ";
                            }
                            marker (k).create();
                            stage = k + 1;
                        }
                    }
            });

            juce::StringArray env { "LUMIVAR_NDI_TEST_SOURCE=1", "NDI_RUNTIME_DIR_V6=", "NDI_RUNTIME_DIR_V5=",
                                    "NDI_RUNTIME_DIR_V4=", "LD_LIBRARY_PATH=" };
            juce::StringArray args { LUMIVAR_TEST_DRIVER_PATH, "--load", project.getFullPathName(),
                                     "--remote-control", juce::String (freePort()) };
            for (size_t k = 0; k < steps.size(); ++k)
            {
                args.addArray (steps[k]);
                if (k < expected.size())
                    args.addArray ({ "--wait-for-file", marker ((int) k).getFullPathName(), "60" });
            }

            ProcessRunner driver;
            EXPECT_TRUE (driver.start (args, env));
            exitCode = driver.waitForExit (120000);
            stop = true;
            reader.join();
            const std::lock_guard<std::mutex> g (seenLock);
            return seen + "\n" + driver.getOutput();
        }

        juce::File marker (int k) const     { return folder.getChildFile ("reached-" + juce::String (k)); }

        static juce::String address (juce::Controllable* c)     { return c->getControlAddress(); }

        std::vector<Stamp*> stamps;
        LoopbackReceiver receiver;
        juce::File folder = uniqueTempFolder ("stamp-output");
        juce::File project;
    };
}

TEST_F (StampOutputTest, TheTestPatternDrivesTheDimmerUnderTheStamp)
{
    place (1, { 0, 0 });
    addStamps();
    ASSERT_TRUE (writeProject());

    int exitCode = -1;
    const auto output = run ({ { "--trigger", address (stamps[0]->startBtn) },
                               { "--set", address (stamps[0]->sizeValue), "0.5" },
                               { "--trigger", address (stamps[0]->stopBtn), "--trigger", address (stamps[1]->startBtn) } },
                             { { 124, 0 }, { 62, 0 }, { 120, 0 } }, exitCode);
    EXPECT_EQ (exitCode, 0) << output;
    EXPECT_TRUE (output.startsWith ("124,0 62,0 120,0 ")) << output;
    EXPECT_TRUE (output.contains ("Now listening to NDI Device : LUMIVAR (Test Pattern)")) << output;
}

TEST_F (StampOutputTest, OutsideTheRectangleAndAFixtureDeletedUnderARunningStamp)
{
    place (1, { 1, 0 });
    place (2, { 0, 0 });
    addStamps();
    ASSERT_TRUE (writeProject());

    // After fixture 1 goes and stamp 1 stops, the program still computes and sends.
    int exitCode = -1;
    const auto output = run ({ { "--trigger", address (stamps[0]->startBtn) },
                               { "--remove", brain->getFixtureById (1)->getControlAddress(), "--wait", "300",
                                 "--trigger", address (stamps[0]->stopBtn) },
                               { "--trigger", address (stamps[1]->startBtn) } },
                             { { 0, 124 }, { 0, 0 }, { 0, 120 } }, exitCode);
    EXPECT_EQ (exitCode, 0) << output;
    EXPECT_TRUE (output.startsWith ("0,124 0,0 0,120 ")) << output;
}
