#include "Modules/juce_ondrelui/controllable/parameter/KindTestHelpers.h"

using namespace juce;
using lumivar::test::list;

namespace
{
const double intNotANumber = std::numeric_limits<double>::quiet_NaN();
const double intInfinity = std::numeric_limits<double>::infinity();
const int intLowest = std::numeric_limits<int>::min(), intHighest = std::numeric_limits<int>::max();

/** Gives the tests the raw store, as code holding the value lock may call it. */
struct RawIntParameter : public IntParameter
{
    RawIntParameter() : IntParameter ("Count", "", 7) {}
    void store (var v)
    {
        const SpinLock::ScopedLockType sl (valueLock);
        storeValue (v);
    }
};
} // namespace

TEST (IntParameter, ConversionTable)
{
    struct { const char* what; int min, max; var input; int expected; } cases[] = {
        { "truncated, not rounded",       intLowest, intHighest, 2.9,           2 },
        { "truncated toward zero",        intLowest, intHighest, -2.9,          -2 },
        { "NaN becomes 0",                intLowest, intHighest, intNotANumber,           0 },
        { "NaN then limited",             5,      10,      intNotANumber,           5 },
        { "+inf goes to the maximum",     intLowest, intHighest, intInfinity,           intHighest },
        { "-inf goes to the minimum",     intLowest, intHighest, -intInfinity,          intLowest },
        { "+inf within a range",          0,      10,      intInfinity,           10 },
        { "beyond 32 bits",               intLowest, intHighest, 1.0e20,        intHighest },
        { "above range",                  0,      10,      12,            10 },
        { "below range",                  0,      10,      -3,            0 },
        { "largest int",                  intLowest, intHighest, intHighest,       intHighest },
        { "beyond float precision",       intLowest, intHighest, 16777217,      16777217 },
        { "int64",                        intLowest, intHighest, (int64) 1 << 40, intHighest },
        { "text with a leading number",   intLowest, intHighest, "12abc",       12 },
        { "text without a number",        intLowest, intHighest, "abc",         0 },
        { "bool",                         intLowest, intHighest, true,          1 },
        { "array reads as 0",             intLowest, intHighest, list ({ 3 }),  0 },
    };

    for (auto& c : cases)
    {
        IntParameter p ("Count", "", c.min == intLowest ? 0 : c.min, c.min, c.max);
        p.setValue (c.input, false, true);

        const var v = p.getValue();
        EXPECT_TRUE (v.isInt()) << c.what;
        EXPECT_EQ ((int) v, c.expected) << c.what;
    }

    // Bounds wider than 32 bits (set as doubles) must not make the truncation undefined.
    IntParameter wide ("Count", "", 0);
    wide.setRange (-1.0e20, 1.0e20);
    wide.setValue (intInfinity);
    EXPECT_EQ (wide.intValue(), intHighest);
    wide.setValue (-intInfinity);
    EXPECT_EQ (wide.intValue(), intLowest);
}

TEST (IntParameter, RawStore)
{
    struct { const char* what; var input; int expected; } cases[] = {
        { "text as atoi reads it",      "12abc",          12 },
        { "blanks and a sign",          "  -7x",          -7 },
        { "text overflowing 32 bits",   "99999999999",    intHighest },
        { "text below 32 bits",         "-99999999999",   intLowest },
        { "text without digits",        "x12",            0 },
        { "double beyond 32 bits",      1.0e20,           intHighest },
        { "NaN",                        intNotANumber,              0 },
        { "array is ignored",           list ({ 1, 2 }),  7 },
        { "object is ignored",          var (new DynamicObject()), 7 },
    };

    for (auto& c : cases)
    {
        RawIntParameter p;
        p.store (c.input);
        EXPECT_TRUE (p.getValue().isInt()) << c.what;
        EXPECT_EQ (p.intValue(), c.expected) << c.what;
    }
}

TEST (IntParameter, RangeNeedsOneBound)
{
    EXPECT_FALSE (IntParameter ("A", "", 0).hasRange());
    EXPECT_TRUE (IntParameter ("B", "", 0, 0).hasRange());
    EXPECT_TRUE (IntParameter ("C", "", 0, intLowest, 10).hasRange());

    IntParameter p ("D", "", 0, 0, 10);
    EXPECT_FALSE (p.editorRebuildsOnRange);
    EXPECT_TRUE (p.automationAvailable);
    p.clearRange();
    EXPECT_FALSE (p.hasRange());
}

TEST (IntParameter, Blending)
{
    IntParameter p ("Count", "", 0, 0, 3);
    EXPECT_EQ ((int) p.interpolateTo (10, 0.55), 5) << "single precision, truncated, not clamped";
    EXPECT_TRUE (p.interpolateTo (10, 0.55).isInt());
    EXPECT_EQ ((int) p.interpolateTo (intNotANumber, 1.0), 0);

    p.setWeightedMix ({ 4, 6 }, { 0.3f });
    EXPECT_EQ (p.intValue(), 1);

    p.setWeightedMix ({ 4, 6 }, { 0.5f, 0.5f });
    EXPECT_EQ (p.intValue(), 3) << "the set clamps the mix";
}

TEST (IntParameter, HexModeSavedAndAttribute)
{
    IntParameter p ("Universe", "", 1, 0, 32767);
    EXPECT_FALSE ((bool) p.getJSONData()["hexMode"]);
    EXPECT_TRUE (p.getJSONData().hasProperty ("hexMode")) << "always written";

    p.setAttribute ("hexMode", 1);
    EXPECT_TRUE (p.hexMode);
    EXPECT_TRUE ((bool) p.getAttribute ("hexMode"));
    EXPECT_EQ (p.getValidAttributes()[p.getValidAttributes().size() - 1], "hexMode");

    p.loadJSONData (JSON::parse (R"({"value": 4})"));
    EXPECT_FALSE (p.hexMode) << "absent means false";
    EXPECT_EQ (p.intValue(), 4);
}

TEST (IntParameter, SaveLoadRoundTrip)
{
    IntParameter p ("Channel", "", 1, 1, 512);
    p.customizable = true;
    p.hexMode = true;
    p.setValue (300);
    p.setRange (1, 256);

    IntParameter fresh ("Channel", "", 1, 1, 512);
    fresh.customizable = true;
    lumivar::test::expectRoundTrip (p, fresh);
    EXPECT_TRUE (fresh.hexMode);
    EXPECT_EQ (fresh.intValue(), 256);
    EXPECT_EQ ((int) fresh.maximumValue, 256);

    // Only a minimum: written without "maxValue", still a range when read back.
    IntParameter m ("Offset", "", 0, -5);
    m.customizable = true;
    m.setValue (-9);
    EXPECT_FALSE (m.getJSONData().hasProperty ("maxValue"));
    IntParameter mFresh ("Offset", "", 0);
    mFresh.customizable = true;
    lumivar::test::expectRoundTrip (m, mFresh);
    EXPECT_TRUE (mFresh.hasRange());
}
