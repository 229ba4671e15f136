#include "ArtnetTestFixture.h"

#include <random>

using namespace lumivar::test;
using juce::uint8;

namespace
{
    /** The device singletons go before JUCE shuts down, as at the program's
        end: their threads stop, and a device left over would find them gone. */
    class DeviceSingletonsShutdown : public ::testing::Environment
    {
    public:
        void TearDown() override
        {
            ArtnetSocket::deleteInstance();
            DMXManager::deleteInstance();
        }
    };

    [[maybe_unused]] auto* const shutdownEnvironment = ::testing::AddGlobalTestEnvironment (new DeviceSingletonsShutdown());

    class ArtnetReceive : public ArtnetTest
    {
    protected:
        /** A device listening on an input address, recorded. */
        std::unique_ptr<DMXArtNetDevice> makeListeningDevice (int net, int subnet, int universe, InputRecorder& recorder)
        {
            auto device = makeDevice();
            device->inputNet->setValue (net);
            device->inputSubnet->setValue (subnet);
            device->inputUniverse->setValue (universe);
            device->inputCC->enabled->setValue (true);
            device->addDMXDeviceListener (&recorder);
            device->addTimecodeListener (&recorder);
            return device;
        }

        void TearDown() override
        {
            // Leave the socket on a free port for whatever runs next.
            if (artnetSocket != nullptr)
                artnetSocket->rebind();
        }
    };
}

TEST_F (ArtnetReceive, ArtDmxReachesEveryReceivingDeviceWithThatAddress)
{
    InputRecorder a, b, other, inputOff, disabled;
    auto devA = makeListeningDevice (1, 2, 3, a);
    auto devB = makeListeningDevice (1, 2, 3, b);
    auto devOther = makeListeningDevice (1, 2, 4, other);
    auto devInputOff = makeListeningDevice (1, 2, 3, inputOff);
    auto devDisabled = makeListeningDevice (1, 2, 3, disabled);

    // Its port forced, but "Input" off: it must not receive.
    devInputOff->forceSrcPort->setValue (true);
    devInputOff->inputCC->enabled->setValue (false);
    devDisabled->enabled = false; // its interface is disabled
    ASSERT_EQ (artnetSocket->getBoundPort(), artnetPort);

    LoopbackReceiver controller;
    // The Net byte's top bit is not part of the net.
    ASSERT_GT (controller.sendTo (artnetPort, artDmx (0x81, 0x23, 512, { 10, 20, 30 })), 0);

    ASSERT_TRUE (pumpUntil ([&] { return a.numFrames() == 1 && b.numFrames() == 1; }, 3000));
    // Datagrams are handled one after the other: once the next one has come,
    // the first has been offered to every device.
    ASSERT_GT (controller.sendTo (artnetPort, artDmx (0x81, 0x23, 512, { 11 })), 0);
    ASSERT_TRUE (pumpUntil ([&] { return a.numFrames() == 2 && b.numFrames() == 2; }, 3000));
    EXPECT_EQ (a.frames[0][0], 10);
    EXPECT_EQ (a.frames[0][2], 30);
    EXPECT_EQ (a.counts[0], 512);
    EXPECT_EQ (b.frames[0], a.frames[0]);
    EXPECT_EQ (other.numFrames(), 0);
    EXPECT_EQ (inputOff.numFrames(), 0);
    EXPECT_EQ (disabled.numFrames(), 0);

    for (auto [device, recorder] : { std::pair { devA.get(), &a }, { devB.get(), &b }, { devOther.get(), &other },
                                     { devInputOff.get(), &inputOff }, { devDisabled.get(), &disabled } })
    {
        device->removeDMXDeviceListener (recorder);
        device->removeTimecodeListener (recorder);
    }
}

TEST_F (ArtnetReceive, LengthIsCappedAtWhatArrivedAndAtTheUniverse)
{
    InputRecorder recorder;
    auto device = makeListeningDevice (0, 0, 0, recorder);

    struct Case { int lengthField; size_t datagramSize; int delivered; };
    const std::vector<Case> cases {
        { 600, 18 + 600, 512 },     // longer than a universe
        { 24, 530, 24 },
        { 512, 18 + 100, 100 },     // shorter datagram than its Length says
        { 0, 18, 0 },
    };

    LoopbackReceiver controller;
    for (auto& c : cases)
    {
        const int before = recorder.numFrames();
        controller.sendTo (artnetPort, artDmx (0, 0, c.lengthField, { 1, 2, 3 }, c.datagramSize));
        ASSERT_TRUE (pumpUntil ([&] { return recorder.numFrames() == before + 1; }, 3000)) << c.lengthField;
        EXPECT_EQ (recorder.counts.back(), c.delivered) << c.lengthField << " in " << c.datagramSize;
    }

    device->removeDMXDeviceListener (&recorder);
    device->removeTimecodeListener (&recorder);
}

