/*
 * Converts between layout units and viewer pixels, and holds the pick colour, label and snapping
 * arithmetic that goes with them. toPlan needs a mapping that compute marked valid; it yields
 * pixels from the plan's corner, while toLayout takes component pixels, so a round trip must add
 * the area's origin. pickColour and pickIdAt carry an id through the colour of a pixel.
 */
#include "LayoutPlanMapping.h"

using namespace juce;

LayoutPlanMapping LayoutPlanMapping::compute (Point<float> fromToX, Point<float> fromToY, int width, int height)
{
    LayoutPlanMapping m;
    m.x0 = jmin (fromToX.x, fromToX.y);
    m.x1 = jmax (fromToX.x, fromToX.y);
    m.y0 = jmin (fromToY.x, fromToY.y);
    m.y1 = jmax (fromToY.x, fromToY.y);
    const float spanX = m.x1 - m.x0, spanY = m.y1 - m.y0;
    const float w = (float) width, h = (float) height, below = h - (float) toolbarHeight;
    // The negated comparisons also reject a span that is not a number.
    if (! (spanX > 0) || ! (spanY > 0) || w <= 0 || below <= 0)
        return m;

    const float ratio = spanX / spanY;
    // A 20 by 5 plan in a 400 by 320 viewer has ratio 4, more than 400 / 300, so it is drawn 400
    // by 100 at y = 110.
    if (ratio > w / below)
    {
        const float drawH = w / ratio;
        m.area = { 0.0f, (h - drawH) / 2, w, drawH };
    }
    else
    {
        const float drawW = below * ratio;
        m.area = { (w - drawW) / 2, (float) toolbarHeight, drawW, below };
    }
    m.valid = true;
    return m;
}

Point<float> LayoutPlanMapping::toPlan (Point<float> p) const
{
    // Heights are measured down from y1: for y from 0 to 10 on 100 pixels, 10 maps to 0 and 0 maps
    // to 100.
    return { (p.x - x0) * area.getWidth() / (x1 - x0), (p.y - y1) * area.getHeight() / (y0 - y1) };
}

Point<float> LayoutPlanMapping::toLayout (Point<float> c) const
{
    if (! valid)
        return {};
    return { x0 + (c.x - area.getX()) * (x1 - x0) / area.getWidth(),
             y1 + (c.y - area.getY()) * (y0 - y1) / area.getHeight() };
}

Colour LayoutPlanMapping::pickColour (int id)
{
    // Id 300 becomes red 44 and green 1, read back as 44 + 256.
    return Colour ((uint8) (id % 256), (uint8) ((id / 256) % 256), (uint8) ((id / 65536) % 256), (uint8) 255);
}

int LayoutPlanMapping::pickIdAt (const Image& pickImage, Point<float> position)
{
    const int x = roundToInt (position.x), y = roundToInt (position.y);
    if (! pickImage.isValid() || x < 0 || y < 0 || x >= pickImage.getWidth() || y >= pickImage.getHeight())
        return 0;
    const auto c = pickImage.getPixelAt (x, y);
    return (int) c.getRed() + 256 * (int) c.getGreen() + 65536 * (int) c.getBlue();
}

Rectangle<float> LayoutPlanMapping::labelBox (Rectangle<float> tile, int position, Justification& justification)
{
    switch (position)
    {
        case 5: justification = Justification::centred; return {};
        case 1: justification = Justification::centredBottom; return tile.translated (0, -tile.getHeight());
        case 2: justification = Justification::centredLeft;   return tile.translated (tile.getWidth(), 0);
        case 3: justification = Justification::centredTop;    return tile.translated (0, tile.getHeight());
        case 4: justification = Justification::centredRight;  return tile.translated (-tile.getWidth(), 0);
        default: justification = Justification::centred;      return tile;
    }
}

float LayoutPlanMapping::snap (float v, float step)
{
    if (! (step > 0))
        return v;
    // fmod keeps the sign of v: -7 with step 5 compares -5 and -10 and gives -5, while -7.5 is a
    // tie and gives -10.
    const float towardsZero = v - std::fmod (v, step);
    const float away = v < 0 ? towardsZero - step : towardsZero + step;
    return std::abs (away - v) > std::abs (towardsZero - v) ? towardsZero : away;
}
