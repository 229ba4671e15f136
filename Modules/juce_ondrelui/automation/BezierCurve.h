#pragma once

namespace juce
{

/** One cubic Bezier curve in the plane: evaluation, derivative curves, the
    parameters where it turns in x or in y, its extreme points and its
    axis-aligned bounding box. */
class BezierCurve
{
public:
    /** A parameter where the derivative of one axis (0 = x, 1 = y) is zero. */
    struct ExtremeParameter
    {
        float t;
        int axis;
    };

    /** All four control points at the origin. */
    BezierCurve() = default;

    /** The first four points are P0..P3. A shorter list is logged and completed
        with copies of its last point (the origin when empty). */
    explicit BezierCurve (const Array<Point<float>>& controlPoints);

    Point<float> getControlPoint (int index) const noexcept;
    Array<Point<float>> getControlPoints() const;

    /** The three points 3 (P(k+1) - P(k)) of the quadratic first derivative. */
    Array<Point<float>> getDerivativePoints() const;
    /** The two points 2 (D(k+1) - D(k)) of the linear second derivative. */
    Array<Point<float>> getSecondDerivativePoints() const;

    Point<float> valueAt (float t) const;
    Point<float> derivativeAt (float t) const;
    Point<float> secondDerivativeAt (float t) const;

    /** Newton's method on each axis's derivative from t = 0, 0.1, ... 1 (at most
        15 steps each); the x roots first, then the y roots, in order of
        discovery, each kept once within 0.0001. */
    Array<ExtremeParameter> findExtremeParameters (double epsilon) const;

    /** The points at the extreme parameters and at both ends, each kept once. */
    Array<Point<float>> extremePoints() const;

    /** (minX, minY), (minX, maxY), (maxX, maxY), (maxX, minY) of the extreme points. */
    Array<Point<float>> boundingBox() const;

private:
    std::array<Point<float>, 4> points;
};

} // namespace juce
