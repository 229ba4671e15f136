/*
 * Checks the arithmetic behind panning, zooming, snapping and framing a view, on plain points and
 * rectangles with no component involved. Tables of cases run through a ManagerViewGeometry built
 * from size, offset, zoom and unit, or through its static functions. Fractions are cut towards
 * zero in several places, so some expected values differ by a pixel from what rounding would give.
 * Comparisons are exact except in the zoom test, which allows one pixel.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/manager/ui/ManagerViewGeometry.h>

using namespace juce;

TEST (ManagerViewGeometry, MapsViewPointsAroundTheShiftedCentreWithTruncatedHalves)
{
    // A pixel is half the size, plus the offset, plus the view point times unit and zoom. In the
    // third case x is 200 / 2 + 30 + 10 = 140 and y is 100 / 2 - 20 + 5 = 35. With a unit of 128,
    // x is 100 + 0.5 * 128 = 164.
    struct Case { Point<int> size, offset; float zoom, unit; Point<float> view; Point<int> pixel; };
    const Case cases[] = {
        { { 100, 80 },  {},          1.0f,  1.0f,   { 0, 0 },       { 50, 40 } },
        { { 101, 81 },  {},          1.0f,  1.0f,   { 0, 0 },       { 50, 40 } },      // 101 / 2 is 50
        { { 200, 100 }, { 30, -20 }, 1.0f,  1.0f,   { 10, 5 },      { 140, 35 } },
        { { 200, 100 }, { 0, 0 },    2.0f,  1.0f,   { -25, 12.5f }, { 50, 75 } },
        { { 200, 100 }, { 0, 0 },    0.5f,  1.0f,   { 3, -3 },      { 101, 49 } },     // 1.5 and -1.5 truncate
        { { 200, 100 }, { 0, 0 },    1.0f,  128.0f, { 0.5f, -0.25f }, { 164, 18 } },   // checker units
    };

    for (auto& c : cases)
    {
        const ManagerViewGeometry g (c.size, c.offset, c.zoom, c.unit);
        EXPECT_EQ (g.toPixel (c.view), c.pixel) << c.view.toString();
    }

    // Back from pixels: exact division, no rounding.
    const ManagerViewGeometry g ({ 1200, 800 }, { 100, 50 }, 2.0f);
    // The view's origin lies at pixel (600 + 100, 400 + 50) = (700, 450), so x here is (600 - 700)
    // / 2 = -50.
    EXPECT_EQ (g.toView (Point<float> (600, 400)), Point<float> (-50, -25));
    EXPECT_EQ (g.toView (Point<float> (703, 451)), Point<float> (1.5f, 0.5f));
    EXPECT_EQ (g.toView (Rectangle<int> (700, 450, 40, -4)), Rectangle<float> (0, 0, 20, 0));   // negative size as 0
    EXPECT_EQ (g.toPixel (Rectangle<float> (-600, -400, 1200, 800)), Rectangle<int> (-500, -350, 2400, 1600));
}

TEST (ManagerViewGeometry, ZoomAroundTheMouseKeepsTheViewPointUnderIt)
{
    struct Case { Point<int> size, offset, mouse; float from, to; };
    const Case cases[] = {
        { { 1200, 776 }, {},           { 600, 388 }, 1.0f, 2.0f },   // at the origin: nothing moves
        { { 1200, 776 }, {},           { 900, 100 }, 1.0f, 2.0f },
        { { 1200, 776 }, { -140, 35 }, { 130, 700 }, 1.0f, 0.5f },
        { { 1201, 777 }, { 13, -7 },   { 1000, 20 }, 0.3f, 1.7f },
        { { 800, 600 },  { 250, 90 },  { 5, 595 },   2.0f, 0.1f },
    };

    for (auto& c : cases)
    {
        const ManagerViewGeometry before (c.size, c.offset, c.from);
        const auto under = before.toView (c.mouse.toFloat());
        // In the second case the mouse is over view point (300, -288). At zoom 2 that point lies
        // (600, -576) from the origin, so the offset has to become (-300, 288) for it to stay at
        // pixel (900, 100).
        const ManagerViewGeometry after (c.size, before.getOffsetAfterZoom (c.mouse, c.to), c.to);
        const auto p = after.toPixel (under);
        // Offsets are whole pixels and toPixel truncates, so the point may land one pixel off the
        // mouse.
        EXPECT_LE (std::abs (p.x - c.mouse.x), 1) << c.mouse.toString() << " " << c.to;
        EXPECT_LE (std::abs (p.y - c.mouse.y), 1) << c.mouse.toString() << " " << c.to;
    }

    const ManagerViewGeometry origin ({ 1200, 776 }, {}, 1.0f);
    EXPECT_EQ (origin.getOffsetAfterZoom ({ 600, 388 }, 2.0f), Point<int>());

    // The range: below the minimum gives the minimum, otherwise at most the maximum.
    EXPECT_EQ (ManagerViewGeometry::clampZoom (0.05f, 0.1f, 2.0f), 0.1f);
    EXPECT_EQ (ManagerViewGeometry::clampZoom (2.5f, 0.1f, 2.0f), 2.0f);
    EXPECT_EQ (ManagerViewGeometry::clampZoom (1.3f, 0.1f, 2.0f), 1.3f);
}

TEST (ManagerViewGeometry, GridSnappingMovesTowardsZero)
{
    // 33 / 20 is cut to one step and -13 / 20 to none; rounding down would give -20 for y.
    EXPECT_EQ (ManagerViewGeometry::snapToGrid (Point<float> (33, -13), 20.0f), Point<float> (20, 0));
    EXPECT_EQ (ManagerViewGeometry::snapToGrid (Point<float> (-33, 47), 20.0f), Point<float> (-20, 40));
    EXPECT_EQ (ManagerViewGeometry::snapToGrid (Point<float> (40, -40), 20.0f), Point<float> (40, -40));
    // A grid size of 0 leaves the point as it is.
    EXPECT_EQ (ManagerViewGeometry::snapToGrid (Point<float> (7.5f, 3), 0.0f), Point<float> (7.5f, 3));
}

TEST (ManagerViewGeometry, AnEdgeWithinTheDistanceSnapsWithTheGapAndGuidesBeyondBothBoxes)
{
    // Another box at (100, 100) 50 x 40: its right edge plus the gap is 160.
    const Array<Rectangle<int>> others { Rectangle<int> (100, 100, 50, 40) };

    struct Case { Rectangle<int> dragged; Point<float> corner; bool x, y; };
    const Case cases[] = {
        { { 166, 300, 30, 30 }, { 160, 300 }, true, false },    // left edge 6 px from 160: 10 px right of the box
        { { 169, 300, 30, 30 }, { 160, 300 }, true, false },
        { { 170, 300, 30, 30 }, { 170, 300 }, false, false },   // 10 is not within 10
        { { 62, 300, 30, 30 },  { 60, 300 },  true, false },    // right edge 2 px from 100 - 10
        { { 103, 300, 30, 30 }, { 100, 300 }, true, false },    // left edges
        { { 300, 147, 30, 30 }, { 300, 150 }, false, true },    // top to the bottom plus the gap
        { { 104, 53, 30, 30 },  { 100, 60 },  true, true },     // both axes
    };

    for (auto& c : cases)
    {
        // The axes snap independently, and a guide shows exactly when its axis snapped. The corner
        // is the top left one even if another edge snaps: in the fourth case the right edge goes
        // from 92 to 90, so x goes from 62 to 60.
        const auto s = ManagerViewGeometry::snapToEdges (c.dragged, others, 10, 10);
        EXPECT_EQ (s.corner, c.corner) << c.dragged.toString();
        EXPECT_EQ (s.snappedX, c.x) << c.dragged.toString();
        EXPECT_EQ (s.snappedY, c.y) << c.dragged.toString();
        EXPECT_EQ (s.vertical.isShown(), c.x);
        EXPECT_EQ (s.horizontal.isShown(), c.y);
    }

    // The vertical guide runs along the snapped edge, 20 px beyond both boxes.
    const auto s = ManagerViewGeometry::snapToEdges ({ 166, 300, 30, 30 }, others, 10, 10);
    // The boxes together span y from 100 to 330, the bottom of the dragged one, so the guide runs
    // from 100 - 20 to 330 + 20.
    EXPECT_EQ (s.vertical.start, Point<float> (160, 80));
    EXPECT_EQ (s.vertical.end, Point<float> (160, 350));

    // The nearest edge wins across boxes; on a tie the first found stays.
    const Array<Rectangle<int>> two { Rectangle<int> (0, 0, 50, 50), Rectangle<int> (0, 200, 53, 50) };
    const Array<Rectangle<int>> tie { Rectangle<int> (0, 0, 50, 50), Rectangle<int> (0, 200, 52, 50) };
    // The right edges plus the gap are 60 and 63; 64 is 4 px from the first and 1 px from the
    // second.
    EXPECT_EQ (ManagerViewGeometry::snapToEdges ({ 64, 400, 10, 10 }, two, 10, 10).corner.x, 63.0f);
    // Here they are 60 and 62, both 1 px from 61.
    EXPECT_EQ (ManagerViewGeometry::snapToEdges ({ 61, 400, 10, 10 }, tie, 10, 10).corner.x, 60.0f);
}

TEST (ManagerViewGeometry, AResizedCornerSnapsToTheOtherBoxesEdges)
{
    const Array<Rectangle<float>> others { Rectangle<float> (100, 100, 50, 40) };
    int sx = -1, sy = -1;

    // x to the left edge minus the gap, y to the bottom.
    auto c = ManagerViewGeometry::snapResizeCorner ({ 95, 136 }, others, 10, 10, sx, sy);
    EXPECT_EQ (c, Point<float> (90, 140));
    // The outputs receive the index of the box snapped to on each axis, here the only one.
    EXPECT_EQ (sx, 0);
    EXPECT_EQ (sy, 0);

    // 10.9 away truncates to 10: not within the distance.
    c = ManagerViewGeometry::snapResizeCorner ({ 160.9f, 300 }, others, 10, 10, sx, sy);
    // 160.9 is measured from the right edge at 150. It is less than 1 px from 160, so the right
    // edge plus the gap is no target for a resized corner, unlike for a dragged box.
    EXPECT_EQ (c, Point<float> (160.9f, 300));
    // Both still held 0 from the call above, so this also shows that a call without a snap writes
    // -1.
    EXPECT_EQ (sx, -1);
    EXPECT_EQ (sy, -1);
}

TEST (ManagerViewGeometry, FramingCentresTheUnionOfTheItems)
{
    // No items give the origin.
    EXPECT_EQ (ManagerViewGeometry::getCentreOfUnion ({}), Point<float>());
    const auto c = ManagerViewGeometry::getCentreOfUnion ({ Rectangle<float> (0, 0, 100, 50), Rectangle<float> (300, 150, 100, 50) });
    // The union runs from (0, 0) to (400, 200).
    EXPECT_EQ (c, Point<float> (200, 100));
    EXPECT_EQ (ManagerViewGeometry::getOffsetToCentre (c, 0.5f), Point<int> (-100, -50));
    // The centre is truncated before the zoom is applied: 10.7 becomes 10 and then -20, where
    // truncating last would give -21.
    EXPECT_EQ (ManagerViewGeometry::getOffsetToCentre ({ 10.7f, -3.2f }, 2.0f), Point<int> (-20, 6));
}
