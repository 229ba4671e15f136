/*
 * Runs the DMX interface from both ends: bytes sent out through its device and on through
 * pass-through links, and frames received and handed to mappings. Interfaces come from the
 * fixture's shared manager, and most tests read the result from a recording device or from a
 * loopback socket that catches real Art-Net packets. Linking interfaces already sends data, so
 * tests that count writes clear the recorders after the links are made and before the bytes they
 * measure. The last tests cover device changes during sending, the tables that point back to
 * channels, and the input path.
 */
#include "InterfaceFixtures.h"
#include "Common/DMX/device/DMXSACNDevice.h"
#include "Brain.h"
#include "Source/Definitions/Actions/RecordingAction.h"
#include "helpers/LogCapture.h"
#include <functional>
#include "Definitions/ChannelValue/SubFixtureChannel.h"

#include <thread>

using namespace lumivar::test;
using juce::uint8;

namespace
{
    // Fills channels 1 to 512 with a pattern that a check can recompute from the channel number
    // alone. As 7 is odd, 256 consecutive channels get 256 different values, so data shifted by
    // one channel shows up. With seed 3, channel 512 gets 3587 & 0xFF = 3.
    void sendWholeUniverse (DMXInterface* di, int seed = 0)
    {
        for (int c = 1; c <= DMXInterface::numChannels; ++c)
            di->sendDMXValue (c, (c * 7 + seed) & 0xFF);
    }
}

TEST_F (InterfaceTest, ANewDMXInterfaceHasItsPartsInOrder)
{
    // With false the interface keeps the device it built for itself, here OpenDMX. Tests that call
    // recorder() use addDMX() without the argument.
    auto* di = addDMX (false);
    ASSERT_NE (di, nullptr);

    EXPECT_EQ (std::make_unique<DMXInterface>()->niceName, juce::String ("DMX"));
    EXPECT_EQ (di->dmxType->getValueKey(), juce::String ("Open DMX"));
    ASSERT_NE (di->getCurrentDMXDevice(), nullptr);
    EXPECT_EQ (di->getCurrentDMXDevice()->niceName, juce::String ("OpenDMX"));
    // The three tables are indexed directly by channel number, so channels up to 512 need 513
    // entries.
    EXPECT_EQ (di->channelToFixturePatch.size(), 513);
    EXPECT_EQ (di->channelToChannelType.size(), 513);
    EXPECT_EQ (di->channelToSubFixtureChannel.size(), 513);
    EXPECT_TRUE (di->channelTestingMode->hideInEditor);
    EXPECT_TRUE (di->channelTestingFlashValue->hideInEditor);

    // Joining the names checks presence and order at once: a missing, extra or moved child changes
    // the string.
    juce::StringArray children;
    for (auto& c : di->controllableContainers)
        children.add (c->niceName);
    EXPECT_EQ (children.joinIntoString (","), juce::String ("Pass-through,OpenDMX,Mappings"));

    // A device chosen later goes after "Mappings".
    di->dmxType->setValueWithKey ("DMXKing");
    EXPECT_EQ (di->controllableContainers.getLast()->niceName, juce::String ("DMXKing eDMX PRO"));
}

TEST_F (InterfaceTest, OnlyChannelsOneTo512AreSentAndForwarded)
{
    auto* a = addDMX();
    auto* b = addDMX();
    a->addPassthroughTarget (b);
    // Adding the target has already pushed a's universe through both interfaces, so the counts
    // must start again from zero here.
    recorder (a)->clearWrites();
    recorder (b)->clearWrites();

    // 0 and 513 are the nearest numbers outside the range. They must be dropped before the device
    // and before the pass-through, or one of the two recorders would count a write.
    for (int channel : { 0, 513, -1, 100000 })
        a->sendDMXValue (channel, 5);
    EXPECT_EQ (recorder (a)->numWrites(), 0u);
    EXPECT_EQ (recorder (b)->numWrites(), 0u);

    a->sendDMXValue (1, 7);
    // 300 does not fit in a byte: 300 - 256 = 44 is what both interfaces must hold.
    a->sendDMXValue (512, 300);
    for (auto* di : { a, b })
    {
        EXPECT_EQ (di->getOutputValue (1), 7);
        EXPECT_EQ (di->getOutputValue (512), 44) << "the low 8 bits";
        EXPECT_EQ (recorder (di)->numWrites(), 2u);
    }
}

