/*
 * Follows channel levels to the DMX bytes that recording interfaces receive. The first tests check
 * the conversion from level to one or two bytes, and the engine's float version against the double
 * one. The others build a small patched world, set test values, run a cycle and read the outputs
 * back, so a level passes through range, inversion, curve, priority and patch corrections on the
 * way. Levels must be set before runCycle and bytes read after it.
 */
#include "ChannelOutputWorld.h"
#include "Definitions/ChannelValue/ChannelOutput.h"

#include <limits>

using namespace juce;
using namespace lumivar::test;

namespace
{
    struct PhysicalOutput : public ::testing::Test, public ChannelOutputWorld
    {
        PhysicalOutput()
        {
            di = addRecordingInterface ("Out");
            fixture = addFixture();
            // With the fixture at address 10, its DMX channel n comes out at 10 + n - 1: channel 1
            // at output 10, channel 3 at output 12.
            patchAt10 = patchOn (fixture, di, 10);
            sf = addSubFixture (fixture);
        }

        DMXInterface* di = nullptr;
        Fixture* fixture = nullptr;
        FixturePatch* patchAt10 = nullptr;
        SubFixture* sf = nullptr;
    };
}

TEST (DMXConversionTest, EightAndSixteenBitTable)
{
    struct Case { double value; bool sixteen; std::vector<int> bytes; };
    // Two bytes go out high byte first: 0.75 * 65535 rounds to 49151, which is 191 * 256 + 255.
    const Case cases[] {
        { 0.6,   false, { 153 } },
        { 0.25,  false, { 64 } },          // 63.75
        { 0.998, false, { 254 } },         // 254.49
        { 1.0,   false, { 255 } },
        { 0.0,   false, { 0 } },
        { 0.5,   true,  { 128, 0 } },      // 32767.5 rounds up
        { 0.2,   true,  { 51, 51 } },      // 13107
        { 0.75,  true,  { 191, 255 } },    // 49151.25
        { 1.0,   true,  { 255, 255 } },
        // Overshoots and non-numbers are bounded before they become bytes.
        { -0.3,  false, { 0 } },
        { 1.7,   false, { 255 } },
        { -2.0,  true,  { 0, 0 } },
        { 3.0,   true,  { 255, 255 } },
        { std::nan (""), false, { 0 } },
        { std::nan (""), true,  { 0, 0 } },
    };

    for (auto& k : cases)
    {
        const auto got = SubFixturePhysicalChannel::toDMXBytes (k.value, k.sixteen);
        EXPECT_EQ (std::vector<int> (k.bytes), std::vector<int> (got.begin(), got.end()))
            << k.value << (k.sixteen ? " 16-bit" : " 8-bit");
    }
}

TEST (DMXConversionTest, RoundsEveryHalfStepAndItsNeighboursAsStdRound)
{
    for (bool sixteen : { false, true })
    {
        const double scale = sixteen ? 65535.0 : 255.0;
        const int halves = (int) (2 * scale);
        // An even h is a whole step and an odd h lies halfway between two, where rounding turns
        // over. The 16-bit stride of 61 is odd, so it meets both kinds without walking all 131071
        // points.
        for (int h = 0; h <= halves; h += sixteen ? 61 : 1)
        {
            const double half = h / (2 * scale);
            // The closest doubles below and above the point must fall on the right side too. At
            // the two ends they also step just outside 0 to 1.
            for (double v : { std::nextafter (half, -1.0), half, std::nextafter (half, 2.0) })
            {
                // Bounds the reference value to 0 to 1 in the test itself, so that std::round is
                // the only rounding it relies on.
                const double d = v > 0.0 ? std::min (v, 1.0) : 0.0;
                const int w = (int) std::round (d * scale);
                const std::vector<int> expected = sixteen ? std::vector<int> { w / 256, w % 256 } : std::vector<int> { w };
                int bytes[2] {};
                // This overload fills the caller's array and returns how many bytes it wrote; only
                // that many are compared.
                const int n = SubFixturePhysicalChannel::toDMXBytes (v, sixteen, bytes);
                EXPECT_EQ (expected, std::vector<int> (bytes, bytes + n)) << v << (sixteen ? " 16-bit" : " 8-bit");
            }
        }
    }
}

