/*
 * Checks the conversion between timeline units and pixels, and the horizontal grid lines computed
 * for a value range. Positions grow to the right from the start of the range, while values grow
 * upwards, so the maximum lies at pixel 0 and the minimum at the full height. Empty ranges and
 * sizes are covered for both.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/automation/ui/ValuePixelMapping.h>
#include <juce_ondrelui/automation/ui/AutomationValueGrid.h>

using namespace juce;

TEST (ValuePixelMapping, PointsAndPixelsRoundTripAndValuesRunBottomToTop)
{
    // The second and third rows use ranges that start away from zero and sizes that do not divide
    // evenly, so a forgotten offset or a swapped axis shows up.
    struct Case { float start, length, min, max; int w, h; };
    const Case cases[] = {
        { 0.0f, 10.0f, 0.0f, 1.0f, 200, 100 },
        { 2.0f, 3.0f, -1.0f, 3.0f, 317, 91 },
        { -5.0f, 0.5f, 10.0f, 10.5f, 64, 480 },
    };

    for (auto& c : cases)
    {
        const auto m = ValuePixelMapping::forRanges (c.start, c.length, c.min, c.max, c.w, c.h);
        EXPECT_EQ (m.xForPosition (c.start), 0);
        EXPECT_EQ (m.yForValue (c.max), 0);
        EXPECT_EQ (m.yForValue (c.min), c.h);
        EXPECT_FLOAT_EQ (m.valueForY (0), c.max);

        for (Point<int> px : { Point<int> (0, 0), Point<int> (c.w / 3, c.h / 7), Point<int> (c.w - 1, c.h - 1) })
        {
            // Converting to floats and truncating back to whole pixels may lose one pixel, hence
            // the tolerance of 1.
            const auto back = m.pixelForPoint (m.pointForPixel (px));
            EXPECT_LE (std::abs (back.x - px.x), 1) << c.w;
            EXPECT_LE (std::abs (back.y - px.y), 1) << c.h;
        }

        // Relative: a distance in pixels as a distance in units, downward positive.
        EXPECT_FLOAT_EQ (m.positionForX (c.w, true), c.length);
        EXPECT_FLOAT_EQ (m.valueForY (c.h, true), c.max - c.min);
    }

    const auto m = ValuePixelMapping::forRanges (0.0f, 10.0f, 0.0f, 1.0f, 200, 100);
    // x is 2.5 * 20 = 50, and y is (1 - 0.25) * 100 = 75.
    EXPECT_EQ (m.pixelForPoint ({ 2.5f, 0.25f }), Point<int> (50, 75));
    // -0.01 * 20 is -0.2, which becomes 0; rounding down would give -1.
    EXPECT_EQ (m.xForPosition (-0.01f), 0) << "truncation toward zero";
}

TEST (ValuePixelMapping, RectanglesAreNormalisedBothWays)
{
    const auto m = ValuePixelMapping::forRanges (0.0f, 10.0f, 0.0f, 1.0f, 200, 100);
    // A value rectangle's y is its lowest value, a pixel rectangle's y its top edge. Values 0.2 to
    // 0.7 therefore start at pixel (1 - 0.7) * 100 = 30 and are 50 high.
    EXPECT_EQ (m.pixelBoundsFor ({ 1.0f, 0.2f, 2.0f, 0.5f }), Rectangle<int> (20, 30, 40, 50));

    const auto v = m.valueBoundsFor ({ 20, 30, 40, 50 });
    EXPECT_FLOAT_EQ (v.getX(), 1.0f);
    EXPECT_FLOAT_EQ (v.getY(), 0.2f);
    EXPECT_FLOAT_EQ (v.getWidth(), 2.0f);
    EXPECT_FLOAT_EQ (v.getHeight(), 0.5f);
}

TEST (ValuePixelMapping, ZeroSpansAndSizesGivePixelZeroNotGarbage)
{
    // Both spans are zero here, so a scale of pixels per unit would divide by zero.
    const auto noLength = ValuePixelMapping::forRanges (3.0f, 0.0f, 1.0f, 1.0f, 200, 100);
    EXPECT_EQ (noLength.xForPosition (5.0f), 0);
    EXPECT_EQ (noLength.yForValue (0.5f), 0);

    const auto noSize = ValuePixelMapping::forRanges (0.0f, 10.0f, 0.0f, 1.0f, 0, 0);
    EXPECT_FLOAT_EQ (noSize.positionForX (12), 0.0f);
    // The result is 0 and not the top of the range, which is 1.
    EXPECT_FLOAT_EQ (noSize.valueForY (12), 0.0f);
    EXPECT_FLOAT_EQ (noSize.valueForY (12, true), 0.0f);
}

TEST (AutomationValueGrid, MainAndSubLinesFadeWithTheirSpacing)
{
    // 100 pixels for 0..1: main lines at 0 and 1, sub-lines every 0.1 of which
    // the even ones are drawn at full strength and the odd ones not at all.
    StringArray visibleSubs, hiddenSubs, mains;
    for (auto& line : AutomationValueGrid::compute (0.0f, 1.0f, 100))
    {
        if (line.isMain)
        {
            mains.add (line.label + "@" + String (line.y));
            EXPECT_FLOAT_EQ (line.lineAlpha, 0.4f);
            EXPECT_FLOAT_EQ (line.labelAlpha, 0.5f);
        }
        else
        {
            (line.labelAlpha > 0.0f ? visibleSubs : hiddenSubs).add (line.label);
        }
    }

    // Joining label and pixel into one string checks count, order and placement together: lines
    // come from the lowest value up.
    EXPECT_EQ (mains.joinIntoString (" "), "0.00@100 1.00@0");
    EXPECT_EQ (visibleSubs.joinIntoString (" "), "0.20 0.40 0.60 0.80");
    EXPECT_EQ (hiddenSubs.joinIntoString (" "), "0.10 0.30 0.50 0.70 0.90");

    // Zoomed out: no sub-lines, and main lines at least 10 pixels apart.
    const auto wide = AutomationValueGrid::compute (-50.0f, 50.0f, 100);
    // An empty result would let the loop below pass without checking anything.
    ASSERT_FALSE (wide.isEmpty());
    for (int i = 0; i < wide.size(); ++i)
    {
        EXPECT_TRUE (wide[i].isMain);
        if (i > 0)
        {
            // y falls as the value rises, so the gap is taken without its sign.
            EXPECT_GE (std::abs (wide[i].y - wide[i - 1].y), 10);
        }
    }

    // A range without height, a reversed range and a view without height each give no lines.
    EXPECT_TRUE (AutomationValueGrid::compute (1.0f, 1.0f, 100).isEmpty());
    EXPECT_TRUE (AutomationValueGrid::compute (2.0f, 1.0f, 100).isEmpty());
    EXPECT_TRUE (AutomationValueGrid::compute (0.0f, 1.0f, 0).isEmpty());
}
