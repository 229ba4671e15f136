#include "ProgrammerWorld.h"
#include "helpers/ProcessRunner.h"
#include "helpers/TempFolder.h"
#include "Source/Common/DMX/device/LoopbackReceiver.h"
#include "Common/DMX/device/DMXArtNetDevice.h"
#include "../Fixture/RigProjectFile.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    const String programmerAddress = "/programmer/1_NewProgrammer/";

    /** A project for the test driver: one intensity fixture at address 1 on
        Art-Net to 127.0.0.1, and programmer 1 holding raw intensity 1 on it
        in the given mode, with the programmer's timing delay and fade. */
    struct RigProject : public ProgrammerWorld
    {
        RigProject() : ProgrammerWorld (0) {}

        File writeProject (int port, const String& mode, float delay, float fade)
        {
            auto* t = addTypeWith ("Dimmer", { "Intensity" });
            auto* di = addLoopbackArtNetInterface (port);
            if (di == nullptr)
                return {};
            patch (addFixtureWithId (t, 1), di, 1);

            select (command, 1, 1);
            value (command, "Intensity", 1.0f);
            programmer->editionMode->setValueWithData (mode);
            setTiming (delay, fade);

            auto parts = rigParts();
            parts.push_back ({ "programmer", ProgrammerManager::getInstance()->getJSONData() });
            return writeProjectFile (folder, "rig.vesk", mainEngine.engine.getJSONData()["metaData"], parts, di);
        }

        ~RigProject()     { folder.deleteRecursively(); }

        File folder = uniqueTempFolder ("programmer-output");
    };

    struct Sample
    {
        double ms;
        int value;
    };

    /** Address 1 of every ArtDmx datagram until the driver exits (at most 60 s). */
    std::vector<Sample> capture (LoopbackReceiver& receiver, ProcessRunner& driver)
    {
        std::vector<Sample> samples;
        Bytes datagram;
        const double end = Time::getMillisecondCounterHiRes() + 60000;
        while (Time::getMillisecondCounterHiRes() < end)
        {
            if (receiver.receive (datagram, 200) && datagram.size() >= 19
                && String ((const char*) datagram.data(), 7) == "Art-Net")
                samples.push_back ({ Time::getMillisecondCounterHiRes(), (int) datagram[18] });
            else if (driver.waitForExit (0) != -1)
                break;
        }
        return samples;
    }

    String describe (const std::vector<Sample>& s)
    {
        String text;
        int last = -1;
        for (auto& x : s)
            if (x.value != last)
                text << (int) (x.ms - s.front().ms) << ":" << (last = x.value) << " ";
        return text;
    }

    /** Index of the first sample from `from` on that satisfies f, or -1. */
    template <typename F>
    int find (const std::vector<Sample>& s, size_t from, F&& f)
    {
        for (size_t i = from; i < s.size(); ++i)
            if (f (s[i].value))
                return (int) i;
        return -1;
    }

    /** Whether the values from first to last never move against the direction. */
    bool monotonic (const std::vector<Sample>& s, int first, int last, bool rising)
    {
        for (int i = first + 1; i <= last; ++i)
            if (rising ? s[(size_t) i].value < s[(size_t) i - 1].value : s[(size_t) i].value > s[(size_t) i - 1].value)
                return false;
        return true;
    }
}

// "Not timed": GO puts the full value out at once, with no step between.
TEST (ProgrammerDriver, NotTimedGoesToFullAtOnce)
{
    LoopbackReceiver receiver;
    RigProject rig;
    const auto project = rig.writeProject (receiver.getPort(), "notTimed", 1, 2);
    ASSERT_TRUE (project.existsAsFile());

    ProcessRunner driver;
    ASSERT_TRUE (driver.start ({ LUMIVAR_TEST_DRIVER_PATH, "--load", project.getFullPathName(), "--wait", "1000",
                                 "--trigger", programmerAddress + "go", "--wait", "1000" },
                               { "HOME=" + rig.folder.getFullPathName() }));
    const auto s = capture (receiver, driver);
    EXPECT_EQ (0, driver.waitForExit (60000)) << driver.getOutput();

    const int zero = find (s, 0, [] (int v) { return v == 0; });
    ASSERT_GE (zero, 0) << describe (s);
    const int full = find (s, (size_t) zero, [] (int v) { return v == 255; });
    ASSERT_GE (full, 0) << describe (s);
    EXPECT_EQ (find (s, (size_t) zero, [] (int v) { return v > 0 && v < 255; }), -1) << describe (s);
}