TEST (DMXConversionTest, TheEngineFloatConversionRoundsAsStdRoundAtEveryHalfStep)
{
    // The engine's conversion skips round's correction step; for a float
    // value that must change no byte, at the half steps above all.
    for (bool sixteen : { false, true })
    {
        const double scale = sixteen ? 65535.0 : 255.0;
        const int halves = (int) (2 * scale);
        for (int h = 0; h <= halves; h += sixteen ? 7 : 1)
        {
            // The cast gives the float nearest to the half step, which is seldom the half step
            // itself, so its float neighbours are tried as well.
            const float half = (float) (h / (2 * scale));
            for (float v : { std::nextafter (half, -1.0f), half, std::nextafter (half, 2.0f) })
            {
                int expected[2] {}, got[2] {};
                const int n = SubFixturePhysicalChannel::toDMXBytes ((double) v, sixteen, expected);
                // Stops at a differing byte count, since the comparison below takes n bytes from
                // both arrays.
                ASSERT_EQ (n, ChannelOutput::toBytes (v, sixteen, got));
                EXPECT_EQ (std::vector<int> (expected, expected + n), std::vector<int> (got, got + n))
                    << v << (sixteen ? " 16-bit" : " 8-bit");
            }
        }
    }

    // Levels outside 0 to 1 and non-numbers must be bounded alike by both conversions.
    for (float v : { -0.5f, 1.5f, std::nanf (""), std::numeric_limits<float>::infinity() })
        for (bool sixteen : { false, true })
        {
            int expected[2] {}, got[2] {};
            const int n = SubFixturePhysicalChannel::toDMXBytes ((double) v, sixteen, expected);
            ChannelOutput::toBytes (v, sixteen, got);
            EXPECT_EQ (std::vector<int> (expected, expected + n), std::vector<int> (got, got + n)) << v;
        }
}

TEST_F (PhysicalOutput, AChannelAloneOnItsDMXChannelWritesWhatItsPhysicalChannelWould)
{
    // The same channels on a fixture with one plain patch (each channel
    // writes its bytes itself) and on one with two patches (its physical
    // channels write them).
    auto* di2 = addRecordingInterface ("Second");
    auto* di3 = addRecordingInterface ("Third");
    auto* routed = addFixture();
    patchOn (routed, di2, 10);
    patchOn (routed, di3, 30);
    auto* routedSf = addSubFixture (routed);

    Automation curve;
    curve.range->setEnabled (false);
    for (auto* k : { curve.addKey (0.0f, 0.2f), curve.addKey (1.0f, 0.9f) })
        k->easingType->setValueWithData ((int) Easing::LINEAR);

    struct Case { const char* type; int dmx; int fine; double from, to; bool invert; bool withCurve; };
    const Case cases[] {
        { "Intensity", 1, 0, 0.0, 1.0, false, false },
        { "Pan",       2, 1, 0.0, 1.0, false, false },
        { "Tilt",      4, 0, 0.0, 1.0, true,  false },
        { "Zoom",      5, 0, 64.0 / 255.0, 127.0 / 255.0, false, false },
        { "Iris",      6, 2, 0.1, 0.7, true,  false },
        { "Focus",     9, 0, 0.0, 1.0, false, true },
    };

    std::vector<std::pair<SubFixtureChannel*, SubFixtureChannel*>> pairs;
    for (auto& k : cases)
    {
        // Both channels of a pair get the same type, position, range, inversion and curve, so a
        // differing byte can come only from the path it took.
        auto* direct = addLogical (sf, k.type, addPhysical (fixture, k.dmx, k.fine));
        auto* viaPhysical = addLogical (routedSf, k.type, addPhysical (routed, k.dmx, k.fine));
        for (auto* c : { direct, viaPhysical })
        {
            c->setDmxRange (k.from, k.to);
            c->invertOutput = k.invert;
            c->outCurve = k.withCurve ? &curve : nullptr;
        }
        pairs.push_back ({ direct, viaPhysical });
    }

    // Two channels on one DMX channel never write directly: priority decides.
    auto* shared = addPhysical (fixture, 12);
    auto* colour = addLogical (sf, "Color", shared);
    auto* gobo = addLogical (sf, "Gobo 1", shared);
    colour->logicalPriority = 2;
    // The colour gets at most 0.5 below, so a win by the gobo's 0.8 would always show.
    gobo->setTestValue (0.8);

    for (double v : { 0.0, 0.2, 1.0 / 3.0, 0.5, 0.998, 1.0 })
    {
        for (auto& [direct, viaPhysical] : pairs)
        {
            direct->setTestValue (v);
            viaPhysical->setTestValue (v);
        }
        colour->setTestValue (v * 0.5);
        runCycle();

        for (auto& [direct, viaPhysical] : pairs)
        {
            // Without this check the two sides could take the same path, and their equal bytes
            // would prove nothing.
            ASSERT_EQ (di, direct->directTarget);
            ASSERT_EQ (nullptr, viaPhysical->directTarget);
        }
        // Outputs 10 to 20 leave out 21, where the shared channel of the first fixture writes and
        // the routed fixture has nothing.
        EXPECT_EQ (bytes (di, 10, 20), bytes (di2, 10, 20)) << v;
        EXPECT_EQ (bytes (di2, 10, 20), bytes (di3, 30, 40)) << v;
        EXPECT_EQ (nullptr, colour->directTarget);
        EXPECT_EQ (SubFixturePhysicalChannel::toDMXBytes (v * 0.5, false)[0], di->getOutputValue (21)) << "the higher priority wins";
    }

    // A released channel sends 0 on either path.
    for (auto& [direct, viaPhysical] : pairs)
    {
        direct->clearTestValue();
        viaPhysical->clearTestValue();
    }
    runCycle();
    EXPECT_EQ (bytes (di, 10, 20), bytes (di2, 10, 20));
    // Zero is sent for the inactive channel itself and not run through inversion or curve, which
    // would turn it into 255 for Tilt and 51 for Focus.
    EXPECT_EQ (std::vector<int> (11, 0), bytes (di2, 10, 20));

    // A second patch ends the direct writing; both patches then get the bytes.
    auto* second = patchOn (fixture, di3, 60);
    for (auto& [direct, viaPhysical] : pairs)
        direct->setTestValue (0.6);
    runCycle();
    EXPECT_EQ (nullptr, pairs.front().first->directTarget);
    EXPECT_EQ (bytes (di, 10, 20), bytes (di3, 60, 70));
    fixture->patchs.removeItem (second, false);

    for (auto& [direct, viaPhysical] : pairs)
    {
        // The curve is a local of this test, while the channels belong to the fixture and outlive
        // it.
        direct->outCurve = nullptr;
        viaPhysical->outCurve = nullptr;
    }
}