TEST_F (ArtnetReceive, AShortDatagramNeverReplaysTheBytesOfAnEarlierOne)
{
    // Before the socket's thread starts: it logs, and the capture's first use
    // installs the logger it reads.
    LogCapture log;
    InputRecorder recorder;
    auto device = makeListeningDevice (0, 0, 0, recorder);
    LoopbackReceiver controller;

    controller.sendTo (artnetPort, artDmx (0, 0, 512, { 255, 255 }));
    ASSERT_TRUE (pumpUntil ([&] { return recorder.numFrames() == 1; }, 3000));

    // What once read as the previous ArtDmx: a byte, a bare header, a header
    // cut before its Length, an ArtTimeCode without its hours.
    const auto header = artnetDatagram (0x5000, {}, 10);
    controller.sendTo (artnetPort, Bytes { 'A' });
    controller.sendTo (artnetPort, header);
    controller.sendTo (artnetPort, Bytes (header.begin(), header.begin() + 9));
    controller.sendTo (artnetPort, artDmx (0, 0, 512, {}, 17));
    controller.sendTo (artnetPort, artnetDatagram (0x9700, { 0, 14, 0, 0, 4, 3, 2 }, 17));
    controller.sendTo (artnetPort, artDmx (0, 0, 2, { 7, 8 }, 20)); // and one good one after them

    ASSERT_TRUE (pumpUntil ([&] { return recorder.numFrames() == 2; }, 3000));
    juce::Thread::sleep (50);
    EXPECT_EQ (recorder.numFrames(), 2);
    EXPECT_EQ (recorder.frames[1], (Bytes { 7, 8 }));
    EXPECT_EQ (recorder.numTimecodes(), 0);
    // All five refused: the first logged, the others counted (in one line,
    // or more if a second went by meanwhile).
    artnetSocket->stopReceiveThread();
    EXPECT_EQ (log.count ("Art-net::!!Received packet is not valid ArtNet"), 1);
    int counted = 0;
    for (auto& l : log.getLines())
        if (l.startsWith ("Art-net::!!") && l.endsWith (" more invalid Art-Net packets received"))
            counted += l.fromFirstOccurrenceOf ("!!", false, false).getIntValue();
    EXPECT_EQ (counted, 4) << lumivar::test::joined (log.getLines());

    device->removeDMXDeviceListener (&recorder);
    device->removeTimecodeListener (&recorder);
}

TEST_F (ArtnetReceive, TimeCodeGoesToEveryReceivingDeviceWhateverItsAddress)
{
    InputRecorder a, b, off;
    auto devA = makeListeningDevice (0, 0, 0, a);
    auto devB = makeListeningDevice (5, 6, 7, b);
    auto devOff = makeListeningDevice (0, 0, 0, off);
    devOff->inputCC->enabled->setValue (false);

    LoopbackReceiver controller;
    // 01:02:03:04, Type 0 (film): counted at 30 frames per second all the same.
    controller.sendTo (artnetPort, artnetDatagram (0x9700, { 0, 14, 0, 0, 4, 3, 2, 1, 0 }, 19));
    ASSERT_TRUE (pumpUntil ([&] { return a.numTimecodes() == 1 && b.numTimecodes() == 1; }, 3000));
    // Once the next one has come, the first has been offered to every device.
    controller.sendTo (artnetPort, artnetDatagram (0x9700, { 0, 14, 0, 0, 4, 3, 2, 1, 0 }, 19));
    ASSERT_TRUE (pumpUntil ([&] { return a.numTimecodes() == 2 && b.numTimecodes() == 2; }, 3000));
    // Read once the receiving thread has added its last.
    EXPECT_EQ (a.timecodes[0], 111694);
    EXPECT_EQ (b.timecodes[0], 111694);
    EXPECT_EQ (off.numTimecodes(), 0);

    for (auto [device, recorder] : { std::pair { devA.get(), &a }, { devB.get(), &b }, { devOff.get(), &off } })
    {
        device->removeDMXDeviceListener (recorder);
        device->removeTimecodeListener (recorder);
    }
}

