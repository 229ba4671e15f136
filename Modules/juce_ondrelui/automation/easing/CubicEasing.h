#pragma once

namespace juce
{

/** A cubic Bezier segment. "Anchor 1" is the first inner control point's
    offset from the start key, "Anchor 2" the second one's offset from the end
    key (its x is 0 or negative), so the curve never runs backwards in position.

    Evaluation solves the cached normalised x polynomial for the curve
    parameter instead of evaluating the Bezier itself; the cache is written and
    read only under a spin lock and evaluation works on a copy. */
class CubicEasing : public Easing
{
public:
    CubicEasing();

    Point2DParameter* anchor1;
    Point2DParameter* anchor2;

    /** ax, bx, cx of the normalised x polynomial; ay, by, cy, y0 of y; both anchors' y. */
    struct Coefficients
    {
        double ax = 0.0, bx = 0.0, cx = 1.0;
        double ay = 0.0, by = 0.0, cy = 0.0, y0 = 0.0;
        double anchor1Y = 0.0, anchor2Y = 0.0;
    };

    void updateKeysInternal (bool stretch) override;
    float getValue (const float& weight) override;
    double getValueBetween (double weight, double startValue, double endValue, double segmentLength) override;
    Rectangle<float> getBounds (bool includeHandles) override;

    /** Rebuilds the control points and the coefficient cache from the keys and anchors. */
    void updateBezier();

    /** The curve parameter whose normalised x is x (clamped to 0..1). */
    static double findParameterForX (const Coefficients& c, double x);

    /** [Q0, R0, R1, Q2]: the inner control points of the left and right parts
        of the curve split (de Casteljau) at that position. */
    Array<Point<float>> getSplitPoints (float position);

    Coefficients getCoefficients() const;
    BezierCurve getCurve() const;

    void onOwnParameterChanged (Parameter* p) override;

private:
    std::array<Point<float>, 4> controlPoints() const;

    Coefficients coefficients;
    BezierCurve curve;
    SpinLock cacheLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CubicEasing)
};

} // namespace juce
