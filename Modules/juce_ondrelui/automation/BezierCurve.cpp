/*
 * Evaluates a cubic Bezier curve and its first two derivatives in Bernstein form, and builds the
 * curve's extreme points and bounding box from them. Derivative points are differences of the
 * control points, recomputed on each call because only the four control points are stored. The box
 * comes from a chain: Newton's method finds where each axis's derivative vanishes, those
 * parameters plus the ends are evaluated on the cubic, and the minima and maxima of the resulting
 * points give the corners.
 */
namespace juce
{

namespace BezierCurveDetail
{
    constexpr double factorial (int n) noexcept
    {
        double f = 1.0;
        for (int i = 2; i <= n; ++i)
            f *= i;
        return f;
    }

    // The first half from the factorials, the second half mirrored, so the
    // coefficients are exactly symmetric.
    constexpr double binomial (int n, int k) noexcept
    {
        // For n = 3, k = 2 this turns k into 1, giving 6 / (1 * 2) = 3, the same as for k = 1.
        if (2 * k > n)
            k = n - k;
        return factorial (n) / (factorial (k) * factorial (n - k));
    }

    template <int degree>
    struct BernsteinTable
    {
        double coefficients[degree + 1] {};
        int exponentOfT[degree + 1] {};
        int exponentOfOneMinusT[degree + 1] {};

        // Being constexpr, this lets the tables below be built at compile time; degree 3 gives the
        // coefficients 1, 3, 3, 1.
        constexpr BernsteinTable() noexcept
        {
            for (int k = 0; k <= degree; ++k)
            {
                coefficients[k] = binomial (degree, k);
                exponentOfT[k] = k;
                exponentOfOneMinusT[k] = degree - k;
            }
        }
    };

    constexpr BernsteinTable<3> cubicTable;
    constexpr BernsteinTable<2> quadraticTable;
    constexpr BernsteinTable<1> linearTable;

    // controlPoints must hold degree + 1 points, as nothing here checks it. Sums run in double and
    // are narrowed to float only at the end.
    template <int degree>
    static Point<float> evaluate (const BernsteinTable<degree>& table, const Point<float>* controlPoints, float t)
    {
        const double td = t, od = 1.0 - td;
        double x = 0.0, y = 0.0;
        for (int k = 0; k <= degree; ++k)
        {
            // At t = 0 the term k = 0 relies on std::pow (0, 0) being 1, so the curve starts
            // exactly on its first point; t = 1 works likewise for the last.
            const double weight = table.coefficients[k] * std::pow (td, table.exponentOfT[k])
                                                        * std::pow (od, table.exponentOfOneMinusT[k]);
            x += weight * controlPoints[k].x;
            y += weight * controlPoints[k].y;
        }
        return { (float) x, (float) y };
    }

    // Serves both as a gap between parameters and as a distance per coordinate, so it does not
    // scale with the size of the curve.
    constexpr double duplicateTolerance = 0.0001;

