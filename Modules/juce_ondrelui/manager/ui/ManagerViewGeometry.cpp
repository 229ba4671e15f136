/*
 * Converts between pixels and view units, and works out zoom offsets, grid steps and edge
 * snapping. Both directions use the same origin, so a change to it moves them together. Pixel
 * results are truncated to integers, so a round trip can lose a fraction of a view unit. The
 * snapping functions are static: they go through the other boxes and keep the nearest edge per
 * axis.
 */
#include "ManagerViewGeometry.h"

namespace juce
{

Point<int> ManagerViewGeometry::toPixel (Point<float> v) const
{
    const auto o = getOrigin();
    // A 400 wide view with offset 10 has its origin at 210; at zoom 2 and unit 1, a view x of 5.3
    // gives 210 + 10 = 220, which toView reads back as 5.
    return { o.x + (int) (zoom * v.x * unit), o.y + (int) (zoom * v.y * unit) };
}

Point<float> ManagerViewGeometry::toView (Point<float> p) const
{
    const auto o = getOrigin();
    return { (p.x - (float) o.x) / (unit * zoom), (p.y - (float) o.y) / (unit * zoom) };
}

Rectangle<float> ManagerViewGeometry::toView (Rectangle<int> r) const
{
    const auto p = toView (r.getPosition().toFloat());
    return { p.x, p.y, jmax (0.0f, (float) r.getWidth() / (unit * zoom)), jmax (0.0f, (float) r.getHeight() / (unit * zoom)) };
}

Rectangle<int> ManagerViewGeometry::toPixel (Rectangle<float> r) const
{
    const auto p = toPixel (r.getPosition());
    return { p.x, p.y, jmax (0, (int) (r.getWidth() * zoom * unit)), jmax (0, (int) (r.getHeight() * zoom * unit)) };
}

Point<int> ManagerViewGeometry::getOffsetAfterZoom (Point<int> mouse, float newZoom) const
{
    // With a 400 wide view, unit 1, offset 0 and the mouse at x 300, zooming from 1 to 2 changes
    // the view x under it from 100 to 50. The offset becomes (50 - 100) * 2 = -100, which puts
    // view x 100 back at pixel 300.
    const auto before = toView (mouse.toFloat());
    ManagerViewGeometry after (size, offset, newZoom, unit);
    const auto now = after.toView (mouse.toFloat());
    return { offset.x + (int) ((now.x - before.x) * newZoom * unit),
             offset.y + (int) ((now.y - before.y) * newZoom * unit) };
}

float ManagerViewGeometry::snapToGrid (float v, float step)
{
    // With step 5, 7.5 gives 5 and -7.5 gives -5. The test also keeps fmod away from a zero
    // divisor.
    return step > 0.0f ? v - std::fmod (v, step) : v;
}

Point<float> ManagerViewGeometry::snapToGrid (Point<float> v, float step)
{
    return { snapToGrid (v.x, step), snapToGrid (v.y, step) };
}

ManagerViewGeometry::Snap ManagerViewGeometry::snapToEdges (Rectangle<int> dragged, const Array<Rectangle<int>>& others,
                                                            int distance, int gap)
{
    const int rx = dragged.getX(), ry = dragged.getY(), w = dragged.getWidth(), h = dragged.getHeight();

    /** The best edge of one axis so far: a candidate wins only when strictly nearer. */
    struct Axis
    {
        int best, other = -1, edge = 0;
        bool farEdge = false;   // a right or bottom edge: the corner lies its size before it

        void consider (int d, int candidateEdge, bool isFarEdge, int index)
        {
            if (d < best)
            {
                best = d;
                edge = candidateEdge;
                farEdge = isFarEdge;
                other = index;
            }
        }
    };

    // Starting at the limit means an edge exactly that far away does not snap. The dragged box
    // must not be among the others, since its own edges would win at distance 0.
    Axis ax { distance }, ay { distance };
    for (int i = 0; i < others.size(); ++i)
    {
        const auto& o = others.getReference (i);
        const int ox = o.getX(), oy = o.getY(), ow = o.getWidth(), oh = o.getHeight();

        ax.consider (std::abs (rx - ox), ox, false, i);
        ax.consider (std::abs (rx - (ox + ow + gap)), ox + ow + gap, false, i);
        ax.consider (std::abs ((rx + w) - (ox + ow)), ox + ow, true, i);
        // With x 100, width 50, gap 5 and another box at x 160, the distance is |155 - 160| = 5
        // and the edge 155, so the corner lands at 155 - 50 = 105.
        ax.consider (std::abs ((rx + w + gap) - ox), ox - gap, true, i);

        ay.consider (std::abs (ry - oy), oy, false, i);
        ay.consider (std::abs (ry - (oy + oh + gap)), oy + oh + gap, false, i);
        ay.consider (std::abs ((ry + h) - (oy + oh)), oy + oh, true, i);
        ay.consider (std::abs ((ry + h + gap) - oy), oy - gap, true, i);
    }

    Snap s;
    s.corner = dragged.getPosition().toFloat();
    // Assigns and tests at once; an axis without a hit keeps its dragged position and a
    // zero-length guide.
    if ((s.snappedX = ax.other >= 0))
    {
        const auto& o = others.getReference (ax.other);
        const auto x = (float) ax.edge;
        s.corner.x = ax.farEdge ? x - (float) w : x;
        s.vertical = { { x, (float) (jmin (o.getY(), ry) - 20) }, { x, (float) (jmax (o.getBottom(), ry + h) + 20) } };
    }
    if ((s.snappedY = ay.other >= 0))
    {
        const auto& o = others.getReference (ay.other);
        const auto y = (float) ay.edge;
        s.corner.y = ay.farEdge ? y - (float) h : y;
        s.horizontal = { { (float) (jmin (o.getX(), rx) - 20), y }, { (float) (jmax (o.getRight(), rx + w) + 20), y } };
    }
    return s;
}

Point<float> ManagerViewGeometry::snapResizeCorner (Point<float> c, const Array<Rectangle<float>>& others, int distance, int gap,
                                                    int& snappedXTo, int& snappedYTo)
{
    snappedXTo = snappedYTo = -1;
    int bestX = distance, bestY = distance;
    auto result = c;

    // Distances are measured from the original corner, so an early snap does not shift later
    // comparisons. Truncation makes an edge 4.9 away count as 4, inside a limit of 5.
    for (int i = 0; i < others.size(); ++i)
    {
        const auto& o = others.getReference (i);
        for (float e : { o.getX() - (float) gap, o.getRight() })
            if (const int d = (int) std::abs (c.x - e); d < bestX)
            {
                bestX = d;
                result.x = e;
                snappedXTo = i;
            }
        for (float e : { o.getY() - (float) gap, o.getBottom() })
            if (const int d = (int) std::abs (c.y - e); d < bestY)
            {
                bestY = d;
                result.y = e;
                snappedYTo = i;
            }
    }
    return result;
}

Point<float> ManagerViewGeometry::getCentreOfUnion (const Array<Rectangle<float>>& boxes)
{
    if (boxes.isEmpty())
        return {};

    auto u = boxes.getFirst();
    for (auto& b : boxes)
        u = u.getUnion (b);
    return u.getCentre();
}

Point<int> ManagerViewGeometry::getOffsetToCentre (Point<float> c, float zoom)
{
    // The point is truncated before scaling: 10.7 at zoom 2 gives -20, not -21.
    return { (int) ((float) -(int) c.x * zoom), (int) ((float) -(int) c.y * zoom) };
}

} // namespace juce