TEST_F (ArtnetReceive, OtherPacketsAreLoggedAsTheyShouldBe)
{
    LogCapture log;

    Bytes reply = artnetDatagram (0x2100, { 2, 0, 0, 7 }, 239);
    const char* name = "Node";
    std::copy (name, name + 4, reply.begin() + 26);
    artnetSocket->handleDatagram (reply.data(), (int) reply.size(), "2.0.0.7");

    Bytes longName = artnetDatagram (0x2100, { 2, 0, 0, 5 }, 239);
    std::fill (longName.begin() + 26, longName.begin() + 26 + 18, (uint8) 'x');
    longName[44] = 'y'; // the long name's first byte, not part of the short one
    artnetSocket->handleDatagram (longName.data(), (int) longName.size(), "2.0.0.5");

    // A name with a line break cannot forge a second log line.
    Bytes forged = artnetDatagram (0x2100, { 2, 0, 0, 9 }, 239);
    const char* twoLines = "A\nFAKE ERROR";
    std::copy (twoLines, twoLines + 12, forged.begin() + 26);
    artnetSocket->handleDatagram (forged.data(), (int) forged.size(), "2.0.0.9");

    for (juce::uint16 opCode : { 0x8000, 0x6000, 0x8100, 0x8300 })
    {
        const auto packet = artnetDatagram (opCode, { 0, 14 }, 24);
        artnetSocket->handleDatagram (packet.data(), (int) packet.size(), "127.0.0.1");
    }

    auto notArtnet = artnetDatagram (0x5000, { 0, 14 }, 530);
    notArtnet[7] = '!';
    artnetSocket->handleDatagram (notArtnet.data(), (int) notArtnet.size(), "127.0.0.1");

    EXPECT_EQ (log.count ("DMXArtNetDevice::node replied ! 2.0.0.7 : Node"), 1);
    EXPECT_EQ (log.count ("DMXArtNetDevice::node replied ! 2.0.0.5 : xxxxxxxxxxxxxxxxxx"), 1);
    EXPECT_EQ (log.count ("DMXArtNetDevice::node replied ! 2.0.0.9 : A\\nFAKE ERROR"), 1);
    EXPECT_EQ (log.count ("DMXArtNetDevice::ArtNet OpCode not handled : 32768( 0x8000)"), 1);
    EXPECT_EQ (log.count ("DMXArtNetDevice::ArtNet OpCode not handled : 24576( 0x6000)"), 1);
    EXPECT_FALSE (log.anyLineContains ("0x8100"));
    EXPECT_FALSE (log.anyLineContains ("0x8300"));
    EXPECT_EQ (log.count ("Art-net::!!Received packet is not valid ArtNet"), 1);
}

TEST_F (ArtnetReceive, AnArtPollIsAnsweredForTheSendersNetworkOnly)
{
    using juce::IPAddress;
    const juce::Array<IPAddress> local { IPAddress ("127.0.0.1"), IPAddress ("192.168.1.5"), IPAddress ("10.0.0.5") };

    struct Case { const char* sender; juce::StringArray replies; };
    const std::vector<Case> cases {
        { "192.168.1.20", { "192.168.1.5" } },
        { "10.9.9.9", { "10.0.0.5" } },
        { "127.0.0.1", { "127.0.0.1" } },
        { "2.0.0.1", {} },
        { "", {} },
        { "garbage", {} },
    };
    for (auto& c : cases)
    {
        juce::StringArray got;
        for (auto& a : ArtnetSocket::getPollReplyAddresses (c.sender, local))
            got.add (a.toString());
        EXPECT_EQ (got, c.replies) << c.sender;
    }

    // A real poll from loopback gets one reply carrying 127.0.0.1.
    LoopbackReceiver node;
    artnetSocket->setArtnetPort (node.getPort()); // where replies go
    const auto poll = artnetDatagram (0x2000, { 0, 14, 0, 0, 0, 0, 0, 0 }, 18);
    artnetSocket->handleDatagram (poll.data(), (int) poll.size(), "127.0.0.1");

    Bytes reply;
    ASSERT_TRUE (node.receive (reply));
    ASSERT_EQ (reply.size(), 287u);
    EXPECT_EQ (Bytes (reply.begin(), reply.begin() + 14), (Bytes { 'A', 'r', 't', '-', 'N', 'e', 't', 0, 0x00, 0x21, 127, 0, 0, 1 }));
    EXPECT_EQ (reply[14], 0x36);
    EXPECT_EQ (reply[15], 0x19);
    EXPECT_EQ (juce::String ((const char*) reply.data() + 26), "Lumivar");
    EXPECT_EQ (juce::String ((const char*) reply.data() + 108), "Everything is shinefect");
    EXPECT_TRUE (node.receiveFor (100).empty());
}

