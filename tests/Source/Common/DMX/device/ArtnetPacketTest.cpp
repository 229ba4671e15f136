/*
 * Compares the bytes of outgoing Art-Net packets with arrays written out by hand, so a shifted
 * field or swapped byte order shows as a difference. The expected arrays start from the shared
 * eight-byte ID and are zero-filled to the packet's full size, which checks the length as well.
 * Each test builds its own packets, and several compare whole snapshots taken before and after a
 * call to show that nothing else changed.
 */
#include <gtest/gtest.h>

#include "Common/DMX/device/ArtDmxPacket.h"
#include "Common/DMX/device/ArtPollPacket.h"
#include "Common/DMX/device/ArtPollReplyPacket.h"
#include "Common/DMX/device/ArtSyncPacket.h"

#include <vector>

using Bytes = std::vector<juce::uint8>;

namespace
{
    // Copies the packet's full contents, so a snapshot stays as it was when the packet is changed
    // later. Works with any type that has getData() and getSize().
    template <typename Packet>
    Bytes bytesOf (const Packet& packet)
    {
        return Bytes (packet.getData(), packet.getData() + packet.getSize());
    }

    // Appends a fixed-width text field: the characters, then zeros up to fieldSize. "Lumivar" in a
    // field of 18 gives 7 letters and 11 zeros. A text longer than the field would be cut without
    // a terminator.
    void appendText (Bytes& bytes, const char* text, size_t fieldSize)
    {
        const auto start = bytes.size();
        for (const char* c = text; *c != 0; ++c)
            bytes.push_back ((juce::uint8) *c);
        bytes.resize (start + fieldSize, 0);
    }

    const Bytes artnetId { 0x41, 0x72, 0x74, 0x2D, 0x4E, 0x65, 0x74, 0x00 };

    Bytes withId (std::initializer_list<juce::uint8> rest)
    {
        Bytes bytes = artnetId;
        bytes.insert (bytes.end(), rest);
        return bytes;
    }
}

TEST (ArtDmxPacket, MatchesAHandBuiltPacketByteForByte)
{
    ArtDmxPacket packet;
    packet.prepare (7, 1, 2, 3);
    EXPECT_TRUE (packet.setChannel (1, 255));
    EXPECT_TRUE (packet.setChannel (2, 0x1FF));   // low 8 bits kept
    EXPECT_TRUE (packet.setChannel (512, 0x42));

    Bytes expected = withId ({ 0x00, 0x50,      // OpCode 0x5000, low byte first
                               0x00, 0x0E,      // protocol version 14
                               0x07,            // sequence
                               0x00,            // physical
                               0x23,            // subnet 2, universe 3
                               0x01,            // net 1
                               0x02, 0x00 });   // 512 channels
    // 18 header bytes and 512 channels. Channels count from 1, so channel n lies at byte 17 + n
    // and channel 512 at byte 529.
    expected.resize (530, 0);
    expected[18] = 0xFF;
    expected[19] = 0xFF;
    expected[529] = 0x42;

    EXPECT_EQ (bytesOf (packet), expected);
}

TEST (ArtDmxPacket, EncodesEveryAddressIntoItsOwnBits)
{
    // The subnet fills the high four bits of subUni and the universe the low four: subnet 2,
    // universe 3 gives 0x23. The rows with a single field at 15 show that neither spills into the
    // other.
    struct Case { int net, subnet, universe; juce::uint8 subUni, netByte; };
    const Case cases[] = {
        { 0, 0, 0, 0x00, 0x00 },
        { 1, 2, 3, 0x23, 0x01 },
        { 127, 15, 15, 0xFF, 0x7F },
        { 0, 0, 15, 0x0F, 0x00 },
        { 0, 15, 0, 0xF0, 0x00 }
    };

    for (const auto& c : cases)
    {
        ArtDmxPacket packet;
        packet.prepare (0, c.net, c.subnet, c.universe);
        EXPECT_EQ (packet[14], c.subUni) << c.net << "." << c.subnet << "." << c.universe;
        EXPECT_EQ (packet[15], c.netByte) << c.net << "." << c.subnet << "." << c.universe;
    }
}

