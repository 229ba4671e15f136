/*
 * Checks the interface manager and the interfaces it makes: creation by type name, saving and
 * loading, lookups by kind, the order of feedback, the default universe, Art-Net time code and the
 * basic MIDI and OSC parameters. The manager is shared, and the fixture empties it before and
 * after each test. Recorders stand in for real receivers: noting interfaces write into one common
 * list, and a time code listener keeps the frame counts it gets. Art-Net datagrams are handed
 * straight to the socket's handler, so their effect can be checked on the next line.
 */
#include "InterfaceFixtures.h"
#include "Definitions/Interface/interfaces/midi/MIDIInterface.h"
#include "Definitions/Interface/interfaces/osc/OSCInterface.h"

using namespace lumivar::test;
using juce::String;

namespace
{
    using Calls = std::vector<String>;

    /** Kinds that note the feedback they are given. */
    template <class Kind>
    struct NotingInterface : public Kind
    {
        // The name is reached through this-> because the base class depends on the template
        // parameter, and a plain call would not look into it.
        NotingInterface (Calls& c, const String& n) : calls (c)    { this->setNiceName (n); }

        // Replaces the kind's own feedback without calling it, so nothing is sent. A call becomes
        // one line, such as "midi1 /fader/1 0.5 virtualFader".
        void feedback (const String& address, const juce::var& value, const String& origin) override
        {
            calls.push_back (this->niceName + " " + address + " " + value.toString() + " " + origin);
        }

        // One list for all the noting interfaces, so that its order is the order of the calls
        // across them.
        Calls& calls;
    };

    struct TimecodeRecorder : public Interface::TimecodeListener
    {
        // Keeps repeats as well, so a listener told twice for one datagram would show up as an
        // extra entry.
        void timecodeUpdated (int frames) override  { received.push_back (frames); }
        std::vector<int> received;
    };
}

TEST_F (InterfaceTest, TheFactoryMakesEachKindByItsTypeName)
{
    EXPECT_EQ (manager->niceName, String ("Interfaces"));
    EXPECT_EQ (manager->shortName, String ("interfaces"));

    juce::StringArray types;
    for (auto* d : manager->factory.definitions)
    {
        types.add (d->type);
        EXPECT_TRUE (d->menuPath.isEmpty()) << "a flat add menu";
    }
    EXPECT_EQ (types, juce::StringArray ("DMX", "OSC", "MIDI"));

    for (auto& type : types)
    {
        // These interfaces never enter the list, so the test owns them itself.
        std::unique_ptr<Interface> made (manager->factory.createByType (type));
        ASSERT_NE (made, nullptr) << type;
        EXPECT_EQ (made->getTypeString(), type);
        EXPECT_EQ (made->niceName, type);
        EXPECT_EQ (made->getJSONData().getProperty ("type", {}).toString(), type);
        // -1 stands for no time code yet; 0 cannot, since it is the valid time 00:00:00:00.
        EXPECT_EQ (made->currentTimecode.load(), -1);
        EXPECT_FALSE (made->logIncomingData->boolValue());
        EXPECT_FALSE (made->logOutgoingData->boolValue());
    }

    // The saved form brings each kind back.
    auto* osc = manager->addItem (manager->factory.createByType ("OSC"), juce::var(), false);
    // A name other than the type name, so that finding it after the load shows that it came from
    // the saved data.
    osc->setNiceName ("Desk");
    manager->addItem (manager->factory.createByType ("MIDI"), juce::var(), false);
    const auto saved = manager->getJSONData();
    // Emptied first, so that the interfaces counted below can come only from the saved data.
    manager->clear();
    manager->loadJSONData (saved);
    ASSERT_EQ (manager->getOSCInterfaces().size(), 1);
    EXPECT_EQ (manager->getOSCInterfaces()[0]->niceName, String ("Desk"));
    EXPECT_EQ (manager->getMIDIInterfaces().size(), 1);
}

