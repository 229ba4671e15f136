#include "ArtnetTestFixture.h"
#include "ManualSendClock.h"
#include "helpers/ProcessThreads.h"

#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace lumivar::test;
using juce::uint8;

namespace
{
    /** The ArtDmx the device must put on the wire, written out field by field. */
    Bytes expectedArtDmx (uint8 sequence, uint8 subUni, uint8 net, std::initializer_list<std::pair<int, uint8>> channels)
    {
        Bytes bytes { 'A', 'r', 't', '-', 'N', 'e', 't', 0x00,
                      0x00, 0x50,       // OpCode 0x5000, low byte first
                      0x00, 0x0E,       // protocol version 14
                      sequence, 0x00,   // sequence, physical
                      subUni, net,
                      0x02, 0x00 };     // length 512, high byte first
        bytes.resize (530, 0);
        for (auto [channel, value] : channels)
            bytes[(size_t) (17 + channel)] = value;
        return bytes;
    }

    using ArtNetDevice = ArtnetTest;

    /** The next count datagrams, each awaited with a generous bound. */
    std::vector<Bytes> receiveCount (LoopbackReceiver& receiver, int count)
    {
        std::vector<Bytes> all;
        for (Bytes d; (int) all.size() < count && receiver.receive (d, 5000);)
            all.push_back (d);
        return all;
    }
}

TEST_F (ArtNetDevice, IsBuiltWithItsParametersAndInputSwitchedOff)
{
    std::unique_ptr<DMXDevice> made (DMXDevice::create (DMXDevice::ARTNET));
    auto* device = dynamic_cast<DMXArtNetDevice*> (made.get());
    ASSERT_NE (device, nullptr);

    EXPECT_EQ (device->niceName, "ArtNet");
    EXPECT_EQ (device->type, 3);
    EXPECT_TRUE (device->canReceive);
    EXPECT_FALSE (device->inputCC->enabled->boolValue());
    EXPECT_TRUE (device->isSending()) << "\"Always Send\" is on by default";
    EXPECT_FALSE (device->isThreadRunning()) << "from the shared sender, not a thread of its own";

    const auto names = [] (juce::ControllableContainer* cc) {
        juce::StringArray n;
        for (auto* c : cc->controllables)
            n.add (c->niceName);
        return n;
    };
    EXPECT_EQ (names (device->inputCC), juce::StringArray ({ "Enabled", "Net", "Subnet", "Universe" }));
    EXPECT_EQ (names (device->outputCC), juce::StringArray ({ "Enabled", "Always Send", "Target send rate", "Remote Host", "Remote Port",
                                                                "Net", "Subnet", "Universe", "Force src port", "Send ArtSync" }));
    EXPECT_EQ (names (device), juce::StringArray ({ "Discover IP", "Find nodes" }));

    EXPECT_EQ (device->remoteHost->stringValue(), "127.0.0.1");
    EXPECT_EQ (device->remotePort->intValue(), 6454);
    EXPECT_EQ (device->discoverIP->stringValue(), "2.255.255.255");
    device->outputNet->setValue (200);
    EXPECT_EQ (device->outputNet->intValue(), 127) << "the full 7-bit net";

    EXPECT_GE (artnetSocket->getNumRegisteredDevices(), 1);
}

TEST_F (ArtNetDevice, SendsTheExactArtDmxPacketToItsTarget)
{
    LoopbackReceiver receiver;
    auto device = makeDevice (&receiver);
    device->outputNet->setValue (1);
    device->outputSubnet->setValue (2);
    device->outputUniverse->setValue (3);
    EXPECT_EQ (receiveCount (receiver, 3).size(), 3u); // each change above sent the frame at once

    device->sequence = 40;
    device->setChannelValue (1, 255);
    device->setChannelValue (512, 0x42);

    Bytes first, second;
    ASSERT_TRUE (receiver.receive (first));
    ASSERT_TRUE (receiver.receive (second));
    EXPECT_EQ (first, expectedArtDmx (41, 0x23, 0x01, { { 1, 255 } }));
    EXPECT_EQ (second, expectedArtDmx (42, 0x23, 0x01, { { 1, 255 }, { 512, 0x42 } }));

    // Highest address: all bits of SubUni, seven of Net.
    device->outputNet->setValue (127);
    device->outputSubnet->setValue (15);
    device->outputUniverse->setValue (15);
    EXPECT_EQ (receiveCount (receiver, 3).size(), 3u);
    device->setChannelValue (2, 7);
    Bytes top;
    ASSERT_TRUE (receiver.receive (top));
    EXPECT_EQ (top[14], 0xFF);
    EXPECT_EQ (top[15], 0x7F);
    EXPECT_EQ (top[19], 7);
}