TEST_F (PhysicalOutput, SubFixturesGiveTheirBytesThroughTheCycleAndBlackoutZeroesOnlyTheReactingChannel)
{
    auto* intensity = addLogical (sf, "Intensity", addPhysical (fixture, 1));
    auto* pan = addLogical (sf, "Pan", addPhysical (fixture, 2, 1));
    auto* tilt = addLogical (sf, "Tilt", addPhysical (fixture, 4));
    tilt->invertOutput = true;

    intensity->setTestValue (0.6);
    pan->setTestValue (0.5);
    tilt->setTestValue (0.2);
    runCycle();

    // 0.6 * 255 = 153 at output 10, 0.5 in two bytes at 11 and 12, and 1 - 0.2 = 0.8 giving 204 at
    // 13. Outputs 9 and 14 show that nothing spills over.
    EXPECT_EQ ((std::vector<int> { 0, 153, 128, 0, 204, 0 }), bytes (di, 9, 14));

    InputPanel::getInstance()->blackOut->setValue (true);
    // Looked at before the cycle, which computes the dirty channels.
    EXPECT_TRUE (intensity->isDirty) << "the blackout recomputes the reacting channels";
    EXPECT_FALSE (pan->isDirty);
    runCycle();
    EXPECT_EQ ((std::vector<int> { 0, 0, 128, 0, 204, 0 }), bytes (di, 9, 14));

    InputPanel::getInstance()->blackOut->setValue (false);
    runCycle();
    // The test value was never touched, so lifting the blackout alone brings the level back.
    EXPECT_EQ (153, di->getOutputValue (10));
}

TEST_F (PhysicalOutput, HighestPriorityActiveChannelWinsAndLastWrittenAmongEquals)
{
    auto* pc = addPhysical (fixture, 1);
    auto* colour = addLogical (sf, "Color", pc);
    auto* gobo = addLogical (sf, "Gobo 1", pc);
    colour->logicalPriority = 1;
    gobo->logicalPriority = 2;

    gobo->setTestValue (0.2);
    colour->setTestValue (0.6);      // written last, lower priority
    runCycle();
    // The gobo's 0.2 * 255 = 51 stands although the colour's 153 came later.
    EXPECT_EQ (51, di->getOutputValue (10));
    EXPECT_EQ (gobo, pc->getWinner());

    colour->logicalPriority = 2;
    // Both flags are needed: dirty gets the channel computed, and force gets its unchanged 0.6
    // written again, which makes it the latest writer.
    colour->forceOutput = true;
    colour->isDirty = true;
    runCycle();
    EXPECT_EQ (153, di->getOutputValue (10)) << "same priority: the one written last";

    gobo->forceOutput = true;
    gobo->isDirty = true;
    runCycle();
    EXPECT_EQ (51, di->getOutputValue (10));

    // An inactive channel never wins; with no active one the channel sends 0.
    colour->clearTestValue();
    gobo->clearTestValue();
    runCycle();
    EXPECT_EQ (nullptr, pc->getWinner());
    EXPECT_EQ (0, di->getOutputValue (10));
}

