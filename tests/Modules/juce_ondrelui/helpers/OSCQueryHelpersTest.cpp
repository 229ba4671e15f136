/*
 * Checks the text form of colours in both directions. Writing gives a # followed by red, green,
 * blue and alpha in hex; reading accepts that form and an older one without the prefix, where
 * alpha comes first.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>

using namespace juce;

TEST (OSCQueryHelpers, ColourTextIsRGBAWithPrefix)
{
    EXPECT_EQ (OSCQueryHelpers::colourToText (Colours::red), "#ff0000ff");
    // Alpha moves from the front of the ARGB value to the end of the text.
    EXPECT_EQ (OSCQueryHelpers::colourToText (Colour (0x80123456)), "#12345680");
    EXPECT_EQ (OSCQueryHelpers::colourToText (Colours::transparentBlack), "#00000000");

    // From component arrays: rounded to the nearest byte, limited, missing and NaN read 0.
    struct Case { var rgba; String text; };
    // 0.5 * 255 is 127.5 and rounds to 80 hex, 0.25 * 255 is 63.75 and rounds to 40 hex; 2.0 is
    // limited to ff and -1.0 to 00.
    const Case cases[] = {
        { Array<var> { 1.0, 0.0, 0.0, 1.0 }, "#ff0000ff" },
        { Array<var> { 0.5, 0.25, 2.0, -1.0 }, "#8040ff00" },
        { Array<var> { 0.0, 1.0, 0.0 }, "#00ff0000" },
        { Array<var> { std::numeric_limits<double>::quiet_NaN(), 1.0, 1.0, 1.0 }, "#00ffffff" },
        { var(), "#00000000" },
    };
    for (auto& c : cases)
        EXPECT_EQ (OSCQueryHelpers::colourToText (c.rgba), c.text) << JSON::toString (c.rgba);
}

TEST (OSCQueryHelpers, ColourTextReadsBothForms)
{
    struct Case { String text; bool ok; uint32 argb; };
    // After a # there must be six or eight digits, and six mean full alpha. Without it, up to
    // eight digits are read as one ARGB number, so "ff00" is green with alpha 0.
    const Case cases[] = {
        { "#ff0000ff", true, 0xffff0000 },
        { "#FF000080", true, 0x80ff0000 },
        { "#00ff00", true, 0xff00ff00 },
        { " #12345678 ", true, 0x78123456 },
        { "ffff0000", true, 0xffff0000 },  // the older ARGB form
        { "0", true, 0x00000000 },
        { "ff00", true, 0x0000ff00 },
        { "", false, 0 },
        { "#", false, 0 },
        { "#12345", false, 0 },
        { "#123456789", false, 0 },
        { "123456789", false, 0 },
        { "red", false, 0 },
        { "#gg0000ff", false, 0 },
    };

    for (auto& c : cases)
    {
        // A recognisable start value shows that a failed read leaves the caller's colour
        // untouched.
        Colour result (0x11223344);
        EXPECT_EQ (OSCQueryHelpers::colourFromText (c.text, result), c.ok) << c.text;
        EXPECT_EQ (result.getARGB(), c.ok ? c.argb : 0x11223344u) << c.text;
    }

    // What we write reads back the same.
    const Colour odd (0x7f01fe80);
    Colour back;
    ASSERT_TRUE (OSCQueryHelpers::colourFromText (OSCQueryHelpers::colourToText (odd), back));
    EXPECT_EQ (back, odd);
}
