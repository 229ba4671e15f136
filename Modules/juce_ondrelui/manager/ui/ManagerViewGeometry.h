#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

namespace juce
{

/** The arithmetic of a free manager view (a canvas, a 2D curve view): where a
    view point lands in pixels and back, how the offset follows a zoom around
    the mouse, grid snapping and the snapping of edges to the other items. Kept
    free of components so that every free view shares one tested copy.

    View units: the origin is the view's centre shifted by the offset; one unit
    is `unit` pixels at zoom 1. Halves of the view size truncate. */
class ManagerViewGeometry
{
public:
    ManagerViewGeometry (Point<int> viewSize, Point<int> viewOffset, float viewZoom, float unitPixels = 1.0f)
        : size (viewSize), offset (viewOffset), zoom (viewZoom), unit (unitPixels) {}

    Point<int> size, offset;
    float zoom = 1.0f, unit = 1.0f;

    /** The pixel of the view origin. */
    Point<int> getOrigin() const                { return { size.x / 2 + offset.x, size.y / 2 + offset.y }; }

    Point<int> toPixel (Point<float> viewPoint) const;
    Point<float> toView (Point<float> pixel) const;
    /** Its position as toView, its size divided by zoom times unit, negative sizes as 0. */
    Rectangle<float> toView (Rectangle<int> pixels) const;
    /** Its corner as toPixel, its size times zoom times unit truncated, negative sizes as 0. */
    Rectangle<int> toPixel (Rectangle<float> viewArea) const;

    /** The offset that keeps the view point under the mouse where it is once the zoom becomes newZoom. */
    Point<int> getOffsetAfterZoom (Point<int> mouse, float newZoom) const;

    /** v - fmod(v, step): towards zero, so negative values snap up. A step of 0 or less changes nothing. */
    static float snapToGrid (float v, float step);
    static Point<float> snapToGrid (Point<float> v, float step);

    /** A guide: a segment along one axis, drawn when its integer length is not 0. */
    struct Guide
    {
        Point<float> start, end;
        bool isShown() const                    { return (int) start.getDistanceFrom (end) != 0; }
    };

    /** The outcome of edge snapping along both axes. */
    struct Snap
    {
        Point<float> corner;
        bool snappedX = false, snappedY = false;
        Guide vertical, horizontal;
    };

    /** Snaps the top-left corner of a dragged box (pixels) to the edges of the
        other boxes: its left edge to their left edge or their right edge plus
        the gap, its right edge to their right edge or their left edge minus
        the gap; the same for top and bottom. The nearest edge closer than the
        distance wins, the first found on ties. Guides run along the snapped
        edge 20 pixels beyond both boxes. */
    static Snap snapToEdges (Rectangle<int> dragged, const Array<Rectangle<int>>& others, int distance, int gap);

    /** The dragged corner of a resize (view units) against the other boxes (view
        units): x to their left edge minus the gap or their right edge; y the
        same with top and bottom. Distances are truncated to integers. Returns
        the index of the box each axis snapped to, -1 for none. */
    static Point<float> snapResizeCorner (Point<float> corner, const Array<Rectangle<float>>& others, int distance, int gap,
                                          int& snappedXTo, int& snappedYTo);

    /** The zoom clamped into the range: the minimum below it, else at most the maximum. */
    static float clampZoom (float z, float minZoom, float maxZoom)  { return z < minZoom ? minZoom : jmin (z, maxZoom); }

    /** The centre of the union of the boxes; (0, 0) for none. */
    static Point<float> getCentreOfUnion (const Array<Rectangle<float>>& boxes);
    /** The offset that puts a view point at the centre of the view. */
    static Point<int> getOffsetToCentre (Point<float> viewPoint, float zoom);
};

} // namespace juce
