/*
 * Evaluates a cubic Bezier segment by distance travelled instead of by its own parameter, so that
 * equal steps of t cover nearly equal lengths. A change of the ends or anchors leads to
 * updateBezier, which rebuilds the control points, then the length, then the table of evenly
 * spaced points that getValue interpolates. The closest-point and split methods work on the Bezier
 * parameter itself and take fresh control points instead of the table. geometryLock guards the
 * ends, the stored control points and the table, which may be read while another thread rebuilds
 * them.
 */
#include "CubicEasing2D.h"
#include "ui/CubicEasing2DUI.h"

namespace juce
{

namespace
{
    using CubicEasing2DPoints = std::array<Point<float>, 4>;

    /** De Casteljau's halves at t = 0.5. */
    std::pair<CubicEasing2DPoints, CubicEasing2DPoints> cubicEasing2DHalve (const CubicEasing2DPoints& p)
    {
        const auto p01 = (p[0] + p[1]) * 0.5f, p12 = (p[1] + p[2]) * 0.5f, p23 = (p[2] + p[3]) * 0.5f;
        const auto p012 = (p01 + p12) * 0.5f, p123 = (p12 + p23) * 0.5f;
        const auto mid = (p012 + p123) * 0.5f;
        return { { p[0], p01, p012, mid }, { mid, p123, p23, p[3] } };
    }

    // Halves the curve depth times and adds up the pieces; the depth of 5 used by updateLength
    // gives 32 of them. A piece is never shorter than its chord nor longer than its control
    // polygon, so the mean of the two is a close estimate.
    float cubicEasing2DLength (const CubicEasing2DPoints& p, int depth)
    {
        if (depth == 0)
        {
            const float polygon = p[0].getDistanceFrom (p[1]) + p[1].getDistanceFrom (p[2]) + p[2].getDistanceFrom (p[3]);
            return (polygon + p[0].getDistanceFrom (p[3])) * 0.5f;
        }

        const auto halves = cubicEasing2DHalve (p);
        return cubicEasing2DLength (halves.first, depth - 1) + cubicEasing2DLength (halves.second, depth - 1);
    }
}

CubicEasing2D::CubicEasing2D() : Easing2D (BEZIER)
{
    anchor1 = new Point2DParameter (getUniqueNameForNewMember ("Anchor 1"), "First anchor for this interpolation");
    addControllable (anchor1);
    anchor2 = new Point2DParameter (getUniqueNameForNewMember ("Anchor 2"), "Second anchor for this interpolation");
    addControllable (anchor2);
}

CubicEasing2D::~CubicEasing2D() = default;

CubicEasing2DPoints CubicEasing2D::buildControlPoints()
{
    // The anchors are read before geometryLock is taken, so no parameter is accessed while holding
    // it.
    const auto a1 = getAnchor1(), a2 = getAnchor2();
    const ScopedLock sl (geometryLock);
    return { start, start + a1, end + a2, end };
}

Point<float> CubicEasing2D::bezierAt (const CubicEasing2DPoints& cp, float t)
{
    return BezierCurve (Array<Point<float>> { cp[0], cp[1], cp[2], cp[3] }).valueAt (t);
}

void CubicEasing2D::updateKeys (Point<float> newStart, Point<float> newEnd, bool update)
{
    {
        const ScopedLock sl (geometryLock);
        start = newStart;
        end = newEnd;
    }

    // Without update, the length and the table still describe the old ends until updateBezier
    // runs.
    if (update)
        updateBezier();
}

void CubicEasing2D::onOwnParameterChanged (Parameter*)
{
    updateBezier();
}

void CubicEasing2D::updateBezier()
{
    const auto cp = buildControlPoints();
    {
        const ScopedLock sl (geometryLock);
        controlPoints = cp;
    }

    // The length comes first because the table spreads its points over it.
    updateLength();

    const float l = length.load();
    // A length of 2 gives 90 intervals, thus 91 points. At zero length the old table stays, but
    // getValue returns the start without reading it.
    if (l != 0.0f)
        updateUniformValues ((int) (l * 40.0f + 10.0f));
}

void CubicEasing2D::updateLength()
{
    length = cubicEasing2DLength (buildControlPoints(), 5);
}

Point<float> CubicEasing2D::getBezierPoint (float t)
{
    const auto cp = buildControlPoints();
    if (t <= 0.0f || length.load() == 0.0f)
        return cp[0];
    if (t >= 1.0f)
        return cp[3];
    return bezierAt (cp, t);
}

void CubicEasing2D::updateUniformValues (int n)
{
    n = jmax (1, n);
    const auto cp = buildControlPoints();
    const float l = length.load();

    auto pointAt = [&] (float u)
    {
        if (u <= 0.0f || l == 0.0f)
            return cp[0];
        if (u >= 1.0f)
            return cp[3];
        return bezierAt (cp, u);
    };

    // Cumulative lengths along the Bezier parameter.
    std::vector<float> cumulative ((size_t) n + 1, 0.0f);
    auto previous = cp[0];
    for (int j = 1; j <= n; ++j)
    {
        const auto q = pointAt ((float) j / (float) n);
        cumulative[(size_t) j] = cumulative[(size_t) j - 1] + previous.getDistanceFrom (q);
        previous = q;
    }

    Array<Point<float>> table;
    table.ensureStorageAllocated (n + 1);
    for (int j = 0; j <= n; ++j)
    {
        // Looks up where the distance s falls among the cumulative lengths. With n = 4, lengths 0,
        // 1, 3, 6, 8 and s = 4, the search ends on k = 3.
        const float s = ((float) j / (float) n) * l;
        int lo = 0, hi = n, k = 0;
        while (lo < hi)
        {
            const int mid = lo + (hi - lo) / 2;
            k = mid;
            if (s > cumulative[(size_t) mid])
                lo = mid + 1;
            else
                hi = mid;
        }
        // The search may stop one entry too far; k must be the last entry not beyond s. In the
        // example 6 > 4, so k becomes 2.
        if (cumulative[(size_t) k] > s && k > 0)
            --k;

        float u;
        if (cumulative[(size_t) k] == s || k >= n)
            u = (float) k / (float) n;
        else
        {
            // Interpolates within the interval: (2 + (4 - 3) / 3) / 4 = 0.583. The chords can add
            // up to slightly less than l, which pushes u past 1 near the end; pointAt then returns
            // the end point.
            const float span = cumulative[(size_t) k + 1] - cumulative[(size_t) k];
            u = span > 0.0f ? ((float) k + (s - cumulative[(size_t) k]) / span) / (float) n : (float) k / (float) n;
        }
        table.add (pointAt (u));
    }

    // The table is built without the lock, so readers wait only for the swap. The old one is freed
    // after the lock is released, since table was declared first.
    const ScopedLock sl (geometryLock);
    uniformPoints.swapWith (table);
}

Point<float> CubicEasing2D::getValue (float t)
{
    const ScopedLock sl (geometryLock);
    if (t <= 0.0f || length.load() == 0.0f || uniformPoints.isEmpty())
        return start;
    if (t >= 1.0f)
        return end;

    const int n = uniformPoints.size();
    // With 11 points, t = 0.25 gives e = 2.5, halfway between points 2 and 3.
    const float e = (float) (n - 1) * t;
    const int i = jmin ((int) std::floor (e), n - 1);
    if (i + 1 >= n)
        return uniformPoints.getUnchecked (n - 1);
    const auto a = uniformPoints.getUnchecked (i), b = uniformPoints.getUnchecked (i + 1);
    return a + (b - a) * (e - (float) i);
}

Rectangle<float> CubicEasing2D::getBounds (bool includeHandles)
{
    const auto cp = buildControlPoints();
    Array<Point<float>> points (BezierCurve (Array<Point<float>> { cp[0], cp[1], cp[2], cp[3] }).boundingBox());
    if (includeHandles)
    {
        points.add (cp[1]);
        points.add (cp[2]);
    }
    return boxOf (points);
}

int CubicEasing2D::getClosestSampleCount()
{
    // A length of 2 gives 60 samples; a curve shorter than 1/30 gives none.
    return (int) (length.load() * 30.0f);
}

float CubicEasing2D::getClosestParameterForPos (Point<float> p)
{
    const auto cp = buildControlPoints();
    const int n = getClosestSampleCount();
    float best = 2147483648.0f, result = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        // Samples run from 0 to (n - 1) / n, so the end point itself is not among them.
        const float t = (float) i / (float) n;
        const float d = bezierAt (cp, t).getDistanceSquaredFrom (p);
        if (d < best)
        {
            best = d;
            result = t;
        }
    }
    return result;
}

