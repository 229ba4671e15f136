/*
 * Feeds datagrams to ArtnetParser and checks the message that comes back: its type, its fault and
 * the decoded fields. Tables of named cases cover the size limits and address bits, own packets
 * are read back, and a final test runs seeded random bytes through every length from 0 to 600. For
 * ArtDmx the message points into the caller's buffer instead of holding a copy, so a buffer must
 * outlive any look at message.data.
 */
#include <gtest/gtest.h>

#include "Common/DMX/device/ArtDmxPacket.h"
#include "Common/DMX/device/ArtPollPacket.h"
#include "Common/DMX/device/ArtnetParser.h"
#include "ArtnetBytes.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

using lumivar::test::Bytes;
using lumivar::test::artDmx;
using lumivar::test::artnetDatagram;
using Type = ArtnetMessage::Type;
using Fault = ArtnetMessage::Fault;

namespace
{
    // Parses a whole vector. With a temporary argument, data in the result dangles once the full
    // expression ends, so the tests that look at data keep the datagram in a named object.
    ArtnetMessage parse (const Bytes& bytes) { return ArtnetParser::parse (bytes.data(), (int) bytes.size()); }
}

TEST (ArtnetParser, ReadsEachKindAndRefusesWhatIsShortOrForeign)
{
    // The given bytes start at byte 10, right after the OpCode, so 2, 0, 0, 7 is the node's IP
    // address. The short name starts at byte 26.
    Bytes pollReply = artnetDatagram (0x2100, { 2, 0, 0, 7 }, 239);
    for (int i = 0; i < 4; ++i)
        pollReply[(size_t) (26 + i)] = (juce::uint8) "Node"[i];

    // The ID is eight bytes long with its closing zero. Spoiling that zero alone must be enough
    // for a refusal.
    Bytes wrongEighthByte = artnetDatagram (0x2000, { 0, 14 }, 18);
    wrongEighthByte[7] = 'X';

    // The expected opCode is part of the result even for a refused datagram: it is reported once
    // the ten header bytes are there and the ID matches, and stays 0 otherwise.
    struct Case
    {
        const char* name;
        Bytes bytes;
        Type type;
        Fault fault;
        juce::uint16 opCode;
    };

    // Sizes come in pairs around each limit: 13 and 14 bytes for ArtPoll, 17 and 18 for ArtDmx, 18
    // and 19 for ArtTimeCode. Trailing bytes do no harm. An OpCode without a reader gives
    // unhandled, which still counts as valid, while invalid comes with a fault that tells a short
    // datagram from a foreign one.
    const Case cases[] = {
        { "empty",                        {},                                       Type::invalid,   Fault::tooShort,  0 },
        { "one byte",                     { 'A' },                                  Type::invalid,   Fault::tooShort,  0 },
        { "nine bytes of header",         artnetDatagram (0x2000, {}, 9),           Type::invalid,   Fault::tooShort,  0 },
        { "bare header",                  artnetDatagram (0x2000, {}, 10),          Type::invalid,   Fault::tooShort,  0x2000 },
        { "ArtPoll of 13 bytes",          artnetDatagram (0x2000, { 0, 14 }, 13),   Type::invalid,   Fault::tooShort,  0x2000 },
        { "ArtPoll of 14 bytes",          artnetDatagram (0x2000, { 0, 14 }, 14),   Type::poll,      Fault::none,      0x2000 },
        { "ArtPoll of 18 bytes",          artnetDatagram (0x2000, { 0, 14 }, 18),   Type::poll,      Fault::none,      0x2000 },
        { "ArtPoll with trailing bytes",  artnetDatagram (0x2000, { 0, 14 }, 300),  Type::poll,      Fault::none,      0x2000 },
        { "ArtDmx of 17 bytes",           artDmx (0, 0, 512, {}, 17),               Type::invalid,   Fault::tooShort,  0x5000 },
        { "ArtDmx of 18 bytes",           artDmx (0, 0, 512, {}, 18),               Type::dmx,       Fault::none,      0x5000 },
        { "ArtDmx of 530 bytes",          artDmx (0, 0, 512, {}, 530),              Type::dmx,       Fault::none,      0x5000 },
        { "ArtDmx of 1500 bytes",         artDmx (0, 0, 512, {}, 1500),             Type::dmx,       Fault::none,      0x5000 },
        { "ArtTimeCode of 18 bytes",      artnetDatagram (0x9700, { 0, 14 }, 18),   Type::invalid,   Fault::tooShort,  0x9700 },
        { "ArtTimeCode of 19 bytes",      artnetDatagram (0x9700, { 0, 14 }, 19),   Type::timeCode,  Fault::none,      0x9700 },
        { "ArtPollReply of 13 bytes",     artnetDatagram (0x2100, { 2, 0, 0 }, 13), Type::invalid,   Fault::tooShort,  0x2100 },
        { "ArtPollReply",                 pollReply,                                Type::pollReply, Fault::none,      0x2100 },
        { "ArtTodData",                   artnetDatagram (0x8100, { 0, 14 }, 60),   Type::todData,   Fault::none,      0x8100 },
        { "ArtRdm",                       artnetDatagram (0x8300, { 0, 14 }, 60),   Type::rdm,       Fault::none,      0x8300 },
        { "ArtTodRequest",                artnetDatagram (0x8000, { 0, 14 }, 60),   Type::unhandled, Fault::none,      0x8000 },
        { "ArtSync from another sender",  artnetDatagram (0x5200, { 0, 14 }, 14),   Type::unhandled, Fault::none,      0x5200 },
        { "OpCode 0x6000",                artnetDatagram (0x6000, {}, 10),          Type::unhandled, Fault::none,      0x6000 },
        { "eighth byte not zero",         wrongEighthByte,                          Type::invalid,   Fault::notArtnet, 0 },
        { "other protocol",               Bytes (530, 0x41),                        Type::invalid,   Fault::notArtnet, 0 },
        { "lower-case ID",                Bytes { 'a', 'r', 't', '-', 'n', 'e', 't', 0, 0, 0x50, 0, 14, 0, 0, 0, 0, 0, 0 },
                                                                                    Type::invalid,   Fault::notArtnet, 0 },
    };

    for (const auto& c : cases)
    {
        const auto message = parse (c.bytes);
        EXPECT_EQ (message.type, c.type) << c.name;
        EXPECT_EQ (message.fault, c.fault) << c.name;
        EXPECT_EQ (message.opCode, c.opCode) << c.name;
        EXPECT_EQ (message.isValid(), c.type != Type::invalid) << c.name;
    }

    // The address comes from bytes 10 to 13, and the name ends at the first zero after "Node".
    const auto reply = parse (pollReply);
    EXPECT_EQ (reply.nodeAddress.toString(), "2.0.0.7");
    EXPECT_EQ (reply.nodeShortName, "Node");
}

