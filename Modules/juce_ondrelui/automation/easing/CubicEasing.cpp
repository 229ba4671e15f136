/*
 * Turns two keys and two anchor offsets into a cubic Bezier segment. Key moves and anchor edits
 * both end in updateBezier(), which caches the polynomial coefficients and the curve. Evaluation
 * copies the coefficients, solves x for the curve parameter t and then computes the value at t.
 */
namespace juce
{

CubicEasing::CubicEasing()
    : Easing (BEZIER)
{
    anchor1 = addPointParameter ("Anchor 1", "Anchor 1 of the quadratic curve");
    anchor2 = addPointParameter ("Anchor 2", "Anchor 2 of the quadratic curve");
}

void CubicEasing::updateKeysInternal (bool stretch)
{
    if (length == 0.0f)
        return;

    // Only x is limited. With both inner control points between the keys in x, position never
    // decreases along the curve, which findParameterForX() needs to find a single answer.
    const float free = (float) Point2DParameter::unboundedMaximum;
    anchor1->setBounds (0.0f, -free, length, free);
    anchor2->setBounds (-length, -free, 0.0f, free);

    // Both anchors must be untouched, so an edit to one also protects the other. A length of 10
    // gives (3, 0) and (-3, 0), which makes the curve leave and arrive level.
    if (isUnchanged (anchor1) && isUnchanged (anchor2))
    {
        anchor1->setPoint (0.3f * length, 0.0f);
        anchor2->setPoint (-0.3f * length, 0.0f);
    }

    if (stretch && previousLength != 0.0f)
    {
        scaleWithLength (anchor1);
        scaleWithLength (anchor2);
    }

    // Moving a key changes the curve even when neither anchor does, so the rebuild can't be left
    // to onOwnParameterChanged().
    updateBezier();
}

void CubicEasing::onOwnParameterChanged (Parameter* p)
{
    Easing::onOwnParameterChanged (p);

    if (p == anchor1 || p == anchor2)
        updateBezier();
}

std::array<Point<float>, 4> CubicEasing::controlPoints() const
{
    return { start, start + readPoint (anchor1), end + readPoint (anchor2), end };
}

void CubicEasing::updateBezier()
{
    if (length == 0.0f || isClearing || isBeingDestroyed)
        return;

    const auto p = controlPoints();
    const double l = length;

    // x is normalised to run from 0 to 1, hence ax + bx + cx = 1. Anchors at 0.3 and -0.3 of the
    // length give x1 = 0.3, x2 = 0.7 and so cx = 0.9, bx = 0.3, ax = -0.2.
    Coefficients c;
    const double x1 = (p[1].x - p[0].x) / l;
    const double x2 = 1.0 + (p[2].x - p[3].x) / l;
    c.cx = 3.0 * x1;
    c.bx = 3.0 * (x2 - x1) - c.cx;
    c.ax = 1.0 - c.cx - c.bx;

    c.cy = 3.0 * ((double) p[1].y - p[0].y);
    c.by = 3.0 * ((double) p[2].y - p[1].y) - c.cy;
    c.ay = (double) p[3].y - p[0].y - c.cy - c.by;
    c.y0 = p[0].y;
    c.anchor1Y = (double) p[1].y - p[0].y;
    c.anchor2Y = (double) p[2].y - p[3].y;

    // The coefficients are worked out before locking, so evaluating threads spin only while the
    // cache is replaced.
    const SpinLock::ScopedLockType sl (cacheLock);
    coefficients = c;
    curve = BezierCurve (Array<Point<float>> { p[0], p[1], p[2], p[3] });
}

CubicEasing::Coefficients CubicEasing::getCoefficients() const
{
    const SpinLock::ScopedLockType sl (cacheLock);
    return coefficients;
}

BezierCurve CubicEasing::getCurve() const
{
    const SpinLock::ScopedLockType sl (cacheLock);
    return curve;
}

double CubicEasing::findParameterForX (const Coefficients& c, double x)
{
    const double target = jlimit (0.0, 1.0, x);
    double t = target, lo = 0.0, hi = 1.0;

    // Newton steps kept inside a shrinking bracket; bisection when a step leaves it.
    for (int i = 0; i < 32; ++i)
    {
        const double f = ((c.ax * t + c.bx) * t + c.cx) * t - target;
        if (std::abs (f) <= 1e-15)
            return t;

        // x rises with t, so a negative error puts the root to the right of t and a positive one
        // to the left.
        if (f < 0.0) lo = t;
        else         hi = t;

        const double d = (3.0 * c.ax * t + 2.0 * c.bx) * t + c.cx;
        // A nearly flat slope would throw the step far away; -1 lies outside the bracket and so
        // forces bisection below.
        t = d > 1e-12 ? t - f / d : -1.0;

        if (! (t > lo && t < hi))
            t = (lo + hi) * 0.5;
    }

    return (lo + hi) * 0.5;
}

float CubicEasing::getValue (const float& weight)
{
    if (length == 0.0f || weight <= 0.0f)
        return start.y;
    if (weight >= 1.0f)
        return end.y;

    const auto c = getCoefficients();
    const double t = findParameterForX (c, weight);
    return (float) (((c.ay * t + c.by) * t + c.cy) * t + c.y0);
}

// The given values replace the key values, while the anchors keep their stored value offsets from
// them. The position part comes from the cache, so the segment length isn't used.
double CubicEasing::getValueBetween (double weight, double s, double e, double)
{
    if (weight <= 0.0)
        return s;
    if (weight >= 1.0)
        return e;

    const auto c = getCoefficients();
    const double t = findParameterForX (c, weight);
    const double u = 1.0 - t;
    return u * u * u * s + 3.0 * u * u * t * (s + c.anchor1Y) + 3.0 * u * t * t * (e + c.anchor2Y) + t * t * t * e;
}

Array<Point<float>> CubicEasing::getSplitPoints (float position)
{
    const auto p = controlPoints();
    const float t = length == 0.0f ? 0.0f
                                   : (float) findParameterForX (getCoefficients(),
                                                                jlimit (0.0f, 1.0f, (position - start.x) / (end.x - start.x)));

    // Repeated interpolation at t: q0 and r0 shape the left part, r1 and q2 the right. The split
    // point itself, between r0 and r1, isn't returned.
    const auto q0 = p[0] + (p[1] - p[0]) * t;
    const auto q1 = p[1] + (p[2] - p[1]) * t;
    const auto q2 = p[2] + (p[3] - p[2]) * t;
    const auto r0 = q0 + (q1 - q0) * t;
    const auto r1 = q1 + (q2 - q1) * t;
    return { q0, r0, r1, q2 };
}

Rectangle<float> CubicEasing::getBounds (bool includeHandles)
{
    Array<Point<float>> points;

    const auto box = getCurve().boundingBox();
    if (box.size() == 4)
    {
        const auto lo = box.getReference (0), hi = box.getReference (2);
        // A box without width or height adds no points, so a level curve asked for without handles
        // gives an empty rectangle.
        if (hi.x - lo.x > 0.0f && hi.y - lo.y > 0.0f)
            points.addArray ({ lo, hi });
    }

    if (includeHandles)
    {
        const auto p = controlPoints();
        points.addArray ({ p[1], p[2] });
    }

    if (points.isEmpty())
        return {};

    auto r = Rectangle<float>::findAreaContainingPoints (points.getRawDataPointer(), points.size());
    return r;
}

} // namespace juce
