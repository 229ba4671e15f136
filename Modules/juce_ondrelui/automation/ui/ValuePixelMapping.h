#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

namespace juce
{

/** Maps (position, value) points to the pixels of a view and back.

    The value rectangle holds the position at the view's left edge (x), the
    value at its bottom edge (y) and the spans the view covers (w, h): values
    run bottom to top. Pixel results truncate toward zero; a mapping whose span
    or size is zero gives pixel 0 instead of dividing by zero. */
struct ValuePixelMapping
{
    Rectangle<float> valueBounds;
    int width = 0, height = 0;

    ValuePixelMapping() = default;
    ValuePixelMapping (Rectangle<float> bounds, int w, int h) : valueBounds (bounds), width (w), height (h) {}

    /** From the visible position range and a value range (minimum, maximum). */
    static ValuePixelMapping forRanges (float visibleStart, float visibleLength, float minValue, float maxValue, int w, int h)
    {
        return { { visibleStart, minValue, visibleLength, maxValue - minValue }, w, h };
    }

    int xForPosition (float p) const
    {
        return toPixel ((p - valueBounds.getX()) / valueBounds.getWidth() * (float) width);
    }

    float positionForX (int x, bool relative = false) const
    {
        const float d = width != 0 ? (float) x / (float) width * valueBounds.getWidth() : 0.0f;
        return relative ? d : d + valueBounds.getX();
    }

    int yForValue (float v) const
    {
        return toPixel ((1.0f - (v - valueBounds.getY()) / valueBounds.getHeight()) * (float) height);
    }

    /** Relative: a pixel distance as a value distance (a downward distance
        gives a positive value: callers moving things down negate it). */
    float valueForY (int y, bool relative = false) const
    {
        if (height == 0)
            return relative ? 0.0f : valueBounds.getY();

        const float r = (float) y / (float) height;
        return relative ? r * valueBounds.getHeight()
                        : (1.0f - r) * valueBounds.getHeight() + valueBounds.getY();
    }

    Point<int> pixelForPoint (Point<float> p) const             { return { xForPosition (p.x), yForValue (p.y) }; }
    Point<float> pointForPixel (Point<int> p, bool relative = false) const { return { positionForX (p.x, relative), valueForY (p.y, relative) }; }

    Rectangle<int> pixelBoundsFor (Rectangle<float> r) const
    {
        const auto a = pixelForPoint (r.getTopLeft());
        const auto b = pixelForPoint (r.getBottomRight());
        return { jmin (a.x, b.x), jmin (a.y, b.y), std::abs (b.x - a.x), std::abs (b.y - a.y) };
    }

    Rectangle<float> valueBoundsFor (Rectangle<int> r) const
    {
        const Point<float> a (positionForX (r.getX()), valueForY (r.getBottom()));
        const Point<float> b (positionForX (r.getRight()), valueForY (r.getY()));
        return Rectangle<float> (a, b);
    }

private:
    /** Truncates toward zero; a non-finite result (zero span) is pixel 0. */
    static int toPixel (float v)
    {
        if (! std::isfinite (v))
            return 0;
        return (int) jlimit (-1.0e9f, 1.0e9f, v);
    }
};

} // namespace juce
