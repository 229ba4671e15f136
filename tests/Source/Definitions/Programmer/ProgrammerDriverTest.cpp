/*
 * Plays projects through the test driver, a separate process, and judges them by the Art-Net bytes
 * that arrive on a loopback socket. A rig sets up the programmer in this process and writes it to
 * a project file; the driver loads that file and is triggered through control addresses while
 * capture() collects timed samples. The tests then walk the samples in order, searching on from an
 * index found before. The receiver has to exist before the project is written, because its port
 * goes into the file. One test reads back the JSON of a new project instead.
 */
#include "ProgrammerWorld.h"
#include "helpers/ProcessRunner.h"
#include "helpers/TempFolder.h"
#include <algorithm>
#include <array>
#include <iostream>
#include "Source/Common/DMX/device/LoopbackReceiver.h"
#include "Common/DMX/device/DMXArtNetDevice.h"
#include "../Fixture/RigProjectFile.h"
#include "Definitions/TimingPreset/TimingPresetManager.h"
#include "helpers/TestPaths.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    // The middle part is the short name of a programmer with ID 1 and the default name, so a rig
    // that renames or renumbers its programmer is no longer reached. The closing slash lets a test
    // append "go" or "clearAll" directly.
    const String programmerAddress = "/programmer/1_NewProgrammer/";

    /** A project for the test driver: one intensity fixture at address 1 on
        Art-Net to 127.0.0.1, and programmer 1 holding raw intensity 1 on it
        in the given mode, with the programmer's timing delay and fade. */
    struct ProgrammerRigProject : public ProgrammerWorld
    {
        // No fixtures from the base: the tests add their own from ID 1 on, with a type and a patch
        // they choose.
        ProgrammerRigProject() : ProgrammerWorld (0) {}

        // Returns an empty File when the interface can't be added; existsAsFile() is false for it,
        // so the caller's assertion stops the test before a driver starts.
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
            // The JSON is a snapshot, so the selection, value, mode and timing have to be set
            // before this point to reach the driver.
            parts.push_back ({ "programmer", ProgrammerManager::getInstance()->getJSONData() });
            return writeProjectFile (folder, "rig.vesk", mainEngine.engine.getJSONData()["metaData"], parts, di);
        }

        ~ProgrammerRigProject()
        {
            // The preset manager is a singleton and outlives the rig; a preset left in it would
            // still be there for the next test in this process.
            TimingPresetManager::getInstance()->clear();
            // The folder is also the driver's HOME. The tests declare the driver after the rig, so
            // the driver object is destroyed before its folder goes.
            folder.deleteRecursively();
        }

        File folder = uniqueTempFolder ("programmer-output");
    };

    struct Sample
    {
        // Time of arrival on this process's clock, not the time the driver computed the frame,
        // hence the wide bounds in the tests.
        double ms;
        // Address 1 again, the same byte as first[0]; find() and monotonic() look at this one.
        int value;
        /** Addresses 1 to 8. */
        std::array<int, 8> first;
    };

    /** Address 1 (and the next seven) of every ArtDmx datagram until the driver exits (at most 60 s). */
    std::vector<Sample> capture (LoopbackReceiver& receiver, ProcessRunner& driver)
    {
        std::vector<Sample> samples;
        Bytes datagram;
        const double end = Time::getMillisecondCounterHiRes() + 60000;
        while (Time::getMillisecondCounterHiRes() < end)
        {
            // An ArtDmx packet carries its first channel at byte 18, so 19 bytes are the least
            // that can be read. The driver's exit is looked at only when a receive brought nothing
            // usable, so datagrams still queued when it ends are collected first.
            if (receiver.receive (datagram, 200) && datagram.size() >= 19
                && String ((const char*) datagram.data(), 7) == "Art-Net")
            {
                Sample x { Time::getMillisecondCounterHiRes(), (int) datagram[18], {} };
                // Addresses beyond the end of a short datagram count as 0: one of 20 bytes fills
                // the first two entries and leaves six at 0.
                for (size_t i = 0; i < x.first.size(); ++i)
                    x.first[i] = 18 + i < datagram.size() ? (int) datagram[18 + i] : 0;
                samples.push_back (x);
            }
            else if (driver.waitForExit (0) != -1)
                break;
        }
        return samples;
    }

    String describe (const std::vector<Sample>& s)
    {
        // Lists changes only, as "ms:value" counted from the first sample: 0 at 0 ms, 0 at 25 ms
        // and 255 at 1000 ms give "0:0 1000:255". Starting from -1, which no byte equals, always
        // prints the first sample; an empty list gives an empty text.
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
        // A start at or past the end finds nothing and gives -1. Callers assert on the result
        // before using it as an index.
        for (size_t i = from; i < s.size(); ++i)
            if (f (s[i].value))
                return (int) i;
        return -1;
    }

    /** Whether the values from first to last never move against the direction. */
    bool monotonic (const std::vector<Sample>& s, int first, int last, bool rising)
    {
        // Equal neighbours pass, since frames repeat: 0, 64, 64, 255 counts as rising, 0, 64, 63
        // does not.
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
    ProgrammerRigProject rig;
    // The delay and fade are not zero, so a programmer that wrongly followed its timing would show
    // values between 0 and 255.
    const auto project = rig.writeProject (receiver.getPort(), "notTimed", 1, 2);
    ASSERT_TRUE (project.existsAsFile());

    ProcessRunner driver;
    ASSERT_TRUE (driver.start ({ LUMIVAR_TEST_DRIVER_PATH, "--load", project.getFullPathName(), "--wait", "1000",
                                 "--trigger", programmerAddress + "go", "--wait", "1000" },
                               { "HOME=" + rig.folder.getFullPathName() }));
    const auto s = capture (receiver, driver);
    EXPECT_EQ (0, driver.waitForExit (60000)) << driver.getOutput();

    // Counting starts at the first dark frame, so whatever was sent before it does not matter.
    const int zero = find (s, 0, [] (int v) { return v == 0; });
    ASSERT_GE (zero, 0) << describe (s);
    const int full = find (s, (size_t) zero, [] (int v) { return v == 255; });
    ASSERT_GE (full, 0) << describe (s);
    // Searches to the end of the capture, so a step after full would fail too.
    EXPECT_EQ (find (s, (size_t) zero, [] (int v) { return v > 0 && v < 255; }), -1) << describe (s);
}

