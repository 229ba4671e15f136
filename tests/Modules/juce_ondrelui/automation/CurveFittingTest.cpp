/*
 * Tests corner detection and the fitting of a chain of cubic segments to a list of points stored
 * as alternating x and y floats. Detected corner indices can be passed on to the fit, which
 * returns knots of six floats each and the knot index of each corner. The wrappers copy the
 * returned buffers into vectors and free them, so the tests handle plain values. Accuracy is
 * judged independently of the fitter, by searching the fitted chain for the point nearest to each
 * input point. Further tests cover degenerate, long and refused input.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>

using namespace juce;

namespace
{
    // The returned buffers are released with free, so unique_ptr's default delete would be the
    // wrong match.
    struct FreeDeleter { void operator() (void* p) const { std::free (p); } };

    using FitPoints = std::vector<float>;

    std::vector<unsigned> corners (const FitPoints& p, float rMin = 0.0075f, float rMax = 0.12f)
    {
        unsigned* raw = nullptr;
        // Starts at a wrong value, so a call that returns no list but forgets to set the count
        // fails the check that null and zero go together.
        unsigned count = 99;
        EXPECT_EQ (detectCorners (p.data(), (unsigned) (p.size() / 2), rMin, rMax, 0.39269909f, &raw, &count), 0);
        std::unique_ptr<unsigned, FreeDeleter> owned (raw);
        EXPECT_EQ (raw == nullptr, count == 0);
        return raw == nullptr ? std::vector<unsigned>() : std::vector<unsigned> (raw, raw + count);
    }

    struct Fit
    {
        int result = 0;
        std::vector<float> knots;  // six floats per knot
        std::vector<unsigned> cornerKnots;

        size_t knotCount() const { return knots.size() / 6; }
        Point<double> knot (size_t j, int which) const   // 0 incoming handle, 1 point, 2 outgoing handle
        {
            // Knot 2 with which = 1 reads floats 14 and 15, the x and y of its point.
            return { knots[j * 6 + (size_t) which * 2], knots[j * 6 + (size_t) which * 2 + 1] };
        }
    };

    Fit fit (const FitPoints& p, float error, const std::vector<unsigned>& cornerList = {})
    {
        float* knots = nullptr;
        unsigned knotCount = 99, cornerKnotCount = 99;
        unsigned* cornerKnots = nullptr;
        Fit f;
        // An empty corner list is passed as null with a count of 0, which asks for a fit without
        // corners. The result code is only stored, because some tests expect a failure.
        f.result = fitCubicToPoints (p.data(), (unsigned) (p.size() / 2), error,
                                     cornerList.empty() ? nullptr : cornerList.data(), (unsigned) cornerList.size(),
                                     &knots, &knotCount, &cornerKnots, &cornerKnotCount);
        // Ownership is taken before anything is copied, so the buffers are freed on each way out,
        // including when a vector allocation throws.
        std::unique_ptr<float, FreeDeleter> ownedKnots (knots);
        std::unique_ptr<unsigned, FreeDeleter> ownedCornerKnots (cornerKnots);
        if (knots != nullptr)
            f.knots.assign (knots, knots + knotCount * 6);
        else
            EXPECT_EQ (knotCount, 0u);
        if (cornerKnots != nullptr)
            f.cornerKnots.assign (cornerKnots, cornerKnots + cornerKnotCount);
        else
            EXPECT_EQ (cornerKnotCount, 0u);
        return f;
    }

    Point<double> bezier (const Point<double> (&c)[4], double t)
    {
        const double s = 1 - t;
        return c[0] * (s * s * s) + c[1] * (3 * s * s * t) + c[2] * (3 * s * t * t) + c[3] * (t * t * t);
    }

    /** Distance from q to the nearest point of the fitted chain: dense samples,
        then a ternary search around the best one. */
    double distanceToCurve (const Fit& f, Point<double> q)
    {
        // The knots lie on the curve: the nearest one bounds the search.
        double best = std::numeric_limits<double>::max();
        // With no knots at all, best stays at the largest double, so an empty fit can't pass a
        // distance check.
        for (size_t j = 0; j < f.knotCount(); ++j)
            best = jmin (best, f.knot (j, 1).getDistanceFrom (q));

        for (size_t j = 0; j + 1 < f.knotCount(); ++j)
        {
            // A segment uses the outgoing handle of its first knot and the incoming handle of its
            // second.
            const Point<double> c[4] = { f.knot (j, 1), f.knot (j, 2), f.knot (j + 1, 0), f.knot (j + 1, 1) };

            // The curve lies inside the box of its control points.
            const auto box = Rectangle<double>::findAreaContainingPoints (c, 4);
            // Distance from q to the box along each axis, 0 when q is within its extent. If even
            // the box is no nearer than the best so far, the segment can't improve the result and
            // the costly sampling is skipped.
            const double dx = jmax (box.getX() - q.x, 0.0, q.x - box.getRight());
            const double dy = jmax (box.getY() - q.y, 0.0, q.y - box.getBottom());
            if (std::hypot (dx, dy) >= best)
                continue;

            const int samples = 400;
            int bestSample = 0;
            double bestHere = std::numeric_limits<double>::max();
            for (int i = 0; i <= samples; ++i)
            {
                const double d = bezier (c, (double) i / samples).getDistanceFrom (q);
                if (d < bestHere) { bestHere = d; bestSample = i; }
            }
            // The minimum is sought between the neighbours of the best sample, clamped to the
            // segment: best sample 0 gives the range 0 to 1/400.
            double lo = jmax (0.0, (bestSample - 1.0) / samples), hi = jmin (1.0, (bestSample + 1.0) / samples);
            // Each step keeps two thirds of the range, so 100 steps shrink it beyond what a double
            // can resolve.
            for (int k = 0; k < 100; ++k)
            {
                const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
                if (bezier (c, m1).getDistanceFrom (q) < bezier (c, m2).getDistanceFrom (q))
                    hi = m2;
                else
                    lo = m1;
            }
            // Each candidate is the distance to a real point of the curve. Apart from rounding,
            // the result can be too large but not too small, so an inexact search can't hide a bad
            // fit.
            best = jmin (best, bestHere, bezier (c, (lo + hi) / 2).getDistanceFrom (q));
        }
        return best;
    }

    double worstDistance (const Fit& f, const FitPoints& p)
    {
        double worst = 0;
        for (size_t i = 0; i < p.size(); i += 2)
            worst = jmax (worst, distanceToCurve (f, { p[i], p[i + 1] }));
        return worst;
    }

    FitPoints sineThenLine()
    {
        FitPoints p;
        for (int i = 0; i <= 100; ++i)
        {
            // Both formulas give y = 1 at i = 50, so the pieces meet there; the direction jumps
            // from level to a slope of -2, making index 50 the corner.
            p.push_back ((float) i / 100.0f);
            p.push_back (i <= 50 ? (float) std::sin (MathConstants<double>::pi * i / 100.0) : (float) (100 - i) / 50.0f);
        }
        return p;
    }

    /** Along +x to the origin, then straight up: a right angle at index `before`. */
    FitPoints rightAngle (int before, int after, float spacing)
    {
        FitPoints p;
        for (int i = -before; i <= 0; ++i)
            p.insert (p.end(), { (float) i * spacing, 0.0f });
        // Starts at 1 because the origin is already in the list. With before = 30 and after = 30
        // there are 61 points, the corner at 30 and the last at 60.
        for (int i = 1; i <= after; ++i)
            p.insert (p.end(), { 0.0f, (float) i * spacing });
        return p;
    }

    // The first incoming and last outgoing handles belong to no segment. They must still be set,
    // mirrored through the knot, so that the two handles add up to twice the point.
    void expectMirroredEnds (const Fit& f)
    {
        const auto first = f.knot (0, 1), last = f.knot (f.knotCount() - 1, 1);
        EXPECT_NEAR ((f.knot (0, 0) + f.knot (0, 2) - first * 2.0).getDistanceFromOrigin(), 0, 1e-5);
        EXPECT_NEAR ((f.knot (f.knotCount() - 1, 0) + f.knot (f.knotCount() - 1, 2) - last * 2.0).getDistanceFromOrigin(), 0, 1e-5);
    }
}