// Pass-through graphs: every interface that the walk can reach handles each
// byte exactly once, however the lists are linked.
TEST_F (InterfaceTest, EveryReachableInterfaceHandlesEachByteExactlyOnce)
{
    // Interfaces are named by their index in the case. A link is a pair (from, to), and
    // expectedWrites holds, per interface, how often each of its 512 channels must be written: 1
    // when the walk reaches it, 0 when it doesn't.
    struct Case
    {
        const char* name;
        int numInterfaces;
        std::vector<std::pair<int, int>> links;
        std::vector<int> disabledInterfaces;
        std::vector<std::pair<int, int>> disabledLinks;
        int sendTo;
        std::vector<int> expectedWrites;
    };

    // Links each of the seven interfaces to the six others, 42 links. This separates "handled
    // once" from "not repeated on the current path": a walk guarded only along its own path would
    // arrive at each other interface by 326 routes for a single byte.
    std::vector<std::pair<int, int>> mesh;
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j)
            if (i != j)
                mesh.push_back ({ i, j });

    // Two kinds of switch are covered. A disabled interface writes nothing itself and also cuts
    // what lies behind it, so with B off in A-B-C, C gets 0 as well. A disabled link skips just
    // that target, and its siblings are still served.
    const std::vector<Case> cases {
        { "A and B pass to each other", 2, { { 0, 1 }, { 1, 0 } }, {}, {}, 0, { 1, 1 } },
        { "the same loop entered at B", 2, { { 0, 1 }, { 1, 0 } }, {}, {}, 1, { 1, 1 } },
        { "A to B and C, B also to C", 3, { { 0, 1 }, { 0, 2 }, { 1, 2 } }, {}, {}, 0, { 1, 1, 1 } },
        { "a loop of three", 3, { { 0, 1 }, { 1, 2 }, { 2, 0 } }, {}, {}, 1, { 1, 1, 1 } },
        { "every one to every other", 7, mesh, {}, {}, 3, { 1, 1, 1, 1, 1, 1, 1 } },
        { "A to itself", 1, { { 0, 0 } }, {}, {}, 0, { 1 } },
        { "a disabled A forwards nothing", 2, { { 0, 1 } }, { 0 }, {}, 0, { 0, 0 } },
        { "a disabled B in the middle", 3, { { 0, 1 }, { 1, 2 } }, { 1 }, {}, 0, { 1, 0, 0 } },
        { "a disabled target is skipped", 3, { { 0, 1 }, { 0, 2 } }, {}, { { 0, 1 } }, 0, { 1, 0, 1 } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Removes the previous case's interfaces, so that their links can't take part in this one.
        manager->clear();

        std::vector<DMXInterface*> di;
        for (int i = 0; i < c.numInterfaces; ++i)
            di.push_back (addDMX());

        // Links are made while the interfaces are still enabled, and a link listed in
        // disabledLinks is switched off just after it is made. What these steps send on the way is
        // wiped by clearWrites() below.
        for (auto& link : c.links)
        {
            auto* t = di[(size_t) link.first]->addPassthroughTarget (di[(size_t) link.second]);
            for (auto& off : c.disabledLinks)
                if (off == link)
                    t->setEnabled (false);
        }

        for (int i : c.disabledInterfaces)
            di[(size_t) i]->enabled->setValue (false);

        for (auto* d : di)
            recorder (d)->clearWrites();

        sendWholeUniverse (di[(size_t) c.sendTo]);

        for (size_t i = 0; i < di.size(); ++i)
        {
            auto* r = recorder (di[i]);
            EXPECT_EQ (r->numWrites(), (size_t) (c.expectedWrites[i] * 512)) << "interface " << i;
            if (c.expectedWrites[i] == 1)
            {
                // A total of 512 could also come from one channel written twice and another
                // missed, so the channels are counted one by one.
                for (int ch = 1; ch <= 512; ++ch)
                    ASSERT_EQ (r->writesTo (ch), 1) << "interface " << i << " channel " << ch;
            }
        }
    }
}