// "Timed", delay 1 s and fade 2 s: the byte waits, rises over the fade and
// holds 255; "Clear All" with "Release time" 2 ramps it back to 0. The
// exact times are the fake-clock tests'; here the bounds only exclude a
// jump and allow for a loaded machine.
TEST (ProgrammerDriver, TimedFadesInAndClearAllFadesOut)
{
    LoopbackReceiver receiver;
    ProgrammerRigProject rig;
    const auto project = rig.writeProject (receiver.getPort(), "timed", 1, 2);
    ASSERT_TRUE (project.existsAsFile());

    ProcessRunner driver;
    // The wait after "go" covers the 1 s delay and 2 s fade with 1.5 s to spare; the wait after
    // "clearAll" covers the 2 s release likewise.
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
    // Measured from the last sample before the rise, which exists because rising is greater than
    // firstZero. The fade is 2000 ms; a jump would leave about one frame.
    EXPECT_GE (s[(size_t) full].ms - s[(size_t) rising - 1].ms, 1200.0) << describe (s);
    EXPECT_GE (find (s, (size_t) rising, [] (int v) { return v > 64 && v < 192; }), 0) << describe (s);

    const int falling = find (s, (size_t) full, [] (int v) { return v < 255; });
    ASSERT_GT (falling, full) << describe (s);
    const int off = find (s, (size_t) falling, [] (int v) { return v == 0; });
    ASSERT_GT (off, falling) << describe (s);
    EXPECT_TRUE (monotonic (s, falling, off, false)) << describe (s);
    // The same measure for the release, from the last sample still at 255 to the first at 0.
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
    // The size is asserted before items[0] is read; a missing "programmer" entry gives size 0 and
    // ends the test here.
    ASSERT_EQ (items.size(), 1) << JSON::toString (file["programmer"]);
    EXPECT_EQ (items[0]["niceName"].toString(), "1 - New programmer");
    const var commands = items[0]["containers"]["commands"]["items"];
    ASSERT_EQ (commands.size(), 1);
    EXPECT_EQ (commands[0]["niceName"].toString(), "fixture");
    EXPECT_EQ (commands[0]["containers"]["selections"]["items"].size(), 1);
    EXPECT_EQ (commands[0]["containers"]["values"]["items"].size(), 1);
    removeFolder (folder);
}