TEST (ArtnetParser, ReadsOnlyTheBytesThatArrived)
{
    // A full ArtPoll sits in the buffer, but only one byte of a new datagram
    // arrived: nothing of the old packet may be read back.
    ArtPollPacket poll;
    // The memory holds a complete ArtPoll in all three calls; the size argument alone decides what
    // may be read.
    EXPECT_EQ (ArtnetParser::parse (poll.getData(), 1).type, Type::invalid);
    EXPECT_EQ (ArtnetParser::parse (poll.getData(), 9).type, Type::invalid);
    EXPECT_EQ (ArtnetParser::parse (poll.getData(), poll.getSize()).type, Type::poll);

    // An ArtDmx announcing 512 channels of which 100 arrived delivers 100.
    ArtDmxPacket full;
    full.prepare (1, 0, 0, 0);
    const auto cut = ArtnetParser::parse (full.getData(), 18 + 100);
    EXPECT_EQ (cut.type, Type::dmx);
    EXPECT_EQ (cut.length, 100);
    // The pointer itself is compared, which shows that the channels are not copied but start at
    // byte 18 of the caller's buffer.
    EXPECT_EQ (cut.data, full.getData() + 18);

    // A header without a single channel is still an ArtDmx, with length 0. A null pointer is
    // refused as too short whatever size is claimed.
    EXPECT_EQ (ArtnetParser::parse (full.getData(), 18).length, 0);
    EXPECT_EQ (ArtnetParser::parse (nullptr, 530).fault, Fault::tooShort);

    // A short name cut off by the datagram's end.
    Bytes reply = artnetDatagram (0x2100, { 10, 0, 0, 1 }, 30);
    // The four letters fill bytes 26 to 29, the last ones that arrived, so no zero ends the name
    // and the reader has to stop at the datagram's size.
    for (int i = 0; i < 4; ++i)
        reply[(size_t) (26 + i)] = (juce::uint8) "Rack"[i];
    EXPECT_EQ (parse (reply).nodeShortName, "Rack");
    // At 14 bytes the datagram ends before the name field begins, which gives an empty name.
    EXPECT_EQ (parse (artnetDatagram (0x2100, { 10, 0, 0, 1 }, 14)).nodeShortName, "");

    // A name filling all 18 bytes without a zero stops at 18 characters.
    Bytes fullName = artnetDatagram (0x2100, { 10, 0, 0, 1 }, 239);
    // The letters run on to byte 55, well past the name field's end at byte 43, so a reader
    // looking just for a zero would return 30 characters.
    for (int i = 0; i < 30; ++i)
        fullName[(size_t) (26 + i)] = 'N';
    EXPECT_EQ (parse (fullName).nodeShortName, juce::String::repeatedString ("N", 18));

    // Names are UTF-8 when they can be, else one byte per character.
    Bytes latin1 = artnetDatagram (0x2100, { 10, 0, 0, 1, 0x36, 0x19 }, 239);
    // 0xE9 followed by a zero is not valid UTF-8, so the name is read one byte per character,
    // where 0xE9 is an accented e. The two-byte form C3 A9 below must give the same string.
    const juce::uint8 cafe[] = { 'C', 'a', 'f', 0xE9 };
    std::copy (std::begin (cafe), std::end (cafe), latin1.begin() + 26);
    EXPECT_EQ (parse (latin1).nodeShortName, juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9")));
    const juce::uint8 utf8[] = { 'C', 'a', 'f', 0xC3, 0xA9 };
    // Written over the earlier name in the same buffer: C3 replaces E9 at byte 29, A9 goes to byte
    // 30, and the zero at byte 31 ends the name.
    std::copy (std::begin (utf8), std::end (utf8), latin1.begin() + 26);
    EXPECT_EQ (parse (latin1).nodeShortName, juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9")));
}

TEST (ArtnetParser, DecodesArtDmxAddressAndLength)
{
    struct Case { const char* name; Bytes bytes; int net, subnet, universe, length; };
    // The length is the smallest of the Length field, 512 and the bytes that arrived after the
    // header. A datagram of 42 bytes announcing 512 channels gives 42 - 18 = 24. In the address,
    // 0x23 splits into subnet 2 and universe 3, and net byte 0x81 loses its top bit and gives 1.
    const Case cases[] = {
        { "zero address",          artDmx (0x00, 0x00, 512, {}, 530),  0, 0, 0, 512 },
        { "1.2.3",                 artDmx (0x01, 0x23, 512, {}, 530),  1, 2, 3, 512 },
        { "top of every field",    artDmx (0x7F, 0xFF, 512, {}, 530),  127, 15, 15, 512 },
        { "net top bit ignored",   artDmx (0x81, 0x00, 512, {}, 530),  1, 0, 0, 512 },
        { "Length 24",             artDmx (0x00, 0x00, 24, {}, 530),   0, 0, 0, 24 },
        { "Length 600 capped",     artDmx (0x00, 0x00, 600, {}, 1500), 0, 0, 0, 512 },
        { "Length 0",              artDmx (0x00, 0x00, 0, {}, 530),    0, 0, 0, 0 },
        { "Length beyond arrival", artDmx (0x00, 0x00, 512, {}, 42),   0, 0, 0, 24 },
    };

    for (const auto& c : cases)
    {
        const auto message = parse (c.bytes);
        // Asserted, since the fields compared next have a meaning just for an ArtDmx.
        ASSERT_EQ (message.type, Type::dmx) << c.name;
        EXPECT_EQ (message.net, c.net) << c.name;
        EXPECT_EQ (message.subnet, c.subnet) << c.name;
        EXPECT_EQ (message.universe, c.universe) << c.name;
        EXPECT_EQ (message.length, c.length) << c.name;
        // The comparison holds because the cases array keeps the datagram alive and parse takes it
        // by reference.
        EXPECT_EQ (message.data, c.bytes.data() + 18) << c.name;
    }
}

TEST (ArtnetParser, ReadsOwnArtDmxBack)
{
    ArtDmxPacket packet;
    // Net, subnet and universe all differ, so a mix-up between writer and reader would show.
    packet.prepare (9, 100, 7, 12);
    packet.setChannel (1, 11);
    packet.setChannel (512, 222);

    const auto message = ArtnetParser::parse (packet.getData(), packet.getSize());
    ASSERT_EQ (message.type, Type::dmx);
    EXPECT_EQ (message.protocolVersion, 14);
    EXPECT_EQ (message.net, 100);
    EXPECT_EQ (message.subnet, 7);
    EXPECT_EQ (message.universe, 12);
    // Guards the read of data[511]. The packet counts channels from 1 and data from 0, so channel
    // 512 is found at index 511.
    ASSERT_EQ (message.length, 512);
    EXPECT_EQ (message.data[0], 11);
    EXPECT_EQ (message.data[511], 222);
}

TEST (ArtnetParser, ProtocolVersionIsReportedButNotEnforced)
{
    // Older nodes still send version 13 or less; their frames are taken.
    for (juce::uint8 version : { 0, 13, 14, 15, 255 })
    {
        // The version is byte 11, after a high byte of 0. Then follow sequence, physical, 0x12 for
        // subnet 1 and universe 2, net 0, a Length of 4 and the four channels, 22 bytes in all.
        const auto message = parse (artnetDatagram (0x5000, { 0, version, 0, 0, 0x12, 0x00, 0x00, 0x04, 1, 2, 3, 4 }, 22));
        EXPECT_EQ (message.type, Type::dmx) << (int) version;
        EXPECT_EQ (message.protocolVersion, version);
        EXPECT_EQ (message.length, 4);
        EXPECT_EQ (message.universe, 2);
        EXPECT_EQ (message.subnet, 1);
    }
}

TEST (ArtnetParser, TimeCodeCountsFramesAtThirtyPerSecond)
{
    // The type is passed through as received but does not alter the count: all four types must
    // give the same total.
    for (juce::uint8 type : { 0, 1, 2, 3 })
    {
        // On the wire the smallest unit comes first: frames, seconds, minutes, hours, then the
        // type in byte 18, the last of the 19 needed.
        const auto message = parse (artnetDatagram (0x9700, { 0, 14, 0, 0, 4, 3, 2, 1, type }, 19));
        ASSERT_EQ (message.type, Type::timeCode);
        EXPECT_EQ (message.hours, 1);
        EXPECT_EQ (message.minutes, 2);
        EXPECT_EQ (message.seconds, 3);
        EXPECT_EQ (message.frames, 4);
        EXPECT_EQ (message.timeCodeType, type);
        // 1 h 2 min 3 s is 3723 seconds; times 30 that is 111690, plus 4 frames 111694.
        EXPECT_EQ (message.getTimeCodeFrames(), 111694);
    }
}

// Random datagrams of every length, each in an allocation of exactly its size,
// so that the address sanitizer catches any read past the end.
TEST (ArtnetParser, SurvivesRandomDatagramsOfEveryLength)
{
    // The fixed seed makes each run produce the same bytes, so the size and round named in a
    // failure lead back to the same datagram.
    std::mt19937 random (0x4c56u);
    const juce::uint16 opCodes[] = { 0x2000, 0x2100, 0x5000, 0x5200, 0x8100, 0x8300, 0x9700, 0x6000 };
    int validCount = 0;

    // Going up to 600 passes the full ArtDmx size of 530, so the cap at 512 channels is exercised
    // too.
    for (int size = 0; size <= 600; ++size)
    {
        // Every known OpCode behind a real header reaches its reader at every
        // length; the last rounds are random OpCodes and random bytes.
        const int numOpCodes = (int) std::size (opCodes);

        // With eight OpCodes, rounds 0 to 7 use a known one, rounds 8 and 9 keep the ID but leave
        // the OpCode random, and rounds 10 and 11 are random throughout.
        for (int round = 0; round < numOpCodes + 4; ++round)
        {
            std::unique_ptr<juce::uint8[]> bytes (new juce::uint8[(size_t) size]);
            for (int i = 0; i < size; ++i)
                bytes[(size_t) i] = (juce::uint8) random();

            const bool withHeader = round < numOpCodes + 2;
            if (withHeader)
            {
                // The literal's closing zero is the eighth byte of the ID. Shorter buffers get as
                // much of it as fits, and the OpCode bytes below have size checks of their own.
                std::memcpy (bytes.get(), "Art-Net", (size_t) juce::jmin (size, 8));
                if (round < numOpCodes)
                {
                    if (size > 8)  bytes[8] = (juce::uint8) (opCodes[round] & 0xFF);
                    if (size > 9)  bytes[9] = (juce::uint8) (opCodes[round] >> 8);
                }
            }

            const auto message = ArtnetParser::parse (bytes.get(), size);
            SCOPED_TRACE (testing::Message() << "size " << size << " round " << round);

            // Below ten bytes the size is judged before the ID, so the fault is tooShort whether
            // or not a header was written.
            if (size < 10)
            {
                EXPECT_EQ (message.fault, Fault::tooShort);
            }
            else if (withHeader)
            {
                // A datagram with the right ID may still be too short for its kind, so just the
                // verdict notArtnet is ruled out.
                EXPECT_NE (message.fault, Fault::notArtnet);
            }

            // The expectations follow from the type the parser chose, because a random OpCode can
            // turn out to be any kind.
            switch (message.type)
            {
                case Type::dmx:
                    EXPECT_GE (size, 18);
                    EXPECT_EQ (message.data, bytes.get() + 18);
                    EXPECT_GE (message.length, 0);
                    EXPECT_LE (message.length, 512);
                    EXPECT_LE (18 + message.length, size);
                    // The length is worked out again from the raw bytes, Length high byte first.
                    // With 600 bytes and a field of 0xFFFF the smallest of 512, 582 and 65535 is
                    // 512.
                    EXPECT_EQ (message.length, juce::jmin (512, size - 18, (bytes[16] << 8) | bytes[17]));
                    break;
                case Type::timeCode:   EXPECT_GE (size, 19); break;
                case Type::poll:       EXPECT_GE (size, 14); break;
                // The name field holds 18 bytes, and a character takes at least one of them in
                // either reading, so 18 characters is the upper limit even for random content.
                case Type::pollReply:  EXPECT_GE (size, 14); EXPECT_LE (message.nodeShortName.length(), 18); break;
                case Type::invalid:    EXPECT_NE (message.fault, Fault::none); break;
                case Type::todData:
                case Type::rdm:
                case Type::unhandled:  EXPECT_GE (size, 10); break;
            }

            // Twelve rounds for 601 sizes make 7212 messages, so the bound of 4000 after the loop
            // requires more than half of them to be accepted.
            validCount += message.isValid() ? 1 : 0;
        }
    }

    // The headed rounds must have reached the readers, not just the size check.
    EXPECT_GT (validCount, 4000);
}
