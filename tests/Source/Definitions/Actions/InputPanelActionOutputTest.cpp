#include <gtest/gtest.h>
#include "Definitions/Actions/InputPanelAction.h"
#include "Definitions/Actions/ActionFactory.h"
#include "Definitions/Interface/interfaces/osc/OSCInterface.h"
#include "Source/Common/DMX/device/ArtnetTestFixture.h"
#include "Source/Definitions/Fixture/FixtureFixtures.h"
#include "Source/Definitions/Interface/OSCTestPeers.h"
#include "UI/InputPanel.h"
#include "Definitions/Command/CommandValue.h"
#include "Definitions/Cue/Cue.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistAction.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "helpers/OscSend.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** A dimmer patched at DMX 1 of an Art-Net universe sent to a receiver on
        loopback, and an OSC interface whose mappings hold input panel actions;
        the test runs the engine's cycles itself. */
    struct ActionOutputTest : public ArtnetTest, public FixtureWorld
    {
        void SetUp() override
        {
            ArtnetTest::SetUp();
            InterfaceManager::getInstance()->clear();

            auto* di = dynamic_cast<DMXInterface*> (InterfaceManager::getInstance()->addItem (new DMXInterface(), var(), false));
            di->dmxType->setValueWithData (DMXDevice::ARTNET);
            auto* artnet = dynamic_cast<DMXArtNetDevice*> (di->getCurrentDMXDevice());
            ASSERT_NE (artnet, nullptr);
            artnet->remoteHost->setValue ("127.0.0.1");
            artnet->remotePort->setValue (node.getPort());
            artnet->alwaysSend->setValue (false);

            auto* type = addType ("Dimmer");
            addChannel (type, "8bits", "Intensity");
            fixture = addFixture (type);
            patch (fixture, di, 1)->enabled->setValue (true);

            osc = dynamic_cast<OSCInterface*> (InterfaceManager::getInstance()->addItem (
                InterfaceManager::getInstance()->factory.createByType ("OSC"), var(), false));
            osc->localPort->setValue (freePort());
            ASSERT_TRUE (waitFor ([this] { return osc->isReceiving(); }));
        }

        void TearDown() override
        {
            InterfaceManager::getInstance()->clear();
            artnetSocket->rebind();
            InputPanel::getInstance()->grandMaster->setValue (1.0f);
        }

        InputPanelAction* map (const String& address, const String& entry)
        {
            return dynamic_cast<InputPanelAction*> (mapAction (address, entry));
        }

        Action* mapAction (const String& address, const String& entry)
        {
            auto* m = osc->mappingManager.addItem (nullptr, var(), false);
            m->address->setValue (address);
            return m->actionManager.addItem (ActionFactory::getInstance()->createByType (entry), var(), false);
        }

        /** oscsend with one float argument, or none for an empty value. */
        static void oscsend (int port, const String& address, const String& value)
        {
            StringArray words { address };
            if (value.isNotEmpty())
                words.addArray (StringArray { "f", value });
            ASSERT_TRUE (oscSend (port, words, 10000));
        }

        /** Runs a cycle, then reads Art-Net frames until one carries the byte at DMX 1 (bounded). */
        bool dmx1Becomes (int expected)
        {
            runCycle();
            const auto end = Time::getMillisecondCounter() + 10000;
            Bytes frame;
            while (Time::getMillisecondCounter() < end)
                if (node.receive (frame, 500) && frame.size() > 18 && String ((const char*) frame.data(), 7) == "Art-Net"
                    && frame[9] == 0x50 && frame[18] == expected)
                    return true;
            return false;
        }

        LoopbackReceiver node;
        Fixture* fixture = nullptr;
        OSCInterface* osc = nullptr;
    };
}

TEST_F (ActionOutputTest, DirectInputAndGrandMasterFromOSCReachDMX1)
{
    auto* input = map ("/dim", "Fixture direct input");
    ASSERT_NE (input, nullptr);
    input->fixtureId->setValue (fixture->id->intValue());
    input->channelType->setTargetContainer (channelType ("Intensity"));
    map ("/grandmaster", "Grand Master");

    auto* channel = fixture->getSubFixture (0)->channelsMap.at (channelType ("Intensity"));
    const int port = osc->localPort->intValue();

    oscsend (port, "/dim", "0.25");
    ASSERT_TRUE (waitFor ([&] { return channel->directInputValue.load() == 0.25; }));
    EXPECT_TRUE (dmx1Becomes (64));

    oscsend (port, "/dim", "1.0");
    ASSERT_TRUE (waitFor ([&] { return channel->directInputValue.load() == 1.0; }));
    EXPECT_TRUE (dmx1Becomes (255));

    // The grand master is set on the message thread.
    oscsend (port, "/grandmaster", "0.5");
    ASSERT_TRUE (pumpUntil ([] { return InputPanel::getInstance()->getGrandMasterLevel() == 0.5f; }, 10000));
    EXPECT_TRUE (dmx1Becomes (128));
}

// A "Go" on cuelist 1 mapped to "/go": a release (0) does nothing, a message
// without arguments is a press and plays the cue (the fixture at full).
TEST_F (ActionOutputTest, GoMappingPlaysCuelistOneOnAPressOnly)
{
    auto* cuelist = CuelistManager::getInstance()->addItem (nullptr, var(), false);
    cuelist->id->setValue (1);
    auto* cue = cuelist->cues.items.isEmpty() ? cuelist->cues.addItem (nullptr, var(), false) : cuelist->cues.items.getFirst();
    auto* command = cue->commands.items[0];
    command->selection.clear();
    command->selection.addItem (nullptr, var(), false)->valueFrom->setValue (fixture->id->intValue());
    command->values.clear();
    auto* v = command->values.addItem (new CommandValue(), var(), false);
    v->channelType->setTargetContainer (channelType ("Intensity"));
    v->valueFrom->setValue (1.0f);

    auto* go = dynamic_cast<CuelistAction*> (mapAction ("/go", "Go"));
    ASSERT_NE (go, nullptr);
    go->cuelistId->setValue (1);
    const int port = osc->localPort->intValue();

    // A later message on the same port marks that the release was handled:
    // the interface takes messages in order, and both post to the message thread.
    map ("/marker", "Grand Master");
    oscsend (port, "/go", "0.0");
    oscsend (port, "/marker", "0.5");
    ASSERT_TRUE (pumpUntil ([] { return InputPanel::getInstance()->getGrandMasterLevel() == 0.5f; }, 10000));
    EXPECT_EQ (cuelist->getCurrentCue(), nullptr);
    EXPECT_TRUE (dmx1Becomes (0));
    InputPanel::getInstance()->grandMaster->setValue (1.0f);

    oscsend (port, "/go", "");
    ASSERT_TRUE (pumpUntil ([&] { return cuelist->getCurrentCue() == cue; }, 10000));
    EXPECT_TRUE (dmx1Becomes (255));
    CuelistManager::getInstance()->clear();
}