TEST_F (PhysicalOutput, DMXRangeInvertCurveAndCorrectionsPerPatch)
{
    auto* pc = addPhysical (fixture, 3);
    auto* c = addLogical (sf, "Zoom", pc);
    c->setDmxRange (64.0 / 255.0, 127.0 / 255.0);
    c->setTestValue (0.2);
    runCycle();
    EXPECT_EQ (77, di->getOutputValue (12)) << "64 + 63 * 0.2 = 76.6";

    // A second patch on another interface, with two chained corrections.
    auto* di2 = addRecordingInterface ("Second");
    auto* second = patchOn (fixture, di2, 100);
    // Back to the full range, so the numbers below show the corrections alone.
    c->setDmxRange (0, 1);

    auto* invertAndOffset = second->corrections.addItem (nullptr, var(), false);
    invertAndOffset->subFixtureId->setValue (0);
    invertAndOffset->channelType->setTargetContainer (c->channelType);
    invertAndOffset->invertChannel->setValue (true);
    // Within one correction the inversion comes before the offset. The other order would give 1 -
    // (0.4 + 0.2) = 0.4 here, and 153 after the second inversion instead of 51.
    invertAndOffset->offsetValue->setValue (0.2f);

    auto* invertAgain = second->corrections.addItem (nullptr, var(), false);
    invertAgain->subFixtureId->setValue (0);
    invertAgain->channelType->setTargetContainer (c->channelType);
    invertAgain->invertChannel->setValue (true);

    // Aimed at Pan, so its offset must not reach the Zoom channel.
    auto* otherType = second->corrections.addItem (nullptr, var(), false);
    otherType->channelType->setTargetContainer (channelType ("Pan"));
    otherType->offsetValue->setValue (0.5f);

    c->setTestValue (0.4);
    runCycle();
    EXPECT_EQ (102, di->getOutputValue (12)) << "first patch uncorrected: 0.4";
    EXPECT_EQ (51, di2->getOutputValue (102)) << "1 - 0.4 + 0.2 = 0.8, inverted again 0.2";

    second->corrections.removeItem (invertAgain, false);
    // The test value is still 0.4, so a new write has to be forced for the changed corrections to
    // show.
    c->forceOutput = true;
    c->isDirty = true;
    runCycle();
    // With the second inversion gone, 0.8 * 255 = 204 goes out.
    EXPECT_EQ (204, di2->getOutputValue (102));

    // Inversion and an overshooting out curve of the channel itself: the
    // byte is bounded instead of wrapping below zero.
    Automation overshoot;
    overshoot.range->setEnabled (false);
    for (auto* k : { overshoot.addKey (0.0f, -0.5f), overshoot.addKey (1.0f, 1.0f) })
        k->easingType->setValueWithData ((int) Easing::LINEAR);
    // Confirms that the curve really goes below zero: -0.5 + 1.5 * 0.1. A curve bounded by itself
    // would leave nothing for the byte limit to do.
    ASSERT_NEAR (-0.35, overshoot.getValueAtPosition (0.1), 1e-6);
    c->outCurve = &overshoot;
    FixtureOutputPlan::markStale (fixture);   // as the fixture's builder does for its channels
    c->invertOutput = true;
    c->setTestValue (0.9);      // inverted 0.1, curve -0.35
    runCycle();
    // Unbounded, -0.35 * 255 is about -89, which would wrap to 167 as a byte.
    EXPECT_EQ (0, di->getOutputValue (12));
    // The curve ends with this test, the channel later.
    c->outCurve = nullptr;
}

TEST_F (PhysicalOutput, UnpatchedAndInterfacelessPatchesSendNothing)
{
    auto* c = addLogical (sf, "Iris", addPhysical (fixture, 1));
    // One patch now has an interface but address 0, and the one added below has an address but no
    // interface; neither may send.
    patchAt10->address->setValue (0);
    auto* noInterface = fixture->patchs.addItem (nullptr, var(), false);
    noInterface->address->setValue (20);

    // Takes out whatever was recorded so far, so the last check sees the writes of this cycle
    // alone.
    deviceOf (di)->takeWrites();
    c->setTestValue (0.5);
    runCycle();
    EXPECT_TRUE (deviceOf (di)->takeWrites().empty());
}
