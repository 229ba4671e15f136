/*
 * Exercises a parameter that holds three components, from its defaults through conversion,
 * refusal, comparison and blending to its saved form. Each test builds its own Point3DParameter,
 * writes it through setValue or setVector, and reads it back as an array with getValue, as floats
 * with getVector, or both. The tests share no state beyond the two constants below, so they can
 * run in any order.
 */
#include "Modules/juce_ondrelui/controllable/parameter/KindTestHelpers.h"
#include "helpers/ObjectModelFixtures.h"

using namespace juce;
using lumivar::test::expectComponents;
using lumivar::test::list;

namespace
{
const double p3NotANumber = std::numeric_limits<double>::quiet_NaN();
// Matched against the captured log, so the spacing and the trailing blank belong to the text.
const String wrongFormat = "Point3DParameter::!!Value is of the wrong format ! ";
}

TEST (Point3DParameter, Construction)
{
    Point3DParameter p ("Offset", "");
    expectComponents (p.getValue(), { 0, 0, 0 });
    // The default bounds are minus and plus 2 to the power 31, and hasRange still reports false
    // with them in place.
    expectComponents (p.minimumValue, { -2147483648.0, -2147483648.0, -2147483648.0 });
    expectComponents (p.maximumValue, { 2147483648.0, 2147483648.0, 2147483648.0 });
    EXPECT_FALSE (p.hasRange());
    EXPECT_EQ (p.getValueComponentNames(), StringArray ({ "X", "Y", "Z" }));
    EXPECT_EQ (p.getTypeString(), "Point3D");
    EXPECT_EQ (p.valueHint, "float, float, float");
}

TEST (Point3DParameter, ConversionTable)
{
    // The first row expects (double) 0.1f because a component passes through a float: 0.1 comes
    // back as about 0.1000000015, which is not equal to the double 0.1.
    struct { const char* what; bool bounded; var input; double x, y, z; } cases[] = {
        { "kept at single precision",        false, list ({ 0.1, 0.2, 3 }),       (double) 0.1f, (double) 0.2f, 3 },
        { "NaN component becomes 0",         false, list ({ 1, p3NotANumber, 2 }),         1, 0, 2 },
        { "text component read as number",   false, list ({ "1.5", 2, 3 }),       1.5, 2, 3 },
        { "limited, extra element dropped",  true,  list ({ 2, 0.5, -3, 9 }),     1, 0.5, 0 },
    };

    for (auto& c : cases)
    {
        Point3DParameter p ("Offset", "");
        // The range is set before the value so that setValue does the limiting. With 0 to 1 on
        // each axis, { 2, 0.5, -3, 9 } becomes { 1, 0.5, 0 }.
        if (c.bounded)
            p.setRange (list ({ 0, 0, 0 }), list ({ 1, 1, 1 }));
        p.setValue (c.input);

        expectComponents (p.getValue(), { c.x, c.y, c.z });
        const auto v = p.getVector();
        EXPECT_EQ (v.x, (float) c.x) << c.what;
        EXPECT_EQ (v.y, (float) c.y) << c.what;
        EXPECT_EQ (v.z, (float) c.z) << c.what;
    }
}

TEST (Point3DParameter, WrongShapesAreRefusedWithAWarning)
{
    lumivar::test::LogCapture logs;
    Point3DParameter p ("Offset", "");
    p.setVector (1, 2, 3);

    int attempts = 0;
    // Too few elements, a lone number, a text that merely looks like a list, and an empty list.
    for (const var& bad : { list ({ 1, 2 }), var (5), var ("1, 2, 3"), list ({}) })
    {
        p.setValue (bad);
        ++attempts;
        expectComponents (p.getValue(), { 1, 2, 3 });
        // Each refusal adds its own log line, even when the text repeats, so the count rises in
        // step with the attempts.
        EXPECT_EQ (logs.count (wrongFormat), attempts) << lumivar::test::joined (logs.getLines());
    }

    const auto v = p.getVector();
    EXPECT_EQ (v.x, 1.0f);
    EXPECT_EQ (v.y, 2.0f);
    EXPECT_EQ (v.z, 3.0f);
}

TEST (Point3DParameter, Equality)
{
    Point3DParameter p ("Offset", "");
    lumivar::test::ParameterRecorder r (p);

    p.setVector (1, 2, 3);
    p.setVector (1, 2, 3);
    EXPECT_EQ (r.values.size(), 1);
    // A list with fewer than three components equals nothing, not even an identical list.
    EXPECT_FALSE (p.valuesAreEqual (list ({ 1, 2 }), list ({ 1, 2 })));
    // Only the first three components are compared, so the extra 4 makes no difference.
    EXPECT_TRUE (p.valuesAreEqual (list ({ 1, 2, 3, 4 }), list ({ 1, 2, 3 })));
}

TEST (Point3DParameter, Blending)
{
    Point3DParameter p ("Offset", "");
    p.setVector (1, 2, 3);

    expectComponents (p.interpolateTo (list ({ 3, 4, 5 }), 0.5), { 2, 3, 4 });
    // A target that is not a list of components leaves the current value as the result.
    expectComponents (p.interpolateTo ("x", 0.5), { 1, 2, 3 });

    // Two values with one weight do not match up, so the mix is ignored and the value stays at {
    // 1, 2, 3 }.
    p.setWeightedMix ({ list ({ 2, 4, 6 }), list ({ 10, 20, 30 }) }, { 0.5f });
    expectComponents (p.getValue(), { 1, 2, 3 });
    // The weights are applied as given, not scaled to a sum of 1: x is 2 * 0.5 + 10 * 0.1 = 2,
    // where dividing by 0.6 would give about 3.33.
    p.setWeightedMix ({ list ({ 2, 4, 6 }), list ({ 10, 20, 30 }) }, { 0.5f, 0.1f });
    expectComponents (p.getValue(), { 2, 4, 6 });
}

TEST (Point3DParameter, AttributesAndSavedForm)
{
    Point3DParameter p ("Offset", "");
    p.setAttribute ("ui", "stepper");
    p.setAttribute ("stringDecimals", 2);
    EXPECT_EQ (p.defaultUI, FloatParameter::STEPPER);
    EXPECT_EQ (p.getAttribute ("ui").toString(), "stepper");
    EXPECT_EQ ((int) p.getAttribute ("stringDecimals"), 2);
    EXPECT_EQ (p.getValidAttributes()[p.getValidAttributes().size() - 2], "ui");

    p.saveValueOnly = false;
    p.setRange (list ({ -1, -1, -1 }), list ({ 1, 1, 1 }));
    // These are exact binary fractions, so the exact comparison of z after the round trip cannot
    // fail through rounding.
    p.setVector (0.5f, -0.25f, 0.125f);

    const var data = p.getJSONData();
    EXPECT_FALSE (data.hasProperty ("ui"));
    EXPECT_FALSE (data.hasProperty ("stringDecimals"));
    EXPECT_FALSE (data.hasProperty ("defaultUI"));

    Point3DParameter fresh ("Offset", "");
    lumivar::test::expectRoundTrip (p, fresh);
    EXPECT_TRUE (fresh.hasRange());
    EXPECT_EQ (fresh.getVector().z, 0.125f);
}
