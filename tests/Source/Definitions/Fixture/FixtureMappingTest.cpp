/*
 * Values are offered to the mappings of one fixture, and the tests compare what leaves the
 * program: bytes recorded by a fake MIDI output, or the text an external oscdump process prints
 * for OSC. Most checks call forwardToMappings directly through offer and then read the new bytes
 * with sent; one test goes through the Brain's cycle instead. Since sent moves a read position
 * forward, each call covers just the time since the one before, and an empty string means that
 * nothing was sent.
 */
#include "FixtureFixtures.h"
#include "Source/Common/MIDI/FakeMIDIFixture.h"
#include "Source/Definitions/Interface/OSCTestPeers.h"
#include "helpers/ProcessRunner.h"
#include "Definitions/Fixture/FixtureMapping.h"
#include "Definitions/Interface/interfaces/midi/MIDIInterface.h"
#include "Definitions/Interface/interfaces/osc/OSCInterface.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** A fixture of one intensity channel (sub-fixture 0) and one red
        channel of sub-fixture 1, and a MIDI interface on the fake "out-1". */
    struct FixtureMappingTest : public FakeMIDITest, public FixtureWorld
    {
        void SetUp() override
        {
            FakeMIDITest::SetUp();
            plugIn ("", "out-1");
            auto* t = addType ("Wash");
            addChannel (t, "8bits", "Intensity")->defaultValue->setValue (0.6);
            addChannel (t, "8bits", "Red", 1);
            fixture = addFixture (t);

            midi = dynamic_cast<MIDIInterface*> (InterfaceManager::getInstance()->addItem (
                InterfaceManager::getInstance()->factory.createByType ("MIDI"), var(), false));
            midi->deviceParam->setOutputDevice (manager->getOutputDeviceWithID ("out-1"));
            // Moves the read position past whatever the set-up itself sent, so that a test's first
            // check starts from an empty string.
            sent();
        }

        void TearDown() override
        {
            // Fixtures go first, then the interfaces their mappings target, and the fake MIDI
            // devices last, since midi is linked to one of them.
            FixtureManager::getInstance()->clear();
            InterfaceManager::getInstance()->clear();
            FakeMIDITest::TearDown();
        }

        // Returns a mapping linked to a sub-fixture and channel type. An empty type or a null
        // target leaves that link unset, as a newly added mapping has it. The target is set after
        // the channel.
        FixtureMapping* addMapping (Interface* target, int subId = 0, const String& type = "Intensity")
        {
            auto* m = fixture->mappings.addItem (nullptr, var(), false);
            m->subFixtureId->setValue (subId);
            if (type.isNotEmpty())
                m->channelType->setTargetContainer (channelType (type));
            if (target != nullptr)
                m->outputInterface->setTargetContainer (target);
            return m;
        }

        // Skips the engine cycle, so a test can offer the same value twice and any sub-fixture and
        // type, including pairs the fixture does not have.
        void offer (double v, int subId = 0, const String& type = "Intensity")
        {
            fixture->forwardToMappings (subId, channelType (type), v);
        }

        /** What the fake output got since the last call, as hex. */
        String sent()
        {
            // The fake returns the whole record since the start; seen is the length already handed
            // out, so the bytes from that index on are the new ones.
            const auto all = fake.sentBytes ("out-1");
            const std::vector<uint8> fresh (all.begin() + (long) seen, all.end());
            seen = all.size();
            return hex (fresh);
        }

        Fixture* fixture = nullptr;
        MIDIInterface* midi = nullptr;
        size_t seen = 0;
    };
}