TEST_F (ArtnetReceive, RandomDatagramsOfEveryLengthAreHandledSafely)
{
    InputRecorder recorder;
    auto device = makeListeningDevice (0, 0, 0, recorder);
    LoopbackReceiver replies;
    artnetSocket->setArtnetPort (replies.getPort()); // poll replies stay on loopback

    std::mt19937 random (1234);
    const juce::uint16 opCodes[] = { 0x5000, 0x9700, 0x2000, 0x2100, 0x8100, 0x8300, 0x5200, 0x1234 };
    Bytes datagram;

    {
        LogCapture quiet; // thousands of warnings
        for (int size = 0; size <= ArtnetSocket::receiveBufferSize; ++size)
        {
            for (int variant = 0; variant < 3; ++variant)
            {
                datagram.resize ((size_t) size);
                for (auto& b : datagram)
                    b = (uint8) random();

                // Most of them with a valid header, so every OpCode's reader runs.
                if (variant > 0 && size >= 10)
                {
                    const Bytes head = artnetDatagram (opCodes[random() % std::size (opCodes)], {}, 10);
                    std::copy (head.begin(), head.end(), datagram.begin());
                    if (size > 15)
                        datagram[15] = 0; // net 0, so some reach the device
                    if (size > 14)
                        datagram[14] = 0;
                }

                // Heap copies of the exact size, so a read past the end is caught.
                std::unique_ptr<uint8[]> exact (new uint8[(size_t) juce::jmax (1, size)]);
                std::copy (datagram.begin(), datagram.end(), exact.get());
                artnetSocket->handleDatagram (size == 0 ? nullptr : exact.get(), size, "127.0.0.1");
            }
        }
    }

    EXPECT_GT (recorder.numFrames(), 0);
    for (size_t i = 0; i < recorder.counts.size(); ++i)
        EXPECT_LE (recorder.counts[i], 512);

    // The same through the real socket and its receive buffer.
    {
        LogCapture quiet;
        LoopbackReceiver controller;
        artnetSocket->setArtnetPort (artnetPort);
        device->inputCC->enabled->setValue (false);
        device->inputCC->enabled->setValue (true);
        ASSERT_EQ (artnetSocket->getBoundPort(), artnetPort);

        for (int i = 0; i < 300; ++i)
        {
            datagram.resize ((size_t) (random() % 600));
            for (auto& b : datagram)
                b = (uint8) random();
            if (i % 2 == 0 && datagram.size() >= 10)
            {
                const Bytes head = artnetDatagram (0x5000, {}, 10);
                std::copy (head.begin(), head.end(), datagram.begin());
            }
            controller.sendTo (artnetPort, datagram);
            if (i % 10 == 0)
                juce::Thread::sleep (2); // within what the socket's buffer holds
        }

        // Still receiving after all that.
        const auto sentinel = artDmx (0, 0, 3, { 1, 2, 3 }, 21);
        EXPECT_TRUE (pumpUntil ([&] {
            controller.sendTo (artnetPort, sentinel);
            juce::Thread::sleep (5);
            const juce::ScopedLock sl (recorder.lock);
            return ! recorder.frames.empty() && recorder.frames.back() == Bytes { 1, 2, 3 };
        }, 5000));
    }

    device->removeDMXDeviceListener (&recorder);
    device->removeTimecodeListener (&recorder);
}

TEST_F (ArtnetReceive, DevicesMayGoWhileInputArrives)
{
    LoopbackReceiver controller;
    std::atomic<bool> stop { false };
    auto keeper = makeDevice();
    keeper->inputCC->enabled->setValue (true);
    const int port = artnetPort;

    std::thread flood ([&] {
        const auto frame = artDmx (0, 0, 512, { 1, 2, 3 });
        const auto timecode = artnetDatagram (0x9700, { 0, 14, 0, 0, 1, 1, 1, 1, 0 }, 19);
        while (! stop)
        {
            controller.sendTo (port, frame);
            controller.sendTo (port, timecode);
        }
    });

    for (int i = 0; i < 60; ++i)
    {
        InputRecorder recorder;
        auto device = makeDevice();
        device->addDMXDeviceListener (&recorder);
        device->addTimecodeListener (&recorder);
        device->inputCC->enabled->setValue (true);
        juce::Thread::sleep (1 + i % 3);
        device->removeDMXDeviceListener (&recorder);
        device->removeTimecodeListener (&recorder);
    }

    stop = true;
    flood.join();
}