TEST_F (InterfaceTest, AnInterfaceWithoutDeviceNeitherSendsNorForwards)
{
    auto* a = addDMX();
    auto* b = addDMX();
    a->addPassthroughTarget (b);
    recorder (b)->clearWrites();

    // Null is a valid argument and leaves the interface without a device. The send then stops
    // before the pass-through, so b gets nothing although its link is enabled, and reading an
    // output value gives 0 rather than the 10 just sent.
    a->setCurrentDMXDevice (nullptr);
    EXPECT_TRUE (a->dmxConnected->hideInEditor);
    a->sendDMXValue (10, 10);
    EXPECT_EQ (recorder (b)->numWrites(), 0u);
    EXPECT_EQ (a->getOutputValue (10), 0);
}

TEST_F (InterfaceTest, ChoosingATargetPushesTheWholeUniverseToIt)
{
    auto* a = addDMX();
    auto* b = addDMX();
    auto* c = addDMX();
    // The universe is sent before a target exists, so b and c can only get these values from the
    // push that choosing a target causes.
    sendWholeUniverse (a, 3);
    recorder (a)->clearWrites();

    auto* target = a->addPassthroughTarget();
    EXPECT_EQ (target->niceName, juce::String ("Output Universe"));
    EXPECT_EQ (recorder (b)->numWrites(), 0u) << "an empty target goes nowhere";

    target->setTargetContainer (b);
    EXPECT_EQ (a->getPassthroughTargets(), juce::Array<DMXInterface*> { b });
    // The push goes through a's own output too: its recorder, cleared above, counts all 512
    // channels again.
    EXPECT_EQ (recorder (a)->numWrites(), 512u);
    for (int ch = 1; ch <= 512; ++ch)
        ASSERT_EQ (b->getOutputValue (ch), (uint8) ((ch * 7 + 3) & 0xFF)) << ch;

    // A second target of the same name is kept as it is.
    auto* second = a->addPassthroughTarget (c);
    EXPECT_EQ (second->niceName, juce::String ("Output Universe"));
    // The two targets share a display name, while the short name is made different to tell them
    // apart.
    EXPECT_NE (second->shortName, target->shortName);
    EXPECT_EQ (c->getOutputValue (512), (uint8) ((512 * 7 + 3) & 0xFF));

    // A change elsewhere in the interface re-sends nothing.
    recorder (a)->clearWrites();
    a->logIncomingData->setValue (true);
    EXPECT_EQ (recorder (a)->numWrites(), 0u);
}

TEST_F (InterfaceTest, AnInterfaceThatGoesIsNoLongerFedAndStalePointersAreRefused)
{
    auto* a = addDMX();
    auto* b = addDMX();
    a->addPassthroughTarget (b);

    // The result says whether the byte was accepted: the interface must be alive and the channel
    // in range. Channel 0 is therefore refused on the next line although b still exists.
    EXPECT_TRUE (DMXInterface::sendDMXValueIfAlive (b, 1, 1));
    EXPECT_FALSE (DMXInterface::sendDMXValueIfAlive (b, 0, 1));

    // After this, b may only be handed over as an address. sendDMXValueIfAlive() has to look it up
    // among the living interfaces before touching it.
    manager->removeItem (b, false);
    EXPECT_TRUE (a->getPassthroughTargets().isEmpty());
    EXPECT_FALSE (DMXInterface::sendDMXValueIfAlive (b, 1, 1));

    a->sendDMXValue (5, 5);
    EXPECT_EQ (a->getOutputValue (5), 5);
}

