/*
 * Stores a segment's two ends together under its lock, so a reader holding that lock never sees
 * one new end beside an old one.
 */
#include "Easing2D.h"

namespace juce
{

Easing2D::Easing2D (int t)
    : ControllableContainer ("Easing"), type (t)
{
    showInspectorOnSelect = false;
}

Easing2D::~Easing2D()
{
    masterReference.clear();
}

void Easing2D::updateKeys (Point<float> newStart, Point<float> newEnd, bool update)
{
    {
        const ScopedLock sl (geometryLock);
        start = newStart;
        end = newEnd;
    }

    if (update)
        updateLength();
}

Point<float> Easing2D::getStart()
{
    const ScopedLock sl (geometryLock);
    return start;
}

Point<float> Easing2D::getEnd()
{
    const ScopedLock sl (geometryLock);
    return end;
}

Rectangle<float> Easing2D::boxOf (const Array<Point<float>>& points)
{
    // Starting from the first point rather than zero keeps the origin out of the box: (2, 5) and
    // (4, 1) give x 2, y 1, width 2, height 4.
    if (points.isEmpty())
        return {};

    float minX = points[0].x, minY = points[0].y, maxX = minX, maxY = minY;
    for (auto& p : points)
    {
        minX = jmin (minX, p.x);
        minY = jmin (minY, p.y);
        maxX = jmax (maxX, p.x);
        maxY = jmax (maxY, p.y);
    }
    return { minX, minY, maxX - minX, maxY - minY };
}

} // namespace juce
