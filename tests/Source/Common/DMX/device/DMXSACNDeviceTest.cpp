/*
 * Runs real sACN devices against a UDP receiver on the loopback and compares what arrives with
 * packets written out by hand. makeDevice gives a quiet device that sends when a channel value is
 * set or sendBuffer is called, so sequence numbers can be predicted. Byte offsets used in the
 * tests, such as 111 for the sequence and 113 for the universe, follow the layout in
 * expectedPacket. Tests that need multicast or a dead network run in a forked child with its own
 * network namespace, and the last one replaces socket and layout while two threads send.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Common/DMX/device/DMXSACNDevice.h"
#include "LoopbackReceiver.h"
#include "helpers/ObjectModelFixtures.h"

using namespace lumivar::test;
using juce::uint8;

namespace
{
    /** Unicast to the receiver, sending only when asked. Set up before the
        send thread may run, so not one packet goes to a multicast group. */
    std::unique_ptr<DMXSACNDevice> makeDevice (LoopbackReceiver* receiver)
    {
        auto device = std::make_unique<DMXSACNDevice>();
        device->multicast->setValue (false);
        device->alwaysSend->setValue (false);
        // Without a receiver the remote port keeps its default, so such a device is for tests that
        // let nothing out or run in a namespace of their own.
        if (receiver != nullptr)
            device->remotePort->setValue (receiver->getPort());
        device->finishConstruction();
        return device;
    }

    /** The E1.31 data packet the device must send, written out field by field. */
    Bytes expectedPacket (const e131::CID& cid, const char* name, uint8 priority, uint8 sequence, int universe,
                          std::initializer_list<std::pair<int, uint8>> channels)
    {
        // The flags take the top four bits (7) and the length the lower twelve. A length counts
        // from its own first byte to the end of the packet: the root layer starts at 16, and 638 -
        // 16 = 622 = 0x26E, giving 72 6E.
        Bytes p { 0x00, 0x10, 0x00, 0x00,                                  // preamble, post-amble
                  'A', 'S', 'C', '-', 'E', '1', '.', '1', '7', 0, 0, 0,    // ACN packet identifier
                  0x72, 0x6E, 0x00, 0x00, 0x00, 0x04 };                    // root flags+length 622, vector
        // The identifier fills bytes 22 to 37, after 16 bytes of preamble, 2 of flags and length
        // and 4 of vector.
        p.insert (p.end(), cid.begin(), cid.end());
        p.insert (p.end(), { 0x72, 0x58, 0x00, 0x00, 0x00, 0x02 });        // framing flags+length 600, vector
        // The name field has a fixed 64 bytes, from 44 to 107, padded with zeros. A longer name
        // would make the copy run past the vector.
        Bytes source (64, 0);
        std::copy (name, name + std::strlen (name), source.begin());
        p.insert (p.end(), source.begin(), source.end());
        // Priority lands at 108, the sequence at 111 and the universe at 113 and 114, high byte
        // first. The DMP layer starts at 115, so its length is 638 - 115 = 523 = 0x20B. Its count
        // 02 01 is 513: the start code, which is the last 0x00 here at 125, plus 512 channels.
        p.insert (p.end(), { priority, 0x00, 0x00, sequence, 0x00, (uint8) (universe >> 8), (uint8) universe,
                             0x72, 0x0B, 0x02, 0xA1, 0x00, 0x00, 0x00, 0x01, 0x02, 0x01, 0x00 }); // DMP layer
        // 126 bytes of headers and start code plus 512 channels make 638. Channels count from 1,
        // so channel 1 is at 126 and channel 512 at 637, the last byte.
        p.resize (638, 0);
        for (auto [channel, value] : channels)
            p[(size_t) (125 + channel)] = value;
        return p;
    }
}

