/*
 * Checks version records with tables of cases: texts parsed into their parts and printed back, and
 * pairs compared for age. Parsing fills in what the text leaves out, so printing can give more
 * than was read. In the ordering the three numbers decide first, and the suffix counts only when
 * they are equal.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>

using namespace juce;

TEST (VersionRecord, ParsesAndPrintsBack)
{
    // A missing patch reads as 0 and a missing suffix number as -1. So "2.1" prints as "2.1.0",
    // and the empty text gives "0.0.0" instead of failing.
    const struct { const char* text; int major, minor, patch; const char* suffix; int number; const char* printed; } cases[] = {
        { "1.0.1b99", 1, 0, 1, "b",  99, "1.0.1b99" },
        { "2.1",      2, 1, 0, "",   -1, "2.1.0" },
        { "1.0.0",    1, 0, 0, "",   -1, "1.0.0" },
        { "3.12.7rc2", 3, 12, 7, "rc", 2, "3.12.7rc2" },
        { "",         0, 0, 0, "",   -1, "0.0.0" },
    };

    for (auto& c : cases)
    {
        const auto v = VersionRecord::fromString (c.text);
        EXPECT_EQ (v.major, c.major) << c.text;
        EXPECT_EQ (v.minor, c.minor) << c.text;
        EXPECT_EQ (v.patch, c.patch) << c.text;
        EXPECT_EQ (v.suffix, String (c.suffix)) << c.text;
        EXPECT_EQ (v.suffixNumber, c.number) << c.text;
        EXPECT_EQ (v.toString(), String (c.printed)) << c.text;
    }

    // 65537 is 1 * 65536 + 1: the major number starts at bit 16 and the patch sits in the lowest
    // bits. The minor number is 0 here, so this does not pin its place.
    EXPECT_EQ (VersionRecord::fromString ("1.0.1").toVersionNumber(), 65537);
}

TEST (VersionRecord, Ordering)
{
    // "1.0.0rc9" is older than "1.0.1rc1" although 9 is above 1, since the patch is compared
    // before the suffix number.
    const struct { const char* a; const char* b; bool older; } cases[] = {
        { "1.0.1",     "1.0.1b99", false },   // a release is never older than its beta
        { "1.0.1b99",  "1.0.1",    true },
        { "1.0.1b98",  "1.0.1b99", true },
        { "1.0.1b99",  "1.0.1b99", false },
        { "1.0.0",     "1.0.1b99", true },
        { "0.9.9",     "1.0.0",    true },
        { "1.0.0",     "0.9.9",    false },
        { "1.2.0",     "1.10.0",   true },    // numbers, not text
        { "2.0.0",     "1.9.9",    false },
        { "1.0.1b5",   "1.0.1rc1", true },    // a beta is older than any other kind
        { "1.0.1rc1",  "1.0.1",    false },   // other suffixes only compare among themselves
        { "1.0.1rc1",  "1.0.1rc2", true },
        { "1.0.0rc9",  "1.0.1rc1", true },
        { "1.0.2rc1",  "1.0.1rc1", false },
    };

    for (auto& c : cases)
        EXPECT_EQ (VersionRecord::fromString (c.a).isOlderThan (VersionRecord::fromString (c.b)), c.older) << c.a << " older than " << c.b;

    // Equal records count as older or equal, while isOlderThan gives false for them in the table
    // above.
    EXPECT_TRUE (VersionRecord::fromString ("1.0.0").isOlderOrEqual (VersionRecord::fromString ("1.0.0")));
    EXPECT_FALSE (VersionRecord::fromString ("1.0.1").isOlderOrEqual (VersionRecord::fromString ("1.0.0")));
}