TEST (PacketLogLimiter, LogsTheFirstOfEachKindThenACountAtMostOncePerInterval)
{
    juce::int64 now = 0;
    juce::StringArray lines;
    PacketLogLimiter limiter ([&] (const juce::String& l) { lines.add (l); }, [&] { return now; }, 1000);

    // Step by step: time, kind, whether it is logged in full, count lines so far.
    struct Step { juce::int64 at; const char* kind; bool first; int countLines; };
    const Step steps[] = {
        { 0,    "bad",   true,  0 },
        { 10,   "bad",   false, 0 },
        { 20,   "other", true,  0 },
        { 500,  "bad",   false, 0 },
        { 999,  "other", false, 0 },
        { 1000, "bad",   false, 1 },   // "2 more bad packets", then this one is counted
        { 1010, "other", false, 1 },   // "other" was first logged at 20: still within its interval
        { 1020, "bad",   false, 2 },   // "2 more other packets"
    };
    for (auto& s : steps)
    {
        now = s.at;
        EXPECT_EQ (limiter.report (s.kind), s.first) << s.at << " " << s.kind;
        EXPECT_EQ (lines.size(), s.countLines) << s.at << " " << s.kind << ": " << lines.joinIntoString (" | ");
    }
    EXPECT_EQ (lines, juce::StringArray ({ "2 more bad packets received", "2 more other packets received" }));

    limiter.flush();
    EXPECT_EQ (lines[2], "2 more bad packets received") << lines.joinIntoString (" | ");
    const int before = lines.size();
    limiter.flush();
    EXPECT_EQ (lines.size(), before) << "nothing pending, nothing logged";
}

TEST_F (ArtnetReceive, AStormOfBadDatagramsLogsAFewLinesAndReceptionGoesOn)
{
    LogCapture log;
    InputRecorder recorder;
    auto device = makeListeningDevice (0, 0, 3, recorder);
    ASSERT_EQ (artnetSocket->getBoundPort(), artnetPort);

    LoopbackReceiver controller;
    std::mt19937 random (99);
    const auto linesBefore = log.getLines().size();

    // Not Art-Net at all, and Art-Net headers with every OpCode the parser
    // does not handle.
    for (int i = 0; i < 100000; ++i)
    {
        Bytes datagram;
        if (i % 2 == 0)
        {
            datagram.assign (12 + (size_t) (random() % 40), (uint8) random());
        }
        else
        {
            // The handled ones (polls would be answered) become one that is not.
            auto opCode = (juce::uint16) random();
            for (juce::uint16 handled : { 0x2000, 0x2100, 0x5000, 0x5200, 0x8100, 0x8300, 0x9700 })
                if (opCode == handled)
                    opCode = 0x1234;
            datagram = artnetDatagram (opCode, { 0, 14 }, 24);
        }
        controller.sendTo (artnetPort, datagram);
    }

    const auto sentinel = artDmx (0, 3, 3, { 7, 8, 9 }, 21);
    ASSERT_TRUE (pumpUntil ([&] {
        controller.sendTo (artnetPort, sentinel);
        juce::Thread::sleep (5);
        const juce::ScopedLock sl (recorder.lock);
        return ! recorder.frames.empty() && recorder.frames.back() == Bytes { 7, 8, 9 };
    }, 10000));

    artnetSocket->stopReceiveThread(); // flushes what is still counted
    const auto lines = log.getLines();
    int storm = 0;
    for (int i = linesBefore; i < lines.size(); ++i)
        storm += lines[i].contains ("Art") ? 1 : 0;

    EXPECT_LT (storm, 200) << lines.joinIntoString ("\n");
    EXPECT_EQ (log.count ("Art-net::!!Received packet is not valid ArtNet"), 1);
    EXPECT_TRUE (log.anyLineContains (" more invalid Art-Net packets received")) << lines.joinIntoString ("\n");

    device->removeDMXDeviceListener (&recorder);
    device->removeTimecodeListener (&recorder);
}