TEST (CurveFitting, NoPointFartherThanTheError)
{
    // The fixed seed gives the same walk on each run.
    Random random (7);
    FitPoints walk, circle, wave;
    float y = 0.5f;
    for (int i = 0; i <= 400; ++i)
    {
        y += (random.nextFloat() - 0.5f) * 0.05f;
        walk.insert (walk.end(), { (float) i / 400.0f, y });
        // The angle makes a full turn, so the circle ends where it began and its end points
        // coincide although the path is long.
        const double a = MathConstants<double>::twoPi * i / 400.0;
        circle.insert (circle.end(), { (float) (0.5 + 0.3 * std::cos (a)), (float) (0.5 + 0.3 * std::sin (a)) });
        wave.insert (wave.end(), { (float) i / 400.0f, (float) (0.5 + 0.4 * std::sin (3 * a)) });
    }

    struct Case { const char* name; FitPoints points; float error; };
    const Case cases[] = {
        { "sine then line", sineThenLine(), 0.03f },
        { "random walk", walk, 0.02f },
        { "random walk, tight", walk, 0.002f },
        { "circle", circle, 0.001f },
        { "wave", wave, 0.02f },
    };
    for (auto& c : cases)
    {
        for (bool withCorners : { false, true })
        {
            const auto cornerList = withCorners ? corners (c.points) : std::vector<unsigned>();
            const auto f = fit (c.points, c.error, cornerList);
            ASSERT_EQ (f.result, 0) << c.name;
            ASSERT_GE (f.knotCount(), 2u) << c.name;
            EXPECT_LE (worstDistance (f, c.points), c.error) << c.name << (withCorners ? " with corners" : "");

            const auto n = c.points.size();
            // Compared exactly: the chain must start and end on the input points themselves, not
            // just within the error.
            EXPECT_EQ (f.knot (0, 1), Point<double> (c.points[0], c.points[1])) << c.name;
            EXPECT_EQ (f.knot (f.knotCount() - 1, 1), Point<double> (c.points[n - 2], c.points[n - 1])) << c.name;
            expectMirroredEnds (f);
        }
    }
}

