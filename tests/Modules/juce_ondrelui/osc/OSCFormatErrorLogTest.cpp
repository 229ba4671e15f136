/*
 * Tests how bad OSC packets and other network text get into the log. OSCFormatErrorLog is driven
 * by a clock the test sets itself, so the one second limit is checked without waiting. The second
 * test covers the escaping of control characters and the cut at a maximum length.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/helpers/NetworkText.h>
#include "helpers/LogCapture.h"

using namespace juce;
using lumivar::test::LogCapture;

TEST (OSCFormatErrorLog, LogsTheFirstOfEachKindCutShortThenACountAtMostOnceASecond)
{
    LogCapture log;
    int64 now = 1000000;
    {
        // The inner scope ends this object while the capture still listens, as its destructor logs
        // too.
        OSCFormatErrorLog errors ("Test", [&] { return now; });
        const std::string big (65000, '\n');
        errors.report (big.data(), big.size(), "no address at byte 0");
        for (int i = 0; i < 200; ++i)
            errors.report (big.data(), big.size(), "no address at byte 0");
        // Another reason is another kind, so it is logged at once although the first kind is being
        // held back.
        errors.report ("/a\0\0,q\0\0", 8, "unknown type tag 'q' at byte 5");

        auto lines = log.getLines();
        ASSERT_EQ (lines.size(), 2) << lines.joinIntoString ("\n");
        EXPECT_TRUE (lines[0].contains ("OSC Error : \\n\\n"));
        EXPECT_TRUE (lines[0].contains ("... (65000 bytes) (no address at byte 0)")) << lines[0];
        EXPECT_FALSE (lines[0].containsChar ('\n'));
        EXPECT_LT (lines[0].length(), 600);
        EXPECT_TRUE (lines[1].contains ("OSC Error : /a\\x00\\x00,q\\x00\\x00"));

        now += 1000;
        // The count covers the 200 held back before, not this report. This one and the next are
        // then pending; their byte positions differ but their kind is the same, which makes 2.
        errors.report (big.data(), big.size(), "no address at byte 0");
        EXPECT_TRUE (log.anyLineContains ("200 more OSC (no address) packets received"));
        errors.report (big.data(), big.size(), "no address at byte 12");
    }
    // The one left pending is logged when the log goes.
    EXPECT_TRUE (log.anyLineContains ("2 more OSC (no address) packets received"));
}

TEST (NetworkText, EscapedForLogLineKeepsOneShortLine)
{
    // The maximum counts characters of the input, not bytes or escaped output.
    struct Case { String in; int max; String out; };
    const Case cases[] {
        { "plain text", 200, "plain text" },
        { "two\nlines\r\tand \\ back", 200, "two\\nlines\\r\\tand \\\\ back" },
        { String::charToString (0x1b) + "[2J" + String::charToString (0x7f), 200, "\\x1b[2J\\x7f" },
        { String::charToString (0x2028) + "x", 200, "\\x2028x" },
        { String::repeatedString ("a", 300), 200, String::repeatedString ("a", 200) + "... (300 characters)" },
        { CharPointer_UTF8 ("d\xc3\xa9j\xc3\xa0"), 3, CharPointer_UTF8 ("d\xc3\xa9j... (4 characters)") },
    };
    for (auto& c : cases)
        EXPECT_EQ (escapedForLogLine (c.in, c.max), c.out) << c.in;
}
