/*
 * Checks the easing curves that shape the value between two keys. Easings are built through the
 * factory, given their keys with updateKeys, and then read in two ways: getValueBetween takes the
 * end values and the length as arguments, while getValue works from the keys stored in the easing.
 * The tests cover plain values, empty and reversed segments, and handles that are edited or
 * rescaled after the keys were set. Expected numbers are worked out by hand, so a change to a
 * formula or a default handle shows up here.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>

using namespace juce;

namespace
{
    // The type must be a valid one: Easing::create returns null for an unknown type, and the
    // result is used at once without a check.
    std::unique_ptr<Easing> makeEasing (int type, Point<float> start, Point<float> end)
    {
        std::unique_ptr<Easing> e (Easing::create (type));
        e->updateKeys (start, end, false);
        return e;
    }

    // Works only for a Point2DParameter; the cast result is not tested, so any other parameter
    // would crash here.
    Point<float> pointOf (Controllable* p)
    {
        auto* pp = dynamic_cast<Point2DParameter*> (p);
        return { pp->x, pp->y };
    }
}

TEST (Easing, ValueTableOverUnitSegment)
{
    struct Case { int type; double w; double expected; };
    // Each w is the fraction of the way through a segment that rises from 0 to 1 over length 1.
    // Bounce at 0.5 is on its second arc: 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75 = 0.765625. Hold
    // stays on the start value until w is exactly 1.
    const Case cases[] =
    {
        { Easing::LINEAR,  0.25,  0.25 },
        { Easing::HOLD,    0.999, 0.0 },
        { Easing::HOLD,    1.0,   1.0 },
        { Easing::BOUNCE,  0.3,   7.5625 * 0.09 },
        { Easing::BOUNCE,  0.5,   0.765625 },
        { Easing::BOUNCE,  1.0,   1.0 },
        { Easing::SINE,    0.25,  0.5 },    // 0.25 + 0.25 sin(pi / 2)
        { Easing::SINE,    0.5,   0.5 },
        { Easing::ELASTIC, 0.0,   0.0 },
        { Easing::ELASTIC, 0.25,  0.7989751267 },
        { Easing::ELASTIC, 0.5,   0.9483565624 },
        { Easing::ELASTIC, 1.0,   1.0 },
        { Easing::STEPS,   0.2,   0.0 },    // default step 0.75 over length 1: two steps
        { Easing::STEPS,   0.6,   0.5 },
        { Easing::STEPS,   1.0,   1.0 },
        { Easing::BEZIER,  0.25,  0.1667792643 },
        { Easing::BEZIER,  0.5,   0.5 },
        { Easing::BEZIER,  0.0,   0.0 },
        { Easing::BEZIER,  1.0,   1.0 },
    };

    for (auto& c : cases)
    {
        auto e = makeEasing (c.type, { 0, 0 }, { 1, 1 });
        const String what = Easing::getTypeNames()[c.type] + " at " + String (c.w);
        EXPECT_NEAR (e->getValueBetween (c.w, 0.0, 1.0, 1.0), c.expected, 1e-6) << what;
        // The float reading must agree with the double one, but gets a tolerance ten times wider
        // for its rounding.
        EXPECT_NEAR (e->getValue ((float) c.w), c.expected, 1e-5) << what << " (float)";
    }
}

TEST (Easing, StepsOfAChosenSize)
{
    // The rise from 2 to 6 makes each of the four steps worth 1. At 0.26, 0.26 * 4 = 1.04 has
    // passed one step, giving 3; at 0.99 three steps are passed, giving 5, and 6 is reached only
    // at the end.
    auto e = makeEasing (Easing::STEPS, { 0, 2 }, { 1, 6 });
    dynamic_cast<StepEasing*> (e.get())->stepSize->setPoint (0.3f, 0.0f);

    // ceil(1 / 0.3) = 4 steps of a quarter of the rise.
    const double expected[] = { 2, 2, 3, 4, 5, 6 };
    const double at[] = { 0.0, 0.24, 0.26, 0.5, 0.99, 1.0 };
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR (e->getValueBetween (at[i], 2.0, 6.0, 1.0), expected[i], 1e-9) << at[i];
}

TEST (Easing, EmptySegmentNeverDivides)
{
    // Runs through the type numbers from 0 up to TYPE_MAX, so a newly added easing is covered
    // without touching this test.
    for (int type = 0; type < Easing::TYPE_MAX; ++type)
    {
        std::unique_ptr<Easing> e (Easing::create (type));
        e->updateKeys ({ 3, 0.4f }, { 3, 0.4f }, false);

        const double v = e->getValueBetween (0.5, 0.4, 0.4, 0.0);
        EXPECT_TRUE (std::isfinite (v)) << Easing::getTypeNames()[type];
        EXPECT_TRUE (std::isfinite (e->getValue (0.5f))) << Easing::getTypeNames()[type];

        if (type == Easing::NOISE || type == Easing::PERLIN || type == Easing::ELASTIC || type == Easing::STEPS)
        {
            // With length 0 these four return the start value even when the end value differs,
            // here 0.4 and not something between 0.4 and 0.9.
            EXPECT_DOUBLE_EQ (e->getValueBetween (0.5, 0.4, 0.9, 0.0), 0.4) << Easing::getTypeNames()[type];
        }
    }

    EXPECT_EQ (Easing::create (-1), nullptr);
    EXPECT_EQ (Easing::create (Easing::TYPE_MAX), nullptr);
}

TEST (Easing, ReversedSegmentIsRefused)
{
    auto e = makeEasing (Easing::ELASTIC, { 0, 0 }, { 2, 1 });
    // The end key at x = 4 lies before the start key at x = 5, so the call must change nothing.
    // Had it been half applied, previousLength would have taken over the old length of 2.
    e->updateKeys ({ 5, 0 }, { 4, 1 }, false);

    EXPECT_EQ (e->start, Point<float> (0, 0));
    EXPECT_EQ (e->end, Point<float> (2, 1));
    EXPECT_FLOAT_EQ (e->length, 2.0f);
    EXPECT_FLOAT_EQ (e->previousLength, 0.0f);
}

TEST (Easing, CubicDefaultsCoefficientsAndSplit)
{
    auto e = makeEasing (Easing::BEZIER, { 0, 1 }, { 2, 3 });
    auto* cubic = dynamic_cast<CubicEasing*> (e.get());

    // Anchors are offsets from their own key, and by default reach 0.3 of the length inwards: 0.3
    // * 2 = 0.6. The second one therefore stands at x = 2 - 0.6 = 1.4.
    EXPECT_EQ (pointOf (cubic->anchor1), Point<float> (0.6f, 0.0f));
    EXPECT_EQ (pointOf (cubic->anchor2), Point<float> (-0.6f, 0.0f));

    // The coefficients are for x scaled to 0..1, where the handles lie at 0.3 and 0.7: cx = 3 *
    // 0.3 = 0.9, bx = 3 * (0.7 - 0.3) - 0.9 = 0.3, ax = 1 - 0.9 - 0.3 = -0.2.
    const auto c = cubic->getCoefficients();
    EXPECT_NEAR (c.cx, 0.9, 1e-6);
    EXPECT_NEAR (c.bx, 0.3, 1e-6);
    EXPECT_NEAR (c.ax, -0.2, 1e-6);
    EXPECT_NEAR (CubicEasing::findParameterForX (c, 0.5), 0.5, 1e-12);
    EXPECT_NEAR (e->getValueBetween (0.5, 1.0, 3.0, 2.0), 2.0, 1e-9);

    // Splitting at the start: the left part collapses onto P0, the right one is the whole curve.
    const auto split = cubic->getSplitPoints (0.0f);
    ASSERT_EQ (split.size(), 4);
    EXPECT_EQ (split[0], Point<float> (0, 1));
    EXPECT_EQ (split[1], Point<float> (0, 1));
    EXPECT_EQ (split[2], Point<float> (0.6f, 1.0f));
    EXPECT_EQ (split[3], Point<float> (1.4f, 3.0f));

    // An edited anchor reshapes the cached curve at once.
    cubic->anchor1->setPoint (0.6f, 3.0f);
    EXPECT_GT (e->getValueBetween (0.25, 1.0, 3.0, 2.0), 2.0);
    EXPECT_GT (e->getValue (0.25f), 2.0f);

    // The curve overshoots its end key but stays below its handle.
    EXPECT_FLOAT_EQ (e->getBounds (true).getBottom(), 4.0f);
    EXPECT_GT (e->getBounds (false).getBottom(), 3.0f);
    EXPECT_LT (e->getBounds (false).getBottom(), 4.0f);
}

TEST (Easing, MovingAKeyRescalesOnlyElasticAndSteps)
{
    std::vector<std::unique_ptr<Easing>> easings;
    std::map<int, Point<float>> before;
    for (int type : { (int) Easing::ELASTIC, (int) Easing::STEPS, (int) Easing::BEZIER, (int) Easing::SINE, (int) Easing::NOISE, (int) Easing::PERLIN })
    {
        easings.push_back (makeEasing (type, { 0, 0 }, { 2, 1 }));
        // Remembers the first handle while the length is still 2, to compare with after the end
        // key has moved to 4.
        before[type] = pointOf (easings.back()->controllables[0]);
    }

    for (auto& e : easings)
        e->updateKeys ({ 0, 0 }, { 4, 1 }, false);

    for (auto& e : easings)
    {
        const auto p = pointOf (e->controllables[0]);
        // Elastic and steps keep their handle in proportion to the length, so its x doubles; the
        // others keep the x they had.
        const bool rescaled = e->type == Easing::ELASTIC || e->type == Easing::STEPS;
        EXPECT_FLOAT_EQ (p.x, rescaled ? before[e->type].x * 2.0f : before[e->type].x) << Easing::getTypeNames()[e->type];
    }
}

TEST (Easing, NoiseAndPerlinFollowTheirTapers)
{
    for (int type : { (int) Easing::NOISE, (int) Easing::PERLIN })
    {
        auto e = makeEasing (type, { 0, 0 }, { 1, 1 });
        auto* t1 = dynamic_cast<Point2DParameter*> (e->controllables[0]);
        EXPECT_EQ (pointOf (t1), Point<float> (0.25f, 0.2f));

        // Amplitude 0: a straight line.
        t1->setPoint (0.25f, 0.0f);
        for (double w : { 0.1, 0.5, 0.9 })
            EXPECT_NEAR (e->getValueBetween (w, 0.0, 1.0, 1.0), w, 1e-9);

        // Noise never strays farther than the amplitude, and fades to nothing at both keys.
        t1->setPoint (0.25f, 0.5f);
        // Guards the bound check below, which a perfectly straight line would pass as well.
        bool anyNoise = false;
        for (int i = 0; i <= 100; ++i)
        {
            const double w = i / 100.0;
            const double v = e->getValueBetween (w, 0.0, 1.0, 1.0);
            EXPECT_LE (std::abs (v - w), 0.5 + 1e-9);
            anyNoise = anyNoise || std::abs (v - w) > 1e-3;
        }
        EXPECT_TRUE (anyNoise);
        EXPECT_NEAR (e->getValueBetween (0.0, 0.0, 1.0, 1.0), 0.0, 1e-9);
        EXPECT_NEAR (e->getValueBetween (1.0, 0.0, 1.0, 1.0), 1.0, 1e-9);
    }
}

TEST (Easing, PerlinIsRepeatableAndCountsOctaves)
{
    auto a = makeEasing (Easing::PERLIN, { 0, 0 }, { 3, 1 });
    auto b = makeEasing (Easing::PERLIN, { 0, 0 }, { 3, 1 });
    // Two separate objects with equal settings must agree exactly, so the noise may not depend on
    // a random seed or on the instance.
    for (double w : { 0.13, 0.5, 0.77 })
        EXPECT_DOUBLE_EQ (a->getValueBetween (w, 0.0, 1.0, 3.0), b->getValueBetween (w, 0.0, 1.0, 3.0));

    dynamic_cast<PerlinEasing*> (b.get())->offset->setValue (3.5);
    bool differs = false;
    for (double w : { 0.13, 0.5, 0.77 })
        differs = differs || a->getValueBetween (w, 0.0, 1.0, 3.0) != b->getValueBetween (w, 0.0, 1.0, 3.0);
    EXPECT_TRUE (differs);

    // The sign is ignored, zero still gives one octave, and a huge input is capped at maxOctaves,
    // which bounds the work for each value.
    EXPECT_EQ (PerlinEasing::octavesFor (0.25f), 3);
    EXPECT_EQ (PerlinEasing::octavesFor (-0.25f), 3);
    EXPECT_EQ (PerlinEasing::octavesFor (0.0f), 1);
    EXPECT_EQ (PerlinEasing::octavesFor (1.0e9f), PerlinEasing::maxOctaves);
}
