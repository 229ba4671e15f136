/*
 * Table tests for the text helpers: short names, times read from and written to text, and command
 * lines. Each row holds an input and the exact result expected, so the tables double as the rules
 * of these functions.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>

using namespace juce;

TEST (StringHelpers, ShortNameTable)
{
    struct Case { String nice; bool replaceSlashes; String expected; };
    // A hyphen becomes an underscore, a slash does so only when asked, and dots and accented
    // letters are dropped. "DMX" is lowered as a whole, while "iPad" keeps its inner capital. The
    // literal with the accent is split because the "e" after it would otherwise be read as another
    // hex digit.
    const Case cases[] = {
        { "My Param", false, "myParam" },
        { "DMX Output", false, "dmxOutput" },
        { "Fade-in time", false, "fade_inTime" },
        { "Cue 1.5", false, "cue15" },
        { CharPointer_UTF8 ("Entr\xc3\xa9" "e"), false, "entre" },
        { "#1 Color", false, "#1Color" },
        { "a/b", true, "a_b" },
        { "a/b", false, "ab" },
        { "   ", false, "" },
        { "", false, "" },
        { "Take 5b", false, "take5b" },
        { "  DMX  universe 12 ", false, "dmxUniverse12" },
        { "ID", false, "id" },
        { "iPad mini", false, "iPadMini" },
        { "Tab\tSeparated", false, "tabSeparated" },
    };
    for (auto& c : cases)
        EXPECT_EQ (toShortName (c.nice, c.replaceSlashes), c.expected) << c.nice;
}

TEST (StringHelpers, TimeStringToSecondsTable)
{
    struct Case { String text; double expected; };
    // "1:02:03.5" is 3600 + 120 + 3.5 = 3723.5. Minutes lose their fraction, so "1:1.9:0" is 3600
    // + 60. An empty last field counts as zero, and a leading minus applies to the whole time even
    // when the field after it is 0.
    const Case cases[] = {
        { "1:02:03.5", 3723.5 }, { "90", 90 }, { "1:30", 90 }, { "1:1.9:0", 3660 },
        { "5:", 300 }, { "1,25", 1.25 }, { "-0:10", -10 }, { "abc", 0 },
    };
    for (auto& c : cases)
        EXPECT_NEAR (timeStringToSeconds (c.text), c.expected, 1e-4) << c.text;
}

TEST (StringHelpers, SecondsToTimeStringTable)
{
    struct Case { double seconds; String expected; };
    // The sign goes in front of the hours, and hours do not wrap into days: 360000 / 3600 gives
    // 100.
    const Case cases[] = {
        { 3723.5, "01:02:03.500" }, { -90.25, "-00:01:30.250" }, { 0, "00:00:00.000" },
        { 360000, "100:00:00.000" }, { 59.9996, "00:00:60.000" },
    };
    for (auto& c : cases)
        EXPECT_EQ (secondsToTimeString (c.seconds), c.expected) << c.seconds;
}

TEST (StringHelpers, ParseCommandLineTable)
{
    struct Case { String line; std::vector<std::pair<String, StringArray>> expected; };
    const Case cases[] = {
        { "-f \"My Show.vesk\"", { { "f", { "My Show.vesk" } } } },
        { "show.vesk", { { "", { "show.vesk" } } } },
        { "-headless", { { "headless", {} } } },
        { "-headless -forceGL", { { "headless", { "-forceGL" } } } },
        { "-c a b -f x", { { "c", { "a", "b" } }, { "f", { "x" } } } },
        { "  -f   x  ", { { "f", { "x" } } } },
        { "", {} },
    };
    for (auto& c : cases)
    {
        auto parsed = parseCommandLine (c.line);
        // Must stop the test on a mismatch, since the loop below indexes parsed by the expected
        // size.
        ASSERT_EQ ((size_t) parsed.size(), c.expected.size()) << c.line;
        for (size_t i = 0; i < c.expected.size(); ++i)
        {
            EXPECT_EQ (parsed[(int) i].command, c.expected[i].first) << c.line;
            EXPECT_EQ (parsed[(int) i].args, c.expected[i].second) << c.line;
        }
    }
}