TEST_F (FixtureMappingTest, MidiValuesTruncateIntoTheirRanges)
{
    // The bytes follow from channel, number and range. Channel 16 gives status BF, as the low half
    // of the status byte counts from 0. Pitch wheel at 0.5 gives 8191.5, cut to 8191 = 63 * 128 +
    // 127, and goes out with the low seven bits first: 7F 3F.
    struct Case { int type; int channel; int number; float low; float high; double value; const char* bytes; };
    const Case cases[] = {
        { FixtureMapping::NOTE, 1, 60, 0, 127, 1.0, "90 3C 7F" },
        { FixtureMapping::NOTE, 1, 60, 0, 127, 0.5, "90 3C 3F" },        // 63.5 truncates
        { FixtureMapping::NOTE, 1, 60, 0, 127, 0.0, "90 3C 00" },        // a note-on of velocity 0, never a note-off
        { FixtureMapping::CONTROL_CHANGE, 16, 7, 0, 127, 1.0, "BF 07 7F" },
        { FixtureMapping::PITCH_WHEEL, 1, 0, 0, 16383, 1.0, "E0 7F 7F" },
        { FixtureMapping::PITCH_WHEEL, 1, 0, 0, 16383, 0.5, "E0 7F 3F" }, // 8191
        { FixtureMapping::NOTE, 2, 61, 127, 0, 1.0, "91 3D 00" },        // an inverted range
        { FixtureMapping::NOTE, 2, 61, 127, 0, 0.0, "91 3D 7F" },
        { FixtureMapping::CONTROL_CHANGE, 3, 1, 20, 20, 0.7, "B2 01 14" }, // equal ends: that end
    };

    auto* m = addMapping (midi);
    for (auto& c : cases)
    {
        // One mapping serves all cases, so each case sets type, channel, number and the range its
        // type uses; the pitch wheel has a range of its own because its values need 14 bits.
        m->midiType->setValueWithData (c.type);
        m->midiChannel->setValue (c.channel);
        m->midiPitchOrNumber->setValue (c.number);
        (c.type == FixtureMapping::PITCH_WHEEL ? m->midiOutputRange14b : m->midiOutputRange)->setPoint (c.low, c.high);
        offer (c.value);
        EXPECT_EQ (String (c.bytes), sent()) << c.type << " " << c.value;
    }

    // A reset gives what a new mapping starts with, not a range that silences it.
    m->midiType->setValueWithData (FixtureMapping::NOTE);
    for (auto* range : { m->midiOutputRange, m->midiOutputRange14b, m->oscOutputRange })
        range->resetValue();
    EXPECT_EQ (var (Array<var> { 0.0f, 127.0f }).toString(), m->midiOutputRange->getValue().toString());
    EXPECT_EQ (var (Array<var> { 0.0f, 16383.0f }).toString(), m->midiOutputRange14b->getValue().toString());
    EXPECT_EQ (var (Array<var> { 0.0f, 1.0f }).toString(), m->oscOutputRange->getValue().toString());
    // The type is a note again and the range 0 to 127, so 1.0 must come out as velocity 7F.
    offer (1.0);
    EXPECT_EQ (String ("92 01 7F"), sent()) << "channel 3, number 1, as the last case left them";
}

TEST_F (FixtureMappingTest, OnlyItsOwnChannelOnALiveMidiOrOscInterface)
{
    auto* fresh = fixture->mappings.addItem (nullptr, var(), false);
    EXPECT_EQ (0, fresh->subFixtureId->intValue());
    EXPECT_EQ (String(), fresh->getInterfaceKindText());
    EXPECT_EQ (String ("Mapping"), fresh->niceName);
    offer (1.0);
    EXPECT_EQ (String (""), sent()) << "a new mapping sends nothing";
    fixture->mappings.removeItem (fresh, false);

    auto* m = addMapping (midi);
    m->midiPitchOrNumber->setValue (60);
    // The mapping listens to sub-fixture 0 and Intensity. First the sub-fixture differs, then the
    // type, then both, so a match on one of the two alone would show.
    offer (0.2, 1, "Intensity");
    offer (0.3, 0, "Red");
    offer (0.4, 1, "Red");
    EXPECT_EQ (String (""), sent()) << "another sub-fixture or another type";

    m->enabled->setValue (false);
    offer (0.5);
    EXPECT_EQ (String (""), sent());
    m->enabled->setValue (true);
    // The same 0.5 that the disabled mapping ignored must go out now: an offer made while disabled
    // does not count as sent.
    offer (0.5);
    EXPECT_EQ (String ("90 3C 3F"), sent());

    // Several mappings on one channel send in list order.
    auto* second = addMapping (midi);
    second->midiType->setValueWithData (FixtureMapping::CONTROL_CHANGE);
    second->midiPitchOrNumber->setValue (9);
    offer (1.0);
    EXPECT_EQ (String ("90 3C 7F B0 09 7F"), sent());
    fixture->mappings.removeItem (second, false);

    auto* dmx = addInterface ("Universe");
    m->outputInterface->setTargetContainer (dmx);
    EXPECT_EQ (String ("DMX"), m->getInterfaceKindText());
    offer (0.1);
    EXPECT_EQ (String (""), sent()) << "a DMX interface is no mapping's output";

    m->outputInterface->setTargetContainer (midi);
    EXPECT_EQ (String ("MIDI"), m->getInterfaceKindText());
    midi->deviceParam->setOutputDevice (nullptr);
    offer (0.2);
    EXPECT_EQ (String (""), sent()) << "no output device";

    InterfaceManager::getInstance()->removeItem (midi, false);
    // The interface is deleted here, so the member is cleared to leave no dangling pointer for
    // later use.
    midi = nullptr;
    EXPECT_EQ (String(), m->getInterfaceKindText());
    offer (0.3);
    EXPECT_EQ (String (""), sent()) << "the interface was deleted";
}

TEST_F (FixtureMappingTest, TheEngineOffersEachNewOutputValue)
{
    auto* m = addMapping (midi);
    m->midiType->setValueWithData (FixtureMapping::CONTROL_CHANGE);
    m->midiPitchOrNumber->setValue (7);

    runCycle();
    // 0.6 of 127 is 76.2, truncated to 76, which is 4C in hex.
    EXPECT_EQ (String ("B0 07 4C"), sent()) << "the default 0.6 as 76";
    runCycle();
    EXPECT_EQ (String (""), sent()) << "an unchanged value is not offered again";

    // A mapping is never moved within its list.
    auto* second = addMapping (midi);
    // Both ways of moving an item are tried, by index and by request; the second mapping must stay
    // at index 1 after them.
    fixture->mappings.moveItemToIndex (second, 0, false);
    fixture->mappings.requestMoveBefore (second);
    EXPECT_EQ (1, fixture->mappings.items.indexOf (second));
}