TEST_F (ArtNetDevice, SequenceWrapsFrom255ToZero)
{
    LoopbackReceiver receiver;
    auto device = makeDevice (&receiver);
    device->sequence = 254;

    std::vector<int> sequences;
    for (int i = 0; i < 3; ++i)
    {
        device->sendBuffer();
        Bytes packet;
        ASSERT_TRUE (receiver.receive (packet));
        sequences.push_back (packet[12]);
    }
    EXPECT_EQ (sequences, (std::vector<int> { 255, 0, 1 }));
}

TEST_F (ArtNetDevice, ATargetChangeSendsTheFrameAtOnceWithoutAlwaysSend)
{
    LoopbackReceiver first, second;
    auto device = makeDevice (&first);
    device->setChannelValue (10, 99);
    Bytes packet;
    ASSERT_TRUE (first.receive (packet));

    device->remotePort->setValue (second.getPort());
    ASSERT_TRUE (second.receive (packet, 1000));
    EXPECT_EQ (packet.size(), 530u);
    EXPECT_EQ (packet[27], 99);
    EXPECT_TRUE (second.receiveFor (100).empty()) << "one packet for one change";
}

TEST_F (ArtNetDevice, ARemoteHostChangeReachesTheWire)
{
    LoopbackReceiver first;
    juce::DatagramSocket second (false); // the same port on another loopback address
    ASSERT_TRUE (second.bindToPort (first.getPort(), "127.0.0.2"));
    const auto receiveOnSecond = [&second] (Bytes& packet) {
        if (second.waitUntilReady (true, 2000) != 1)
            return false;
        packet.assign (2048, 0);
        const int n = second.read (packet.data(), (int) packet.size(), false);
        packet.resize ((size_t) juce::jmax (0, n));
        return n > 0;
    };

    auto device = makeDevice (&first);
    // The value first: a frame the shared sender sent before it would carry 0.
    device->setChannelValue (3, 33);
    device->alwaysSend->setValue (true); // from the shared sender, as a show runs
    Bytes packet;
    ASSERT_TRUE (first.receive (packet));
    EXPECT_EQ (packet[20], 33);

    device->remoteHost->setValue ("127.0.0.2");
    first.receiveFor (100); // what was under way before the change
    ASSERT_TRUE (receiveOnSecond (packet));
    EXPECT_EQ (packet.size(), 530u);
    EXPECT_EQ (packet[20], 33);
    EXPECT_TRUE (first.receiveFor (100).empty()) << "the old host gets nothing once the new one does";

    // No port: nothing goes out, nothing is reported, and the next valid
    // target is sent to with the sequence moved on.
    device->alwaysSend->setValue (false);
    const int sequenceBefore = device->sequence;
    device->remotePort->setValue (0);
    device->sendBuffer();
    device->remoteHost->setValue ("127.0.0.1");
    EXPECT_TRUE (first.receiveFor (100).empty());
    device->remotePort->setValue (first.getPort());
    ASSERT_TRUE (first.receive (packet));
    EXPECT_EQ (packet[12], (uint8) (sequenceBefore + 4)) << "one send per change, one asked for";
    EXPECT_EQ (packet[20], 33);
}

