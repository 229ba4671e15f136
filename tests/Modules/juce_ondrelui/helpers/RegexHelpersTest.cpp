/*
 * Checks the regex helpers through tables of pattern, text and expected result. A match is a
 * string array with the whole match first and then one entry per group, empty for a group that
 * took no part, so group numbers stay fixed. No match and an invalid pattern both give an empty
 * array.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>

using namespace juce;

namespace
{
    // Captures the starting word and the dotted path after it. The path class contains the dot, so
    // it can span several levels, and it gives back the final .get() so that the rest of the
    // pattern can match.
    const String referencePattern ("(root|parent)\\.([0-9a-zA-Z\\.]+)\\.get\\(\\)");
}

TEST (RegexHelpers, FirstMatchTable)
{
    struct Case { String pattern, text; StringArray expected; };
    const Case cases[] = {
        { "a(b)?c", "xacx", { "ac", "" } },                       // a group that takes no part
        { "a(b)?c", "xabcx", { "abc", "b" } },
        { "(x)|(y)", "y", { "y", "", "y" } },
        { "[0-9]+", "ab12cd345", { "12" } },                      // leftmost, found by search
        { "zz", "abc", {} },
        { "ABC", "abc", {} },                                     // case-sensitive
        { referencePattern, "1 + root.fx.size.get() * 2", { "root.fx.size.get()", "root", "fx.size" } },
        { CharPointer_UTF8 ("\xc3\xa9(.)"), CharPointer_UTF8 ("x\xc3\xa9\xe2\x82\xac"),   // whole code points
          StringArray { String (CharPointer_UTF8 ("\xc3\xa9\xe2\x82\xac")), String (CharPointer_UTF8 ("\xe2\x82\xac")) } },
    };
    for (auto& c : cases)
        EXPECT_EQ (RegexHelpers::getFirstMatch (c.pattern, c.text), c.expected) << c.pattern << " in " << c.text;
}

TEST (RegexHelpers, AllMatchesTable)
{
    struct Case { String pattern, text; std::vector<StringArray> expected; };
    // In "abac" just the second a is followed by c. A scan that looked for the matched text "a"
    // from the start would resume after index 0 and report the same match twice.
    const Case cases[] = {
        { "[0-9]+", "x1y22z333", { { "1" }, { "22" }, { "333" } } },
        { "q", "abc", {} },
        { "x*", "abc", {} },                                      // the first match is empty
        { "x+|y*", "xxab", { { "xx" } } },                        // an empty match ends the scan
        { referencePattern, "root.a.get() + parent.b.c.get()",
          { { "root.a.get()", "root", "a" }, { "parent.b.c.get()", "parent", "b.c" } } },
        // The scan goes on after each match, not after an earlier copy of its text.
        { "a(?=c)", "abac", { { "a" } } },
        { "a(?=c)", "acbac", { { "a" }, { "a" } } },
    };
    for (auto& c : cases)
    {
        const auto all = RegexHelpers::getAllMatches (c.pattern, c.text);
        // Stops the test on a count mismatch, as the loop below indexes the expected list by the
        // actual size.
        ASSERT_EQ ((size_t) all.size(), c.expected.size()) << c.pattern << " in " << c.text;
        for (int i = 0; i < all.size(); ++i)
            EXPECT_EQ (all[i], c.expected[(size_t) i]) << c.pattern << " in " << c.text << " #" << i;
    }
}

TEST (RegexHelpers, InvalidPatternGivesNoMatch)
{
    // An unclosed group, an unclosed class, a repeat with nothing before it and a range whose
    // minimum exceeds its maximum. The text contains a "(", so falling back to a plain text search
    // would be noticed.
    for (auto* pattern : { "(", "a[", "*x", "a{2,1}" })
    {
        EXPECT_TRUE (RegexHelpers::getFirstMatch (pattern, "abc(").isEmpty()) << pattern;
        EXPECT_TRUE (RegexHelpers::getAllMatches (pattern, "abc(").isEmpty()) << pattern;
    }
}