TEST (SACNDevice, IsBuiltWithItsParametersAndABoundSocket)
{
    LogCapture log;
    // Built without its second step: no send thread, so nothing is sent.
    auto made = std::make_unique<DMXSACNDevice>();
    auto* device = made.get();
    EXPECT_FALSE (device->isSending());

    EXPECT_EQ (device->niceName, "sACN");
    EXPECT_EQ (device->type, 5);
    EXPECT_FALSE (device->canReceive);
    EXPECT_EQ (device->inputCC, nullptr);

    juce::StringArray names;
    for (auto* c : device->controllables)
        names.add (c->niceName);
    EXPECT_EQ (names, juce::StringArray ({ "Network Interface", "Universe", "Node Name", "Multicast", "Remote Host", "Remote Port", "Priority" }));
    EXPECT_EQ (device->universe->intValue(), 1);
    EXPECT_EQ (device->nodeName->stringValue(), "Lumivar");
    EXPECT_TRUE (device->multicast->boolValue());
    EXPECT_EQ (device->remotePort->intValue(), 5568);
    EXPECT_EQ (device->priority->intValue(), 100);
    device->priority->setValue (250);
    // 250 is above the allowed range and gets clamped to 200.
    EXPECT_EQ (device->priority->intValue(), 200);

    EXPECT_GT (device->getBoundPort(), 0);
    EXPECT_TRUE (log.anyLineContains ("DMXSACNDevice::sACN sender bound to :" + juce::String (device->getBoundPort())));

    // Bound to one chosen interface, or refused by the system.
    device->networkInterface->updateInterfaces ({ "127.0.0.1", "192.0.2.1" }, { { "127.0.0.1", "lo" } });
    ASSERT_TRUE (device->networkInterface->setValueWithKey ("lo (127.0.0.1)"));
    EXPECT_TRUE (log.anyLineContains ("DMXSACNDevice::sACN sender bound to 127.0.0.1:" + juce::String (device->getBoundPort())));

    ASSERT_TRUE (device->networkInterface->setValueWithKey ("192.0.2.1")); // no address of this machine
    EXPECT_TRUE (log.anyLineContains ("DMXSACNDevice::!!!Unable to bind sACN socket to 192.0.2.1"));
    // The failed bind must not leave the device reporting the port of its previous socket.
    EXPECT_EQ (device->getBoundPort(), -1);
}

TEST (SACNDevice, TheFactoryMakesOneThatSendsToItsGroupAtOnce)
{
    // A made device multicasts from the start, so it runs in a network
    // namespace of its own, where nothing reaches a real network.
    if (::geteuid() != 0)
        GTEST_SKIP() << "a network namespace needs root";

    // The statement runs in a forked child, so the new namespace ends with it and this process
    // keeps its network. The namespace has to be entered before the device is created, because a
    // socket belongs to the namespace it was opened in. Exit code 2 means the namespace was
    // refused, 1 that a check on the device failed.
    EXPECT_EXIT (
        {
            if (::unshare (CLONE_NEWNET) != 0)
                std::_Exit (2);
            std::unique_ptr<DMXDevice> made (DMXDevice::create (DMXDevice::SACN));
            auto* device = dynamic_cast<DMXSACNDevice*> (made.get());
            const bool ok = device != nullptr && device->type == 5 && device->niceName == "sACN"
                            && device->isSending() && device->getDestinationHost() == "239.255.0.1";
            made.reset();
            std::_Exit (ok ? 0 : 1); // a forked child: no exit handlers
        },
        ::testing::ExitedWithCode (0), "");
}

TEST (SACNDevice, SendsTheExactE131PacketToTheRemoteHost)
{
    LoopbackReceiver receiver;
    auto device = makeDevice (&receiver);
    // 300 is 0x012C, so both universe bytes are non-zero and a swapped order would show.
    device->universe->setValue (300);
    device->priority->setValue (150);
    device->nodeName->setValue ("Stage left"); // ten characters

    // Setting a value sends a packet by itself, so these two calls yield the two packets read
    // below, without sendBuffer.
    device->setChannelValue (1, 255);
    device->setChannelValue (512, 0x42);

    Bytes first, second;
    ASSERT_TRUE (receiver.receive (first));
    ASSERT_TRUE (receiver.receive (second));
    EXPECT_EQ (first, expectedPacket (device->cid, "Stage left", 150, 0, 300, { { 1, 255 } }));
    // The second packet still carries channel 1: a change sends the whole universe, not just the
    // channel that changed.
    EXPECT_EQ (second, expectedPacket (device->cid, "Stage left", 150, 1, 300, { { 1, 255 }, { 512, 0x42 } }));

    // A new universe lays the packet out again: its sequence starts at 0.
    device->universe->setValue (2);
    device->sendBuffer();
    Bytes third;
    ASSERT_TRUE (receiver.receive (third));
    EXPECT_EQ (third[111], 0);
    EXPECT_EQ (third[113], 0);
    EXPECT_EQ (third[114], 2);
    EXPECT_EQ (third[126], 255) << "the values survive the new layout";
}