Point<float> CubicEasing2D::getClosestPointForPos (Point<float> p)
{
    const auto cp = buildControlPoints();
    const int n = getClosestSampleCount();
    float best = 2147483648.0f;
    Point<float> result;
    for (int i = 0; i < n; ++i)
    {
        const auto q = bezierAt (cp, (float) i / (float) n);
        const float d = q.getDistanceSquaredFrom (p);
        if (d < best)
        {
            best = d;
            result = q;
        }
    }
    return result;
}

Array<Point<float>> CubicEasing2D::getSplitControlPoints (Point<float> p)
{
    const float t = getClosestParameterForPos (p);
    const auto cp = buildControlPoints();
    const auto p01 = cp[0] + (cp[1] - cp[0]) * t;
    const auto p12 = cp[1] + (cp[2] - cp[1]) * t;
    const auto p23 = cp[2] + (cp[3] - cp[2]) * t;
    const auto p012 = p01 + (p12 - p01) * t;
    const auto p123 = p12 + (p23 - p12) * t;
    // The first two are the inner points of the part before the split, the last two those of the
    // part after it. They are absolute positions, while anchors are offsets from a key. The split
    // point itself is not returned.
    return { p01, p012, p123, p23 };
}

Easing2DUI* CubicEasing2D::createUI()
{
    return new CubicEasing2DUI (this);
}

} // namespace juce
