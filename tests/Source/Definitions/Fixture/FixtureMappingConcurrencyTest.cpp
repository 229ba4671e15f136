/*
 * Two worker threads push intensity values through one fixture's mappings while the test thread
 * adds, links and deletes mappings and MIDI and OSC interfaces for thirty rounds. The atomic
 * counter offers is the sign of life: the test thread waits for it to grow, so a worker blocked by
 * a lock shows up as a timeout. The workers stop and are joined before the fake output's bytes are
 * read.
 */
#include "FixtureFixtures.h"
#include "Source/Common/MIDI/FakeMIDIFixture.h"
#include "Definitions/Fixture/FixtureMapping.h"
#include "Definitions/Interface/interfaces/midi/MIDIInterface.h"
#include "Definitions/Interface/interfaces/osc/OSCInterface.h"

#include <thread>

using namespace juce;
using namespace lumivar::test;

namespace
{
    struct FixtureMappingConcurrencyTest : public FakeMIDITest, public FixtureWorld
    {
        void TearDown() override
        {
            // The destructor of FixtureWorld clears these managers too, but it runs after
            // TearDown, when the fake MIDI set-up has already been taken down.
            FixtureManager::getInstance()->clear();
            InterfaceManager::getInstance()->clear();
            FakeMIDITest::TearDown();
        }
    };
}

// Two engine workers offer values while the message thread adds and removes
// mappings and deletes the interfaces they send to: no offer may reach a
// deleted mapping or interface.
TEST_F (FixtureMappingConcurrencyTest, MappingsAndInterfacesDeletedWhileTheEngineSends)
{
    plugIn ("", "out-1");
    auto* t = addType ("Dimmer");
    addChannel (t, "8bits", "Intensity");
    auto* fixture = addFixture (t);
    auto* intensity = channelType ("Intensity");
    auto* interfaces = InterfaceManager::getInstance();

    std::atomic<bool> stop { false };
    std::atomic<int> offers { 0 };
    auto worker = [&]
    {
        for (int n = 0; ! stop; ++n)
        {
            fixture->forwardToMappings (0, intensity, (n % 100) / 100.0);
            ++offers;
        }
    };
    std::thread a (worker), b (worker);

    for (int round = 0; round < 30; ++round)
    {
        auto* midi = dynamic_cast<MIDIInterface*> (interfaces->addItem (interfaces->factory.createByType ("MIDI"), var(), false));
        midi->deviceParam->setOutputDevice (manager->getOutputDeviceWithID ("out-1"));
        auto* osc = interfaces->addItem (interfaces->factory.createByType ("OSC"), var(), false);

        for (int i = 0; i < 4; ++i)
        {
            auto* m = fixture->mappings.addItem (nullptr, var(), false);
            m->channelType->setTargetContainer (intensity);
            m->address->setValue ("/level");
            m->outputInterface->setTargetContainer (i % 2 == 0 ? (Interface*) midi : osc);
        }

        const int before = offers;
        // At most two offers are under way when before is read, so more than 50 further ones
        // include offers begun after the new mappings were linked.
        EXPECT_TRUE (waitFor ([&] { return offers > before + 50; }, 10000)) << "the offers stopped, round " << round;

        // This takes the oldest mapping in the list, so at least one mapping of this round still
        // targets midi when it is deleted next.
        fixture->mappings.removeItem (fixture->mappings.items.getFirst(), false);
        interfaces->removeItem (midi, false);
        const int afterRemoval = offers;
        EXPECT_TRUE (waitFor ([&] { return offers > afterRemoval + 50; }, 10000)) << "the offers stopped after the removal, round " << round;
        interfaces->removeItem (osc, false);
        // Mappings of deleted interfaces pile up for three rounds (3, 6, then 9 left) before the
        // list is emptied under the running workers.
        if (round % 3 == 2)
            fixture->mappings.clear();
    }

    stop = true;
    a.join();
    b.join();
    EXPECT_FALSE (fake.sentBytes ("out-1").empty()) << "the live interfaces were sent to";
}
