/*
 * Checks the static functions that turn RDM parameter data into text and typed text back into
 * parameter data. Most tests walk a table whose rows pair an input with the expected result, and
 * the row's name is printed on failure. Multi-byte numbers stand high byte first, as RDM sends
 * them. The tests share no state, so a row or a test can be added without regard to order.
 */
#include <gtest/gtest.h>

#include "Common/DMX/RDMCatalogue.h"

#include <vector>

using juce::String;
using juce::uint8;
using Bytes = std::vector<uint8>;

// An unlisted PID is printed as four upper-case hex digits with leading zeros, so 0x00a0 becomes
// "PID 0x00A0".
TEST (RDMCatalogue, NamesKnownPIDsAndPrintsOthersAsHex)
{
    EXPECT_EQ (RDMCatalogue::getPIDName (0x0081), String ("Manufacturer"));
    EXPECT_EQ (RDMCatalogue::getPIDName (0x00F0), String ("DMX address"));
    EXPECT_EQ (RDMCatalogue::getPIDName (0x0405), String ("Power cycles"));
    EXPECT_EQ (RDMCatalogue::getPIDName (0x1000), String ("Identify"));
    EXPECT_EQ (RDMCatalogue::getPIDName (0x0123), String ("PID 0x0123"));
    EXPECT_EQ (RDMCatalogue::getPIDName (0x00a0), String ("PID 0x00A0"));
    EXPECT_EQ (RDMCatalogue::getPIDName (0xABCD), String ("PID 0xABCD"));
}

TEST (RDMCatalogue, FormatsReplyDataByPID)
{
    // Read by position: bytes 2-3 are model 4, 10-11 are 0x0010 = 16 channels, 12 and 13 are
    // personality 2 of 5, 14-15 are 0x0065 = address 101, and byte 18 is the sensor count.
    const Bytes deviceInfo { 0x01, 0x00, 0x00, 0x04, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00,
                             0x00, 0x10, 0x02, 0x05, 0x00, 0x65, 0x00, 0x00, 0x01 };
    // The 'x' behind the zeros must not show, and the two blanks before them are trimmed.
    const Bytes label { 'S', 'p', 'o', 't', ' ', ' ', 0, 0, 'x' };

    struct Case { const char* what; int pid; Bytes data; const char* text; };
    // Data whose length does not suit its PID falls back to plain hex instead of being read past
    // its end: address 0x012C gives 300, but the single byte 01 stays "01". For the sensor, the
    // first byte is its number and 0xFFF4 is -12 as a signed 16-bit value.
    const Case cases[] = {
        { "address",                 0x00F0, { 0x01, 0x2C },            "300" },
        { "address of one byte",     0x00F0, { 0x01 },                  "01" },
        { "address without data",    0x00F0, {},                        "(empty)" },
        { "label up to its zero, trailing blanks dropped", 0x0082, label, "Spot" },
        { "model filling the data",  0x0080, { 'M', 'o', 'v', 'e' },    "Move" },
        { "device info summary",     0x0060, deviceInfo,                "Model 4 | 16 ch | Mode 2/5 | Addr 101 | Sensors 1" },
        { "device info of 18 bytes", 0x0060, Bytes (deviceInfo.begin(), deviceInfo.end() - 1),
                                             "01 00 00 04 01 01 00 00 00 00 00 10 02 05 00 65 00 00" },
        { "sensor value is signed",  0x0201, { 0x00, 0xFF, 0xF4 },      "#0: -12" },
        { "sensor value too short",  0x0201, { 0x00, 0xFF },            "00 FF" },
        { "lamp hours are unsigned", 0x0401, { 0xFF, 0xFF, 0xFF, 0xFF }, "4294967295" },
        { "power cycles too short",  0x0405, { 0x00, 0x01, 0x02 },      "00 01 02" },
        { "personality pair",        0x00E0, { 0x02, 0x05 },            "2 / 5" },
        { "display level",           0x0501, { 0x07 },                  "7" },
        { "display level of two bytes", 0x0501, { 0x00, 0x07 },         "00 07" },
        { "identify",                0x1000, { 0x01 },                  "1" },
        { "unknown PID",             0x00A0, { 0xAA, 0xBB },            "AA BB" },
        { "unknown PID without data", 0x00A0, {},                       "(empty)" },
        { "supported list as hex",   0x0050, { 0x00, 0xA0 },            "00 A0" },
    };

    for (auto& c : cases)
        EXPECT_EQ (RDMCatalogue::formatPIDValue (c.pid, c.data.data(), (int) c.data.size()), String (c.text)) << c.what;
}