TEST (SACNDevice, EachDeviceKeepsItsOwnIdentifier)
{
    LoopbackReceiver receiver;
    auto a = makeDevice (&receiver);
    auto b = makeDevice (&receiver);
    EXPECT_NE (a->cid, b->cid);

    // The order of sending decides the indexes: 0 and 1 come from a, 2 from b.
    std::vector<Bytes> packets (3);
    a->sendBuffer();
    a->sendBuffer();
    b->sendBuffer();
    for (auto& p : packets)
        ASSERT_TRUE (receiver.receive (p));

    const auto cidOf = [] (const Bytes& p) { return Bytes (p.begin() + 22, p.begin() + 38); };
    EXPECT_EQ (cidOf (packets[0]), cidOf (packets[1]));
    EXPECT_NE (cidOf (packets[0]), cidOf (packets[2]));
    EXPECT_EQ (cidOf (packets[0]), Bytes (a->cid.begin(), a->cid.end()));
    // In a UUID the high half of byte 6 holds the version.
    EXPECT_EQ (packets[0][22 + 6] >> 4, 4) << "a random (version 4) identifier";
}

TEST (SACNDevice, GoesToTheGroupOfItsUniverseAndNeverToTheDiscoveryGroup)
{
    LogCapture log;
    auto device = makeDevice (nullptr);
    // Must come before multicast is switched on, or the packets could go to a real group.
    device->outputCC->enabled->setValue (false); // nothing leaves; only the address is computed
    device->multicast->setValue (true);

    struct Case { int universe; const char* group; };
    // The last two parts of the group address are the high and low byte of the universe: 300 = 1 *
    // 256 + 44 gives 1.44, and 63999 = 249 * 256 + 255 gives 249.255.
    for (auto c : { Case { 1, "239.255.0.1" }, Case { 300, "239.255.1.44" }, Case { 63999, "239.255.249.255" } })
    {
        device->universe->setValue (c.universe);
        EXPECT_EQ (device->getDestinationHost(), c.group) << c.universe;
    }

    // Universe 0 would send to the discovery group: refused, the last valid
    // universe stays in the packet and in the destination.
    device->universe->setValue (0);
    EXPECT_EQ (log.count ("DMXSACNDevice::!!Universe 0 is reserved for discovery, please use another one"), 1);
    EXPECT_EQ (device->getDestinationHost(), "239.255.249.255");
    EXPECT_EQ (device->getPacket().getUniverse(), 63999);

    device->multicast->setValue (false);
    device->remoteHost->setValue ("10.0.0.9");
    EXPECT_EQ (device->getDestinationHost(), "10.0.0.9");
}

TEST (SACNDevice, ARemoteHostThatIsNoAddressIsAFailedSend)
{
    LogCapture log;
    LoopbackReceiver receiver;
    auto device = makeDevice (&receiver);
    // A host name, even one the system could resolve, is not accepted as a destination; only a
    // numeric address is.
    device->remoteHost->setValue ("localhost");

    device->sendBuffer();
    device->sendBuffer();
    // Two sends fail, yet one line is logged; the counter below shows both.
    EXPECT_EQ (log.count ("DMXSACNDevice::!!!Error sending sACN data (further failures are counted, not logged)"), 1);
    EXPECT_EQ (device->getNumFailedSends(), 2);
    EXPECT_TRUE (receiver.receiveFor (100).empty());
    EXPECT_EQ (device->getPacket().getSequence(), 2) << "the sequence moves on regardless";
}

TEST (SACNDevice, AFailingSendIsLoggedOnceThenCounted)
{
    // A network namespace of the test's own, its loopback down: every send
    // meets a real "no route" from the system, until the loopback comes up.
    if (::geteuid() != 0)
        GTEST_SKIP() << "a network namespace needs root";

    // The child enters the namespace before it makes the device, so the socket sees the loopback
    // that is down. To bring it up, the interface flags are read first and IFF_UP is added to
    // them, which keeps the other flags; the control socket serves only for these calls. Two
    // packets follow the 40 failures, so a recovery line logged per packet would show as 2. Lines
    // about binding are left out of the device's total, which must be 2: one error and one
    // recovery. The figures go to stderr, where the parent matches them.
    EXPECT_EXIT (
        {
            if (::unshare (CLONE_NEWNET) != 0)
                std::_Exit (2);

            LogCapture log;
            auto device = makeDevice (nullptr);
            for (int i = 0; i < 40; ++i)
                device->sendBuffer();
            const auto failed = device->getNumFailedSends();

            // Up: the next packet goes, and the run's count is told once.
            const int control = ::socket (AF_INET, SOCK_DGRAM, 0);
            ifreq loopback {};
            std::strcpy (loopback.ifr_name, "lo");
            const bool up = ::ioctl (control, SIOCGIFFLAGS, &loopback) == 0
                            && (loopback.ifr_flags |= IFF_UP, ::ioctl (control, SIOCSIFFLAGS, &loopback) == 0);
            ::close (control);
            device->sendBuffer();
            device->sendBuffer();

            const int errors = log.count ("DMXSACNDevice::!!!Error sending sACN data : Network is unreachable "
                                          "(further failures are counted, not logged)");
            const int again = log.count ("DMXSACNDevice::Error sending sACN data : sending again after 40 failed packets");
            int linesOfTheDevice = 0;
            for (auto& l : log.getLines())
                linesOfTheDevice += l.startsWith ("DMXSACNDevice::") && ! l.contains ("bound to") ? 1 : 0;
            std::fprintf (stderr, "failed %lld, after %lld, up %d, errors %d, again %d, lines %d\n", (long long) failed,
                          (long long) device->getNumFailedSends(), up ? 1 : 0, errors, again, linesOfTheDevice);
            const bool ok = failed == 40 && device->getNumFailedSends() == 40 && up && errors == 1 && again == 1
                            && linesOfTheDevice == 2;
            device.reset();
            std::_Exit (ok ? 0 : 1); // a forked child: no exit handlers
        },
        ::testing::ExitedWithCode (0), "failed 40, after 40, up 1, errors 1, again 1, lines 2");
}

