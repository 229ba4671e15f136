/*
 * Pins down the bytes SACNPacket builds, the ranges it accepts and the errors its validation
 * reports. The offsets used across the tests come from one layout of 638 bytes: CID at 22, source
 * name at 44 to 107, priority at 108, sequence at 111, universe at 113 and 114, start code at 125,
 * and channel n at 125 + n. The first test compares that layout as a whole with a packet written
 * out by hand; the later ones look at single fields and rules.
 */
#include <gtest/gtest.h>

#include "Common/DMX/device/SACNPacket.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

using Bytes = std::vector<juce::uint8>;

namespace
{
    Bytes bytesOf (const SACNPacket& packet)
    {
        return Bytes (packet.getData(), packet.getData() + packet.getSize());
    }

    // Bytes 0xA0 to 0xAF, each different, so a misplaced byte fails the comparison.
    e131::CID countingCid()
    {
        e131::CID cid;
        for (size_t i = 0; i < cid.size(); ++i)
            cid[i] = (juce::uint8) (0xA0 + i);
        return cid;
    }
}

TEST (SACNPacket, MatchesAHandBuiltPacketByteForByte)
{
    SACNPacket packet;
    ASSERT_EQ (packet.initE131Packet (300), 0);
    packet.setCID (countingCid());
    packet.setSourceName ("Lumivar");
    packet.setPriority (150);
    packet.setChannel (1, 255);
    packet.setChannel (512, 0x142); // low 8 bits kept

    // The three layer lengths run from each layer's own first byte to the end of the packet: root
    // 638 - 16 = 622 (0x26E), framing 638 - 38 = 600 (0x258), DMP 638 - 115 = 523 (0x20B). The
    // flags 7 fill the top four bits, which gives 0x726E, 0x7258 and 0x720B.
    Bytes expected {
        0x00, 0x10,                                         // preamble size
        0x00, 0x00,                                         // post-amble size
        'A', 'S', 'C', '-', 'E', '1', '.', '1', '7', 0, 0, 0,
        0x72, 0x6E,                                         // root: flags 7, length 622
        0x00, 0x00, 0x00, 0x04,                             // root vector: E1.31 data
        0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7,     // CID
        0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF,
        0x72, 0x58,                                         // framing: flags 7, length 600
        0x00, 0x00, 0x00, 0x02                              // framing vector: data packet
    };
    for (const char* c = "Lumivar"; *c != 0; ++c)
        expected.push_back ((juce::uint8) *c);
    expected.resize (108, 0);                               // source name, zero-filled
    const Bytes rest {
        150,                                                // priority
        0x00, 0x00,                                         // synchronization address
        0x00,                                               // sequence
        0x00,                                               // options
        0x01, 0x2C,                                         // universe 300
        0x72, 0x0B,                                         // DMP: flags 7, length 523
        0x02,                                               // set property
        0xA1,                                               // address and data type
        0x00, 0x00,                                         // first property address
        0x00, 0x01,                                         // address increment
        0x02, 0x01,                                         // 513 values
        0x00                                                // start code
    };
    expected.insert (expected.end(), rest.begin(), rest.end());
    // 126 bytes of headers and start code plus 512 channels; channel 1 lands at 126 and channel
    // 512 at 637.
    expected.resize (638, 0);
    expected[126] = 0xFF;
    expected[637] = 0x42;

    EXPECT_EQ (bytesOf (packet), expected);
    EXPECT_EQ (packet.validateE131Packet(), SACNPacket::valid);
}

TEST (SACNPacket, UniverseZeroAndReservedUniversesKeepTheLastValidOne)
{
    SACNPacket packet;
    EXPECT_EQ (packet.getUniverse(), 1);
    ASSERT_EQ (packet.initE131Packet (5), 0);
    packet.setChannel (3, 33);
    const auto before = bytesOf (packet);

    // A refused universe returns -1 and leaves every byte as it was, levels included. 65536 + 7
    // would become the valid universe 7 if cut to 16 bits first, so the range has to be tested on
    // the full int.
    for (int refused : { 0, -1, 64000, 65535, 65536 + 7 })
    {
        EXPECT_EQ (packet.initE131Packet (refused), -1) << refused;
        EXPECT_EQ (bytesOf (packet), before) << refused;
        EXPECT_EQ (SACNPacket::resolveUniverse (refused, 5), 5) << refused;
    }

    // The destination follows the packet, never the discovery group.
    EXPECT_EQ (packet.getMulticastGroup(), "239.255.0.5");

    EXPECT_EQ (SACNPacket::resolveUniverse (7, 5), 7);
    EXPECT_EQ (SACNPacket::resolveUniverse (63999, 5), 63999);
    EXPECT_EQ (packet.initE131Packet (63999), 0);
    EXPECT_EQ (packet.getUniverse(), 63999);
}