TEST_F (InterfaceTest, SwitchingDMXTypeKeepsTheUniverseAndShowsConnectedExceptForArtNet)
{
    auto* di = addDMX();
    sendWholeUniverse (di, 11);
    // Switched off: the devices made below send nothing anywhere.
    di->enabled->setValue (false);

    // connectedHidden is true for Art-Net alone. The two Enttec keys share one kind and one type,
    // so stepping from one to the other shows that a new device is built even when the kind stays
    // the same.
    struct Case { const char* key; const char* kind; int type; bool connectedHidden; };
    const std::vector<Case> cases {
        { "Art-Net", "ArtNet", DMXDevice::ARTNET, true },
        { "sACN", "sACN", DMXDevice::SACN, false },
        { "Art-Net", "ArtNet", DMXDevice::ARTNET, true },
        { "Enttec DMX MkII", "DMX Pro", DMXDevice::ENTTEC_DMXPRO, false },
        { "Enttec DMX Pro", "DMX Pro", DMXDevice::ENTTEC_DMXPRO, false },
        { "Eurolite USB-DMX512 Pro", "Eurolite", DMXDevice::EUROLITE, false },
        { "DMXKing", "DMXKing eDMX PRO", DMXDevice::DMXKING, false },
        { "Open DMX", "OpenDMX", DMXDevice::OPENDMX, false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.key);
        auto* before = di->getCurrentDMXDevice();
        // Set to true before each change, so that the false expected afterwards proves that the
        // change resets it.
        di->dmxConnected->setValue (true);

        ASSERT_TRUE (di->dmxType->setValueWithKey (c.key));

        auto* device = di->getCurrentDMXDevice();
        ASSERT_NE (device, nullptr);
        EXPECT_NE (device, before) << "every change builds a new device";
        EXPECT_EQ (device->niceName, juce::String (c.kind));
        EXPECT_EQ (device->type, c.type);
        EXPECT_FALSE (device->enabled) << "follows the interface's switch";
        EXPECT_FALSE (di->dmxConnected->boolValue());
        EXPECT_EQ (di->dmxConnected->hideInEditor, c.connectedHidden);
        EXPECT_EQ (di->getCurrentDMXDevice()->parentContainer.get(), di);

        // The universe was sent once, before the loop, so these values have been handed from
        // device to device through each change so far. Channel 512 must still read 3595 & 0xFF =
        // 11 at the end.
        for (int ch = 1; ch <= 512; ++ch)
            ASSERT_EQ (di->getOutputValue (ch), (uint8) ((ch * 7 + 11) & 0xFF)) << ch;
    }

    di->enabled->setValue (true);
    EXPECT_TRUE (di->getCurrentDMXDevice()->enabled);
}

TEST_F (InterfaceTest, UndoingADMXTypeChangeBringsBackTheDeviceAsItWas)
{
    auto* di = addDMX (false);
    di->enabled->setValue (false);
    di->dmxType->setValueWithKey ("Art-Net");

    auto* artnet = dynamic_cast<DMXArtNetDevice*> (di->getCurrentDMXDevice());
    ASSERT_NE (artnet, nullptr);
    artnet->remotePort->setValue (7001);
    artnet->outputUniverse->setValue (3);
    artnet->alwaysSend->setValue (false);

    // This call returns the action without performing it. The test owns it and calls perform() and
    // undo() itself, which makes the order of device changes explicit.
    std::unique_ptr<juce::UndoableAction> change (di->dmxType->setValueUndoable ("Art-Net", "sACN", true));
    ASSERT_NE (change, nullptr);
    ASSERT_TRUE (change->perform());

    auto* sacn = dynamic_cast<DMXSACNDevice*> (di->getCurrentDMXDevice());
    ASSERT_NE (sacn, nullptr);
    EXPECT_EQ (sacn->priority->intValue(), 100) << "a kind not seen before starts from its defaults";
    sacn->priority->setValue (42);

    ASSERT_TRUE (change->undo());
    // The device must be fetched again after each change, because the earlier pointer belongs to a
    // device that has been replaced.
    artnet = dynamic_cast<DMXArtNetDevice*> (di->getCurrentDMXDevice());
    ASSERT_NE (artnet, nullptr);
    EXPECT_EQ (artnet->remotePort->intValue(), 7001);
    EXPECT_EQ (artnet->outputUniverse->intValue(), 3);
    EXPECT_FALSE (artnet->alwaysSend->boolValue());

    ASSERT_TRUE (change->perform());
    sacn = dynamic_cast<DMXSACNDevice*> (di->getCurrentDMXDevice());
    ASSERT_NE (sacn, nullptr);
    // 42 and not the default 100: the settings edited before the undo are kept for the sACN kind
    // and given back when it is chosen again.
    EXPECT_EQ (sacn->priority->intValue(), 42);
}

