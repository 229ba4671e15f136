/*
 * Drives the Enttec Pro device against a pseudo-terminal that stands in for the USB widget. The
 * fixture opens the port, reads the bytes the device writes on the other end and writes widget
 * messages back, while a recorder listens for decoded input. Messages in both directions are
 * framed as 0x7E, a label, a two-byte length with the low byte first, the payload, then 0xE7. Some
 * tests skip the port and hand bytes to serialDataReceived() to check the parser alone.
 */
#include <gtest/gtest.h>

#include "Common/DMX/device/DMXEnttecProDevice.h"
#include "SerialWidgetFixtures.h"

using namespace lumivar::test;

namespace
{
    const std::string receiveOnChange = bytes ({ 0x7E, 0x08, 0x01, 0x00, 0x00, 0xE7 });

    // The length bytes 0x01 0x02 mean 0x0201 = 513: a zero start code and 512 channels. With four
    // bytes before the payload and one after it, a frame takes 518 bytes.
    std::string sendFrame (const std::string& channels)
    {
        return bytes ({ 0x7E, 0x06, 0x01, 0x02, 0x00 }) + channels + bytes ({ 0xE7 });
    }

    /** A received-DMX message: status, start code, then the channels. */
    std::string receivedDMX (int status, const std::string& channels)
    {
        // The 2 covers the status and the start code: 24 channels give 26, sent as 0x1A 0x00, and
        // 512 give 514, sent as 0x02 0x02.
        const int length = (int) channels.size() + 2;
        return bytes ({ 0x7E, 0x05, length & 0xFF, length >> 8, status, 0x00 }) + channels + bytes ({ 0xE7 });
    }

    struct EnttecProOnPty : public ::testing::Test, public WidgetOnPty<DMXEnttecProDevice>
    {
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test runs without
        // a working terminal.
        void SetUp() override { ASSERT_TRUE (widget.isValid()); }
    };
}

TEST_F (EnttecProOnPty, SetsUpTheWidgetThenSendsLabelSixFramesOfThePatchedValues)
{
    LogCapture log;
    ASSERT_TRUE (choosePort());

    EXPECT_TRUE (recorder.connected);
    EXPECT_TRUE (log.anyLineContains ("DMX Pro::Port connected : " + widget.getSlavePath()));
    EXPECT_EQ (device->getLastOpenedPortID(), widget.getSlavePath());
    EXPECT_EQ (device->type, DMXDevice::ENTTEC_DMXPRO);

    // Serial number request, then receive every frame.
    EXPECT_EQ (hex (widget.expectBytes (11)), hex (bytes ({ 0x7E, 0x0A, 0x00, 0x00, 0xE7 }) + receiveOnChange));

    device->setChannelValue (1, 255);
    EXPECT_EQ (hex (widget.expectBytes (518)), hex (sendFrame (channels (*device))));

    device->setChannelValue (512, 0x107);
    device->setChannelValue (0, 9);
    const auto frame = widget.expectBytes (518);
    ASSERT_EQ (frame.size(), 518u);
    // Channel n sits at index n + 4, so channel 1 is at 5 and channel 512 at 516. The 0x107
    // written to channel 512 keeps its low byte, 7.
    EXPECT_EQ ((juce::uint8) frame[5], 255);
    EXPECT_EQ ((juce::uint8) frame[516], 7);
    EXPECT_EQ (hex (frame), hex (sendFrame (channels (*device))));

    // Channel 0 was ignored without a frame.
    EXPECT_EQ (widget.drain (100), "");
}

TEST_F (EnttecProOnPty, InputArrivesInPiecesAndEveryFrameAsksForMore)
{
    device->inputCC->enabled->setValue (true);
    ASSERT_TRUE (choosePort());
    // Takes the 5 + 6 setup bytes out of the stream, so that the read at the end of the test
    // begins at the frame.
    widget.expectBytes (11);

    std::string channelsIn;
    for (int i = 1; i <= 24; ++i)
        channelsIn.push_back ((char) i);
    const auto message = receivedDMX (0, channelsIn);

    // 7E 05 first, the rest later, garbage before it.
    ASSERT_TRUE (widget.writeMaster (bytes ({ 0x11, 0x22 }) + message.substr (0, 2)));
    // Gives the reader time to take the first piece on its own; an incomplete message must report
    // nothing.
    juce::Thread::sleep (50);
    EXPECT_EQ (recorder.frames, 0);
    ASSERT_TRUE (widget.writeMaster (message.substr (2)));

    ASSERT_TRUE (pumpUntil ([&] { return recorder.frames == 1; }, 3000));
    EXPECT_EQ (recorder.lastCount, 24);
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ (device->inputValues[(size_t) i], i + 1);
    EXPECT_EQ (device->inputValues[24], 0);

    // With input on, each frame is followed by the receive-on-change message.
    device->setChannelValue (3, 3);
    // 524 bytes are the 518 of the frame and the 6 of the message that follows it.
    EXPECT_EQ (hex (widget.expectBytes (524)), hex (sendFrame (channels (*device)) + receiveOnChange));
}