TEST (SACNPacket, MulticastGroupIsTheUniverseInTheLastTwoBytes)
{
    struct Case { int universe; const char* group; };
    for (const Case& c : { Case { 1, "239.255.0.1" }, Case { 300, "239.255.1.44" },
                           Case { 256, "239.255.1.0" }, Case { 63999, "239.255.249.255" } })
    {
        EXPECT_EQ (SACNPacket::getMulticastGroup (c.universe), c.group);

        SACNPacket packet;
        ASSERT_EQ (packet.initE131Packet (c.universe), 0);
        EXPECT_EQ (packet.getMulticastGroup(), c.group);
        EXPECT_EQ ((packet[113] << 8) | packet[114], c.universe);
    }
}

TEST (SACNPacket, SequenceWrapsAndRestartsWithANewUniverse)
{
    SACNPacket packet;
    // The sequence starts at 0, so 255 steps reach the top of its byte and the next one wraps.
    for (int i = 0; i < 255; ++i)
        packet.advanceSequence();
    EXPECT_EQ (packet.getSequence(), 255);
    packet.advanceSequence();
    EXPECT_EQ (packet.getSequence(), 0);

    // Moves sequence and priority off their defaults of 0 and 100, or the reset by initE131Packet
    // would not show.
    packet.advanceSequence();
    packet.setPriority (150);
    ASSERT_EQ (packet.initE131Packet (2), 0);
    EXPECT_EQ (packet.getSequence(), 0);
    EXPECT_EQ (packet.getPriority(), 100);
}

TEST (SACNPacket, SourceNameIsCutToSixtyThreeBytesOnACharacterBoundary)
{
    SACNPacket packet;
    // Reads the packet anew at each call: the whole 64-byte name field, whose last byte has to
    // stay zero as the terminator.
    const auto fieldOf = [&] { return Bytes (packet.getData() + 44, packet.getData() + 108); };

    packet.setSourceName ("0123456789");
    auto field = fieldOf();
    EXPECT_EQ (Bytes (field.begin(), field.begin() + 10), Bytes ({ '0', '1', '2', '3', '4', '5', '6', '7', '8', '9' }));
    EXPECT_EQ (Bytes (field.begin() + 10, field.end()), Bytes (54, 0));

    struct Case { juce::String name; int keptBytes; };
    const juce::String e = juce::CharPointer_UTF8 ("\xc3\xa9"); // two bytes in UTF-8
    // Cut at 63 bytes alone, the 40 accents (80 bytes) would end in the middle of the 32nd; 31
    // whole ones make 62.
    const Case cases[] = {
        { juce::String::repeatedString ("a", 70), 63 },
        { juce::String::repeatedString ("a", 62) + e, 62 },  // the accent would need byte 64
        { juce::String::repeatedString ("a", 61) + e, 63 },
        { juce::String::repeatedString (e, 40), 62 },
    };

    for (const auto& c : cases)
    {
        packet.setSourceName (c.name);
        field = fieldOf();
        const auto kept = (int) (std::find (field.begin(), field.end(), 0) - field.begin());
        EXPECT_EQ (kept, c.keptBytes) << c.name;
        EXPECT_EQ (Bytes (field.begin() + kept, field.end()), Bytes ((size_t) (64 - kept), 0)) << c.name;
        EXPECT_TRUE (c.name.startsWith (packet.getSourceName())) << c.name;
        EXPECT_EQ ((int) packet.getSourceName().getNumBytesAsUTF8(), c.keptBytes) << c.name;
    }

    // A shorter name leaves nothing of the longer one behind.
    packet.setSourceName ("Desk");
    EXPECT_EQ (packet.getSourceName(), "Desk");
    EXPECT_EQ (packet[48], 0);
}

TEST (SACNPacket, PriorityAndChannelsStayInRange)
{
    SACNPacket packet;
    // Priorities out of range are clamped to 0 or 200, while channels out of range are refused and
    // leave the packet unchanged.
    packet.setPriority (250);
    EXPECT_EQ (packet[108], 200);
    packet.setPriority (-5);
    EXPECT_EQ (packet[108], 0);

    const auto before = bytesOf (packet);
    EXPECT_FALSE (packet.setChannel (0, 1));
    EXPECT_FALSE (packet.setChannel (513, 1));
    EXPECT_EQ (bytesOf (packet), before);

    std::vector<juce::uint8> values (600);
    // 600 values are more than the 512 channels, so the tail has to be dropped. The values wrap at
    // 256: values[511] is 3577 mod 256 = 249 and values[512] is 0, so an off-by-one at the end
    // shows.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = (juce::uint8) (i * 7);
    packet.setChannels (values.data(), (int) values.size());
    EXPECT_EQ (packet.getChannel (1), values[0]);
    EXPECT_EQ (packet.getChannel (512), values[511]);
    EXPECT_EQ (packet.validateE131Packet(), SACNPacket::valid); // nothing ran past the data
}

