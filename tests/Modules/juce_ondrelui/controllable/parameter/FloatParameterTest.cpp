#include "Modules/juce_ondrelui/controllable/parameter/KindTestHelpers.h"
#include "helpers/MessageLoop.h"

using namespace juce;
using lumivar::test::list;

namespace
{
const double notANumber = std::numeric_limits<double>::quiet_NaN();
const double infinity = std::numeric_limits<double>::infinity();
const double lowest = -2147483648.0, highest = 2147483647.0;

struct FloatCase
{
    const char* what;
    double min, max, unitSteps;
    var input;
    double expected;
};
} // namespace

TEST (FloatParameter, ConversionTable)
{
    const FloatCase cases[] = {
        { "plain number",                 lowest, highest, 0,    0.75,            0.75 },
        { "integer becomes double",       lowest, highest, 0,    3,               3.0 },
        { "NaN becomes 0",                lowest, highest, 0,    notANumber,             0.0 },
        { "NaN then limited",             1.0,    2.0,     0,    notANumber,             1.0 },
        { "+inf cut to unbounded max",    lowest, highest, 0,    infinity,             highest },
        { "-inf cut to unbounded min",    lowest, highest, 0,    -infinity,            lowest },
        { "huge cut without a range",     lowest, highest, 0,    1.0e12,          highest },
        { "above range",                  0.0,    1.0,     0,    5,               1.0 },
        { "below range",                  0.0,    1.0,     0,    -3,              0.0 },
        { "text with a number",           lowest, highest, 0,    "1.5",           1.5 },
        { "text with a leading number",   lowest, highest, 0,    "2.25 metres",   2.25 },
        { "text without a number",        lowest, highest, 0,    "abc",           0.0 },
        { "bool",                         lowest, highest, 0,    true,            1.0 },
        { "array",                        lowest, highest, 0,    list ({ 4, 5 }), 0.0 },
        { "steps of a quarter, down",     lowest, highest, 4,    0.3,             0.25 },
        { "steps of a quarter, up",       lowest, highest, 4,    0.38,            0.5 },
        { "half step away from zero",     lowest, highest, 4,    -0.125,          -0.25 },
        { "steps of a tenth",             lowest, highest, 10,   0.123,           0.1 },
        { "snapped after clamping",       0.1,    1.0,     1,    0.05,            0.0 },
    };

    for (auto& c : cases)
    {
        FloatParameter p ("Level", "", c.min == lowest ? 0.0 : c.min, c.min, c.max);
        p.unitSteps = c.unitSteps;
        p.setValue (c.input);

        const var v = p.getValue();
        EXPECT_TRUE (v.isDouble()) << c.what;
        EXPECT_DOUBLE_EQ ((double) v, c.expected) << c.what;
    }
}

TEST (FloatParameter, TextForm)
{
    struct { int decimals; double value; const char* text; } cases[] = {
        { 3,  0.1,        "0.100" },
        { 2,  2.5,        "2.50" },
        { 0,  2.5,        "2.5" },
        { 0,  1234567.0,  "1.23457e+06" },
        { -1, 0.125,      "0.125" },
    };

    for (auto& c : cases)
    {
        FloatParameter p ("Level", "", 0.0);
        p.stringDecimals = c.decimals;
        p.setValue (c.value);
        EXPECT_EQ (p.stringValue(), String (c.text)) << c.decimals << " decimals of " << c.value;
    }

    // A huge count from a file gives a bounded text, not a huge allocation.
    FloatParameter p ("Level", "", 1.0);
    p.loadJSONData (JSON::parse (R"({"stringDecimals": 2000000000})"));
    EXPECT_EQ (p.stringDecimals, 2000000000);
    EXPECT_EQ (p.stringValue().length(), 2 + FloatParameter::maxStringDecimals);
}

TEST (FloatParameter, RangeAndEquality)
{
    EXPECT_TRUE (FloatParameter ("A", "", 0.0, 0.0, 1.0).hasRange());
    EXPECT_FALSE (FloatParameter ("B", "", 0.0).hasRange());
    EXPECT_FALSE (FloatParameter ("C", "", 0.0, 0.0, highest).hasRange()) << "a minimum alone is no range";
    EXPECT_FALSE (FloatParameter ("D", "", 0.0, lowest, 1.0).hasRange());

    FloatParameter p ("Level", "", 0.0);
    p.unitSteps = 10;
    lumivar::test::ParameterRecorder r (p);

    p.setValue (0.04);   // snaps to the current 0
    EXPECT_TRUE (r.values.isEmpty());
    EXPECT_FALSE (p.valueOverridden);

    p.setValue (0.26);
    p.setValue (0.3);    // same step as 0.26
    ASSERT_EQ (r.values.size(), 1);
    EXPECT_DOUBLE_EQ ((double) r.values[0], 0.3);

    p.setValue (0.04, false, true);   // forced: stored and announced anyway
    EXPECT_EQ (r.values.size(), 2);
    EXPECT_DOUBLE_EQ (p.doubleValue(), 0.0);
}

TEST (FloatParameter, StepSnapping)
{
    FloatParameter p ("Level", "", 0.0);
    EXPECT_DOUBLE_EQ (p.getStepSnappedValue (0.37), 0.37);

    p.unitSteps = 2;
    EXPECT_DOUBLE_EQ (p.getStepSnappedValue (0.75), 1.0);
    EXPECT_DOUBLE_EQ (p.getStepSnappedValue (-0.75), -1.0);

    // An infinite step count would store NaN; it is ignored instead.
    p.setAttribute ("unitSteps", infinity);
    p.setValue (0.37);
    EXPECT_DOUBLE_EQ (p.doubleValue(), 0.37);
}

