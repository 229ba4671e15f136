/*
 * Checks that SharedStrings::share gives equal texts one common buffer, and that parameters built
 * with the same texts use it too. Comparing character addresses is what proves this, since
 * comparing the strings would also pass for separate copies.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>

using namespace juce;

TEST (SharedStrings, EqualTextsShareOneCopy)
{
    // Joined at run time, so this text starts out in a buffer different from the one made for b.
    const String a = SharedStrings::share (String ("Fade time") + " in");
    const String b = SharedStrings::share (String ("Fade time in"));
    const String other = SharedStrings::share ("Fade time out");

    EXPECT_EQ (a, "Fade time in");
    EXPECT_EQ (a.getCharPointer().getAddress(), b.getCharPointer().getAddress());
    EXPECT_NE (a.getCharPointer().getAddress(), other.getCharPointer().getAddress());
    EXPECT_TRUE (SharedStrings::share ({}).isEmpty());
}

TEST (SharedStrings, ObjectsOfOneKindShareTheirNamesAndDescription)
{
    FloatParameter first ("Speed Limit", "How fast it may go", 0.0), second ("Speed Limit", "How fast it may go", 0.0);

    EXPECT_EQ (first.shortName, "speedLimit");
    EXPECT_EQ (first.niceName.getCharPointer().getAddress(), second.niceName.getCharPointer().getAddress());
    EXPECT_EQ (first.shortName.getCharPointer().getAddress(), second.shortName.getCharPointer().getAddress());
    EXPECT_EQ (first.description.getCharPointer().getAddress(), second.description.getCharPointer().getAddress());
}