TEST_F (ArtNetDevice, AlwaysSendKeepsItsRateAndOutputOffSilencesIt)
{
    // The output's time is stepped by hand: the frames of 500 ms are counted
    // exactly, however busy the machine. Every frame this device sends goes
    // to the receiver and moves its sequence on.
    ManualSendClock clock;
    LoopbackReceiver receiver;
    auto device = makeDevice (&receiver);
    const int start = device->sequence;
    device->targetRate->setValue (50);
    device->alwaysSend->setValue (true);
    device->setChannelValue (3, 33);
    for (int step = 0; step < 100; ++step)
        ASSERT_TRUE (clock.advance (5.0));

    const int sent = device->sequence - start;
    const auto packets = receiveCount (receiver, sent);
    ASSERT_EQ ((int) packets.size(), sent);
    EXPECT_GE (packets.size(), 10u);
    EXPECT_LE (packets.size(), 27u);
    ASSERT_FALSE (packets.empty());
    EXPECT_EQ (packets.back()[20], 33);

    device->outputCC->enabled->setValue (false);
    const int sequenceOff = device->sequence;
    for (int step = 0; step < 60; ++step)
        ASSERT_TRUE (clock.advance (5.0));
    EXPECT_EQ ((int) device->sequence, sequenceOff) << "a frame went with \"Output\" off";
    EXPECT_TRUE (receiver.receiveFor (50).empty());
}

// The engine writes a cycle's values under the frame lock: the shared sender
// waits for the last of them, so no frame leaves with part of a cycle. Here
// the lock is held between two values until the sender is seen waiting for it.
TEST_F (ArtNetDevice, AlwaysSendFramesNeverCarryHalfAWrite)
{
    LoopbackReceiver receiver;
    auto device = makeDevice (&receiver);
    device->targetRate->setValue (100);
    device->alwaysSend->setValue (true);
    Bytes first;
    ASSERT_TRUE (receiver.receive (first)) << "the device sends";

    {
        auto& frameLock = DMXDevice::getFrameLock();
        const std::lock_guard<std::mutex> cycle (frameLock);
        device->setChannelValue (1, 200);
        ASSERT_TRUE (waitFor ([&] { return threadWaitsOnFutex ("DMX Send", &frameLock); })) << "the sender waits for the cycle";
        device->setChannelValue (2, 200);
    }

    bool whole = false;
    for (int i = 0; i < 100 && ! whole; ++i)
    {
        Bytes packet;
        ASSERT_TRUE (receiver.receive (packet));
        ASSERT_TRUE (isArtDmx (packet));
        EXPECT_EQ (packet[18], packet[19]) << "channel 1 without channel 2, frame " << i;
        whole = packet[18] == 200;
    }
    EXPECT_TRUE (whole) << "the frames carry the write once it is done";
}

// Sixteen universes with "Always Send" share one sending thread, not one
// each; every device keeps its own rate (a 10 Hz one is never sent at the
// others' 40 Hz) and its packets leave in sequence order.
TEST_F (ArtNetDevice, AlwaysSendDevicesShareOneSenderAndKeepRateAndOrder)
{
    constexpr int universes = 16;
    ManualSendClock clock;
    juce::OwnedArray<LoopbackReceiver> receivers;
    std::vector<std::unique_ptr<DMXArtNetDevice>> devices;
    std::vector<int> received;   // by makeDevice
    for (int u = 0; u < universes; ++u)
    {
        auto* r = receivers.add (new LoopbackReceiver());
        auto d = makeDevice (r);
        received.push_back (d->sequence);
        d->outputUniverse->setValue (u % 16);
        d->targetRate->setValue (u == 3 ? 10 : 40);
        d->alwaysSend->setValue (true);
        devices.push_back (std::move (d));
    }

    // A thread names itself once it runs: one shared sender, never one per device.
    EXPECT_TRUE (waitFor ([] { return countThreadsNamed ("DMX Send") == 1; })) << countThreadsNamed ("DMX Send") << " senders";
    EXPECT_EQ (countThreadsNamed ("DMX Interface"), 0);

    // 600 ms in steps of 10 ms. Each device's frames all go to its receiver,
    // each one step of its sequence: counted from the sequence, read in full.
    ASSERT_TRUE (clock.advance (1.0));
    std::vector<int> before;
    for (auto& d : devices)
        before.push_back (d->sequence);
    for (int step = 0; step < 60; ++step)
        ASSERT_TRUE (clock.advance (10.0));
    std::vector<int> sent;
    for (auto& d : devices)
        sent.push_back (d->sequence);
    devices.clear();                  // nothing more is sent

    for (int u = 1; u < universes; ++u)
    {
        SCOPED_TRACE (u);
        const int expected = sent[(size_t) u] - received[(size_t) u];
        const auto all = receiveCount (*receivers[u], expected);
        ASSERT_EQ ((int) all.size(), expected);
        const std::vector<Bytes> packets (all.begin() + (before[(size_t) u] - received[(size_t) u]), all.end());
        EXPECT_GE (packets.size(), 2u) << "the device sends";
        if (u == 3)
        {
            EXPECT_LE ((double) packets.size(), 600.0 / 100.0 + 2.0) << "10 Hz, never at the others' rate";
        }
        for (size_t i = 1; i < all.size(); ++i)
            EXPECT_EQ ((all[i][12] - all[i - 1][12] + 256) % 256, 1) << "packet " << i << " in order";
    }
}

