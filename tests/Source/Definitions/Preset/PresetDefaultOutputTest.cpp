/*
 * Builds a small project in a temporary folder, runs it in a separate process and checks the
 * result from outside, through the Art-Net datagrams or the saved file. The project is assembled
 * from the managers' JSON, with the default preset ID stored as a project setting. The receiver
 * has to exist first because its port is written into the project. One test runs the application
 * itself; the others drive a test program with a list of commands that are carried out in order.
 */
#include "PresetFixtures.h"
#include "helpers/ProcessRunner.h"
#include "Source/Common/DMX/device/LoopbackReceiver.h"
#include "Common/DMX/device/DMXArtNetDevice.h"

#include <csignal>
#include <unistd.h>
#include "helpers/TempFolder.h"
#include "../Fixture/RigProjectFile.h"
#include "helpers/TestPaths.h"

using namespace lumivar::test;

namespace
{
    // One case of the parameterised test: a preset mode and the levels it must give on the wire.
    struct Reach
    {
        int mode;
        std::vector<int> expected;   // DMX addresses 1 to 5
    };

    // GoogleTest finds this by argument lookup and prints the mode; without it a failing case
    // would show the raw bytes of the struct.
    void PrintTo (const Reach& r, std::ostream* os)     { *os << r.mode; }

    /** A project built here for the real program and the test driver: five
        one-intensity fixtures at 1-5 on Art-Net to 127.0.0.1, and a default
        preset, ID 4 "Base", that holds fixture 1 at 0.6 with the given reach.
        The "Dimmer" type has a type preset "Warm" at 0.4. */
    struct RigProject : public PresetWorld
    {
        // Returns an empty File if no interface could be made. Callers check existsAsFile() before
        // they start a process, so that failure ends the test early.
        juce::File writeProject (int port, int mode)
        {
            auto* t = addTypeWith ("Dimmer", { "Intensity" });
            auto* warm = t->presetsManager.addItem (nullptr, juce::var(), false);
            warm->setNiceName ("Warm");
            auto* warmValues = warm->values.addItem (nullptr, juce::var(), false);
            auto* warmValue = warmValues->values.addItem (nullptr, juce::var(), false);
            warmValue->channelType->setTargetContainer (channelType ("Intensity"));
            warmValue->value->setValue (0.4f);

            auto* di = addLoopbackArtNetInterface (port);
            if (di == nullptr)
                return {};

            // Fixture ID and DMX address are the same number, so position n in the expected levels
            // is fixture n.
            for (int id = 1; id <= 5; ++id)
                patch (addFixtureWithId (t, id), di, id);

            // Fixture 1 alone holds a value. Any level on addresses 2 to 5 therefore comes from
            // the mode's reach.
            auto* p = addPreset (4, "Base");
            p->presetType->setValueWithData (mode);
            addValue (addTarget (p, 1), "Intensity", 0.6f);

            // The setting as the project settings save it.
            juce::ControllableContainer settings ("Project Settings"), generic ("Generic Project Settings");
            settings.saveAndLoadRecursiveData = true;
            juce::IntParameter defaultPreset ("Default preset ID", "ID of the preset to use as default value", 0, 0, INT32_MAX);
            // This has to be the ID of the "Base" preset above, since the setting refers to it by
            // number.
            defaultPreset.setValue (4);
            generic.addControllable (&defaultPreset);
            settings.addChildContainer (&generic);

            // The settings are turned into JSON here, while the parameter and its container are
            // still attached.
            ProjectParts parts { { "projectSettings", settings.getJSONData() } };
            for (auto& part : rigParts())
                parts.push_back (part);
            parts.push_back ({ "preset", PresetManager::getInstance()->getJSONData() });
            // All three objects are locals, and the parameter, declared last of them, is destroyed
            // first. Detaching the inner ones keeps the containers from holding on to objects that
            // are already gone.
            generic.removeControllable (&defaultPreset, false);
            settings.removeChildContainer (&generic);

            return writeProjectFile (folder, "rig.vesk", mainEngine.engine.getJSONData()["metaData"], parts, di);
        }

        // Runs after the test body, whose local process runners are gone by then, so the folder is
        // not removed under a process they still hold.
        ~RigProject()     { folder.deleteRecursively(); }

        juce::File folder = lumivar::test::uniqueTempFolder ("preset-output");
    };

    struct PresetDefaultOutputTest : public ::testing::TestWithParam<Reach>, public RigProject {};
    struct PresetDriverTest : public ::testing::Test, public RigProject {};

