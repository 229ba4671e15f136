/*
 * Exercises the colour parameter through its public calls: what it stores for arrays, numbers and
 * text, and what it hands back as a Colour, as OSCQuery data or as saved JSON. Components stand in
 * red, green, blue, alpha order from 0 to 1, while a JUCE Colour literal such as 0x80336699 puts
 * alpha first. Limits apply when a four-component value is stored, and again when getColor() reads
 * it, so a malformed array can be kept as given and still read as a valid colour. The tests share
 * nothing but the NaN constant: each builds its own parameters.
 */
#include "Modules/juce_ondrelui/controllable/parameter/KindTestHelpers.h"
#include "helpers/ObjectModelFixtures.h"

using namespace juce;
using lumivar::test::expectComponents;
using lumivar::test::list;

namespace
{
const double colorNaN = std::numeric_limits<double>::quiet_NaN();
}

TEST (ColorParameter, Construction)
{
    ColorParameter p ("Color", "", Colours::red);
    expectComponents (p.getValue(), { 1, 0, 0, 1 });
    expectComponents (p.defaultValue, { 1, 0, 0, 1 });
    expectComponents (p.minimumValue, { 0, 0, 0, 0 });
    expectComponents (p.maximumValue, { 1, 1, 1, 1 });
    EXPECT_FALSE (p.hasRange());
    EXPECT_FALSE (p.valueOverridden);
    EXPECT_TRUE (p.automationAvailable);
    EXPECT_EQ (p.getValueComponentNames(), StringArray ({ "Red", "Green", "Blue", "Alpha" }));

    expectComponents (ColorParameter ("New", "").getValue(), { 0, 0, 0, 1 });
}

TEST (ColorParameter, ConversionTable)
{
    // The two hex forms order their digits differently. With a leading # alpha comes last:
    // #ff000080 gives red 1 and alpha 0x80 = 128, so 128 / 255. Bare text has alpha first:
    // ff0000ff is alpha ff, red 00, green 00, blue ff, hence opaque blue. Limits need at least
    // four components, so the 3 in the three-component row is stored as it is.
    struct { const char* what; var input; std::vector<double> expected; } cases[] = {
        { "components limited to 0..1",    list ({ 2, -1, 0.5, 1 }),         { 1, 0, 0.5, 1 } },
        { "five components: four kept",    list ({ 0.2, 3, 0.4, 0.5, 9 }),   { 0.2, 1, 0.4, 0.5 } },
        { "three components: unchanged",   list ({ 0.2, 3, 0.4 }),           { 0.2, 3, 0.4 } },
        { "NaN component becomes 0",       list ({ colorNaN, 1, 1, 1 }),          { 0, 1, 1, 1 } },
        { "#rrggbbaa text",                "#ff000080",                      { 1, 0, 0, 128 / 255.0 } },
        { "#rrggbb text is opaque",        "#00ff00",                        { 0, 1, 0, 1 } },
        { "bare ARGB hex text",            "ff0000ff",                       { 0, 0, 1, 1 } },
        { "bare zero is transparent",      "0",                              { 0, 0, 0, 0 } },
    };

    for (auto& c : cases)
    {
        // A new white parameter for each case: white is no case's expected result, so an input
        // that changed nothing could not pass unnoticed.
        ColorParameter p ("Color", "", Colours::white);
        p.setValue (c.input);

        const var v = p.getValue();
        ASSERT_TRUE (v.isArray()) << c.what;
        // Must stop the test on a mismatch, as the loop below indexes the expected vector by the
        // stored array's size.
        ASSERT_EQ ((size_t) v.size(), c.expected.size()) << c.what;
        for (int k = 0; k < v.size(); ++k)
            EXPECT_NEAR ((double) v[k], c.expected[(size_t) k], 1.0e-6) << c.what << ", component " << k;
    }
}