// "Timed", delay 1 s and fade 2 s: the byte waits, rises over the fade and
// holds 255; "Clear All" with "Release time" 2 ramps it back to 0. The
// exact times are the fake-clock tests'; here the bounds only exclude a
// jump and allow for a loaded machine.
TEST (ProgrammerDriver, TimedFadesInAndClearAllFadesOut)
{
    LoopbackReceiver receiver;
    RigProject rig;
    const auto project = rig.writeProject (receiver.getPort(), "timed", 1, 2);
    ASSERT_TRUE (project.existsAsFile());

    ProcessRunner driver;
    ASSERT_TRUE (driver.start ({ LUMIVAR_TEST_DRIVER_PATH, "--load", project.getFullPathName(), "--wait", "1000",
                                 "--set", programmerAddress + "releaseTime", "2",
                                 "--trigger", programmerAddress + "go", "--wait", "4500",
                                 "--trigger", programmerAddress + "clearAll", "--wait", "3500" },
                               { "HOME=" + rig.folder.getFullPathName() }));
    const auto s = capture (receiver, driver);
    EXPECT_EQ (0, driver.waitForExit (60000)) << driver.getOutput();

    const int firstZero = find (s, 0, [] (int v) { return v == 0; });
    ASSERT_GE (firstZero, 0) << describe (s);
    const int rising = find (s, (size_t) firstZero, [] (int v) { return v > 0; });
    ASSERT_GT (rising, firstZero) << describe (s);
    const int full = find (s, (size_t) rising, [] (int v) { return v == 255; });
    ASSERT_GT (full, rising) << describe (s);
    EXPECT_TRUE (monotonic (s, rising, full, true)) << describe (s);
    EXPECT_GE (s[(size_t) full].ms - s[(size_t) rising - 1].ms, 1200.0) << describe (s);
    EXPECT_GE (find (s, (size_t) rising, [] (int v) { return v > 64 && v < 192; }), 0) << describe (s);

    const int falling = find (s, (size_t) full, [] (int v) { return v < 255; });
    ASSERT_GT (falling, full) << describe (s);
    const int off = find (s, (size_t) falling, [] (int v) { return v == 0; });
    ASSERT_GT (off, falling) << describe (s);
    EXPECT_TRUE (monotonic (s, falling, off, false)) << describe (s);
    EXPECT_GE (s[(size_t) off].ms - s[(size_t) falling - 1].ms, 1200.0) << describe (s);
    EXPECT_GE (find (s, (size_t) falling, [] (int v) { return v > 64 && v < 192; }), 0) << describe (s);
}

// A new project's programmer list: "1 - New programmer" with one command "fixture".
TEST (ProgrammerDriver, ANewProjectHoldsTheDefaultProgrammer)
{
    const auto folder = uniqueTempFolder ("programmer-new");
    ASSERT_TRUE (folder.getChildFile ("home").createDirectory());
    const auto saved = folder.getChildFile ("new.vesk");
    ASSERT_EQ (runTestDriver ({ "--new", "--save", saved.getFullPathName() }, folder.getChildFile ("home")), 0);

    const var file = JSON::parse (saved);
    const var items = file["programmer"]["items"];
    ASSERT_EQ (items.size(), 1) << JSON::toString (file["programmer"]);
    EXPECT_EQ (items[0]["niceName"].toString(), "1 - New programmer");
    const var commands = items[0]["containers"]["commands"]["items"];
    ASSERT_EQ (commands.size(), 1);
    EXPECT_EQ (commands[0]["niceName"].toString(), "fixture");
    EXPECT_EQ (commands[0]["containers"]["selections"]["items"].size(), 1);
    EXPECT_EQ (commands[0]["containers"]["values"]["items"].size(), 1);
    removeFolder (folder);
}