    /** Reads ArtDmx datagrams until addresses 1-5 are the expected ones; the last seen otherwise. */
    bool receiveAddresses (LoopbackReceiver& receiver, const std::vector<int>& expected, std::vector<int>& last)
    {
        // The limit is about 10 s in total, with waits of up to 500 ms per datagram. Other levels
        // are not a failure, since frames sent before the preset takes effect may carry zeros. If
        // no usable datagram arrives, the last levels stay as the caller passed them.
        Bytes datagram;
        const auto end = juce::Time::getMillisecondCounter() + 10000;
        while (juce::Time::getMillisecondCounter() < end)
        {
            // An ArtDmx packet has an 18-byte header, so five channels need at least 23 bytes. The
            // size is tested first, so the identifier is not read from a datagram that is too
            // short.
            if (! receiver.receive (datagram, 500) || datagram.size() < 18 + 5
                || juce::String ((const char*) datagram.data(), 7) != "Art-Net")
                continue;

            // Bytes 18 to 22 are addresses 1 to 5.
            last.assign (datagram.begin() + 18, datagram.begin() + 23);
            if (last == expected)
                return true;
        }
        return false;
    }
}

TEST_P (PresetDefaultOutputTest, TheDefaultPresetOfALoadedProjectIsWhatTheFixturesSend)
{
    LoopbackReceiver receiver;
    const auto project = writeProject (receiver.getPort(), GetParam().mode);
    ASSERT_TRUE (project.existsAsFile());

    ProcessRunner app;
    ASSERT_TRUE (app.start ({ LUMIVAR_APP_PATH, "-f", project.getFullPathName(), "-headless" }));
    // The datagram timeout starts only after this, so a slow start does not use it up.
    ASSERT_TRUE (app.waitForOutput ("started (headless)", 20000)) << app.getOutput();

    std::vector<int> last;
    EXPECT_TRUE (receiveAddresses (receiver, GetParam().expected, last))
        << "last addresses 1-5: " << ::testing::PrintToString (last) << "; " << app.getOutput();

    // The program has to turn the signal into an orderly shutdown: exit code 0 is expected, not an
    // end by the signal.
    ASSERT_TRUE (app.sendSignal (SIGTERM));
    EXPECT_EQ (0, app.waitForExit (20000)) << app.getOutput();
}

// A level of 0.6 is sent as 0.6 * 255 = 153. With the SubFixture mode it stays on fixture 1; with
// the Fixture Type mode the other four dimmers get it too. The last argument names the cases by
// mode instead of by index.
INSTANTIATE_TEST_SUITE_P (Reach, PresetDefaultOutputTest,
                          ::testing::Values (Reach { Preset::subFixtureMode, { 153, 0, 0, 0, 0 } },
                                             Reach { Preset::fixtureTypeMode, { 153, 153, 153, 153, 153 } }),
                          [] (const auto& info) { return info.param.mode == Preset::subFixtureMode ? "SubFixture" : "FixtureType"; });

// The setting changed while the project runs: the channel goes back to 0.
// Datagrams queue in order, so 0 after 153 is what the change caused.
TEST_F (PresetDriverTest, SettingTheDefaultPresetTo0WhileRunningBringsTheChannelTo0)
{
    LoopbackReceiver receiver;
    const auto project = writeProject (receiver.getPort(), Preset::subFixtureMode);
    ASSERT_TRUE (project.existsAsFile());

    ProcessRunner driver;
    // The first wait leaves time for frames with the preset applied, the last one for frames after
    // the change. Printing on both sides of the set gives the "4" and "0" checked at the end. HOME
    // points into the temporary folder, which is deleted with the fixture.
    ASSERT_TRUE (driver.start ({ LUMIVAR_TEST_DRIVER_PATH, "--load", project.getFullPathName(), "--wait", "1000",
                                 "--print", "/projectSettings/genericProjectSettings/defaultPresetID",
                                 "--set", "/projectSettings/genericProjectSettings/defaultPresetID", "0",
                                 "--print", "/projectSettings/genericProjectSettings/defaultPresetID", "--wait", "1000" },
                               { "HOME=" + folder.getFullPathName() }));

    std::vector<int> last;
    // This call stops at the first match and leaves later datagrams unread, so the next call
    // carries on from there. Zeros sent before the preset took effect are used up here.
    EXPECT_TRUE (receiveAddresses (receiver, { 153, 0, 0, 0, 0 }, last)) << ::testing::PrintToString (last);
    EXPECT_TRUE (receiveAddresses (receiver, { 0, 0, 0, 0, 0 }, last)) << ::testing::PrintToString (last);

    EXPECT_EQ (0, driver.waitForExit (60000)) << driver.getOutput();
    EXPECT_TRUE (driver.getOutput().contains ("4\n0")) << driver.getOutput();
}