TEST (ColorParameter, BadTextIsRefusedAndLogged)
{
    lumivar::test::LogCapture logs;
    ColorParameter p ("Tint", "", Colours::red);
    lumivar::test::ParameterRecorder r (p);

    // A colour name, five digits, ten digits and no text at all. Each leaves the red from
    // construction in place, sends no value notification and writes one log line, hence the four
    // lines counted below.
    for (auto* text : { "red", "#12345", "#ff0000ff00", "" })
    {
        p.setValue (text);
        expectComponents (p.getValue(), { 1, 0, 0, 1 });
    }

    EXPECT_TRUE (r.values.isEmpty());
    EXPECT_EQ (logs.getLines().size(), 4) << lumivar::test::joined (logs.getLines());
    EXPECT_TRUE (logs.getLines()[0].contains ("Tint")) << logs.getLines()[0];
}

TEST (ColorParameter, GetColor)
{
    ColorParameter p ("Color", "", Colours::red);
    EXPECT_EQ (p.getColor(), Colours::red);

    // Stored unlimited with three components, so the limits show only in getColor(): green 3 reads
    // as 1, that is 255, and the absent alpha as 0.
    p.setValue (list ({ 0.2, 3, 0.4 }));
    EXPECT_EQ (p.getColor().getAlpha(), 0) << "a missing component reads 0";
    EXPECT_EQ (p.getColor().getGreen(), 255) << "read components are limited";

    p.setValue (5);
    EXPECT_EQ (p.getColor(), Colour (0xff000000)) << "a value that is no array reads opaque black";

    p.setColor (Colour (0x80336699));
    EXPECT_EQ (p.getColor(), Colour (0x80336699));

    // Here the limits act on storing: 1.5 becomes 1, -2 becomes 0, and the NaN alpha becomes 0
    // rather than opaque.
    p.setColor (1.5f, -2.0f, 0.5f, (float) colorNaN);
    expectComponents (p.getValue(), { 1, 0, 0.5, 0 });

    // Passing false changes the default alone and keeps the current value. Without it, as with
    // green below, the value follows the default and so does not count as overridden.
    p.setDefaultColor (Colours::blue, false);
    expectComponents (p.defaultValue, { 0, 0, 1, 1 });
    EXPECT_NE (p.getColor(), Colours::blue);
    p.setDefaultColor (Colours::green);
    EXPECT_EQ (p.getColor(), Colours::green);
    EXPECT_FALSE (p.valueOverridden);
}

TEST (ColorParameter, EqualityAndNotifications)
{
    ColorParameter p ("Color", "", Colours::black);
    lumivar::test::ParameterRecorder r (p);

    p.setValue (list ({ 0.5, 0.5, 0.5, 1 }));
    p.setValue (list ({ 0.5, 0.5, 0.5, 1 }));
    EXPECT_EQ (r.values.size(), 1);

    // Both sets notify although they are identical, which takes the count from 1 to 3.
    p.setValue (list ({ 0.5, 0.5, 0.5 }));
    p.setValue (list ({ 0.5, 0.5, 0.5 }));
    EXPECT_EQ (r.values.size(), 3) << "arrays not of four components never count as equal";

    EXPECT_FALSE (p.valuesAreEqual (list ({ 1, 2, 3, 4, 5 }), list ({ 1, 2, 3, 4, 5 })));
    EXPECT_TRUE (p.valuesAreEqual (list ({ 1, 2, 3, 4 }), list ({ 1.0, 2.0, 3.0, 4.0 })));
}

TEST (ColorParameter, NarrowedRange)
{
    ColorParameter p ("Color", "", Colours::black);

    p.setRange (list ({ 0, 0, 0, 0 }), list ({ 0.5, 1, 1, 1 }));
    EXPECT_TRUE (p.hasRange());
    // Only red is narrowed, so white is cut to 0.5 there and keeps 1 in the other three
    // components.
    p.setValue (list ({ 1, 1, 1, 1 }));
    expectComponents (p.getValue(), { 0.5, 1, 1, 1 });

    p.setRange (0, 1);   // scalar bounds do not fit a colour
    EXPECT_TRUE (p.hasRange());

    p.clearRange();
    EXPECT_FALSE (p.hasRange());
    expectComponents (p.maximumValue, { 1, 1, 1, 1 });
}

