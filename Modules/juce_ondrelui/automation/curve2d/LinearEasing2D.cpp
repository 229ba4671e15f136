/*
 * Works out a straight segment's point, length, box and closest point directly from its two ends,
 * under the geometry lock.
 */
#include "LinearEasing2D.h"
#include "ui/LinearEasing2DUI.h"

namespace juce
{

LinearEasing2D::LinearEasing2D() : Easing2D (LINEAR) {}

Point<float> LinearEasing2D::getValue (float t)
{
    const ScopedLock sl (geometryLock);
    return start + (end - start) * t;
}

void LinearEasing2D::updateLength()
{
    const ScopedLock sl (geometryLock);
    length = start.getDistanceFrom (end);
}

Rectangle<float> LinearEasing2D::getBounds (bool)
{
    const ScopedLock sl (geometryLock);
    return boxOf ({ start, end });
}

Point<float> LinearEasing2D::getClosestPointForPos (Point<float> p)
{
    const ScopedLock sl (geometryLock);
    // Equal ends would make the division below 0 / 0.
    if (start == end)
        return start;

    const auto d = end - start;
    // The projection of p as a fraction of the segment: from (0, 0) to (10, 0), p (3, 4) gives 30
    // / 100 = 0.3, so the point (3, 0).
    const float f = (p - start).getDotProduct (d) / d.getDotProduct (d);
    if (f <= 0.0f)
        return start;
    if (f >= 1.0f)
        return end;
    return start + d * f;
}

Easing2DUI* LinearEasing2D::createUI()
{
    return new LinearEasing2DUI (this);
}

} // namespace juce