TEST (FloatParameter, BlendingIsUnclamped)
{
    FloatParameter p ("Level", "", 0.0, 0.0, 1.0);
    EXPECT_DOUBLE_EQ ((double) p.interpolateTo (10.0, 0.25), 2.5);

    p.setWeightedMix ({ 1.0, 3.0 }, { 0.25f });   // the missing weight counts as 0
    EXPECT_DOUBLE_EQ (p.doubleValue(), 0.25);
    EXPECT_TRUE (p.valueOverridden);

    p.setWeightedMix ({ 1.0, 3.0 }, { 1.0f, 1.0f });   // the set itself clamps
    EXPECT_DOUBLE_EQ (p.doubleValue(), 1.0);
}

TEST (FloatParameter, Attributes)
{
    FloatParameter p ("Level", "", 0.0);

    const auto names = p.getValidAttributes();
    ASSERT_GE (names.size(), 3);
    EXPECT_EQ (names[names.size() - 3], "ui");
    EXPECT_EQ (names[names.size() - 2], "unitSteps");
    EXPECT_EQ (names[names.size() - 1], "stringDecimals");
    EXPECT_TRUE (names.contains ("alwaysNotify"));

    EXPECT_EQ (p.getAttribute ("ui").toString(), "none");
    for (auto* kind : { "time", "slider", "stepper", "label" })
    {
        p.setAttribute ("ui", kind);
        EXPECT_EQ (p.getAttribute ("ui").toString(), kind);
    }

    // Unknown kinds are ignored but still handled.
    EXPECT_TRUE (p.setAttributeInternal ("ui", "dial"));
    EXPECT_TRUE (p.setAttributeInternal ("ui", "none"));
    EXPECT_EQ (p.defaultUI, FloatParameter::LABEL);

    p.setAttribute ("unitSteps", "4");
    p.setAttribute ("stringDecimals", 1.9);
    EXPECT_DOUBLE_EQ (p.unitSteps, 4.0);
    EXPECT_EQ ((double) p.getAttribute ("unitSteps"), 4.0);
    EXPECT_EQ ((int) p.getAttribute ("stringDecimals"), 1);

    p.setAttribute ("alwaysNotify", true);
    EXPECT_TRUE (p.alwaysNotify);
    EXPECT_FALSE (p.setAttributeInternal ("hexMode", true));

    p.applyDefinition (JSON::parse (R"({"ui": "time", "unitSteps": 2, "min": 0, "max": 5, "default": 1.2})"));
    EXPECT_EQ (p.defaultUI, FloatParameter::TIME);
    EXPECT_TRUE (p.hasRange());
    EXPECT_DOUBLE_EQ (p.doubleValue(), 1.0);
}

TEST (FloatParameter, SavedForm)
{
    FloatParameter p ("Speed", "", 0.0, 0.0, 10.0);
    p.setValue (2.5);

    auto data = p.getJSONData();
    EXPECT_FALSE (data.hasProperty ("customUI")) << "none is not saved";
    EXPECT_FALSE (data.hasProperty ("stringDecimals")) << "3 is not saved";
    EXPECT_FALSE (data.hasProperty ("unitSteps"));
    EXPECT_DOUBLE_EQ ((double) data["value"], 2.5);

    p.customUI = FloatParameter::STEPPER;
    p.defaultUI = FloatParameter::SLIDER;
    p.stringDecimals = 1;
    data = p.getJSONData();
    EXPECT_EQ ((int) data["customUI"], 2);
    EXPECT_EQ ((int) data["stringDecimals"], 1);
    EXPECT_FALSE (data.hasProperty ("defaultUI"));

    // Absent keys load as their defaults; "defaultUI" only when present.
    FloatParameter q ("Speed", "", 0.0);
    q.customUI = FloatParameter::TIME;
    q.stringDecimals = 7;
    q.defaultUI = FloatParameter::LABEL;
    q.loadJSONData (JSON::parse (R"({"value": 1})"));
    EXPECT_EQ (q.customUI, FloatParameter::NONE);
    EXPECT_EQ (q.stringDecimals, 3);
    EXPECT_EQ (q.defaultUI, FloatParameter::LABEL);

    q.loadJSONData (JSON::parse (R"({"defaultUI": 4, "customUI": 9})"));
    EXPECT_EQ (q.defaultUI, FloatParameter::TIME);
    EXPECT_EQ ((int) q.customUI, 9) << "kept as saved; it gives no widget";
    EXPECT_EQ (FloatParameter::getUITypeName (q.customUI), "none");
}

TEST (FloatParameter, SaveLoadRoundTrip)
{
    FloatParameter p ("Speed", "", 0.0, 0.0, 10.0);
    p.saveValueOnly = false;
    p.customUI = FloatParameter::LABEL;
    p.stringDecimals = 5;
    p.setValue (2.125);
    p.setRange (-1.0, 8.0);

    FloatParameter fresh ("Speed", "", 0.0);
    lumivar::test::expectRoundTrip (p, fresh);
    EXPECT_EQ (fresh.customUI, FloatParameter::LABEL);
    EXPECT_EQ (fresh.stringDecimals, 5);
    EXPECT_TRUE (fresh.hasRange());
    EXPECT_DOUBLE_EQ ((double) fresh.maximumValue, 8.0);

    // Value-only form: the range stays out of the file.
    FloatParameter v ("Level", "", 0.5, 0.0, 1.0);
    v.setValue (0.75);
    EXPECT_FALSE (v.getJSONData().hasProperty ("minValue"));
    FloatParameter vFresh ("Level", "", 0.5, 0.0, 1.0);
    lumivar::test::expectRoundTrip (v, vFresh);
}
