#pragma once
#include "Easing2D.h"

namespace juce
{

/** A cubic Bezier segment whose inner control points are set by two anchors,
    "Anchor 1" relative to the start and "Anchor 2" relative to the end. Its
    getValue measures distance along the curve through a table of points at
    equal distances, rebuilt whenever the ends or the anchors change. */
class CubicEasing2D : public Easing2D
{
public:
    CubicEasing2D();
    ~CubicEasing2D() override;

    Point2DParameter* anchor1;
    Point2DParameter* anchor2;

    /** P0 = start, P1 = start + Anchor 1, P2 = end + Anchor 2, P3 = end. */
    std::array<Point<float>, 4> controlPoints {};
    /** Points at equal distances along the Bezier; under geometryLock. */
    Array<Point<float>> uniformPoints;

    void updateKeys (Point<float> newStart, Point<float> newEnd, bool update) override;
    Point<float> getValue (float t) override;
    void updateLength() override;
    Rectangle<float> getBounds (bool includeHandles) override;
    Point<float> getClosestPointForPos (Point<float> p) override;
    Easing2DUI* createUI() override;
    void onOwnParameterChanged (Parameter* p) override;

    void updateBezier();
    void updateUniformValues (int resolution);
    /** The Bezier at its own parameter t. */
    Point<float> getBezierPoint (float t);
    /** The parameter of the sampled point closest to p; 0 without samples. */
    float getClosestParameterForPos (Point<float> p);
    /** P01, P012, P123, P23 of de Casteljau's split at the parameter closest to p. */
    Array<Point<float>> getSplitControlPoints (Point<float> p);

    Point<float> getAnchor1()       { return Easing::readPoint (anchor1); }
    Point<float> getAnchor2()       { return Easing::readPoint (anchor2); }

    /** The number of samples getClosestPointForPos takes. */
    int getClosestSampleCount();

private:
    /** The control points from the current ends and anchors. */
    std::array<Point<float>, 4> buildControlPoints();
    Point<float> bezierAt (const std::array<Point<float>, 4>& cp, float t);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CubicEasing2D)
};

} // namespace juce