TEST (SACNDevice, ARemoteHostOrPortChangeReachesTheWire)
{
    LoopbackReceiver first, other;
    juce::DatagramSocket second (false); // the same port on another loopback address
    // With the port equal, changing the remote host alone is enough to move the packets from first
    // to second.
    ASSERT_TRUE (second.bindToPort (first.getPort(), "127.0.0.2"));
    auto device = makeDevice (&first);

    Bytes packet;
    device->sendBuffer();
    // Takes the packet with sequence 0 out of the way, so the final check that first gets nothing
    // more is meaningful.
    ASSERT_TRUE (first.receive (packet));

    device->remoteHost->setValue ("127.0.0.2");
    device->sendBuffer();
    ASSERT_EQ (second.waitUntilReady (true, 2000), 1);
    // The buffer is larger than a packet, so an oversized datagram would not be cut down to the
    // expected 638.
    packet.assign (2048, 0);
    EXPECT_EQ (second.read (packet.data(), (int) packet.size(), false), 638);
    // Unlike a new universe, a new destination does not lay the packet out again, so the count is
    // not reset.
    EXPECT_EQ (packet[111], 1) << "the sequence goes on across destinations";

    device->remoteHost->setValue ("127.0.0.1");
    device->remotePort->setValue (other.getPort());
    device->sendBuffer();
    ASSERT_TRUE (other.receive (packet));
    EXPECT_EQ (packet[111], 2);
    EXPECT_TRUE (first.receiveFor (50).empty());
}

TEST (SACNDevice, SendsSafelyWhileItsSocketAndLayoutAreReplaced)
{
    LoopbackReceiver receiver;
    auto device = makeDevice (&receiver);
    device->targetRate->setValue (100);
    device->alwaysSend->setValue (true);

    std::atomic<bool> stop { false };
    // Setting values sends from this thread while the device's own thread sends at its rate, so
    // both meet the changes made below. The lambda holds references to stop and device, so it must
    // be joined before they go out of scope.
    std::thread engine ([&] {
        for (int i = 0; ! stop; ++i)
            device->setChannelValue (1 + i % 512, i);
    });

    device->networkInterface->updateInterfaces ({ "127.0.0.1" }, { { "127.0.0.1", "lo" } });
    for (int i = 0; i < 50; ++i)
    {
        // Universes 1 to 7 take turns, so the packet is laid out anew in each round, while even
        // rounds bind to lo and odd ones return to Auto, which replaces the socket.
        device->universe->setValue (1 + i % 7);
        device->networkInterface->setValueWithKey (i % 2 == 0 ? "lo (127.0.0.1)" : "Auto");
        juce::Thread::sleep (1);
    }

    stop = true;
    engine.join();
    // Other tests on the loopback may send Art-Net to this free port: only
    // datagrams with the sACN packet identifier are ours.
    int ours = 0;
    for (auto& p : receiver.receiveFor (200))
    {
        // The length is tested first, as the comparison reads up to byte 12 and a foreign datagram
        // may be shorter.
        if (p.size() < 16 || std::memcmp (p.data() + 4, "ASC-E1.17", 9) != 0)
            continue;
        ++ours;
        EXPECT_EQ (p.size(), 638u);
    }
    // Without this the size check would also pass if nothing had arrived.
    EXPECT_GT (ours, 0);
}