TEST (SACNPacket, ValidationNamesTheFirstBrokenField)
{
    struct Case { int offset; juce::uint8 value; int code; const char* text; };
    // Offset 12 is the last character of the identifier and 15 the last of its padding zeros, so
    // the padding is compared too.
    const Case cases[] = {
        { 1,   0x11, SACNPacket::invalidPreambleSize,        "Invalid Preamble Size" },
        { 3,   0x01, SACNPacket::invalidPostambleSize,       "Invalid Post-amble Size" },
        { 12,  '8',  SACNPacket::invalidPacketIdentifier,    "Invalid ACN Packet Identifier" },
        { 15,  0x01, SACNPacket::invalidPacketIdentifier,    "Invalid ACN Packet Identifier" },
        { 21,  0x08, SACNPacket::invalidRootLayerVector,     "Invalid Root Layer Vector" },
        { 43,  0x03, SACNPacket::invalidFramingLayerVector,  "Invalid Framing Layer Vector" },
        { 117, 0x01, SACNPacket::invalidDmpLayerVector,      "Invalid Device Management Protocol (DMP) Layer Vector" },
        { 118, 0xA2, SACNPacket::invalidDmpAddressDataType,  "Invalid DMP Address & Data Type" },
        { 120, 0x01, SACNPacket::invalidDmpFirstAddress,     "Invalid DMP First Address" },
        { 122, 0x02, SACNPacket::invalidDmpAddressIncrement, "Invalid DMP Address Increment" },
    };

    const SACNPacket good;
    for (const auto& c : cases)
    {
        // A fresh copy for each case, so one spoiled byte is the sole fault and the code returned
        // must come from that field.
        Bytes bytes = bytesOf (good);
        bytes[(size_t) c.offset] = c.value;
        const int code = SACNPacket::validateE131Packet (bytes.data(), (int) bytes.size());
        EXPECT_EQ (code, c.code) << c.offset;
        EXPECT_EQ (SACNPacket::getE131ErrorText (code), c.text) << c.offset;
    }

    EXPECT_EQ (SACNPacket::getE131ErrorText (SACNPacket::valid), "Success");
    // A null pointer gives noPacket even with a full size claimed, and that code shares its text
    // with codes that are not known at all.
    EXPECT_EQ (SACNPacket::validateE131Packet (nullptr, 638), SACNPacket::noPacket);
    EXPECT_EQ (SACNPacket::getE131ErrorText (SACNPacket::noPacket), "Unknown error");
    EXPECT_EQ (SACNPacket::getE131ErrorText (42), "Unknown error");
    EXPECT_EQ (SACNPacket::getE131ErrorText (-1), "Unknown error");

    // Whatever arrives, the check reads no further than the bytes given.
    std::mt19937 random (0x5ac7u);
    for (int size = 0; size <= 700; ++size)
    {
        // The block is exactly size bytes, so a read beyond it leaves the allocation, where a
        // memory checker can see it.
        std::unique_ptr<juce::uint8[]> bytes (new juce::uint8[(size_t) size]);
        std::memcpy (bytes.get(), good.getData(), (size_t) juce::jmin (size, good.getSize()));
        if (size > 0)
            bytes[random() % (unsigned) size] = (juce::uint8) random();

        const int code = SACNPacket::validateE131Packet (bytes.get(), size);
        // A full packet with one random byte may or may not still be valid, so the answer is known
        // just for the short ones, up to 637 bytes.
        if (size < 638)
        {
            EXPECT_EQ (code, SACNPacket::noPacket) << size;
        }
    }
}

TEST (SACNPacket, EachSenderGetsItsOwnRandomCID)
{
    const auto a = SACNPacket::createCID();
    const auto b = SACNPacket::createCID();
    EXPECT_NE (a, b);

    for (const auto& cid : { a, b })
    {
        EXPECT_EQ (cid[6] >> 4, 4);        // version 4: random
        EXPECT_EQ (cid[8] & 0xC0, 0x80);   // RFC 4122 variant
    }

    // The packet keeps it through everything a send does.
    SACNPacket packet;
    packet.setCID (a);
    packet.setSourceName ("Lumivar");
    packet.setChannel (1, 1);
    packet.advanceSequence();
    EXPECT_EQ (packet.getCID(), a);
    // The getter and the 16 raw bytes at 22 are checked separately, so the CID has to be in the
    // data that is sent too.
    EXPECT_EQ (Bytes (packet.getData() + 22, packet.getData() + 38), Bytes (a.begin(), a.end()));
}