TEST (RDMCatalogue, PrintsUIDsAndBytes)
{
    // Two bytes, a colon and four bytes, with leading zeros kept, so that texts of different UIDs
    // have the same width.
    const uint8 uid[] = { 0x7F, 0xF0, 0x12, 0x34, 0x56, 0x78 };
    EXPECT_EQ (RDMCatalogue::uidToString (uid), String ("7FF0:12345678"));
    const uint8 low[] = { 0x00, 0x0a, 0x00, 0x00, 0x00, 0x0b };
    EXPECT_EQ (RDMCatalogue::uidToString (low), String ("000A:0000000B"));

    const uint8 bytes[] = { 0xaa, 0x0b, 0x00 };
    EXPECT_EQ (RDMCatalogue::bytesToHex (bytes, 3), String ("AA 0B 00"));
    // No bytes give an empty string here; the "(empty)" text belongs to formatPIDValue.
    EXPECT_EQ (RDMCatalogue::bytesToHex (bytes, 0), String());
}

TEST (RDMCatalogue, EncodesTypedSetValues)
{
    const String fortyAscii = String::repeatedString ("a", 40);
    // The last letter takes two bytes in UTF-8, so these 32 characters are 33 bytes long.
    const String thirtyOneAndTwoByteLetter = String::repeatedString ("b", 31) + String (juce::CharPointer_UTF8 ("\xc3\xa9"));
    const String thirtyTwoChars = String::repeatedString ("c", 32);

    struct Case { const char* what; int pid; String typed; String shown; int personalities; std::optional<Bytes> data; };
    // nullopt means that nothing is to be sent. 4294967297 is 2^32 + 1 and would wrap to the valid
    // address 1 in 32 bits, and 256 would wrap to 0 in the single byte of pan invert, so both must
    // be refused before narrowing. Text equal to the shown text is no change.
    const Case cases[] = {
        { "address 512",               0x00F0, "512",   "1",   0, Bytes { 0x02, 0x00 } },
        { "address with blanks",       0x00F0, " 101 ", "1",   0, Bytes { 0x00, 0x65 } },
        { "address 513",               0x00F0, "513",   "1",   0, std::nullopt },
        { "address 0",                 0x00F0, "0",     "1",   0, std::nullopt },
        { "address in hex",            0x00F0, "1a",    "1",   0, std::nullopt },
        { "negative address",          0x00F0, "-5",    "1",   0, std::nullopt },
        { "a number too long for int", 0x00F0, "4294967297", "1", 0, std::nullopt },
        { "unchanged text",            0x00F0, "300",   "300", 0, std::nullopt },
        { "empty text",                0x00F0, "  ",    "300", 0, std::nullopt },
        { "personality inside count",  0x00E0, "2",     "1 / 2", 2, Bytes { 0x02 } },
        { "personality above count",   0x00E0, "3",     "1 / 2", 2, std::nullopt },
        { "personality 0",             0x00E0, "0",     "1 / 2", 2, std::nullopt },
        { "pan invert 1",              0x0600, "1",     "0",   0, Bytes { 0x01 } },
        { "pan invert 256",            0x0600, "256",   "0",   0, std::nullopt },
        { "display level 0",           0x0501, "0",     "7",   0, Bytes { 0x00 } },
        { "read-only PID",             0x0080, "New",   "Old", 0, std::nullopt },
        { "identify is not a cell SET", 0x1000, "1",    "0",   0, std::nullopt },
    };

    for (auto& c : cases)
    {
        const auto got = RDMCatalogue::encodeSetValue (c.pid, c.typed, c.shown, c.personalities);
        // Must be an ASSERT: on a mismatch the comparison below could dereference an empty c.data.
        ASSERT_EQ (got.has_value(), c.data.has_value()) << c.what;
        if (got.has_value())
        {
            EXPECT_EQ (Bytes ((const uint8*) got->getData(), (const uint8*) got->getData() + got->getSize()), *c.data) << c.what;
        }
    }

    struct LabelCase { const char* what; String typed; String sent; };
    // The limit of 32 counts bytes, not characters, and a letter is never split: the 33-byte text
    // loses its whole last letter and goes out as 31 bytes.
    const LabelCase labels[] = {
        { "40 ASCII characters keep 32",       fortyAscii,                fortyAscii.substring (0, 32) },
        { "a 2-byte letter past 31 goes",      thirtyOneAndTwoByteLetter, thirtyOneAndTwoByteLetter.substring (0, 31) },
        { "32 characters fit",                 thirtyTwoChars,            thirtyTwoChars },
        { "short label, no terminator",        "Front",                   "Front" },
    };

    for (auto& c : labels)
    {
        const auto got = RDMCatalogue::encodeSetValue (0x0082, c.typed, "Old", 0);
        ASSERT_TRUE (got.has_value()) << c.what;
        EXPECT_EQ (got->toString(), c.sent) << c.what;
        EXPECT_LE (got->getSize(), 32u) << c.what;
        // Equal byte counts also show that no terminating zero is sent.
        EXPECT_EQ (got->getSize(), c.sent.getNumBytesAsUTF8()) << c.what;
    }

    // Identify has its own encoder because encodeSetValue refuses PID 0x1000.
    EXPECT_EQ (RDMCatalogue::encodeIdentify (true)[0], 1);
    EXPECT_EQ (RDMCatalogue::encodeIdentify (false)[0], 0);
}