TEST (CurveFitting, SineThenLineHasItsPeakAsCorner)
{
    const auto p = sineThenLine();
    const auto cornerList = corners (p);
    // Once a corner is found, the list also holds the first and last index.
    EXPECT_EQ (cornerList, (std::vector<unsigned> { 0, 50, 100 }));

    const auto f = fit (p, 0.03f, cornerList);
    ASSERT_EQ (f.cornerKnots.size(), 3u);
    EXPECT_EQ (f.cornerKnots.front(), 0u);
    EXPECT_EQ (f.cornerKnots.back(), f.knotCount() - 1);

    // The straight part after the peak is one segment with its handles at thirds.
    const size_t peak = f.cornerKnots[1];
    // The peak knot and the final knot are the only ones left, so one segment covers the line from
    // (0.5, 1) to (1, 0). Its handles at thirds are (2/3, 2/3) and (5/6, 1/3).
    ASSERT_EQ (peak + 2, f.knotCount());
    EXPECT_EQ (f.knot (peak, 1), Point<double> (0.5f, 1.0f));
    EXPECT_NEAR (f.knot (peak, 2).x, 2.0 / 3.0, 1e-3);
    EXPECT_NEAR (f.knot (peak, 2).y, 2.0 / 3.0, 1e-3);
    EXPECT_NEAR (f.knot (peak + 1, 0).x, 5.0 / 6.0, 1e-3);
    EXPECT_NEAR (f.knot (peak + 1, 0).y, 1.0 / 3.0, 1e-3);

    // Without the corner list no corner knot indices are made.
    EXPECT_TRUE (fit (p, 0.03f).cornerKnots.empty());
}

