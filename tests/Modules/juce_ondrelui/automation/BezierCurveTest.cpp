/*
 * Checks a cubic Bezier curve against values worked out by hand: points on it, both derivatives,
 * the roots of its derivative on each axis, its extreme points and its bounding box. A braced list
 * becomes an array of control points, the curve is built from that, and two helpers compare the
 * results within a tolerance. The order of the returned points is part of what is tested, since
 * lists are compared index by index.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>

using namespace juce;

namespace
{
    using Points = Array<Point<float>>;

    Points pts (std::initializer_list<Point<float>> list)
    {
        Points result;
        for (auto& p : list)
            result.add (p);
        return result;
    }

    void expectPoint (Point<float> actual, Point<float> expected, const std::string& what, float tolerance = 1e-5f)
    {
        EXPECT_NEAR (actual.x, expected.x, tolerance) << what;
        EXPECT_NEAR (actual.y, expected.y, tolerance) << what;
    }

    void expectPoints (const Array<Point<float>>& actual, const Array<Point<float>>& expected, const std::string& what)
    {
        // ASSERT_EQ leaves only this helper, so a wrong length skips the element checks while the
        // calling test carries on.
        ASSERT_EQ (actual.size(), expected.size()) << what;
        for (int i = 0; i < actual.size(); ++i)
            expectPoint (actual[i], expected[i], what + " #" + std::to_string (i), 1e-4f);
    }

    // x = 3t^2 - 2t^3, y = 3t(1 - t): rises to 0.75 at t = 0.5, below its control points at 1.
    const BezierCurve arch (pts ({ { 0, 0 }, { 0, 1 }, { 1, 1 }, { 1, 0 } }));
}

TEST (BezierCurve, EvaluationAndDerivatives)
{
    struct Case { float t; Point<float> value, derivative, second; };
    // At t = 0.25, x = 3/16 - 2/64 = 0.15625 and y = 0.75 * 0.75 = 0.5625; the slopes are 6t -
    // 6t^2 = 1.125 and 3 - 6t = 1.5.
    const Case cases[] = {
        { 0.0f,  { 0, 0 },             { 0, 3 },         { 6, -6 } },
        { 0.25f, { 0.15625f, 0.5625f }, { 1.125f, 1.5f }, { 3, -6 } },
        { 0.5f,  { 0.5f, 0.75f },      { 1.5f, 0 },      { 0, -6 } },
        { 1.0f,  { 1, 0 },             { 0, -3 },        { -6, -6 } },
    };
    for (auto& c : cases)
    {
        const auto at = " at t = " + std::to_string (c.t);
        expectPoint (arch.valueAt (c.t), c.value, "value" + at);
        expectPoint (arch.derivativeAt (c.t), c.derivative, "derivative" + at);
        expectPoint (arch.secondDerivativeAt (c.t), c.second, "second derivative" + at);
    }

    // The degree factors are included: 3 * ((0, 1) - (0, 0)) = (0, 3), then 2 * ((3, 0) - (0, 3))
    // = (6, -6).
    expectPoints (arch.getDerivativePoints(), pts ({ { 0, 3 }, { 3, 0 }, { 0, -3 } }), "derivative points");
    expectPoints (arch.getSecondDerivativePoints(), pts ({ { 6, -6 }, { -6, -6 } }), "second derivative points");
}

TEST (BezierCurve, ExtremesAndBoundingBoxOfAnArch)
{
    // The x derivative 6t - 6t^2 vanishes at both ends; its second derivative is
    // 0 at the start 0.5, which must simply give no root there.
    const auto roots = arch.findExtremeParameters (0.0001);
    ASSERT_EQ (roots.size(), 3);
    EXPECT_EQ (roots[0].axis, 0);
    EXPECT_NEAR (roots[0].t, 0.0f, 1e-6f);
    EXPECT_EQ (roots[1].axis, 0);
    EXPECT_NEAR (roots[1].t, 1.0f, 1e-6f);
    EXPECT_EQ (roots[2].axis, 1);
    EXPECT_NEAR (roots[2].t, 0.5f, 1e-6f);

    // Points follow the order of the roots, x axis first. Both ends are already roots here, so
    // they are not added again.
    expectPoints (arch.extremePoints(), pts ({ { 0, 0 }, { 1, 0 }, { 0.5f, 0.75f } }), "extreme points");
    // Corners run from minimum x and y to maximum y, then maximum x, then back to minimum y.
    expectPoints (arch.boundingBox(), pts ({ { 0, 0 }, { 0, 0.75f }, { 1, 0.75f }, { 1, 0 } }), "box");
}

TEST (BezierCurve, LopsidedHumpAddsBothEnds)
{
    // y = 6t(1-t)^2 + 3t^2(1-t) peaks at t = 1 - 1/sqrt(3) with 2/sqrt(3); x only rises.
    const BezierCurve hump (pts ({ { 0, 0 }, { 0.5f, 2 }, { 3, 1 }, { 4, 0 } }));
    // The slope 9t^2 - 18t + 6 has a second root at 1 + 1/sqrt(3), about 1.58, which lies outside
    // the curve and must not be reported.
    const float tPeak = 1.0f - 1.0f / std::sqrt (3.0f), yPeak = 2.0f / std::sqrt (3.0f);

    const auto roots = hump.findExtremeParameters (0.0001);
    ASSERT_EQ (roots.size(), 1);
    EXPECT_EQ (roots[0].axis, 1);
    EXPECT_NEAR (roots[0].t, tPeak, 1e-5f);

    const float xPeak = hump.valueAt (tPeak).x;
    expectPoints (hump.extremePoints(), pts ({ { xPeak, yPeak }, { 0, 0 }, { 4, 0 } }), "extreme points");
    expectPoints (hump.boundingBox(), pts ({ { 0, 0 }, { 0, yPeak }, { 4, yPeak }, { 4, 0 } }), "box");
}

TEST (BezierCurve, StraightCurveHasOnlyItsEnds)
{
    for (auto& points : { pts ({ { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 } }),
                          pts ({ { -2, 1 }, { 0, 1 }, { 2, 1 }, { 4, 1 } }) })
    {
        const BezierCurve line (points);
        EXPECT_TRUE (line.findExtremeParameters (0.0001).isEmpty());
        expectPoints (line.extremePoints(), pts ({ points[0], points[3] }), "extreme points");
        const auto a = points[0], b = points[3];
        // Neither x nor y falls along these lines, so a is the minimum corner and b the maximum;
        // the level line gives a box of zero height.
        expectPoints (line.boundingBox(), pts ({ { a.x, a.y }, { a.x, b.y }, { b.x, b.y }, { b.x, a.y } }), "box");
    }
}

TEST (BezierCurve, TooFewControlPointsRepeatTheLast)
{
    const BezierCurve partial (pts ({ { 1, 2 }, { 3, 4 } }));
    expectPoints (partial.getControlPoints(), pts ({ { 1, 2 }, { 3, 4 }, { 3, 4 }, { 3, 4 } }), "control points");
    expectPoint (partial.valueAt (1.0f), { 3, 4 }, "end");

    // Braces are needed: with parentheses this would declare a function.
    const BezierCurve none { Points() };
    expectPoints (none.boundingBox(), pts ({ {}, {}, {}, {} }), "box of nothing");
}