TEST_F (EnttecProOnPty, WidgetMessagesAreCheckedAndLogged)
{
    device->inputCC->enabled->setValue (true);

    // A null logLine means that nothing at all may be logged. 513 channels make a length of 515,
    // one above the largest valid 514, and the serial number bytes 78 56 34 12 are read low byte
    // first as 12345678.
    struct Case { std::string received; const char* logLine; int frames; };
    const Case cases[] = {
        { receivedDMX (0, std::string (512, (char) 0x80)), nullptr, 1 },
        { receivedDMX (1, "\x05"), "DMXEnttecProDevice::!!Bad first byte 1 should be 0", 0 },
        { receivedDMX (0, std::string (513, (char) 1)), "DMXEnttecProDevice::!!Bad DMX Length : 515", 0 },
        { bytes ({ 0x7E, 0x0A, 0x04, 0x00, 0x78, 0x56, 0x34, 0x12, 0xE7 }), "DMXEnttecProDevice::Got serial number (4) : 12345678", 0 },
        { bytes ({ 0x7E, 0x09, 0x00, 0x00, 0xE7 }), "DMXEnttecProDevice::Change on state received", 0 },
        { bytes ({ 0x7E, 0x33, 0x00, 0x00, 0xE7 }), "DMXEnttecProDevice::!!Label not handled : 51", 0 },
        { bytes ({ 0x7E, 0x00, 0x00, 0x00, 0xE7 }), nullptr, 0 },
    };

    for (auto& c : cases)
    {
        LogCapture log;
        const int before = recorder.frames;
        device->serialDataReceived (juce::MemoryBlock (c.received.data(), c.received.size()));

        EXPECT_EQ (recorder.frames - before, c.frames) << hex (c.received.substr (0, 8));
        if (c.logLine != nullptr)
            EXPECT_EQ (log.count (c.logLine), 1) << joined (log.getLines());
        else
            EXPECT_EQ (log.getLines().size(), 0) << joined (log.getLines());
    }

    // The full frame set all 512 channels.
    EXPECT_EQ (device->inputValues[0], 0x80);
    // Still 0x80 after the later cases, so the messages with a bad status or length stored none of
    // their channels.
    EXPECT_EQ (device->inputValues[511], 0x80);

    // Input off: bytes are dropped, not kept.
    device->inputCC->enabled->setValue (false);
    // The first four bytes of a message: had they been kept, the buffer would hold 5 bytes instead
    // of 1.
    const auto half = receivedDMX (0, "\x01").substr (0, 4);
    device->serialDataReceived (juce::MemoryBlock (half.data(), half.size()));
    EXPECT_EQ (device->getReceiveBufferSize(), 1u); // the end byte of the last message
}

TEST_F (EnttecProOnPty, UnparseableStreamDoesNotGrowTheReceiveBuffer)
{
    device->inputCC->enabled->setValue (true);

    // A fixed seed gives the same bytes on every run, so a failing round can be repeated.
    juce::Random random (18);
    std::string chunk (4000, '\0');
    for (int round = 0; round < 300; ++round)
    {
        for (auto& c : chunk)
            c = (char) (random.nextInt (0xE7));   // never an end byte: nothing ever completes
        // Puts at least one start byte in each chunk, so the parser has a possible message to wait
        // for instead of plain garbage to drop.
        chunk[(size_t) random.nextInt ((int) chunk.size())] = (char) 0x7E;

        device->serialDataReceived (juce::MemoryBlock (chunk.data(), chunk.size()));
        // The limit is checked after each chunk. The rounds add up to 1,200,000 bytes, so a buffer
        // that kept everything would soon pass it.
        ASSERT_LE (device->getReceiveBufferSize(), DMXProMessageBuffer::capacity) << "round " << round;
    }
    EXPECT_EQ (recorder.frames, 0);

    // A good message still gets through afterwards.
    const auto message = receivedDMX (0, "\x2A");
    device->serialDataReceived (juce::MemoryBlock (message.data(), message.size()));
    EXPECT_EQ (device->inputValues[0], 0x2A);
}
