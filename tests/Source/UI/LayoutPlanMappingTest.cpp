/*
 * Pins the arithmetic that places a layout's plan in a panel, with no viewer open. compute fits
 * the plan, and the mapping it returns converts points both ways. The other helpers are checked
 * alone: ids painted as colours and read back, label boxes around a tile, and snapping.
 */
#include <gtest/gtest.h>
#include "UI/LayoutPlanMapping.h"

using namespace juce;

// A 20 by 10 plan in three panel sizes: the width rules while the plan is
// relatively wider than the room below the toolbar, else the height.
TEST (LayoutPlanMapping, PlanAreaTable)
{
    struct Case { int w, h; Rectangle<float> area; };
    // At 400 x 230 the full width makes the plan 200 high, with its top at (230 - 200) / 2 = 15.
    // At 400 x 120 the toolbar's 20 leave 100, so the width is 200 and the left edge (400 - 200) /
    // 2 = 100.
    const Case cases[] = {
        { 400, 230, { 0, 15, 400, 200 } },
        { 400, 220, { 0, 20, 400, 200 } },
        { 400, 120, { 100, 20, 200, 100 } },
    };
    for (auto& c : cases)
    {
        const auto m = LayoutPlanMapping::compute ({ -10, 10 }, { -5, 5 }, c.w, c.h);
        ASSERT_TRUE (m.valid);
        EXPECT_EQ (m.area, c.area) << c.w << " x " << c.h;
    }

    EXPECT_FALSE (LayoutPlanMapping::compute ({ 5, 5 }, { -5, 5 }, 400, 220).valid) << "no extent, no plan";
}

// Layout to plan and back; a pair stored descending is the same plan.
TEST (LayoutPlanMapping, ConversionsAgreeWhateverThePairsOrder)
{
    for (auto fromTo : { Point<float> (-10, 10), Point<float> (10, -10) })
    {
        // The toolbar leaves 200 pixels for 20 units, hence 10 a unit. Layout y points up, so y 10
        // is the plan's top.
        const auto m = LayoutPlanMapping::compute (fromTo, fromTo, 220, 220);
        EXPECT_EQ (m.toPlan ({ -10, 10 }), Point<float> (0, 0));
        EXPECT_EQ (m.toPlan ({ 10, -10 }), Point<float> (200, 200));
        EXPECT_EQ (m.toPlan ({ 0, 0 }), Point<float> (100, 100));
        // toPlan counts from the plan's corner but toLayout from the panel's, so the area's
        // position is added.
        const auto back = m.toLayout (m.area.getPosition() + m.toPlan ({ 2.5f, -4 }));
        EXPECT_NEAR (back.x, 2.5f, 1e-4);
        EXPECT_NEAR (back.y, -4.0f, 1e-4);
        EXPECT_FLOAT_EQ (m.pixelsPerUnit(), 10.0f);
    }
}

TEST (LayoutPlanMapping, PickColoursReadBack)
{
    const auto c = LayoutPlanMapping::pickColour (265);
    EXPECT_EQ ((int) c.getRed(), 9);
    EXPECT_EQ ((int) c.getGreen(), 1);
    EXPECT_EQ ((int) c.getBlue(), 0);

    Image image (Image::ARGB, 10, 10, true);
    {
        Graphics g (image);
        // 70005 is 1 * 65536 + 17 * 256 + 117, so this id needs blue as well as red and green.
        g.setColour (LayoutPlanMapping::pickColour (70005));
        g.fillRect (2, 2, 4, 4);
    }
    EXPECT_EQ (LayoutPlanMapping::pickIdAt (image, { 3.4f, 4.6f }), 70005);
    EXPECT_EQ (LayoutPlanMapping::pickIdAt (image, { 8, 8 }), 0) << "nobody painted there";
    EXPECT_EQ (LayoutPlanMapping::pickIdAt (image, { -1, 3 }), 0) << "outside the image";
}

TEST (LayoutPlanMapping, LabelBoxesAndSnapping)
{
    const Rectangle<float> tile (100, 50, 20, 10);
    struct Case { int position; Rectangle<float> box; Justification j; };
    const Case cases[] = {
        { 0, { 100, 50, 20, 10 }, Justification::centred },
        { 1, { 100, 40, 20, 10 }, Justification::centredBottom },
        { 2, { 120, 50, 20, 10 }, Justification::centredLeft },
        { 3, { 100, 60, 20, 10 }, Justification::centredTop },
        { 4, { 80, 50, 20, 10 }, Justification::centredRight },
    };
    for (auto& c : cases)
    {
        // No case expects plain left, so a justification left unset fails.
        Justification j (Justification::left);
        EXPECT_EQ (LayoutPlanMapping::labelBox (tile, c.position, j), c.box) << c.position;
        EXPECT_EQ (j.getFlags(), c.j.getFlags()) << c.position;
    }
    Justification j (Justification::left);
    EXPECT_TRUE (LayoutPlanMapping::labelBox (tile, 5, j).isEmpty()) << "hidden";

    struct Snap { float v, step, expected; };
    // Halves round away from zero: 1.25 / 0.5 = 2.5 becomes 3 steps, 1.5. A step of 0 leaves the
    // value alone.
    const Snap snaps[] = { { 1.3f, 0.5f, 1.5f }, { 1.2f, 0.5f, 1.0f }, { -1.3f, 0.5f, -1.5f }, { 1.25f, 0.5f, 1.5f },
                           { -1.25f, 0.5f, -1.5f }, { 0.7f, 0.0f, 0.7f } };
    for (auto& s : snaps)
        EXPECT_FLOAT_EQ (LayoutPlanMapping::snap (s.v, s.step), s.expected) << s.v << " by " << s.step;
}