TEST (ColorParameter, NarrowingOneColourLeavesTheOthersRange)
{
    // Colours share their full-range arrays: a narrowed range replaces them.
    ColorParameter narrowed ("A", "", Colours::black), other ("B", "", Colours::black);
    narrowed.setRange (list ({ 0, 0, 0, 0 }), list ({ 0.5, 0.5, 0.5, 0.5 }));

    expectComponents (other.minimumValue, { 0, 0, 0, 0 });
    expectComponents (other.maximumValue, { 1, 1, 1, 1 });
    other.setValue (list ({ 1, 1, 1, 1 }));
    expectComponents (other.getValue(), { 1, 1, 1, 1 });
}

TEST (ColorParameter, Blending)
{
    ColorParameter p ("Color", "", Colours::red);

    // Each component is the weighted sum: red 0.5 * 1 + 0.5 * 0 = 0.5, alpha 0.5 + 0.5 = 1.
    p.setWeightedMix ({ list ({ 1, 0, 0, 1 }), list ({ 0, 0, 1, 1 }) }, { 0.5f, 0.5f });
    expectComponents (p.getValue(), { 0.5, 0, 0.5, 1 });

    // The weights add up to 1.6, yet no component may end above 1.
    p.setWeightedMix ({ list ({ 1, 1, 1, 1 }), list ({ 1, 1, 1, 1 }) }, { 0.8f, 0.8f });
    expectComponents (p.getValue(), { 1, 1, 1, 1 });

    // With nothing to mix alpha is 0 too: the result is transparent, not the opaque black of a new
    // colour.
    p.setWeightedMix ({}, {});
    expectComponents (p.getValue(), { 0, 0, 0, 0 });

    p.setColor (Colours::black);
    // interpolateTo only returns the blend; the parameter itself stays black. A target that is no
    // array, as in the last call, gives back the current value.
    const var halfway = p.interpolateTo (list ({ 1, 0.5, 0, 1 }), 0.5);
    expectComponents (halfway, { 0.5, 0.25, 0, 1 });
    expectComponents (p.getValue(), { 0, 0, 0, 1 });
    expectComponents (p.interpolateTo (list ({ 3, 0, 0, 1 }), 1.0), { 3, 0, 0, 1 }); // not clamped
    expectComponents (p.interpolateTo (0.5, 0.5), { 0, 0, 0, 1 });
}

TEST (ColorParameter, OSCQueryValueIsHashRGBA)
{
    ColorParameter p ("Color", "", Colours::red);
    EXPECT_EQ (p.getOSCQueryValue().toString(), "#ff0000ff");

    p.setColor (Colours::transparentBlack);
    EXPECT_EQ (p.getOSCQueryValue().toString(), "#00000000");

    p.setColor (Colour (0x80336699));
    const var node = p.getOSCQueryData();
    EXPECT_EQ (node["TYPE"].toString(), "r");
    ASSERT_TRUE (node["VALUE"].isArray());
    // The ARGB literal 0x80336699 comes out with its alpha 80 moved to the end.
    EXPECT_EQ (node["VALUE"][0].toString(), "#33669980");
    EXPECT_FALSE (node.hasProperty ("RANGE")) << "0..1 is no range";

    // What we write we read back.
    ColorParameter q ("Color", "");
    q.setValue (p.getOSCQueryValue());
    EXPECT_EQ (q.getColor(), p.getColor());
}

TEST (ColorParameter, SaveLoadRoundTrip)
{
    ColorParameter p ("Color", "", Colours::red);
    p.saveValueOnly = false;
    p.setColor (Colour (0xc0102030));
    // Set after the colour, which it must not alter: blue is 0x30, 48 / 255 or about 0.19, and so
    // below the new maximum of 0.5.
    p.setRange (list ({ 0, 0, 0, 0 }), list ({ 1.0, 1.0, 0.5, 1.0 }));

    const var data = p.getJSONData();
    EXPECT_EQ ((int) data["value"].size(), 4);
    EXPECT_EQ (data["type"].toString(), "Color");

    // Built without a range, so hasRange() can only become true below through the loaded data.
    ColorParameter fresh ("Color", "");
    lumivar::test::expectRoundTrip (p, fresh);
    EXPECT_EQ (fresh.getColor(), p.getColor());
    EXPECT_TRUE (fresh.hasRange());
}