TEST (ArtDmxPacket, IgnoresChannelsOutsideTheUniverse)
{
    ArtDmxPacket packet;
    const auto before = bytesOf (packet);

    // By the 17 + n rule, channel 0 would land on the Length field at byte 17 and channel 513 at
    // byte 530, just past the end.
    EXPECT_FALSE (packet.setChannel (0, 255));
    EXPECT_FALSE (packet.setChannel (513, 255));
    EXPECT_FALSE (packet.setChannel (-1, 255));
    EXPECT_EQ (bytesOf (packet), before);

    packet.setChannel (10, 99);
    EXPECT_EQ (packet.getChannel (10), 99);
    packet.clearData();
    // Equality with the untouched packet shows that clearData zeroes the channels and leaves the
    // header alone.
    EXPECT_EQ (bytesOf (packet), before);
}

TEST (ArtSyncAndArtPoll, MatchHandBuiltPacketsByteForByte)
{
    EXPECT_EQ (bytesOf (ArtSyncPacket()),
               withId ({ 0x00, 0x52, 0x00, 0x0E, 0x00, 0x00 }));

    EXPECT_EQ (bytesOf (ArtPollPacket()),
               withId ({ 0x00, 0x20, 0x00, 0x0E, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }));
}

TEST (ArtPollReplyPacket, MatchesAHandBuiltPacketByteForByte)
{
    ArtPollReplyPacket packet;
    ASSERT_TRUE (packet.setIPAddress (juce::IPAddress ("192.168.1.5")));

    Bytes expected = withId ({ 0x00, 0x21,              // OpCode 0x2100
                               192, 168, 1, 5,          // IP
                               0x36, 0x19,              // port 6454, low byte first
                               0x00, 0x01,              // firmware
                               0x00, 0x00,              // net and sub switch
                               0x12, 0x12,              // OEM
                               0x00,                    // UBEA
                               0xD0,                    // status 1
                               0x00, 0x00 });           // ESTA
    // The fields above end at byte 26, so the short name takes bytes 26 to 43, the long name 44 to
    // 107 and the node report 108 to 171.
    appendText (expected, "Lumivar", 18);
    appendText (expected, "Lumivar", 64);
    appendText (expected, "Everything is shinefect", 64);
    expected.resize (287, 0);

    EXPECT_EQ (bytesOf (packet), expected);
    EXPECT_EQ (packet.getIPAddress().toString(), "192.168.1.5");
}

TEST (ArtPollReplyPacket, KeepsNamesTerminatedAndRestoresItsFixedFields)
{
    ArtPollReplyPacket packet;
    // Both texts exceed their fields. The name keeps 17 of its 18 bytes for text and the report 63
    // of 64, leaving the last byte zero as terminator.
    packet.setShortName ("A short name far too long");
    packet.setNodeReport (juce::String::repeatedString ("x", 100));

    EXPECT_EQ (juce::String ((const char*) packet.getData() + 26, 17), "A short name far ");
    EXPECT_EQ (packet[26 + 17], 0);
    EXPECT_EQ (packet[108 + 62], 'x');
    EXPECT_EQ (packet[108 + 63], 0);
    EXPECT_EQ (packet[172], 0); // the report never runs into the port count

    // An IPv6 address does not fit the four-byte IP field and is refused.
    EXPECT_FALSE (packet.setIPAddress (juce::IPAddress ("::1")));

    // The address is set before writeFixedFields, so matching the fresh packet shows both that the
    // long texts are replaced and that the address survives.
    packet.setIPAddress (juce::IPAddress ("10.0.0.5"));
    packet.writeFixedFields();
    ArtPollReplyPacket fresh;
    fresh.setIPAddress (juce::IPAddress ("10.0.0.5"));
    EXPECT_EQ (bytesOf (packet), bytesOf (fresh));
}