TEST_F (InterfaceTest, SavedInterfacesComeBackWithTheirDevicesAndTargets)
{
    LoopbackReceiver node;
    auto* a = addDMX (false);
    a->setNiceName ("Main");
    // Off while the device is being set up, and on again once port, universe and targets are in
    // place.
    a->enabled->setValue (false);
    a->dmxType->setValueWithKey ("Art-Net");
    auto* artnet = dynamic_cast<DMXArtNetDevice*> (a->getCurrentDMXDevice());
    artnet->remotePort->setValue (node.getPort());
    artnet->outputUniverse->setValue (5);
    artnet->alwaysSend->setValue (false);
    a->dmxConnected->setValue (true);

    auto* b = addDMX (false);
    b->setNiceName ("Mirror");
    a->addPassthroughTarget (b)->setEnabled (false);
    a->addPassthroughTarget (b);
    a->enabled->setValue (true);
    // Takes in whatever switching the interface on has sent, so that the packet read at the end
    // can only come from loading or from the single byte.
    node.receiveFor (50);

    const auto saved = manager->getJSONData();
    manager->clear();
    manager->loadJSONData (saved);

    // clear() has removed the old interfaces, so a and b are read anew from the manager, in the
    // order in which they were saved.
    auto list = manager->getDMXInterfaces();
    ASSERT_EQ (list.size(), 2);
    a = list[0];
    b = list[1];
    EXPECT_EQ (a->niceName, juce::String ("Main"));
    EXPECT_EQ (a->dmxType->getValueKey(), juce::String ("Art-Net"));
    EXPECT_FALSE (a->dmxConnected->boolValue()) << "\"Connected\" is not saved";

    artnet = dynamic_cast<DMXArtNetDevice*> (a->getCurrentDMXDevice());
    ASSERT_NE (artnet, nullptr);
    EXPECT_EQ (artnet->remotePort->intValue(), node.getPort());
    EXPECT_EQ (artnet->outputUniverse->intValue(), 5);
    EXPECT_TRUE (artnet->enabled) << "on again once its settings are loaded";

    // Both targets came back; the one switched off stays off. The interface
    // they name was loaded after them.
    auto targets = a->passthroughCC.getAllControllables();
    ASSERT_EQ (targets.size(), 2);
    EXPECT_FALSE (targets[0]->enabled);
    EXPECT_TRUE (targets[1]->enabled);
    // Two targets name b, but the disabled one is left out, so b appears once.
    EXPECT_EQ (a->getPassthroughTargets(), juce::Array<DMXInterface*> { b });

    b->setCurrentDMXDevice (DMXDevice::make<RecordingDevice>());
    a->sendDMXValue (2, 0x42);
    EXPECT_EQ (b->getOutputValue (2), 0x42);

    Bytes packet;
    ASSERT_TRUE (node.receive (packet, 2000));
    EXPECT_TRUE (node.receiveFor (100).empty()) << "loading sent nothing, the byte one packet";
    // An ArtDmx packet is an 18-byte header followed by the data: 18 + 512 = 530. Byte 14 holds
    // the low part of the universe, and data starts at byte 18, so channel 2 is byte 19.
    ASSERT_EQ (packet.size(), 530u);
    EXPECT_EQ (packet[14], 5);
    EXPECT_EQ (packet[19], 0x42);
}

TEST_F (InterfaceTest, LogOutgoingWritesOneLinePerByte)
{
    auto* di = addDMX();
    di->setNiceName ("Universe");
    di->logOutgoingData->setValue (true);

    LogCapture log;
    di->sendDMXValue (10, 0x12);
    di->sendDMXValue (11, 0x34);
    di->sendDMXValue (513, 1);

    const auto lines = log.getLines();
    // Three sends give two lines: channel 513 is refused and leaves no trace in the log. Values
    // are logged in decimal, 0x12 as 18 and 0x34 as 52.
    ASSERT_EQ (lines.size(), 2);
    EXPECT_TRUE (lines[0].contains ("Universe") && lines[0].endsWith ("Send DMX : 10 > 18")) << lines[0];
    EXPECT_TRUE (lines[1].endsWith ("Send DMX : 11 > 52")) << lines[1];

    di->logOutgoingData->setValue (false);
    di->sendDMXValue (12, 1);
    EXPECT_EQ (log.getLines().size(), 2);
}