TEST_F (ArtNetDevice, InputOrForceSrcPortClaimTheArtnetPortForTheWholeProgram)
{
    LogCapture log;
    auto a = makeDevice();
    auto b = makeDevice();
    EXPECT_EQ (artnetSocket->getBoundPort(), -1);

    a->inputCC->enabled->setValue (true);
    EXPECT_EQ (artnetSocket->getBoundPort(), artnetPort);
    EXPECT_TRUE (log.anyLineContains ("DMXArtNetDevice::bind to port " + juce::String (artnetPort)));

    b->forceSrcPort->setValue (true);
    a->inputCC->enabled->setValue (false);
    EXPECT_EQ (artnetSocket->getBoundPort(), artnetPort) << "still needed by the other device";

    b->forceSrcPort->setValue (false);
    EXPECT_EQ (artnetSocket->getBoundPort(), -1) << "nothing receives: nothing listens";
    EXPECT_TRUE (log.anyLineContains ("DMXArtNetDevice::port " + juce::String (artnetPort) + " is now free"));
}

TEST_F (ArtNetDevice, APortHeldByAnotherProgramIsReportedAndSendingGoesOn)
{
    // A socket without address reuse, as another program would hold it.
    const int other = ::socket (AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE (other, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons ((uint16_t) artnetPort);
    address.sin_addr.s_addr = htonl (INADDR_ANY);
    ASSERT_EQ (::bind (other, (sockaddr*) &address, sizeof (address)), 0);

    LogCapture log;
    LoopbackReceiver receiver;
    auto device = makeDevice (&receiver);
    device->inputCC->enabled->setValue (true);
    EXPECT_TRUE (log.anyLineContains ("DMXArtNetDevice::!!!Error binding port " + juce::String (artnetPort) + ", is it already taken ?"));
    EXPECT_EQ (artnetSocket->getBoundPort(), -1);

    device->setChannelValue (1, 1);
    Bytes packet;
    EXPECT_TRUE (receiver.receive (packet));

    ::close (other);
    device->inputCC->enabled->setValue (false);
    device->inputCC->enabled->setValue (true);
    EXPECT_EQ (artnetSocket->getBoundPort(), artnetPort) << "a later rebind tries again";
}

TEST_F (ArtNetDevice, FindNodesNeedsInputAndGetsOurOwnReplyBack)
{
    LogCapture log;
    auto device = makeDevice();
    device->discoverIP->setValue ("127.0.0.1");

    device->findNodesTrigger->trigger();
    EXPECT_TRUE (log.anyLineContains ("DMXArtNetDevice::!!!You must enable artnet input to search for nodes !"));
    EXPECT_FALSE (log.anyLineContains ("Art poll sent"));

    // With input on, the poll reaches our own socket, which answers it from
    // 127.0.0.1; the answer comes back to the same socket and is logged.
    device->inputCC->enabled->setValue (true);
    device->findNodesTrigger->trigger();
    EXPECT_TRUE (log.anyLineContains ("DMXArtNetDevice::Art poll sent"));
    EXPECT_TRUE (pumpUntil ([&] { return log.anyLineContains ("DMXArtNetDevice::node replied ! 127.0.0.1 : Lumivar"); }, 3000));
}

TEST_F (ArtNetDevice, FindNodesSendsTheArtPoll)
{
    LoopbackReceiver receiver;
    auto device = makeDevice();
    artnetSocket->setArtnetPort (receiver.getPort()); // where polls go
    device->discoverIP->setValue ("127.0.0.1");
    device->inputCC->enabled->setValue (true);

    device->findNodes();
    Bytes poll;
    ASSERT_TRUE (receiver.receive (poll));
    EXPECT_EQ (poll, (Bytes { 'A', 'r', 't', '-', 'N', 'e', 't', 0, 0x00, 0x20, 0x00, 0x0E, 0, 0, 0, 0, 0, 0 }));

    device->inputCC->enabled->setValue (false);
}

TEST_F (ArtNetDevice, ArtSyncGoesOncePerDistinctTargetPerCycle)
{
    LoopbackReceiver shared, other;
    auto a = makeDevice (&shared);
    auto b = makeDevice (&shared);
    auto c = makeDevice (&other);
    auto quiet = makeDevice (&other);
    for (auto* d : { a.get(), b.get(), c.get() })
        d->sendArtSync->setValue (true);
    shared.receiveFor (50);
    other.receiveFor (50);

    const Bytes artSync { 'A', 'r', 't', '-', 'N', 'e', 't', 0, 0x00, 0x52, 0x00, 0x0E, 0, 0 };
    // Waits for the first datagram (a busy machine may take long to deliver
    // it), then takes any that follow it closely.
    auto receivedSyncs = [] (LoopbackReceiver& r)
    {
        std::vector<Bytes> got;
        Bytes first;
        if (r.receive (first, 5000))
        {
            got.push_back (first);
            for (auto& more : r.receiveFor (150))
                got.push_back (more);
        }
        return got;
    };

    EXPECT_EQ (DMXArtNetDevice::sendArtSyncsForCycle(), 2);
    auto toShared = receivedSyncs (shared);
    auto toOther = receivedSyncs (other);
    ASSERT_EQ (toShared.size(), 1u);
    ASSERT_EQ (toOther.size(), 1u);
    EXPECT_EQ (toShared[0], artSync);
    EXPECT_EQ (toOther[0], artSync);

    // A disabled interface's device sends none; "Output" off does not stop it.
    c->enabled = false;
    a->outputCC->enabled->setValue (false);
    EXPECT_EQ (DMXArtNetDevice::sendArtSyncsForCycle(), 1);
    EXPECT_EQ (receivedSyncs (shared).size(), 1u);
    EXPECT_TRUE (other.receiveFor (50).empty());

    // A deleted device is off the list from the next cycle.
    a.reset();
    b.reset();
    EXPECT_EQ (DMXArtNetDevice::sendArtSyncsForCycle(), 0);
    EXPECT_EQ (DMXArtNetDevice::getArtSyncDevices(), juce::Array<DMXArtNetDevice*> { c.get() });
    c->sendArtSync->setValue (false);
    EXPECT_FALSE (DMXArtNetDevice::getArtSyncDevices().contains (c.get()));
}

TEST_F (ArtNetDevice, SendsSafelyWhileTheSocketIsReplacedAndDevicesComeAndGo)
{
    LoopbackReceiver receiver;
    auto sender = makeDevice (&receiver, true);
    sender->targetRate->setValue (100);
    auto toggler = makeDevice();

    std::atomic<bool> stop { false };
    std::thread engine ([&] {
        for (int i = 0; ! stop; ++i)
        {
            sender->setChannelValue (1 + i % 512, i);
            DMXArtNetDevice::sendArtSyncsForCycle();
            juce::Thread::sleep (1);
        }
    });

    for (int i = 0; i < 40; ++i)
    {
        toggler->inputCC->enabled->setValue (i % 2 == 0);
        auto passing = makeDevice (&receiver, true);
        passing->sendArtSync->setValue (true);
        passing->targetRate->setValue (100);
        juce::Thread::sleep (2);
    }

    stop = true;
    engine.join();
    toggler->inputCC->enabled->setValue (false);
    EXPECT_FALSE (receiver.receiveFor (100).empty());
}