TEST (CurveFitting, StraightLinesAndTinyInputs)
{
    FitPoints line;
    for (int i = 0; i <= 20; ++i)
        line.insert (line.end(), { 0.1f + 0.04f * (float) i, 0.2f + 0.03f * (float) i });
    EXPECT_TRUE (corners (line).empty());
    const auto straight = fit (line, 0.03f);
    ASSERT_EQ (straight.knotCount(), 2u);
    const Point<double> a (0.1, 0.2), b (0.9, 0.8);
    EXPECT_NEAR (straight.knot (0, 2).getDistanceFrom (a + (b - a) / 3.0), 0, 1e-5);
    EXPECT_NEAR (straight.knot (1, 0).getDistanceFrom (a + (b - a) * (2.0 / 3.0)), 0, 1e-5);

    const FitPoints two { 0, 0, 3, 0 };
    EXPECT_TRUE (corners (two).empty());
    const auto pair = fit (two, 0.03f);
    // The handles sit at thirds of the 3-unit gap, x = 1 and x = 2, and the outer ones are
    // mirrored to -1 and 4.
    ASSERT_EQ (pair.knots, (std::vector<float> { -1, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0 }));

    const FitPoints one { 0.25f, -2.0f };
    EXPECT_TRUE (corners (one).empty());
    const auto single = fit (one, 0.03f);
    // A single point still gives two knots, all six positions on that point, so a result has at
    // least one segment.
    EXPECT_EQ (single.knots, (std::vector<float> { 0.25f, -2, 0.25f, -2, 0.25f, -2, 0.25f, -2, 0.25f, -2, 0.25f, -2 }));
    // With one point, index 0 is both the first and the last corner, so this repeated index is
    // accepted and maps to knots 0 and 1. Longer inputs refuse repeats.
    EXPECT_EQ (fit (one, 0.03f, { 0, 0 }).cornerKnots, (std::vector<unsigned> { 0, 1 }));
}

TEST (CurveFitting, CoincidentPointsGiveFiniteKnots)
{
    // The distances between these points are all zero, so dividing by a length would produce NaN.
    // Two knots with every value at 0.5 are expected instead.
    const FitPoints same { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f };
    const auto f = fit (same, 0.01f);
    ASSERT_EQ (f.result, 0);
    ASSERT_EQ (f.knotCount(), 2u);
    for (float v : f.knots)
        EXPECT_EQ (v, 0.5f);

    // Repeated points inside a line, at its ends and at a corner.
    FitPoints stutter;
    // Every fifth index is added three times, which covers both ends and the peak at i = 15, and
    // makes 45 points in all.
    for (int i = 0; i <= 30; ++i)
        for (int repeat = 0; repeat < (i % 5 == 0 ? 3 : 1); ++repeat)
            stutter.insert (stutter.end(), { (float) i / 30.0f, i <= 15 ? (float) i / 15.0f : (float) (30 - i) / 15.0f });
    const auto g = fit (stutter, 0.01f, corners (stutter));
    ASSERT_EQ (g.result, 0);
    for (float v : g.knots)
        EXPECT_TRUE (std::isfinite (v));
    EXPECT_LE (worstDistance (g, stutter), 0.01);
}

TEST (CurveFitting, LongNoisyLine)
{
    Random random (11);
    FitPoints p;
    float x = 0, y = 0;
    for (int i = 0; i < 5000; ++i)
    {
        x += 0.0005f + random.nextFloat() * 0.0005f;
        // Steps in y reach 0.005, ten times the allowed error, so long segments can't follow the
        // noise and the fit has to split many times.
        y += (random.nextFloat() - 0.5f) * 0.01f;
        p.insert (p.end(), { x, y });
    }
    const auto f = fit (p, 0.0005f);
    ASSERT_EQ (f.result, 0);
    EXPECT_GT (f.knotCount(), 250u);
    EXPECT_LE (worstDistance (f, p), 0.0005);
}

TEST (CurveFitting, SmoothShapesTakeOneSegment)
{
    // A parabola and a quarter circle are each close to a single cubic; the
    // least-squares handles must find it rather than splitting.
    FitPoints parabola, arc;
    for (int i = 0; i <= 100; ++i)
    {
        const float t = (float) i / 100.0f;
        parabola.insert (parabola.end(), { t, t * t });
        const double a = MathConstants<double>::halfPi * t;
        arc.insert (arc.end(), { (float) std::cos (a), (float) std::sin (a) });
    }
    for (auto* points : { &parabola, &arc })
    {
        const auto f = fit (*points, 0.002f);
        EXPECT_EQ (f.knotCount(), 2u);
        EXPECT_LE (worstDistance (f, *points), 0.002);
    }
}