TEST_F (InterfaceTest, LookupsListEachKindInOrderAndFeedbackGoesToMIDIFirst)
{
    EXPECT_TRUE (manager->getDMXInterfaces().isEmpty());
    EXPECT_TRUE (manager->getMIDIInterfaces().isEmpty());
    EXPECT_TRUE (manager->getOSCInterfaces().isEmpty());
    // With an empty list there is nobody to tell; the call only has to return.
    manager->feedback ("/nothing", 1, "test");

    Calls calls;
    auto* osc1 = new NotingInterface<OSCInterface> (calls, "osc1");
    auto* dmx = addDMX (false);
    auto* midi1 = new NotingInterface<MIDIInterface> (calls, "midi1");
    auto* osc2 = new NotingInterface<OSCInterface> (calls, "osc2");
    auto* midi2 = new NotingInterface<MIDIInterface> (calls, "midi2");
    // The casts give the braced list one element type, as the pointers belong to two different
    // classes. OSC and MIDI alternate here, so a result with both MIDI interfaces first cannot
    // come from the list order.
    for (Interface* i : { (Interface*) osc1, (Interface*) midi1, (Interface*) osc2, (Interface*) midi2 })
        manager->addItem (i, juce::var(), false);

    // A disabled interface stays in the lookups and is still handed feedback by the manager;
    // sending or not is left to the interface's own feedback method.
    midi2->enabled->setValue (false);

    EXPECT_EQ (manager->getDMXInterfaces(), juce::Array<DMXInterface*> { dmx });
    EXPECT_EQ (manager->getMIDIInterfaces(), (juce::Array<MIDIInterface*> { midi1, midi2 })) << "disabled ones too";
    EXPECT_EQ (manager->getOSCInterfaces(), (juce::Array<OSCInterface*> { osc1, osc2 }));

    manager->feedback ("/fader/1", 0.5, "virtualFader");
    EXPECT_EQ (calls, (Calls { "midi1 /fader/1 0.5 virtualFader", "midi2 /fader/1 0.5 virtualFader",
                               "osc1 /fader/1 0.5 virtualFader", "osc2 /fader/1 0.5 virtualFader" }));
}

TEST_F (InterfaceTest, TheDefaultUniverseIsOneArtNetInterface)
{
    // The call puts the interface into the list itself: the lookup below returns the same pointer.
    auto* di = manager->createDefaultDMXInterface();
    ASSERT_NE (di, nullptr);
    EXPECT_EQ (manager->getDMXInterfaces(), juce::Array<DMXInterface*> { di });
    EXPECT_EQ (di->niceName, String ("DMX Universe 1"));
    EXPECT_EQ (di->dmxType->getValueKey(), String ("Art-Net"));
    ASSERT_NE (dynamic_cast<DMXArtNetDevice*> (di->getCurrentDMXDevice()), nullptr);
    EXPECT_TRUE (di->dmxConnected->hideInEditor);
}

// Art-Net time code reaches the interfaces whose Art-Net device listens:
// enabled, with "Input" on; whatever their input address.
TEST_F (InterfaceTest, ArtNetTimecodeReachesListeningArtNetInterfaces)
{
    auto makeArtnet = [this] (bool input, bool on)
    {
        auto* di = addDMX (false);
        // The type comes first, because the cast below needs the Art-Net device that this choice
        // puts in place.
        di->dmxType->setValueWithKey ("Art-Net");
        auto* artnet = dynamic_cast<DMXArtNetDevice*> (di->getCurrentDMXDevice());
        artnet->inputCC->enabled->setValue (input);
        // An input universe of 7 must not matter, as the time code datagrams below reach the
        // listening interface all the same.
        artnet->inputUniverse->setValue (7);
        di->enabled->setValue (on);
        return di;
    };

    auto* listening = makeArtnet (true, true);
    auto* inputOff = makeArtnet (false, true);
    auto* disabled = makeArtnet (true, false);
    auto* sacn = addDMX (false);
    sacn->enabled->setValue (false);
    sacn->dmxType->setValueWithKey ("sACN");

    TimecodeRecorder recorder;
    listening->addTimecodeListener (&recorder);
    // Added twice on purpose: a listener is held once, so each datagram leaves one entry in the
    // recorder.
    listening->addTimecodeListener (&recorder);

    // 01:02:03:04, then 00:00:00:00.
    artnetSocket->handleDatagram (artnetDatagram (0x9700, { 0, 14, 0, 0, 4, 3, 2, 1, 3 }, 19).data(), 19, "127.0.0.1");
    // Zero is a time like any other: the listener is told 0, and the current time code becomes 0
    // instead of falling back to -1.
    artnetSocket->handleDatagram (artnetDatagram (0x9700, { 0, 14, 0, 0, 0, 0, 0, 0, 0 }, 19).data(), 19, "127.0.0.1");

    // Frames are counted at 30 per second: ((1 * 60 + 2) * 60 + 3) * 30 + 4 = 111694.
    EXPECT_EQ (recorder.received, (std::vector<int> { 111694, 0 })) << "each listener once";
    EXPECT_EQ (listening->currentTimecode.load(), 0);
    for (auto* di : { inputOff, disabled, sacn })
        EXPECT_EQ (di->currentTimecode.load(), -1) << di->niceName;

    // After a change of kind the old device's time code no longer arrives.
    listening->dmxType->setValueWithKey ("Open DMX");
    artnetSocket->handleDatagram (artnetDatagram (0x9700, { 0, 14, 0, 0, 4, 3, 2, 1, 3 }, 19).data(), 19, "127.0.0.1");
    EXPECT_EQ (recorder.received.size(), 2u);

    // The recorder ends with this function while the interface stays in the list until teardown,
    // so it is taken out here. One removal is enough after the double add.
    listening->removeTimecodeListener (&recorder);
}

