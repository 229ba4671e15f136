#include "PresetFixtures.h"
#include "helpers/ProcessRunner.h"
#include "Source/Common/DMX/device/LoopbackReceiver.h"
#include "Common/DMX/device/DMXArtNetDevice.h"

#include <csignal>
#include <unistd.h>

using namespace lumivar::test;

namespace
{
    struct Reach
    {
        int mode;
        std::vector<int> expected;   // DMX addresses 1 to 5
    };

    void PrintTo (const Reach& r, std::ostream* os)     { *os << r.mode; }

    /** The real program loads a project built here: five one-intensity
        fixtures at 1-5 on Art-Net to 127.0.0.1, and a default preset that
        holds fixture 1 at 0.6. */
    struct PresetDefaultOutputTest : public ::testing::TestWithParam<Reach>, public PresetWorld
    {
        juce::File writeProject (int port)
        {
            auto* t = addTypeWith ("Dimmer", { "Intensity" });
            auto* di = dynamic_cast<DMXInterface*> (InterfaceManager::getInstance()->addItem (new DMXInterface(), juce::var(), false));
            di->dmxType->setValueWithData (DMXDevice::ARTNET);
            auto* artnet = dynamic_cast<DMXArtNetDevice*> (di->getCurrentDMXDevice());
            EXPECT_NE (nullptr, artnet);
            if (artnet == nullptr)
                return {};
            artnet->alwaysSend->setValue (true);
            artnet->remoteHost->setValue ("127.0.0.1");
            artnet->remotePort->setValue (port);

            for (int id = 1; id <= 5; ++id)
                patch (addFixtureWithId (t, id), di, id);

            auto* p = addPreset (4, "Base");
            p->presetType->setValueWithData (GetParam().mode);
            addValue (addTarget (p, 1), "Intensity", 0.6f);

            // The setting as the project settings save it.
            juce::ControllableContainer settings ("Project Settings"), generic ("Generic Project Settings");
            settings.saveAndLoadRecursiveData = true;
            juce::IntParameter defaultPreset ("Default preset ID", "ID of the preset to use as default value", 0, 0, INT32_MAX);
            defaultPreset.setValue (4);
            generic.addControllable (&defaultPreset);
            settings.addChildContainer (&generic);

            juce::var project (new juce::DynamicObject());
            auto* o = project.getDynamicObject();
            o->setProperty ("metaData", mainEngine.engine.getJSONData()["metaData"]);
            o->setProperty ("projectSettings", settings.getJSONData());
            o->setProperty ("channelFamilies", ChannelFamilyManager::getInstance()->getJSONData());
            o->setProperty ("interfaces", InterfaceManager::getInstance()->getJSONData());
            o->setProperty ("fixtureType", FixtureTypeManager::getInstance()->getJSONData());
            o->setProperty ("fixture", FixtureManager::getInstance()->getJSONData());
            o->setProperty ("preset", PresetManager::getInstance()->getJSONData());
            generic.removeControllable (&defaultPreset, false);
            settings.removeChildContainer (&generic);

            // This process sends nothing more from here on.
            di->setCurrentDMXDevice (nullptr);

            auto file = folder.getChildFile ("rig.vesk");
            EXPECT_TRUE (folder.createDirectory());
            EXPECT_TRUE (file.replaceWithText (juce::JSON::toString (project)));
            return file;
        }

        ~PresetDefaultOutputTest() override     { folder.deleteRecursively(); }

        juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("preset-output-" + juce::String ((juce::int64) getpid()), "");
    };
}

TEST_P (PresetDefaultOutputTest, TheDefaultPresetOfALoadedProjectIsWhatTheFixturesSend)
{
    LoopbackReceiver receiver;
    const auto project = writeProject (receiver.getPort());
    ASSERT_TRUE (project.existsAsFile());

    ProcessRunner app;
    ASSERT_TRUE (app.start ({ LUMIVAR_APP_PATH, "-f", project.getFullPathName(), "-headless" }));
    ASSERT_TRUE (app.waitForOutput ("started (headless)", 20000)) << app.getOutput();

    const auto& expected = GetParam().expected;
    bool found = false;
    std::vector<int> last;
    Bytes datagram;
    const auto end = juce::Time::getMillisecondCounter() + 10000;
    while (! found && juce::Time::getMillisecondCounter() < end)
    {
        if (! receiver.receive (datagram, 500) || datagram.size() < 18 + 5
            || juce::String ((const char*) datagram.data(), 7) != "Art-Net")
            continue;

        last.assign (datagram.begin() + 18, datagram.begin() + 23);
        found = last == expected;
    }

    EXPECT_TRUE (found) << "last addresses 1-5: " << ::testing::PrintToString (last) << "; " << app.getOutput();

    ASSERT_TRUE (app.sendSignal (SIGTERM));
    EXPECT_EQ (0, app.waitForExit (20000)) << app.getOutput();
}

INSTANTIATE_TEST_SUITE_P (Reach, PresetDefaultOutputTest,
                          ::testing::Values (Reach { Preset::subFixtureMode, { 153, 0, 0, 0, 0 } },
                                             Reach { Preset::fixtureTypeMode, { 153, 153, 153, 153, 153 } }),
                          [] (const auto& info) { return info.param.mode == Preset::subFixtureMode ? "SubFixture" : "FixtureType"; });