TEST_F (FixtureMappingTest, EditorsShowWhatTheChosenOutputUses)
{
    auto* m = addMapping (nullptr);
    auto shown = [m]
    {
        StringArray names;
        // The names are joined in the order of this list, so the expected strings below depend on
        // it as well as on which parameters are visible.
        for (auto* p : { (Parameter*) m->midiType, (Parameter*) m->midiChannel, (Parameter*) m->midiPitchOrNumber,
                         (Parameter*) m->midiOutputRange, (Parameter*) m->midiOutputRange14b, (Parameter*) m->address,
                         (Parameter*) m->oscOutputRange })
            if (! p->hideInEditor)
                names.add (p->niceName);
        return names.joinIntoString (", ");
    };

    // A mapping whose interface was never set shows all seven parameters, whereas clearing a link
    // that had been set, at the end of this part, hides them all.
    EXPECT_EQ (String ("Midi Type, Midi Channel, Midi Pitch Or Number, Midi Output Range, Midi Output Range 14b, Address, OSC Output Range"), shown());
    m->outputInterface->setTargetContainer (midi);
    EXPECT_EQ (String ("Midi Type, Midi Channel, Midi Pitch Or Number, Midi Output Range"), shown());
    m->midiType->setValueWithData (FixtureMapping::PITCH_WHEEL);
    EXPECT_EQ (String ("Midi Type, Midi Channel, Midi Output Range 14b"), shown());

    auto* osc = InterfaceManager::getInstance()->addItem (InterfaceManager::getInstance()->factory.createByType ("OSC"), var(), false);
    m->outputInterface->setTargetContainer (osc);
    EXPECT_EQ (String ("Address, OSC Output Range"), shown());
    m->outputInterface->setValue (String());
    EXPECT_EQ (String(), shown());

    // The interface chooser offers no DMX interface.
    auto* dmx = addInterface ("Universe");
    EXPECT_FALSE (m->outputInterface->containerFilter (dmx));
    EXPECT_TRUE (m->outputInterface->containerFilter (midi));
    EXPECT_TRUE (m->outputInterface->containerFilter (osc));
    EXPECT_TRUE (m->outputInterface->excludedTypes.contains ("DMX"));
}

TEST_F (FixtureMappingTest, OscSendsOneFloatThatOscdumpReads)
{
    File oscdump ("/usr/bin/oscdump");
    ASSERT_TRUE (oscdump.existsAsFile()) << "liblo-tools missing";
    const int port = freePort();
    ProcessRunner dump;
    ASSERT_TRUE (dump.start ({ oscdump.getFullPathName(), "-L", String (port) }));

    auto* osc = dynamic_cast<OSCInterface*> (InterfaceManager::getInstance()->addItem (
        InterfaceManager::getInstance()->factory.createByType ("OSC"), var(), false));
    osc->localPort->setValue (freePort());
    osc->outputManager->getItemAt (0)->remotePort->setValue (port);
    auto* m = addMapping (osc);
    EXPECT_EQ (String ("OSC"), m->getInterfaceKindText());

    // The first address oscdump has seen ends the wait: it listens by then.
    m->address->setValue ("/mapped/ready");
    bool ready = false;
    // Datagrams sent before oscdump listens are lost, so the offer is repeated until one is
    // printed. The value alternates between 0 and 1, so no two offers in a row are equal.
    for (int attempt = 0; attempt < 100 && ! ready; ++attempt)
    {
        offer (attempt % 2 == 0 ? 0.0 : 1.0);
        ready = dump.waitForOutput ("/mapped/ready", 100);
    }
    ASSERT_TRUE (ready) << dump.getOutput();

    // Addresses the codec refuses go nowhere; the queue keeps its order, so
    // the valid message after them shows they were skipped.
    for (auto* bad : { "", "no/slash", "/with\ttab" })
    {
        // 0.9 is used for the refused addresses alone, so its absence from the output at the end
        // proves that none of them was sent.
        m->address->setValue (bad);
        offer (0.9);
    }
    m->address->setValue ("/mapped/a");
    offer (0.25);
    // The range now scales 0.25 to 63.75, and OSC sends it as a float without the truncation MIDI
    // values get.
    m->oscOutputRange->setPoint (0.0f, 255.0f);
    m->address->setValue ("/mapped/b");
    offer (0.25);
    ASSERT_TRUE (dump.waitForOutput ("/mapped/b", 10000)) << dump.getOutput();

    const String out = dump.getOutput();
    // Cuts off the repeated ready messages but keeps the address itself, so the check can compare
    // the start of the line.
    const String tail = out.fromFirstOccurrenceOf ("/mapped/a", true, false);
    EXPECT_TRUE (tail.startsWith ("/mapped/a f 0.250000")) << out;
    EXPECT_TRUE (tail.contains ("/mapped/b f 63.750000")) << out;
    EXPECT_FALSE (out.contains ("0.900000")) << out;
}