TEST_F (InterfaceTest, MIDIAndOSCInterfacesHaveTheirBasicParameters)
{
    MIDIInterface midi;
    EXPECT_TRUE (midi.useClock->boolValue());
    EXPECT_TRUE (midi.useTimecode->boolValue());
    EXPECT_FALSE (midi.autoAdd->boolValue());
    EXPECT_EQ (midi.ppqn->intValue(), 24);
    // The pulse length is the inverse of ppqn and follows its changes: 24 gives 1/24, and 96 below
    // gives 1/96.
    EXPECT_DOUBLE_EQ (midi.pulseLength.load(), 1.0 / 24.0);
    EXPECT_EQ (midi.startSysexSize->intValue(), 0);
    EXPECT_TRUE (midi.startSysexCC.controllables.isEmpty());
    EXPECT_TRUE (midi.infos->multiline);

    midi.ppqn->setValue (96);
    EXPECT_DOUBLE_EQ (midi.pulseLength.load(), 1.0 / 96.0);

    midi.startSysexSize->setValue (3);
    ASSERT_EQ (midi.startSysexCC.controllables.size(), 3);
    // Byte names count from 0, so the third parameter is "#2".
    EXPECT_EQ (midi.startSysexCC.controllables[2]->niceName, String ("#2"));
    EXPECT_EQ (midi.startSysexCC.controllables[2]->description, String ("Data for the byte #2"));
    static_cast<juce::IntParameter*> (midi.startSysexCC.controllables[0])->setValue (0x43);
    // Shrinking from 3 to 1 removes parameters from the end, so the first one must still hold
    // 0x43.
    midi.startSysexSize->setValue (1);
    ASSERT_EQ (midi.startSysexCC.controllables.size(), 1);
    EXPECT_EQ (static_cast<juce::IntParameter*> (midi.startSysexCC.controllables[0])->intValue(), 0x43) << "the first bytes stay";

    // The count stops where the byte list does, not at billions of parameters.
    midi.startSysexSize->setValue (std::numeric_limits<int>::max());
    // The count parameter itself is limited too, so the number shown and the number of byte
    // parameters agree.
    EXPECT_EQ (midi.startSysexSize->intValue(), MIDIInterface::maxStartSysexBytes);
    EXPECT_EQ (midi.startSysexCC.controllables.size(), MIDIInterface::maxStartSysexBytes);

    OSCInterface osc;
    EXPECT_FALSE (osc.useInternalMappings->boolValue());
    EXPECT_FALSE (osc.sendInternalFeedbacks->boolValue());
    EXPECT_EQ (osc.localPort->intValue(), 13000);
    EXPECT_TRUE (osc.receiveCC.enabled->boolValue());
    osc.receiveCC.enabled->setValue (false);
    // The port can be used only while receiving is on, so switching the receive container off
    // disables it.
    EXPECT_FALSE (osc.localPort->enabled);
}