// A deleted channel clears the slots a patch gave it, on every interface, and
// nothing else; an interface deleted first is skipped.
TEST_F (InterfaceTest, ASubFixtureChannelIsForgottenWhereItWasPlaced)
{
    auto* a = addDMX();
    auto* b = addDMX();
    auto* gone = addDMX();
    // Held by a unique_ptr so that the test decides when it is destroyed; its destruction is what
    // clears the slots.
    auto channel = std::make_unique<SubFixtureChannel>();
    SubFixtureChannel other;

    auto place = [] (DMXInterface* di, int slot, SubFixtureChannel* c) { di->holdSlot (slot, c); };
    place (a, 10, channel.get());
    place (a, 11, channel.get());
    place (b, 1, channel.get());
    place (gone, 5, channel.get());
    place (b, 2, &other);
    place (b, 3, channel.get());
    place (b, 3, &other);    // a slot taken over by another channel since

    // The interface goes first while the channel still has a slot on it. The channel's clean-up
    // must then pass over the removed interface instead of writing into it.
    manager->removeItem (gone, false);
    channel.reset();

    EXPECT_EQ (a->channelToSubFixtureChannel[10], nullptr);
    EXPECT_EQ (a->channelToSubFixtureChannel[11], nullptr);
    EXPECT_EQ (b->channelToSubFixtureChannel[1], nullptr);
    EXPECT_EQ (b->channelToSubFixtureChannel[2], &other);
    EXPECT_EQ (b->channelToSubFixtureChannel[3], &other);
    // Slots are set to null and not removed, otherwise later channels would move to wrong indexes.
    EXPECT_EQ (b->channelToSubFixtureChannel.size(), 513);
}

// The engine thread keeps writing one universe (and through pass-through a
// second one) while the message thread changes devices, targets and the
// interface list: nothing crashes, and no device change loses a value.
TEST_F (InterfaceTest, ChangingDevicesWhileTheEngineSendsLosesNoValue)
{
    // The engine cycle runs too: removing an interface waits for it.
    auto* brain = Brain::getInstance();
    ASSERT_NE (brain, nullptr);
    brain->startEngine();
    LoopbackReceiver node;
    // A fixed value per channel, the same in every round. The engine thread never writes anything
    // else, so a different reading, such as 0 from a fresh device, means a value was lost in a
    // change.
    auto pattern = [] (int ch) { return (ch * 13 + 5) & 0xFF; };

    auto* a = addDMX (false);
    auto* b = addDMX();
    auto* c = addDMX();

    // Art-Net remembers a destination on this machine for every later turn.
    a->enabled->setValue (false);
    a->dmxType->setValueWithKey ("Art-Net");
    dynamic_cast<DMXArtNetDevice*> (a->getCurrentDMXDevice())->remotePort->setValue (node.getPort());
    a->dmxType->setValueWithKey ("Open DMX");
    a->enabled->setValue (true);

    auto* toB = a->addPassthroughTarget (b);
    // Closes a loop between a and b, so the guard against endless forwarding is exercised while
    // devices change.
    b->addPassthroughTarget (a);
    // Both universes are filled before the thread starts, so the checks hold from the first turn,
    // however late the engine gets going.
    for (int ch = 1; ch <= 512; ++ch)
        a->sendDMXValue (ch, pattern (ch));

    std::atomic<DMXInterface*> third { c };
    std::atomic<bool> stop { false };
    std::atomic<int> rounds { 0 };

    std::thread engine ([&]
    {
        while (! stop)
        {
            for (int ch = 1; ch <= 512; ++ch)
                a->sendDMXValue (ch, pattern (ch));
            // The interface behind this pointer may have been removed since it was loaded, which
            // is why the call goes through the check for living interfaces and not through the
            // pointer itself.
            DMXInterface::sendDMXValueIfAlive (third.load(), 1, 1);
            ++rounds;
        }
    });

    const char* kinds[] = { "Art-Net", "Enttec DMX Pro", "DMXKing", "Eurolite USB-DMX512 Pro", "Enttec DMX MkII", "Open DMX" };

    for (int turn = 0; turn < 24; ++turn)
    {
        // Six kinds over 24 turns: each is chosen four times. The list ends with Open DMX, the
        // type already set before the loop, so each turn is a real change, and so is the return to
        // Art-Net after the loop.
        ASSERT_TRUE (a->dmxType->setValueWithKey (kinds[turn % 6]));
        if (turn % 4 == 1)
            b->setCurrentDMXDevice (DMXDevice::make<RecordingDevice>());

        for (int ch = 1; ch <= 512; ++ch)
        {
            ASSERT_EQ (a->getOutputValue (ch), pattern (ch)) << "turn " << turn << " channel " << ch;
            ASSERT_EQ (b->getOutputValue (ch), pattern (ch)) << "turn " << turn << " channel " << ch;
        }

        // On after even turns, off after odd ones. The next turn still expects the full pattern in
        // b, since a cut link leaves b with the values it had.
        toB->setEnabled (turn % 2 == 0);
        if (turn % 3 == 0)
        {
            // Between the removal and the store of the new interface, the engine thread can still
            // load the old address. That is the moment this step is meant to produce.
            manager->removeItem (third.load(), false);
            third = addDMX();
        }
        juce::Thread::sleep (5);
    }

    stop = true;
    // The thread uses locals of this test by reference, so it must have ended before they go out
    // of scope.
    engine.join();
    brain->stopEngine();
    EXPECT_GT (rounds.load(), 24);

    a->dmxType->setValueWithKey ("Art-Net");
    a->sendDMXValue (3, pattern (3));
    bool carried = false;
    // Channel 1 is byte 18 and channel 512 is byte 529; their values are 18 and 5. Only channel 3
    // was sent after the change, so both ends being right shows that the whole universe was
    // carried over.
    for (auto& d : node.receiveFor (300))
        carried = carried || (d.size() == 530 && d[18] == pattern (1) && d[529] == pattern (512));
    EXPECT_TRUE (carried) << "the Art-Net device sends the universe it was given";
}

