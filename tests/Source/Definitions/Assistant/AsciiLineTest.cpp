/*
 * Feeds single words, whole lines and temporary files to AsciiLine and compares what comes back.
 * The first tests call the static word parsers and the line constructor directly. The last two
 * write raw bytes to a file and pass it through readLines, which fills the lines, the indices of
 * the lines that held a NUL, and an error text. Those indices count from 0, while the line numbers
 * in the error texts count from 1.
 */
#include <gtest/gtest.h>
#include "Definitions/Assistant/AsciiLine.h"

using namespace juce;

TEST (AsciiLineTest, LevelWordsReadOnTheZeroToOneScale)
{
    struct Case { const char* word; float level; };
    // The number of hex digits picks the divisor: H80 is 128 of 255, while H7FFF is 32767 of
    // 65535.
    const Case cases[] = {
        { "50", 0.5f }, { "100", 1.0f }, { "FL", 1.0f }, { "H80", 128.0f / 255.0f }, { "HFFFF", 1.0f },
        { "H8", 0.0f },     // one hex digit: read as a percentage without digits
        { "150", 1.0f },    // above full is full
        { "-20", 0.0f }, { "", 0.0f }, { "H7FFF", 32767.0f / 65535.0f },
    };
    for (auto& c : cases)
        EXPECT_FLOAT_EQ (AsciiLine::parseLevel (c.word), c.level) << c.word;
}

TEST (AsciiLineTest, TimeWordsReadMinutesSecondsAndFractions)
{
    struct Case { const char* word; double seconds; };
    const Case cases[] = { { "2", 2.0 }, { "2.5", 2.5 }, { "1:30", 90.0 }, { "0:05.5", 5.5 }, { "", 0.0 }, { "X", 0.0 } };
    for (auto& c : cases)
        EXPECT_DOUBLE_EQ (AsciiLine::parseTime (c.word), c.seconds) << c.word;
}

TEST (AsciiLineTest, SeparatorsSplitWordsButTabsAndCaseStay)
{
    AsciiLine chan ("chan 1@FL,2@50;3<4>5=6/7");
    EXPECT_EQ (chan.words.joinIntoString ("|"), "CHAN|1|FL|2|50|3|4|5|6|7");
    EXPECT_EQ (chan.writtenWords[0], "chan");
    // Index 40 lies past the ten words of this line, and both lookups answer with an empty value
    // or 0 instead of failing.
    EXPECT_EQ (chan.word (40), "");
    EXPECT_EQ (chan.integerArg (40), 0);

    EXPECT_EQ (AsciiLine ("TEXT\tLeft  wash").words.joinIntoString ("|"), "TEXT\tLEFT|WASH");
    EXPECT_TRUE (AsciiLine ("   ! a comment").isSkipped());
    EXPECT_TRUE (AsciiLine (" , ; ").isSkipped());
    EXPECT_FALSE (AsciiLine ("CUE 1 ! not a comment here").isSkipped());

    // Numbers beyond any bound stay beyond it instead of wrapping.
    EXPECT_GT (AsciiLine ("$$DIMENSIONS 99999999999999999999999").integerArg (1), (int64) 2000000000);
    EXPECT_EQ (AsciiLine ("X -12abc").integerArg (1), -12);
    EXPECT_EQ (AsciiLine::outOfRangeMessage (3, "$$DIMENSIONS 2000000000"),
               "ASCII: value out of range in line 3 : $$DIMENSIONS 2000000000");
}

TEST (AsciiLineTest, LinesAreUtf8OrElseLatin1AndANulEndsNoLine)
{
    auto file = File::createTempFile (".asc");
    StringArray lines;
    Array<int> withNul;
    String error;

    // The literal is split after \0 because an octal escape takes up to three digits: written
    // together, \050 would be the single character '('.
    const char utf8[] = "\xef\xbb\xbf" "TEXT Caf\xc3\xa9\r\nCUE 2\rCHAN 1\0" "50\nCUE 3";
    // The minus 1 drops the NUL that closes the literal but keeps the one inside it.
    file.replaceWithData (utf8, sizeof (utf8) - 1);
    ASSERT_TRUE (AsciiLine::readLines (file, lines, withNul, error));
    EXPECT_EQ (lines.joinIntoString ("|"), String::fromUTF8 ("TEXT Caf\xc3\xa9|CUE 2|CHAN 1 50|CUE 3"));
    EXPECT_EQ (withNul, Array<int> ({ 2 }));

    // Not UTF-8: every byte is its own character, the NUL still a blank.
    const char latin[] = "TEXT Caf\xe9\n\0CUE 4\n";
    file.replaceWithData (latin, sizeof (latin) - 1);
    ASSERT_TRUE (AsciiLine::readLines (file, lines, withNul, error));
    EXPECT_EQ (lines.joinIntoString ("|"), String::fromUTF8 ("TEXT Caf\xc3\xa9| CUE 4|"));
    // Only index 1 is left, so readLines replaces the 2 found in the previous file instead of
    // adding to it.
    EXPECT_EQ (withNul, Array<int> ({ 1 }));

    file.deleteFile();
    EXPECT_FALSE (AsciiLine::readLines (file, lines, withNul, error));
    EXPECT_TRUE (lines.isEmpty());
    EXPECT_EQ (error, "could not read " + file.getFullPathName());
}

TEST (AsciiLineTest, ALineLongerThanTheBoundIsNamedByItsNumberAsTheLinesAreSplit)
{
    const auto file = File::createTempFile (".asc");
    const std::string longest ((size_t) AsciiLine::maxLineBytes, 'x');
    struct Case { std::string bytes; const char* error; };
    const Case cases[] = {
        { "CUE 1\n" + longest + "\nCUE 2\n", nullptr },
        { "CUE 1\n" + longest + "x", "line 2" },
        { longest + "x\n", "line 1" },
        // "\r\n" is one line end, "\r" and "\n" alone one each, "\n\r" two.
        { "CUE 1\r\nTEXT a\rTEXT b\n\r" + longest + "x", "line 5" },
        { "CUE 1\r\n\r\n" + longest + "xx", "line 3" },
    };
    for (auto& c : cases)
    {
        ASSERT_TRUE (file.replaceWithData (c.bytes.data(), c.bytes.size()));
        StringArray lines;
        Array<int> withNul;
        String error;
        const bool read = AsciiLine::readLines (file, lines, withNul, error);
        if (c.error == nullptr)
        {
            EXPECT_TRUE (read) << error;
            // The newline after CUE 2 opens a fourth, empty line.
            EXPECT_EQ (lines.size(), 4);
            EXPECT_EQ (lines[1].length(), AsciiLine::maxLineBytes);
        }
        else
        {
            EXPECT_FALSE (read);
            EXPECT_EQ (error, String (c.error) + " of " + file.getFullPathName() + " is longer than "
                              + String (AsciiLine::maxLineBytes) + " bytes");
            EXPECT_TRUE (lines.isEmpty());
        }
    }
    file.deleteFile();
}
