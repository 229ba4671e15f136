/*
 * Feeds byte strings to the message buffer in pieces and checks which messages come out and how
 * many bytes stay behind. Two tests go through feed, which turns messages into hex text so that a
 * mismatch is readable; the last one builds messages directly and reads their fields back.
 */
#include <gtest/gtest.h>

#include "Common/DMX/device/DMXProMessageBuffer.h"
#include "Source/Common/Serial/SerialTestFixtures.h"

#include <vector>

using namespace lumivar::test;

namespace
{
    // Messages from successive pieces land in one list, in the order they were completed. The
    // buffer outlives the call, so a later call can finish what an earlier one left incomplete.
    std::vector<std::string> feed (DMXProMessageBuffer& buffer, const std::vector<std::string>& pieces)
    {
        std::vector<std::string> messages;
        for (auto& piece : pieces)
            buffer.appendAndParse (piece.data(), piece.size(), [&] (const std::vector<juce::uint8>& m)
            {
                messages.push_back (hex (std::string (m.begin(), m.end())));
            });
        return messages;
    }
}

TEST (DMXProMessageBuffer, MessagesAreCutAcrossPiecesAndPastBadOnes)
{
    // The length follows the label, low byte first: 03 00 means three payload bytes, 00 00 2A. The
    // closing E7 is required but not handed over, so taken is one byte shorter.
    const std::string frame = bytes ({ 0x7E, 0x05, 0x03, 0x00, 0x00, 0x00, 0x2A, 0xE7 });
    const std::string taken = "7E 05 03 00 00 00 2A";

    struct Case { const char* name; std::vector<std::string> pieces; std::vector<std::string> expected; size_t left; };
    // Eight bytes go in and seven are handed over, hence left is 1 even after a complete message.
    const Case cases[] = {
        { "whole", { frame }, { taken }, 1 },
        { "split after the label", { frame.substr (0, 2), frame.substr (2) }, { taken }, 1 },
        { "split before the end byte", { frame.substr (0, 7), frame.substr (7) }, { taken }, 1 },
        { "byte by byte", { frame.substr (0, 1), frame.substr (1, 1), frame.substr (2, 1), frame.substr (3, 1), frame.substr (4, 1),
                            frame.substr (5, 1), frame.substr (6, 1), frame.substr (7, 1) }, { taken }, 1 },
        { "garbage first", { bytes ({ 0x11, 0x22 }) + frame }, { taken }, 1 },
        { "wrong end byte then a good one", { bytes ({ 0x7E, 0x05, 0x03, 0x00, 0x00, 0x00, 0x09, 0x00 }) + frame }, { taken }, 1 },
        { "two in one piece", { frame + frame }, { taken, taken }, 1 },
        { "incomplete", { frame.substr (0, 6) }, {}, 6 },
    };

    for (auto& c : cases)
    {
        DMXProMessageBuffer buffer;
        EXPECT_EQ (feed (buffer, c.pieces), c.expected) << c.name;
        EXPECT_EQ (buffer.size(), c.left) << c.name;
    }
}

TEST (DMXProMessageBuffer, UnparseableInputStaysBoundedAndKeepsTheLastStart)
{
    DMXProMessageBuffer buffer;

    // A start byte claiming 65535 bytes, then noise without any start byte.
    std::string noise (1000, (char) 0x55);
    EXPECT_TRUE (feed (buffer, { bytes ({ 0x7E, 0x05, 0xFF, 0xFF }) }).empty());
    for (int i = 0; i < 200; ++i)
    {
        feed (buffer, { noise });
        // Checked in each round, so growth past the limit ends the test at once.
        ASSERT_LE (buffer.size(), DMXProMessageBuffer::capacity);
    }

    // Over the limit, what follows the last start byte is kept.
    feed (buffer, { std::string (DMXProMessageBuffer::capacity, (char) 0x55) + bytes ({ 0x7E, 0x05 }) });
    EXPECT_EQ (hex (std::string (buffer.getBytes().begin(), buffer.getBytes().end())), "7E 05");

    // And still completes into a message.
    EXPECT_EQ (feed (buffer, { bytes ({ 0x03, 0x00, 0x00, 0x00, 0x2A, 0xE7 }) }), std::vector<std::string> { "7E 05 03 00 00 00 2A" });
}

TEST (DMXProMessageBuffer, MessagesAreFramedAndFieldsRead)
{
    const juce::uint8 data[] = { 0x78, 0x56, 0x34, 0x12 };
    const auto m = DMXProMessageBuffer::makeMessage (10, data, 4);
    EXPECT_EQ (hex (std::string (m.begin(), m.end())), "7E 0A 04 00 78 56 34 12 E7");
    // The payload is read low byte first: 78 56 34 12 gives 0x12345678.
    EXPECT_EQ (DMXProMessageBuffer::getSerialNumber (m), 0x12345678u);

    const auto empty = DMXProMessageBuffer::makeMessage (99);
    EXPECT_EQ (hex (std::string (empty.begin(), empty.end())), "7E 63 00 00 E7");
    // Index 40 lies beyond the five bytes of this message and must read as 0.
    EXPECT_EQ (DMXProMessageBuffer::byteAt (empty, 40), 0);
}