TEST_F (InterfaceTest, ChangedInputChannelsReachTheMappingsOfTheirChannel)
{
    auto* di = addDMX();
    const int channels[] = { 7, 7, 8 };
    std::vector<RecordingAction*> actions;
    std::vector<DMXMapping*> mappings;
    for (int c : channels)
    {
        auto* m = di->mappingManager.addItem (nullptr, juce::var(), false);
        m->channelNumber->setValue (c);
        // The action manager receives the action; the vector just keeps a plain pointer for
        // reading its calls.
        actions.push_back (static_cast<RecordingAction*> (m->actionManager.addItem (new RecordingAction(), juce::var(), false)));
        mappings.push_back (m);
    }
    EXPECT_TRUE (mappings[0]->niceName.startsWith ("DMX Mapping"));
    EXPECT_FALSE (mappings[0]->showInspectorOnSelect);

    // Each case: what changes, then the values every action has received so far.
    struct Step { const char* what; std::function<void()> before; uint8 value; std::vector<std::vector<double>> seen; };
    // The lists are cumulative. 128 gives 128 / 255 = 0.50196, and a return to 0 counts as a
    // change and is delivered. The third mapping listens to channel 8, which stays 0, so its list
    // remains empty. In the last step the value does change, from 0 to 255, but the disabled
    // interface passes nothing on.
    const std::vector<Step> steps = {
        { "255 on 7",                  [] {},                                           255, { { 1.0 }, { 1.0 }, {} } },
        { "128, second mapping off",   [&] { mappings[1]->enabled->setValue (false); }, 128, { { 1.0, 0.50196 }, { 1.0 }, {} } },
        { "0",                         [] {},                                           0,   { { 1.0, 0.50196, 0.0 }, { 1.0 }, {} } },
        { "interface off",             [&] { di->enabled->setValue (false); },          255, { { 1.0, 0.50196, 0.0 }, { 1.0 }, {} } },
    };

    di->logIncomingData->setValue (true);
    LogCapture log;
    // Frames are zero-based while mappings use channel numbers from 1, so channel 7 is frame[6].
    std::vector<uint8> frame (512, 0);
    frame[6] = 1;   // every step changes channel 7 from here
    recorder (di)->setDMXValuesIn (512, frame.data());
    for (auto* a : actions)
        a->calls.clear();

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        step.before();
        frame[6] = step.value;
        recorder (di)->setDMXValuesIn (512, frame.data());

        for (size_t i = 0; i < actions.size(); ++i)
        {
            const auto calls = actions[i]->getCalls();
            ASSERT_EQ (calls.size(), step.seen[i].size()) << "mapping " << i;
            for (size_t k = 0; k < calls.size(); ++k)
            {
                EXPECT_NEAR ((double) calls[k].value, step.seen[i][k], 1e-5);
                EXPECT_EQ (calls[k].origin, di->getLogName());
                EXPECT_EQ (calls[k].incrementIndex, 0);
                EXPECT_FALSE (calls[k].isRelative);
            }
        }
    }
    // The comparison in the loop allows 1e-5, so full level is checked once more without
    // tolerance.
    EXPECT_EQ ((double) actions[0]->getCalls()[0].value, 1.0) << "255 gives exactly 1";
    EXPECT_TRUE (log.anyLineContains ("DMX Channel received: 7, value : 255"));
}

