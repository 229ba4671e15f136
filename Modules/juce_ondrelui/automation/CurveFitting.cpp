namespace juce
{

namespace CurveFittingDetail
{
    constexpr double machineEpsilon = 2.220446049250313e-16;

    struct Vec
    {
        double x = 0.0, y = 0.0;

        Vec operator+ (Vec o) const noexcept  { return { x + o.x, y + o.y }; }
        Vec operator- (Vec o) const noexcept  { return { x - o.x, y - o.y }; }
        Vec operator* (double s) const noexcept { return { x * s, y * s }; }
        bool operator== (Vec o) const noexcept { return x == o.x && y == o.y; }
    };

    static double dot (Vec a, Vec b) noexcept      { return a.x * b.x + a.y * b.y; }
    static double lengthSquared (Vec a) noexcept   { return dot (a, a); }
    static double length (Vec a) noexcept          { return std::sqrt (lengthSquared (a)); }

    /** Unit vector; a zero vector stays zero. */
    static Vec normalise (Vec a) noexcept
    {
        const double l = length (a);
        return l > 0.0 ? Vec { a.x / l, a.y / l } : a;
    }

    /** 1 for a straight continuation a -> b -> c, -1 for a full reversal. */
    static double turnCosine (Vec a, Vec b, Vec c) noexcept
    {
        return jlimit (-1.0, 1.0, dot (normalise (a - b), normalise (b - c)));
    }

    /** Copies n (x, y) float pairs into doubles; false when one is not finite. */
    static bool copyPoints (const float* points, unsigned n, std::vector<Vec>& result)
    {
        result.resize (n);
        for (size_t i = 0; i < n; ++i)
        {
            result[i] = { (double) points[2 * i], (double) points[2 * i + 1] };
            if (! std::isfinite (result[i].x) || ! std::isfinite (result[i].y))
                return false;
        }
        return true;
    }

    template <typename T>
    static T* allocateArray (size_t count)
    {
        auto* block = static_cast<T*> (std::malloc (jmax ((size_t) 1, count) * sizeof (T)));
        if (block == nullptr)
            throw std::bad_alloc();
        return block;
    }

    //==============================================================================
    // Corners

    /** Walks away from point i on both sides to the first point whose squared
        distance reaches r (at most 33 points per side, never past an end) and
        puts the points at distance r from i, continuing the lines from those
        points through i, in a and b. */
    static bool lookAround (const std::vector<Vec>& p, size_t i, double r, Vec& a, Vec& b)
    {
        constexpr size_t maxExamined = 33;

        const auto walk = [&] (int direction, size_t& found)
        {
            for (size_t count = 1; count <= maxExamined; ++count)
            {
                if (direction < 0 ? count > i : i + count >= p.size())
                    return false;

                found = direction < 0 ? i - count : i + count;
                if (lengthSquared (p[i] - p[found]) >= r)
                    return true;
            }
            return false;
        };

        size_t j = 0, k = 0;
        if (! walk (-1, j) || ! walk (1, k))
            return false;

        a = p[i] + normalise (p[i] - p[j]) * r;
        b = p[i] + normalise (p[i] - p[k]) * r;
        return true;
    }

    /** Non-zero only where the line turns by more than the threshold and keeps
        doing so when looked at from farther away: a smooth bend widens with the
        distance, a sharp corner does not. */
    static double cornerValue (const std::vector<Vec>& p, size_t i,
                               double cosThreshold, double threshold, double radiusMid, double radiusMax)
    {
        if (i == 0 || i + 1 >= p.size())
            return 0.0;

        if (turnCosine (p[i - 1], p[i], p[i + 1]) > cosThreshold)
            return 0.0;

        Vec a, b;
        if (! lookAround (p, i, radiusMid, a, b))
            return 0.0;

        const double cosMid = turnCosine (a, p[i], b);
        if (! (cosMid < cosThreshold))
            return 0.0;

        if (! lookAround (p, i, radiusMax, a, b))
            return 0.0;

        const double w = std::acos (cosMid) - std::acos (turnCosine (a, p[i], b)) / 2.0;
        return w > threshold ? w : 0.0;
    }

    //==============================================================================
    // Cubics

    struct Cubic
    {
        Vec p0, p1, p2, p3;
    };

    static Vec valueAt (const Cubic& c, double t) noexcept
    {
        const double s = 1.0 - t;
        return c.p0 * (s * s * s) + c.p1 * (3.0 * s * s * t) + c.p2 * (3.0 * s * t * t) + c.p3 * (t * t * t);
    }

    static Vec firstDerivativeAt (const Cubic& c, double t) noexcept
    {
        const double s = 1.0 - t;
        return ((c.p1 - c.p0) * (s * s) + (c.p2 - c.p1) * (2.0 * s * t) + (c.p3 - c.p2) * (t * t)) * 3.0;
    }

    static Vec secondDerivativeAt (const Cubic& c, double t) noexcept
    {
        return ((c.p3 - c.p2 * 2.0 + c.p1) * t + (c.p2 - c.p1 * 2.0 + c.p0) * (1.0 - t)) * 6.0;
    }

    /** Points q[0..m-1] to fit with one chain of cubics. steps[i] is the distance
        from q[i - 1] to q[i] (steps[0] is not used). Both tangents point
        backwards along the line: tStart from q[1] to q[0], tEnd from q[m-1] to
        q[m-2]; handles are p1 = p0 - a tStart and p2 = p3 + b tEnd. */
    struct Span
    {
        const Vec* q;
        const double* steps;
        size_t m;
        Vec tStart, tEnd;

        Vec first() const noexcept  { return q[0]; }
        Vec last() const noexcept   { return q[m - 1]; }
    };

    static Cubic withHandles (const Span& s, double a, double b) noexcept
    {
        return { s.first(), s.first() - s.tStart * a, s.last() + s.tEnd * b, s.last() };
    }

    static Cubic straightCubic (const Span& s) noexcept
    {
        const double h = length (s.first() - s.last()) / 3.0;
        return withHandles (s, h, h);
    }

    struct ErrorMeasure
    {
        double error = 0.0;
        size_t index = 0;
    };

    /** Largest squared distance of an inner point from the cubic, at the last
        inner point reaching it. With a bound, stops and reports the bound as soon
        as one point reaches it. */
    static ErrorMeasure largestError (const Span& s, const Cubic& c, const std::vector<double>& u,
                                      double bound = std::numeric_limits<double>::infinity())
    {
        ErrorMeasure e;
        for (size_t i = 1; i + 1 < s.m; ++i)
        {
            const double d = lengthSquared (s.q[i] - valueAt (c, u[i]));
            if (d >= bound)
                return { bound, i };
            if (d >= e.error)
                e = { d, i };
        }
        return e;
    }

    /** The handle length that makes the cubic follow a circular arc between the
        two tangents, corrected by how much longer the line is than the chord. */
    static double circleHandleLength (const Span& s, double total)
    {
        const double d = length (s.first() - s.last());
        const double k = dot (s.tStart, s.tEnd);

        double f;
        if (k > 0.99999999)
            f = 0.25;
        else if (k < -0.99999999)
            f = 0.5;
        else
        {
            const double half = std::acos (k) / 2.0;
            f = (1.0 - std::cos (half)) / (2.0 * std::sin (half)) / std::sin (half);
        }

        const double v = length (k < 0 ? s.tStart - s.tEnd : s.tStart + s.tEnd);
        const double g = v > machineEpsilon ? std::acos (jmax (-1.0, -std::abs (k))) / v
                                            : MathConstants<double>::halfPi;

        const double h = (f / 0.75) * d * (1.0 + 1.75 * (total / (g * d) - 1.0));
        return std::isfinite (h) ? h : d / 3.0;
    }

    /** Every point weighted by the lengths of its two edges, the span closed into
        a loop. */
    static Vec weightedCentre (const Span& s) noexcept
    {
        Vec sum;
        double weights = 0.0;
        for (size_t i = 0; i < s.m; ++i)
        {
            const Vec previous = s.q[(i + s.m - 1) % s.m], next = s.q[(i + 1) % s.m];
            const double w = length (s.q[i] - previous) + length (next - s.q[i]);
            sum = sum + s.q[i] * w;
            weights += w;
        }
        return weights > 0.0 ? Vec { sum.x / weights, sum.y / weights } : sum;
    }

    /** Least-squares handle lengths along the fixed tangents for the given
        parameters, with the circle handles when they are negative or the handles
        stray too far from the points. */
    static Cubic fitHandles (const Span& s, const std::vector<double>& u, double total)
    {
        const Vec q0 = s.first(), q3 = s.last();
        // Per unit of handle length the curve moves by b1 (p1 - p0) + b2 (p2 - p3),
        // and p1 - p0 runs against tStart.
        const Vec startDirection = s.tStart * -1.0;

        double c00 = 0.0, c01 = 0.0, c11 = 0.0, x0 = 0.0, x1 = 0.0;
        for (size_t i = 0; i < s.m; ++i)
        {
            const double t = u[i], o = 1.0 - t;
            const double b1 = 3.0 * t * o * o, b2 = 3.0 * t * t * o;
            const double h00 = o * o * (1.0 + 2.0 * t), h01 = t * t * (3.0 - 2.0 * t);

            const Vec a1 = startDirection * b1, a2 = s.tEnd * b2;
            c00 += dot (a1, a1);
            c01 += dot (a1, a2);
            c11 += dot (a2, a2);

            const Vec r = s.q[i] - q0 * h00 - q3 * h01;
            x0 += dot (a1, r);
            x1 += dot (a2, r);
        }

        double det = c00 * c11 - c01 * c01;
        if (det > -1e-8 && det < 1e-8)
            det = c00 * c11 * 1e-11;

        double a = (c11 * x0 - c01 * x1) / det;
        double b = (c00 * x1 - c01 * x0) / det;

        const bool solved = a >= 0.0 && b >= 0.0 && std::isfinite (a) && std::isfinite (b);
        if (! solved)
            a = b = circleHandleLength (s, total);

        Cubic c = withHandles (s, a, b);
        if (! solved)
            return c;

        const Vec centre = weightedCentre (s);
        double radiusSquared = 0.0;
        for (size_t i = 0; i < s.m; ++i)
            radiusSquared = jmax (radiusSquared, lengthSquared ((s.q[i] - centre) * 3.0));

        if (lengthSquared (centre - c.p1) > radiusSquared || lengthSquared (centre - c.p2) > radiusSquared)
        {
            const double h = circleHandleLength (s, total);
            c = withHandles (s, h, h);
        }

        const double radius = std::sqrt (radiusSquared);
        for (Vec* handle : { &c.p1, &c.p2 })
            if (lengthSquared (centre - *handle) > radiusSquared)
                *handle = centre + (*handle - centre) * (radius / length (*handle - centre));

        return c;
    }

    /** Handles sized from how far the inner points bulge away from the chord on
        the side each tangent leans to. */
    static Cubic offsetCubic (const Span& s)
    {
        const Vec q0 = s.first(), q3 = s.last();
        const double chord = length (q3 - q0);
        const Vec dir = normalise (q3 - q0);
        const Vec nS = normalise (s.tStart - dir * dot (s.tStart, dir));
        const Vec nE = normalise (s.tEnd - dir * dot (s.tEnd, dir)) * -1.0;

        double dS = 0.0, dE = 0.0;
        for (size_t i = 1; i + 1 < s.m; ++i)
        {
            dS = jmax (dS, dot (nS, q0 - s.q[i]));
            dE = jmax (dE, dot (nE, q0 - s.q[i]));
        }

        double a = dS / 0.75 / std::abs (dot (nS, s.tStart));
        if (! (a > 0.0 && a <= chord + dS))
            a = chord / 3.0;

        double b = dE / 0.75 / std::abs (dot (nE, s.tEnd));
        if (! (b > 0.0 && b <= chord + dE))
            b = chord / 3.0;

        return withHandles (s, a, b);
    }

    struct SingleFit
    {
        Cubic cubic;
        double error = 0.0;
        size_t index = 0;
        bool accepted = false;
    };

    /** One cubic for the whole span: the least-squares handles, a straight and an
        offset alternative, then up to four passes of Newton reparameterisation,
        keeping the best. */
    static SingleFit fitSingle (const Span& s, double limit)
    {
        SingleFit best;

        if (s.m == 1)
        {
            best.cubic = { s.first(), s.first(), s.first(), s.first() };
            best.accepted = true;
            return best;
        }

        if (s.m == 2)
        {
            best.cubic = straightCubic (s);
            best.accepted = true;
            return best;
        }

        // Chord-length parameters.
        std::vector<double> u (s.m, 0.0);
        for (size_t i = 1; i < s.m; ++i)
            u[i] = u[i - 1] + s.steps[i];

        const double total = u[s.m - 1];
        for (size_t i = 1; i < s.m; ++i)
            // All points on one spot: any parameters do, keep them finite.
            u[i] = total > 0.0 ? u[i] / total : (double) i / (double) (s.m - 1);

        best.cubic = fitHandles (s, u, total);
        const auto measured = largestError (s, best.cubic, u);
        best.error = measured.error;
        best.index = measured.index;

        if (best.error >= limit)
        {
            const Cubic straight = straightCubic (s);
            const auto straightError = largestError (s, straight, u);
            best.index = straightError.index;
            if (straightError.error < best.error)
            {
                best.cubic = straight;
                best.error = straightError.error;
            }

            if (best.error >= limit)
            {
                const Cubic offset = offsetCubic (s);
                const auto offsetError = largestError (s, offset, u, best.error);
                if (offsetError.error < best.error)
                {
                    best.cubic = offset;
                    best.error = offsetError.error;
                    best.index = offsetError.index;
                }
            }
        }

        if (best.error < limit)
        {
            best.accepted = true;
            return best;
        }

        Cubic working = best.cubic;
        std::vector<double> next (s.m);
        for (int pass = 0; pass < 4; ++pass)
        {
            for (size_t i = 0; i < s.m; ++i)
            {
                const Vec d = valueAt (working, u[i]) - s.q[i];
                const Vec d1 = firstDerivativeAt (working, u[i]);
                const Vec d2 = secondDerivativeAt (working, u[i]);
                next[i] = u[i] - dot (d, d1) / (lengthSquared (d1) + dot (d, d2));
                if (! std::isfinite (next[i]))
                    return best;
            }

            std::sort (next.begin(), next.end());
            if (next.front() < 0.0 || next.back() > 1.0)
                return best;

            working = fitHandles (s, next, total);
            const auto e = largestError (s, working, next);
            if (e.error < best.error)
            {
                best.cubic = working;
                best.error = e.error;
                best.index = e.index;
            }

            if (best.error < limit)
            {
                best.accepted = true;
                return best;
            }

            std::swap (u, next);
        }
        return best;
    }

    /** Fits the span, splitting it at the worst point until every piece is within
        the error. Pieces wait on a stack rather than in nested calls, so a long
        line cannot exhaust the call stack; the left piece is always finished
        first, which keeps the segments in curve order. */
    static void fitSpan (const Span& whole, double errorSquared, std::vector<Cubic>& segments)
    {
        struct Piece
        {
            size_t first, count;
            Vec tStart, tEnd;
        };

        std::vector<Piece> pending { { 0, whole.m, whole.tStart, whole.tEnd } };
        while (! pending.empty())
        {
            const Piece piece = pending.back();
            pending.pop_back();

            const Span span { whole.q + piece.first, whole.steps + piece.first, piece.count, piece.tStart, piece.tEnd };
            const auto fit = fitSingle (span, machineEpsilon);
            if (fit.accepted || fit.error < errorSquared)
            {
                segments.push_back (fit.cubic);
                continue;
            }

            // With finite numbers the worst point is always an inner one; the
            // middle keeps the split moving forward whatever happens.
            size_t s = fit.index;
            if (s < 1 || s + 2 > span.m)
                s = span.m / 2;

            const Vec at = span.q[s], before = span.q[s - 1], after = span.q[s + 1];
            const Vec from = before == after ? at : before;
            const Vec tSplit = normalise (normalise (from - at) + normalise (at - after));

            pending.push_back ({ piece.first + s, piece.count - s, tSplit, piece.tEnd });
            pending.push_back ({ piece.first, s + 1, piece.tStart, tSplit });
        }
    }

    /** [0, ..., n - 1] increasing strictly; a single point can only be [0, 0]. */
    static bool isValidCornerList (const unsigned* corners, unsigned cornerCount, unsigned n)
    {
        if (cornerCount < 2 || corners[0] != 0 || corners[cornerCount - 1] != n - 1)
            return false;

        if (n == 1)
            return cornerCount == 2;

        for (unsigned i = 1; i < cornerCount; ++i)
            if (corners[i] <= corners[i - 1])
                return false;

        return true;
    }
}

//==============================================================================
int detectCorners (const float* points, unsigned n,
                   float radiusMin, float radiusMax, float angleThreshold,
                   unsigned** corners, unsigned* cornerCount)
{
    using namespace CurveFittingDetail;

    if (corners == nullptr || cornerCount == nullptr)
    {
        Logger::writeToLog ("detectCorners: no place for the result");
        return -1;
    }

    *corners = nullptr;
    *cornerCount = 0;

    if (n > 0 && points == nullptr)
    {
        Logger::writeToLog ("detectCorners: " + String (n) + " points announced but none given");
        return -1;
    }

    try
    {
        std::vector<Vec> p;
        if (! copyPoints (points, n, p))
        {
            Logger::writeToLog ("detectCorners: a point is not a finite number");
            return -1;
        }

        const double threshold = angleThreshold;
        const double cosThreshold = std::cos (threshold);
        const double radiusMid = ((double) radiusMin + (double) radiusMax) / 2.0;
        const double minDistanceSquared = (double) radiusMin * (double) radiusMin;

        std::vector<double> value (n, 0.0);
        bool anyCorner = false;
        for (size_t i = 0; i < n; ++i)
        {
            value[i] = cornerValue (p, i, cosThreshold, threshold, radiusMid, radiusMax);
            anyCorner = anyCorner || value[i] != 0.0;
        }

        if (! anyCorner)
            return 0;

        // Neighbouring candidates closer than radiusMin are one corner: keep the sharpest.
        for (size_t i = 0; i < n;)
        {
            if (value[i] == 0.0 || i + 1 >= n)
            {
                ++i;
                continue;
            }

            size_t best = i, j = i + 1;
            for (; j < n && value[j] != 0.0 && lengthSquared (p[j] - p[j - 1]) <= minDistanceSquared; ++j)
                if (value[j] > value[best])
                    best = j;

            for (size_t k = i; k < j; ++k)
                if (k != best)
                    value[k] = 0.0;

            i = j;
        }

        std::vector<unsigned> result { 0 };
        for (size_t i = 0; i < n; ++i)
            if (value[i] != 0.0)
                result.push_back ((unsigned) i);
        result.push_back (n - 1);

        *corners = allocateArray<unsigned> (result.size());
        std::copy (result.begin(), result.end(), *corners);
        *cornerCount = (unsigned) result.size();
        return 0;
    }
    catch (const std::bad_alloc&)
    {
        Logger::writeToLog ("detectCorners: out of memory for " + String (n) + " points");
        return -1;
    }
}

int fitCubicToPoints (const float* points, unsigned n, float errorThreshold,
                      const unsigned* corners, unsigned cornerCount,
                      float** knots, unsigned* knotCount,
                      unsigned** cornerKnots, unsigned* cornerKnotCount)
{
    using namespace CurveFittingDetail;

    const bool wantsCornerKnots = cornerKnots != nullptr && cornerKnotCount != nullptr;
    if (wantsCornerKnots)
    {
        *cornerKnots = nullptr;
        *cornerKnotCount = 0;
    }

    if (knots == nullptr || knotCount == nullptr)
    {
        Logger::writeToLog ("fitCubicToPoints: no place for the result");
        return -1;
    }

    *knots = nullptr;
    *knotCount = 0;

    if (n == 0 || points == nullptr)
    {
        Logger::writeToLog ("fitCubicToPoints: no points to fit");
        return -1;
    }

    if (corners != nullptr && ! isValidCornerList (corners, cornerCount, n))
    {
        Logger::writeToLog ("fitCubicToPoints: the corner list must run from 0 to "
                            + String (n - 1) + " in increasing order");
        return -1;
    }

    try
    {
        std::vector<Vec> p;
        if (! copyPoints (points, n, p))
        {
            Logger::writeToLog ("fitCubicToPoints: a point is not a finite number");
            return -1;
        }

        std::vector<double> steps (n, 0.0);
        for (size_t i = 1; i < n; ++i)
            steps[i] = length (p[i] - p[i - 1]);

        const std::vector<unsigned> spans = corners != nullptr ? std::vector<unsigned> (corners, corners + cornerCount)
                                                               : std::vector<unsigned> { 0, n - 1 };
        const double errorSquared = (double) errorThreshold * (double) errorThreshold;

        std::vector<Cubic> segments;
        std::vector<unsigned> cornerKnotIndices { 0 };

        if (n == 1)
        {
            segments.push_back ({ p[0], p[0], p[0], p[0] });
            cornerKnotIndices.push_back (1);
        }
        else
        {
            for (size_t c = 1; c < spans.size(); ++c)
            {
                const size_t first = spans[c - 1], m = spans[c] - first + 1;
                const Vec* q = p.data() + first;
                const Span span { q, steps.data() + first, m,
                                  normalise (q[0] - q[1]), normalise (q[m - 2] - q[m - 1]) };
                fitSpan (span, errorSquared, segments);
                cornerKnotIndices.push_back ((unsigned) segments.size());
            }
        }

        const size_t count = segments.size() + 1;
        std::vector<float> result (count * 6);
        const auto put = [&result] (size_t knot, Vec in, Vec at, Vec out)
        {
            float* k = result.data() + knot * 6;
            k[0] = (float) in.x;  k[1] = (float) in.y;
            k[2] = (float) at.x;  k[3] = (float) at.y;
            k[4] = (float) out.x; k[5] = (float) out.y;
        };

        const Cubic& firstSegment = segments.front();
        put (0, firstSegment.p0 * 2.0 - firstSegment.p1, firstSegment.p0, firstSegment.p1);
        for (size_t j = 1; j < segments.size(); ++j)
            put (j, segments[j - 1].p2, segments[j - 1].p3, segments[j].p1);
        const Cubic& lastSegment = segments.back();
        put (count - 1, lastSegment.p2, lastSegment.p3, lastSegment.p3 * 2.0 - lastSegment.p2);

        float* knotArray = allocateArray<float> (result.size());
        unsigned* cornerKnotArray = nullptr;
        if (wantsCornerKnots && corners != nullptr)
        {
            try
            {
                cornerKnotArray = allocateArray<unsigned> (cornerKnotIndices.size());
            }
            catch (const std::bad_alloc&)
            {
                std::free (knotArray);
                throw;
            }
            std::copy (cornerKnotIndices.begin(), cornerKnotIndices.end(), cornerKnotArray);
            *cornerKnots = cornerKnotArray;
            *cornerKnotCount = (unsigned) cornerKnotIndices.size();
        }

        std::copy (result.begin(), result.end(), knotArray);
        *knots = knotArray;
        *knotCount = (unsigned) count;
        return 0;
    }
    catch (const std::bad_alloc&)
    {
        Logger::writeToLog ("fitCubicToPoints: out of memory for " + String (n) + " points");
        return -1;
    }
}

} // namespace juce