// A programmer command in "Timed" whose timing is preset 1 ("Thru delay",
// "Delay" 0, "Delay To" 4 s) brings five dimmers to full one after the
// other. The order is asserted; the times are printed only.
TEST (ProgrammerDriver, ThruDelayPresetBringsTheDimmersInOneAfterTheOther)
{
    LoopbackReceiver receiver;
    ProgrammerRigProject rig;
    auto* dimmer = rig.addTypeWith ("Dimmer", { "Intensity" });
    auto* di = addLoopbackArtNetInterface (receiver.getPort());
    ASSERT_NE (di, nullptr);
    // Fixture n sits at address n, so entry n - 1 of a sample's array is dimmer n.
    for (int id = 1; id <= 5; ++id)
        rig.patch (rig.addFixtureWithId (dimmer, id), di, id);

    auto* preset = TimingPresetManager::getInstance()->addItem (nullptr, var(), false);
    preset->id->setValue (1);
    preset->fields.thruDelay->setValue (true);
    preset->fields.delay->setValue (0.0f);
    preset->fields.delayTo->setValue (4.0f);
    // With no fade each dimmer steps straight to full, so only the delay can separate them.
    preset->fields.fade->setValue (0.0f);

    ProgrammerWorld::select (rig.command, 1, 5);
    ProgrammerWorld::value (rig.command, "Intensity", 1.0f);
    rig.command->timing->timingType->setValueWithData ("preset");
    // Refers to the preset by the ID set above, not by its place in the list.
    rig.command->timing->presetId->setValue (1);
    rig.programmer->editionMode->setValueWithData ("timed");

    auto parts = rigParts();
    // The driver shares no memory with this process: without this part the command would name a
    // preset the project does not hold.
    parts.push_back ({ "timingPreset", TimingPresetManager::getInstance()->getJSONData() });
    parts.push_back ({ "programmer", ProgrammerManager::getInstance()->getJSONData() });
    const auto project = writeProjectFile (rig.folder, "thru.vesk", rig.mainEngine.engine.getJSONData()["metaData"], parts, di);
    ASSERT_TRUE (project.existsAsFile());

    ProcessRunner driver;
    // Six seconds after "go" leave 2 s beyond the longest delay of 4 s.
    ASSERT_TRUE (driver.start ({ LUMIVAR_TEST_DRIVER_PATH, "--load", project.getFullPathName(), "--wait", "1000",
                                 "--trigger", programmerAddress + "go", "--wait", "6000" },
                               { "HOME=" + rig.folder.getFullPathName() }));
    const auto s = capture (receiver, driver);
    EXPECT_EQ (0, driver.waitForExit (60000)) << driver.getOutput();

    // From the first frame with all five dark, the frame where each reaches full.
    size_t dark = 0;
    // Only the five patched addresses count; the size is checked first, so an empty capture is
    // never read.
    while (dark < s.size() && ! std::all_of (s[dark].first.begin(), s[dark].first.begin() + 5, [] (int v) { return v == 0; }))
        ++dark;
    ASSERT_LT (dark, s.size()) << "no frame with the five dimmers at 0";

    std::vector<size_t> full;
    String times;
    for (size_t d = 0; d < 5; ++d)
    {
        size_t i = dark;
        while (i < s.size() && s[i].first[d] != 255)
            ++i;
        // Must stop the test here: s[i] is read just below, and i equals the size when 255 never
        // came.
        ASSERT_LT (i, s.size()) << "dimmer " << (d + 1) << " never reached 255";
        // Stored before the text is built, because full.front() is the reference: dimmer 1 reads 0
        // ms, the others their distance from it.
        full.push_back (i);
        times << "dimmer " << (int) (d + 1) << " at " << (int) (s[i].ms - s[full.front()].ms) << " ms; ";
    }
    std::cout << "[ thru delay ] " << times << std::endl;

    // Strictly greater, so two dimmers reaching full in the same frame fail.
    for (size_t d = 1; d < 5; ++d)
        EXPECT_GT (full[d], full[d - 1]) << "dimmer " << (d + 1) << " came with or before dimmer " << d << ": " << times;
    // Full is held once reached.
    for (size_t d = 0; d < 5; ++d)
        for (size_t i = full[d]; i < s.size(); ++i)
            ASSERT_EQ (s[i].first[d], 255) << "dimmer " << (d + 1) << " fell back: " << times;
}