    inline float onAxis (Point<float> p, int axis) noexcept  { return axis == 0 ? p.x : p.y; }
}

BezierCurve::BezierCurve (const Array<Point<float>>& controlPoints)
{
    if (controlPoints.size() < 4)
        Logger::writeToLog ("BezierCurve: " + String (controlPoints.size())
                            + " control points given, 4 needed; the last one is repeated");

    for (int i = 0; i < 4; ++i)
        points[(size_t) i] = i < controlPoints.size() ? controlPoints.getUnchecked (i)
                                                      : (controlPoints.isEmpty() ? Point<float>() : controlPoints.getLast());
}

// An index outside 0 to 3 yields the origin, which a caller cannot tell from a real point there.
Point<float> BezierCurve::getControlPoint (int index) const noexcept
{
    return isPositiveAndBelow (index, 4) ? points[(size_t) index] : Point<float>();
}

Array<Point<float>> BezierCurve::getControlPoints() const
{
    return { points[0], points[1], points[2], points[3] };
}

Array<Point<float>> BezierCurve::getDerivativePoints() const
{
    Array<Point<float>> d;
    for (size_t k = 0; k < 3; ++k)
        d.add ((points[k + 1] - points[k]) * 3.0f);
    return d;
}

Array<Point<float>> BezierCurve::getSecondDerivativePoints() const
{
    const auto d = getDerivativePoints();
    // Control values 0, 1, 1, 0 on one axis have derivative values 3, 0, -3 and so give -6, -6
    // here.
    return { (d[1] - d[0]) * 2.0f, (d[2] - d[1]) * 2.0f };
}

Point<float> BezierCurve::valueAt (float t) const
{
    using namespace BezierCurveDetail;
    return evaluate (cubicTable, points.data(), t);
}

Point<float> BezierCurve::derivativeAt (float t) const
{
    using namespace BezierCurveDetail;
    // The temporary array lives until the end of the full expression, so the raw pointer stays
    // valid while evaluate reads it.
    return evaluate (quadraticTable, getDerivativePoints().getRawDataPointer(), t);
}

Point<float> BezierCurve::secondDerivativeAt (float t) const
{
    using namespace BezierCurveDetail;
    return evaluate (linearTable, getSecondDerivativePoints().getRawDataPointer(), t);
}

Array<BezierCurve::ExtremeParameter> BezierCurve::findExtremeParameters (double epsilon) const
{
    using namespace BezierCurveDetail;
    const auto d = getDerivativePoints();
    const auto s = getSecondDerivativePoints();

    Array<ExtremeParameter> roots;
    // Roots are compared within one axis only, so a parameter where both x and y turn is kept
    // twice.
    const auto isKnown = [&roots] (int axis, double t)
    {
        for (auto& r : roots)
            if (r.axis == axis && std::abs (r.t - t) < duplicateTolerance)
                return true;
        return false;
    };

    for (int axis = 0; axis < 2; ++axis)
    {
        double start = 0.0;
        // The integer counter fixes the number of starts at eleven, whatever rounding builds up in
        // start.
        for (int startIndex = 0; startIndex <= 10; ++startIndex, start += 0.1)
        {
            double t = start;
            for (int step = 0; step < 15; ++step)
            {
                const float tf = (float) t;
                // With derivative values 3, 0, -3 and second derivative -6, the start t = 0 steps
                // to 0 - 3 / -6 = 0.5, and the next step stays there.
                const double next = t - (double) onAxis (evaluate (quadraticTable, d.getRawDataPointer(), tf), axis)
                                        / (double) onAxis (evaluate (linearTable, s.getRawDataPointer(), tf), axis);

                // A flat second derivative gives no usable step from here.
                if (! std::isfinite (next))
                    break;

                const float root = (float) next;
                // The small slack keeps roots that rounding pushes just past an end. They are not
                // clamped, so t can lie slightly outside 0 to 1.
                if (std::abs (next - t) < epsilon && root >= -0.0001f && root <= 1.0001f)
                {
                    if (! isKnown (axis, root))
                        roots.add ({ root, axis });
                    break;
                }
                t = next;
            }
        }
    }
    return roots;
}

Array<Point<float>> BezierCurve::extremePoints() const
{
    using namespace BezierCurveDetail;
    auto parameters = findExtremeParameters (0.0001);

    const auto hasXRootNear = [&parameters] (float t)
    {
        for (auto& p : parameters)
            if (p.axis == 0 && std::abs (p.t - t) < duplicateTolerance)
                return true;
        return false;
    };

    // The axis given here is only a filler, since the loop below reads just t. An end close to a y
    // root is still added, and the position check drops it if the points coincide.
    for (float end : { 0.0f, 1.0f })
        if (! hasXRootNear (end))
            parameters.add ({ end, 0 });

    Array<Point<float>> result;
    for (auto& p : parameters)
    {
        const auto v = valueAt (p.t);
        bool known = false;
        for (auto& r : result)
            known = known || (std::abs (r.x - v.x) < duplicateTolerance && std::abs (r.y - v.y) < duplicateTolerance);
        if (! known)
            result.add (v);
    }
    return result;
}

Array<Point<float>> BezierCurve::boundingBox() const
{
    const auto extremes = extremePoints();
    // Reading the first element needs no check: each end is either added or matched by an x root,
    // so extremePoints returns at least one point.
    float minX = extremes[0].x, maxX = minX, minY = extremes[0].y, maxY = minY;
    for (auto& p : extremes)
    {
        minX = jmin (minX, p.x);
        maxX = jmax (maxX, p.x);
        minY = jmin (minY, p.y);
        maxY = jmax (maxY, p.y);
    }
    return { Point<float> (minX, minY), Point<float> (minX, maxY), Point<float> (maxX, maxY), Point<float> (maxX, minY) };
}

} // namespace juce