// A mapping's actions are saved with it and come back with the interface.
TEST_F (InterfaceTest, MappingsComeBackWithTheirActions)
{
    auto* di = addDMX();
    auto* m = di->mappingManager.addItem (nullptr, juce::var(), false);
    m->channelNumber->setValue (42);
    m->actionManager.addItem (m->actionManager.factory->createByType ("HTP Level"), juce::var(), false);
    const juce::var saved = di->getJSONData();

    // The data is loaded into a second interface, so the mapping and action found there must have
    // been rebuilt from the saved data.
    auto* copy = addDMX();
    copy->loadJSONData (saved);
    ASSERT_EQ (copy->mappingManager.items.size(), 1);
    EXPECT_EQ (copy->mappingManager.items[0]->channelNumber->intValue(), 42);
    ASSERT_EQ (copy->mappingManager.items[0]->actionManager.items.size(), 1);
    EXPECT_EQ (copy->mappingManager.items[0]->actionManager.items[0]->getTypeString(), "HTP Level");
}

// ArtDmx from a real socket on loopback reaches the mapping through the
// Art-Net receive thread.
TEST_F (InterfaceTest, ArtDmxFromTheNetworkDrivesAMapping)
{
    auto* di = addDMX (false);
    di->dmxType->setValueWithData (DMXDevice::ARTNET);
    auto* artnet = dynamic_cast<DMXArtNetDevice*> (di->getCurrentDMXDevice());
    ASSERT_NE (artnet, nullptr);
    artnet->inputCC->enabled->setValue (true);
    // Without the bound port no packet could arrive, and the wait below would run to its limit
    // before failing.
    ASSERT_EQ (artnetSocket->getBoundPort(), artnetPort);

    auto* m = di->mappingManager.addItem (nullptr, juce::var(), false);
    m->channelNumber->setValue (7);
    auto* action = static_cast<RecordingAction*> (m->actionManager.addItem (new RecordingAction(), juce::var(), false));

    const auto packet = artDmx (0, 0, 512, { 0, 0, 0, 0, 0, 0, 250 });
    juce::DatagramSocket sender;
    // UDP gives no guarantee of delivery and the receive thread may not be listening yet, so the
    // same packet is sent again until the action has been called.
    const bool received = waitFor ([&]
    {
        sender.write ("127.0.0.1", artnetPort, packet.data(), (int) packet.size());
        return ! action->getCalls().empty();
    }, 20000);
    ASSERT_TRUE (received);
    const auto calls = action->getCalls();
    // However many copies arrived, the mapping fires for the first one only: later copies equal
    // the stored input. Channel 7 is index 6 in inputValues, and 250 / 255 is about 0.98.
    EXPECT_EQ (calls.size(), 1u) << "a repeated frame changes nothing";
    EXPECT_NEAR ((double) calls[0].value, 250.0 / 255.0, 1e-6);
    EXPECT_EQ (artnet->inputValues[6].load(), 250);
}