TEST (CurveFitting, CornerDetectionLimits)
{
    // A right angle is a corner when the look-around can leave it on both sides
    // within 33 points without running past an end.
    EXPECT_EQ (corners (rightAngle (30, 30, 0.02f)), (std::vector<unsigned> { 0, 30, 60 }));
    EXPECT_TRUE (corners (rightAngle (30, 30, 0.001f)).empty());  // needs more than 33 points
    // Three points at 0.02 reach only 0.06 from the corner, half of the 0.12 passed as rMax.
    EXPECT_TRUE (corners (rightAngle (3, 30, 0.02f)).empty());    // runs past the first point
    EXPECT_TRUE (corners (rightAngle (30, 3, 0.02f)).empty());    // runs past the last point

    // A wide smooth bend is no corner.
    FitPoints bend;
    // A quarter circle of radius 2 turns by only 0.9 degrees per point.
    for (int i = 0; i <= 100; ++i)
    {
        const double a = MathConstants<double>::halfPi * i / 100.0;
        bend.insert (bend.end(), { (float) (2 * std::cos (a)), (float) (2 * std::sin (a)) });
    }
    EXPECT_TRUE (corners (bend).empty());
}

TEST (CurveFitting, AdjacentSharpTurnsMakeOneCorner)
{
    // Along +x to A = (0, 0), up to B = (0, 0.005), then up-left: two sharp turns
    // closer to each other than the minimum radius.
    FitPoints p;
    // This loop makes A index 40, B is 41, and the last point is 81. A and B are 0.005 apart, less
    // than the default rMin of 0.0075.
    for (int i = -40; i <= 0; ++i)
        p.insert (p.end(), { (float) i * 0.012f, 0.0f });
    p.insert (p.end(), { 0.0f, 0.005f });
    for (int i = 1; i <= 40; ++i)
        p.insert (p.end(), { -0.0085f * (float) i, 0.005f + 0.0085f * (float) i });

    const auto merged = corners (p);
    ASSERT_EQ (merged.size(), 3u);
    // Either turn may survive the merge; only the number of corners is fixed.
    EXPECT_TRUE (merged[1] == 40 || merged[1] == 41) << merged[1];

    // With no minimum radius both turns stay.
    EXPECT_EQ (corners (p, 0.0f), (std::vector<unsigned> { 0, 40, 41, 81 }));
}

TEST (CurveFitting, RefusedInput)
{
    // Starts as a non-null address that is never read, with a non-zero count, so the checks below
    // show that a refused call resets both outputs.
    float* knots = reinterpret_cast<float*> (1);
    unsigned knotCount = 5;
    const FitPoints p { 0, 0, 1, 1, 2, 0 };

    EXPECT_NE (fitCubicToPoints (p.data(), 0, 0.1f, nullptr, 0, &knots, &knotCount, nullptr, nullptr), 0);
    EXPECT_EQ (knots, nullptr);
    EXPECT_EQ (knotCount, 0u);
    EXPECT_NE (fitCubicToPoints (nullptr, 3, 0.1f, nullptr, 0, &knots, &knotCount, nullptr, nullptr), 0);

    // With three points, a list must rise strictly from 0 to 2. These break that in turn: an index
    // out of range, a falling order, a missing start, a repeat, and a lone last index.
    for (auto& badCorners : { std::vector<unsigned> { 0, 5 }, { 0, 2, 1, 2 }, { 1, 2 }, { 0, 1, 1, 2 }, { 2 } })
    {
        const auto f = fit (p, 0.1f, badCorners);
        EXPECT_NE (f.result, 0);
        EXPECT_TRUE (f.knots.empty());
        EXPECT_TRUE (f.cornerKnots.empty());
    }

    const FitPoints notFinite { 0, 0, std::numeric_limits<float>::quiet_NaN(), 1, 2, 0 };
    EXPECT_NE (fit (notFinite, 0.1f).result, 0);
    unsigned* cornerList = nullptr;
    unsigned cornerCount = 0;
    EXPECT_NE (detectCorners (notFinite.data(), 3, 0.0075f, 0.12f, 0.4f, &cornerList, &cornerCount), 0);
    EXPECT_NE (detectCorners (nullptr, 3, 0.0075f, 0.12f, 0.4f, &cornerList, &cornerCount), 0);
    EXPECT_EQ (cornerList, nullptr);
    // No points is valid input for corner detection, even with a null pointer, and gives an empty
    // list. The fit refuses zero points, since it would have no knot to return.
    EXPECT_EQ (detectCorners (nullptr, 0, 0.0075f, 0.12f, 0.4f, &cornerList, &cornerCount), 0);
    EXPECT_EQ (cornerCount, 0u);
}