// "Create missing in grid" makes the console preset "Warm" from the type
// preset; "Import data from grid" leaves that type preset as it was.
TEST_F (PresetDriverTest, CreateMissingThenImportFromTheGridThroughTheTriggers)
{
    // Nothing is read from this receiver; it supplies the port that the project needs.
    LoopbackReceiver receiver;
    const auto project = writeProject (receiver.getPort(), Preset::subFixtureMode);
    ASSERT_TRUE (project.existsAsFile());
    const auto saved = folder.getChildFile ("after.vesk");

    ProcessRunner driver;
    // The order matters: "Warm" must exist in the grid before the import runs. The waits give each
    // trigger time to take effect before the next command, and the file is saved last.
    ASSERT_TRUE (driver.start ({ LUMIVAR_TEST_DRIVER_PATH, "--load", project.getFullPathName(),
                                 "--trigger", "/fixtureType/dimmer/presets/createMissingInGrid", "--wait", "200",
                                 "--trigger", "/fixtureType/dimmer/presets/importDataFromGrid", "--wait", "200",
                                 "--save", saved.getFullPathName() },
                               { "HOME=" + folder.getFullPathName() }));
    // Has to hold before going on, because everything below reads the file the driver saved.
    ASSERT_EQ (0, driver.waitForExit (60000)) << driver.getOutput();

    const juce::var file = juce::JSON::parse (saved);

    // The "/value" parameters anywhere below a saved object, in order.
    std::function<void (const juce::var&, juce::StringArray&)> collect = [&] (const juce::var& o, juce::StringArray& out)
    {
        // Missing properties give a void var, whose getArray() and getDynamicObject() return null,
        // so a level without parameters, containers or items is passed over. The recursion needs a
        // named std::function, since a lambda held in auto cannot refer to itself. Two decimals
        // hide the float rounding of 0.4.
        if (auto* params = o["parameters"].getArray())
            for (auto& p : *params)
                if (p["controlAddress"].toString() == "/value")
                    out.add (juce::String ((double) p["value"], 2));
        if (auto* containers = o["containers"].getDynamicObject())
            for (auto& c : containers->getProperties())
                collect (c.value, out);
        if (auto* items = o["items"].getArray())
            for (auto& i : *items)
                collect (i, out);
    };
    // Joining the values also shows how many there are: a second one would turn "0.40" into
    // "0.40,0.40".
    auto valuesBelow = [&] (const juce::var& o) { juce::StringArray out; collect (o, out); return out.joinIntoString (","); };

    // The console preset named after the type preset, holding its value.
    juce::var warm;
    // Console presets are found by their saved "/name" parameter. If none matches, the var stays
    // void and the assertion below prints the whole preset part.
    const juce::var presets = file["preset"]["items"];
    for (int i = 0; i < presets.size(); ++i)
        if (auto* params = presets[i]["parameters"].getArray())
            for (auto& p : *params)
                if (p["controlAddress"].toString() == "/name" && p["value"].toString() == "Warm")
                    warm = presets[i];
    ASSERT_TRUE (warm.isObject()) << juce::JSON::toString (file["preset"]);
    EXPECT_EQ (valuesBelow (warm), "0.40") << juce::JSON::toString (warm);

    // The type preset keeps its one value; the import also brought the
    // console preset "Base", which holds a value for the type's fixture.
    juce::StringArray typePresets;
    // The project has a single fixture type, so index 0 is "Dimmer". Its presets list lies in a
    // container that is itself called "presets", hence the name twice in the path.
    const juce::var ownPresets = file["fixtureType"]["items"][0]["containers"]["presets"]["containers"]["presets"]["items"];
    for (int i = 0; i < ownPresets.size(); ++i)
        typePresets.add (ownPresets[i]["niceName"].toString() + "=" + valuesBelow (ownPresets[i]));
    // "Base" gives 0.60 because it holds fixture 1, the lowest ID of the type and so the one the
    // import reads.
    EXPECT_EQ (typePresets.joinIntoString (" | "), "Warm=0.40 | Base=0.60") << juce::JSON::toString (file["fixtureType"]);
}
