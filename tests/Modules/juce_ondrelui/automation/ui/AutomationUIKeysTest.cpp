/*
 * Exercises the key area of the timeline through simulated mouse input: adding, dragging and
 * drawing keys, panning and zooming, bezier anchor handling, dashed edge lines and the lasso. Each
 * test builds a small curve, sends events in key-area pixels, then reads the model, the views and
 * the undo history. The area is 200 x 100 px for positions 0..10 and values 0..1, so 20 px is one
 * unit of position and 10 px is 0.1 of value, growing upwards. Undo counts matter as much as
 * values, since one gesture should be one step.
 */
#include <gtest/gtest.h>
#include "TimelineFixture.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    Point<float> keyPoint (AutomationKey* k)    { return { k->position->floatValue(), k->value->floatValue() }; }

    /** The key area pixel at the centre of a key's handle. */
    Point<int> handleCentre (TimelineWorld& w, int i)
    {
        // The handle's bounds are relative to its own key view, so its centre is converted to the
        // key area, where the drags are given.
        return w.keys().getLocalPoint (&w.view (i)->handle, w.view (i)->handle.getLocalBounds().getCentre());
    }
}

TEST (AutomationUIKeys, DoubleClickOrAddItemAddsAKeyAtThePixelInOneStep)
{
    TimelineWorld w;
    EXPECT_TRUE (w.keys().itemViews.isEmpty());

    // Pixel 50 is position 2.5 and pixel 25 from the top is value 0.75.
    w.send (w.keys(), TimelineMouse::doubleClick, { 50, 25 }, left);
    ASSERT_EQ (w.automation.items.size(), 1);
    EXPECT_EQ (keyPoint (w.key (0)), Point<float> (2.5f, 0.75f));
    ASSERT_EQ (w.keys().itemViews.size(), 1) << "the view follows the manager";
    EXPECT_EQ (w.undoSteps(), 1);

    // The bottom edge, y = 100, has to map to value 0 exactly.
    w.keys().addItemFromUIDefault (false, { 150, 100 }); // the menu's "Add Item"
    ASSERT_EQ (w.automation.items.size(), 2);
    EXPECT_EQ (keyPoint (w.key (1)), Point<float> (7.5f, 0.0f));
    EXPECT_EQ (w.undoSteps(), 2);

    w.undo().undo();
    w.undo().undo();
    EXPECT_EQ (w.automation.items.size(), 0);
    EXPECT_TRUE (w.keys().itemViews.isEmpty());
}

TEST (AutomationUIKeys, ChangeAllEasingsIsOneStepFromTheAddMenu)
{
    TimelineWorld w ({ { 0, 0 }, { 4, 1, Easing::BEZIER }, { 8, 0, Easing::SINE } });

    // The entries after the template's "Add Item" (id 1).
    EXPECT_EQ (w.keys().addItemLabel, "Add Item");
    PopupMenu menu;
    // The 2 is the first free id, as the template's own entry uses 1. The recursive walk below
    // also lists the parent entry, which carries no id of its own and so reads as 0.
    w.keys().managerUIHook25 (menu, 2);
    StringArray entries;
    for (PopupMenu::MenuItemIterator it (menu, true); it.next();)
        entries.add (String (it.getItem().itemID) + it.getItem().text);
    EXPECT_EQ (entries.joinIntoString (","),
               "0Change all easings,2Linear,3Bezier,4Hold,5Sine,6Elastic,7Bounce,8Steps,9Noise,10Perlin");

    // Result 4 minus the first id 2 is index 2, Hold. It applies to all three keys, the last one
    // included, although no segment follows it.
    w.keys().managerUIHook26 (4, 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (w.key (i)->easingType->getValueKey(), "Hold") << i;
    ASSERT_EQ (w.undoSteps(), 1);
    EXPECT_EQ (w.undo().getUndoDescription(), "Change all easings");

    w.undo().undo();
    EXPECT_EQ (w.key (0)->easingType->getValueKey(), "Linear");
    EXPECT_EQ (w.key (1)->easingType->getValueKey(), "Bezier");
    EXPECT_EQ (w.key (2)->easingType->getValueKey(), "Sine");
}

TEST (AutomationUIKeys, KeyDragsStopAtTheNeighboursAndFollowTheModifiers)
{
    struct Case { const char* why; Point<int> by; int flags; Point<float> expected; };
    // The dragged key starts at position 3, x = 60. Moving 100 px would reach 8 or -2, so it stops
    // at the neighbours, 5 and 1. The free move of (20, -20) adds 1 to the position and 0.2 to the
    // value. With both modifiers held, Shift wins.
    const Case cases[] = {
        { "right past the next key", { 100, 0 }, 0, { 5.0f, 0.5f } },
        { "left past the previous key", { -100, 0 }, 0, { 1.0f, 0.5f } },
        { "free", { 20, -20 }, 0, { 4.0f, 0.7f } },
        { "Shift keeps the value", { 20, -20 }, ModifierKeys::shiftModifier, { 4.0f, 0.5f } },
        { "Alt keeps the position", { 20, -20 }, ModifierKeys::altModifier, { 3.0f, 0.7f } },
        { "Shift and Alt keep the value", { 20, -20 }, ModifierKeys::shiftModifier | ModifierKeys::altModifier, { 4.0f, 0.5f } },
    };

    for (auto& c : cases)
    {
        TimelineWorld w ({ { 1, 0.5f }, { 3, 0.5f }, { 5, 0.5f } });
        auto& handle = w.view (1)->handle;
        const auto from = handleCentre (w, 1);
        w.drag (handle, from, from + c.by, leftWith (c.flags));

        EXPECT_NEAR (w.key (1)->position->floatValue(), c.expected.x, 1e-4f) << c.why;
        EXPECT_NEAR (w.key (1)->value->floatValue(), c.expected.y, 1e-4f) << c.why;
        EXPECT_TRUE (w.key (1)->isSelected) << c.why;

        ASSERT_EQ (w.undoSteps(), 1) << "one move step on release: " << c.why;
        // One undo returns to the place before the press, so the positions passed during the drag
        // are not steps of their own.
        w.undo().undo();
        EXPECT_EQ (keyPoint (w.key (1)), Point<float> (3.0f, 0.5f)) << c.why;
    }
}

TEST (AutomationUIKeys, DrawingKeepsPointsInPositionOrderAndBecomesKeysInOneStep)
{
    TimelineWorld w ({ { 0, 0.5f } });
    auto& area = w.keys();
    const auto draw = leftWith (ModifierKeys::ctrlModifier | ModifierKeys::shiftModifier);

    w.send (area, TimelineMouse::down, { 20, 50 }, draw);
    // These pixels are positions 2, 3 and then back to 1.5. The order has to hold after each
    // event, because the points become keys along the curve when the button is released.
    for (auto p : { Point<int> (40, 40), Point<int> (60, 30), Point<int> (30, 60) })
        w.send (area, TimelineMouse::drag, p, draw, Point<int> (20, 50));

    ASSERT_TRUE (area.isDrawing);
    StringArray positions;
    for (auto& p : area.drawnPoints)
        positions.add (String (p.x, 2));
    EXPECT_EQ (positions.joinIntoString (" "), "1.00 1.50 3.00") << "sweeping back removes 2.00, keeps the last point at 3.00";

    for (auto p : { Point<int> (80, 20), Point<int> (120, 10), Point<int> (160, 30) })
        w.send (area, TimelineMouse::drag, p, draw, Point<int> (20, 50));
    w.send (area, TimelineMouse::up, { 160, 30 }, draw, Point<int> (20, 50));

    EXPECT_FALSE (area.isDrawing);
    EXPECT_TRUE (area.drawnPoints.isEmpty());
    ASSERT_EQ (w.undoSteps(), 1);
    EXPECT_EQ (w.undo().getUndoDescription(), "Add Keys");
    // The number of keys is left open: the drawing becomes keys without a promise of one key per
    // point. What is fixed is the kept first key and an end near 8, pixel 160.
    ASSERT_GE (w.automation.items.size(), 2);
    EXPECT_NEAR (w.key (0)->position->floatValue(), 0.0f, 1e-4f) << "the key before the drawing stays";
    EXPECT_GE (w.automation.getItemsArray().getLast()->position->floatValue(), 7.9f);

    w.undo().undo();
    EXPECT_EQ (w.automation.items.size(), 1);
}

TEST (AutomationUIKeys, AltDragPansAndAltShiftDragZoomsWithoutUndo)
{
    struct Case { const char* why; int pressY, dy; int flags; Point<float> range; };
    // Panning shifts by dy / 100 of the span, so 25 px up gives -0.25. Zooming makes the span 1 +
    // dy / 10: 10 px doubles it, and -7 px leaves 0.3. In that case the press at y = 20 is on
    // value 0.8, which has to stay a fifth below the top: 0.8 + 0.06 = 0.86, and 0.56 at the
    // bottom. Spans of 0.2 and 0 leave the range untouched.
    const Case cases[] = {
        { "pan down by the height raises the range by its span", 50, 100, 0, { 1.0f, 2.0f } },
        { "pan up by a quarter", 50, -25, 0, { -0.25f, 0.75f } },
        { "zoom out around the press", 50, 10, ModifierKeys::shiftModifier, { -0.5f, 1.5f } },
        { "zoom in keeps the value under the press", 20, -7, ModifierKeys::shiftModifier, { 0.56f, 0.86f } },
        { "span of 0.2 refused", 50, -8, ModifierKeys::shiftModifier, { 0.0f, 1.0f } },
        { "span of 0 refused", 50, -10, ModifierKeys::shiftModifier, { 0.0f, 1.0f } },
    };

    for (auto& c : cases)
    {
        TimelineWorld w ({ { 2, 0.5f } });
        w.drag (w.keys(), { 100, c.pressY }, { 100, c.pressY + c.dy },
                leftWith (ModifierKeys::altModifier | c.flags));

        const auto range = Easing::readPoint (w.automation.viewValueRange);
        EXPECT_NEAR (range.x, c.range.x, 1e-4f) << c.why;
        EXPECT_NEAR (range.y, c.range.y, 1e-4f) << c.why;
        EXPECT_EQ (w.undoSteps(), 0) << c.why;
        // The press lands in the empty key area, so this also shows that a view gesture adds no
        // key.
        EXPECT_EQ (w.automation.items.size(), 1) << c.why;
    }
}

TEST (AutomationUIKeys, OnlyKeysAroundTheVisibleRangeAreShownAndTheRangeFollowsLength)
{
    TimelineWorld w ({ { 0, 0 }, { 2, 1 }, { 4, 0 }, { 6, 1 }, { 8, 0 } });
    auto shown = [&w]
    {
        String s;
        for (auto* ui : w.keys().itemViews)
            s << (ui->isVisible() ? "x" : ".");
        return s;
    };

    EXPECT_EQ (shown(), "xxxxx");
    // With keys at 0, 2, 4, 6 and 8, the range 3..5 keeps 2, 4 and 6. A segment is drawn by the
    // view of the key that starts it, so hiding the key at 2 would remove the visible stretch from
    // 3 to 4.
    w.keys().setVisibleRange (3.0f, 5.0f);
    EXPECT_EQ (shown(), ".xxx.") << "from the key at or before the start to the one after the end's";
    EXPECT_EQ (w.view (2)->getBounds().getHeight(), 100) << "key views are full-height strips";

    w.keys().followsLength = true;
    w.automation.setLength (20.0f);
    EXPECT_FLOAT_EQ (w.keys().visibleStart, 0.0f);
    // Following the length resets both ends, which also drops the 3..5 range set above.
    EXPECT_FLOAT_EQ (w.keys().visibleEnd, 20.0f);
    EXPECT_EQ (shown(), "xxxxx");
}

TEST (AutomationUIKeys, BezierAnchorsMirrorIntoTheNeighbourOnlyWhenSynced)
{
    // Here view is the segment being edited and target the neighbour to look at; targetIsAnchor1
    // tells which of the neighbour's anchors touches the shared key.
    struct Case { const char* why; int view; bool first; bool sync; int target; bool targetIsAnchor1; bool mirrored; };
    const Case cases[] = {
        { "second anchor into the next segment", 1, false, true, 2, true, true },
        { "first anchor into the previous segment", 1, true, true, 0, false, true },
        { "not synced: the neighbour stays", 1, false, false, 2, true, false },
        { "the next key is the last one", 2, false, true, 3, true, false },
    };

    for (auto& c : cases)
    {
        TimelineWorld w ({ { 0, 0, Easing::BEZIER }, { 2, 1, Easing::BEZIER }, { 4, 0, Easing::BEZIER }, { 6, 1, Easing::BEZIER } });
        auto* cubicUI = dynamic_cast<CubicEasingUI*> (w.view (c.view)->easingUI.get());
        ASSERT_NE (cubicUI, nullptr);
        // Syncing is a setting of the curve component, while the anchors belong to the easing.
        // Changing the model is therefore enough to trigger the mirroring, provided the component
        // exists.
        cubicUI->syncHandles = c.sync;

        auto* source = dynamic_cast<CubicEasing*> (w.key (c.view)->easing.get());
        auto* target = dynamic_cast<CubicEasing*> (w.key (c.target)->easing.get());
        auto* targetPoint = c.targetIsAnchor1 ? target->anchor1 : target->anchor2;
        const auto before = Easing::readPoint (targetPoint);

        (c.first ? source->anchor1 : source->anchor2)->setPoint (c.first ? 0.5f : -0.5f, 0.25f);

        // Mirroring negates both coordinates, which keeps the curve smooth through the key: (-0.5,
        // 0.25) becomes (0.5, -0.25). The last key has no segment after it, so its anchor must
        // stay as it was.
        const auto expected = c.mirrored ? Point<float> (c.first ? -0.5f : 0.5f, -0.25f) : before;
        EXPECT_EQ (Easing::readPoint (targetPoint), expected) << c.why;
    }
}

TEST (AutomationUIKeys, SelectingAKeyOrASegmentShowsTheAnchorsThatTouchIt)
{
    TimelineWorld w ({ { 0, 0, Easing::BEZIER }, { 2, 1, Easing::BEZIER }, { 4, 0, Easing::BEZIER }, { 6, 1 } });
    auto cubic = [&w] (int i) { return dynamic_cast<CubicEasingUI*> (w.view (i)->easingUI.get()); };
    // Writes one segment as two characters: "-2" means the first anchor is hidden and the second
    // shown.
    auto shown = [&] (int i) { return String (cubic (i)->handle1.isVisible() ? "1" : "-") + (cubic (i)->handle2.isVisible() ? "2" : "-"); };
    // Stops at view 2: the last key has no bezier easing, so the cast for it would give null.
    auto all = [&] { return shown (0) + " " + shown (1) + " " + shown (2); };

    EXPECT_EQ (all(), "-- -- --");

    w.key (1)->select();
    EXPECT_EQ (all(), "-2 1- --") << "the previous segment's last anchor and the key's own first";

    w.key (1)->easing->select();
    EXPECT_EQ (all(), "-2 12 1-") << "both of the segment's anchors and those across its keys";

    w.selection.clearSelection();
    EXPECT_EQ (all(), "-- -- --");
}

TEST (AutomationUIKeys, DoubleClickOnACurveInsertsAKeyThatKeepsItsShape)
{
    TimelineWorld w ({ { 0, 0 }, { 10, 1 } });
    const double before = w.automation.getValueAtPosition (5.0);

    // The click goes to the curve component at position 5. On this straight line the value there
    // is 0.5, and it must be the same after the split.
    w.send (*w.view (0)->easingUI, TimelineMouse::doubleClick, { 100, 50 }, left);

    ASSERT_EQ (w.automation.items.size(), 3);
    EXPECT_NEAR (w.key (1)->position->floatValue(), 5.0f, 1e-4f);
    EXPECT_NEAR (w.automation.getValueAtPosition (5.0), before, 1e-4);
    EXPECT_EQ (w.keys().itemViews.size(), 3);
}

TEST (AutomationUIKeys, DashedLinesCarryTheEdgeKeysValuesOnlyWhereTheCurveStopsShort)
{
    // Alpha at a pixel of the key area's own drawing (its background is transparent).
    auto inked = [] (TimelineWorld& w, int x, int y)
    {
        const auto image = w.keys().createComponentSnapshot (w.keys().getLocalBounds());
        // Two rows are looked at because a thin line centred on y can fall on the pixel above or
        // below it.
        return jmax (image.getPixelAt (x, y - 1).getAlpha(), image.getPixelAt (x, y).getAlpha()) > 0;
    };

    struct Case { float first, last; bool left, right; };
    // A key at 2 is x = 40 and one at 6 is x = 120, so x = 12 and x = 170 lie in the gaps before
    // and after the curve. A key at 0 or 10 sits on the edge and leaves no gap to fill.
    const Case cases[] = {
        { 2.0f, 6.0f,  true,  true },
        { 0.0f, 6.0f,  false, true },
        { 2.0f, 10.0f, true,  false },
    };

    for (auto& c : cases)
    {
        // The first key's value is at y = 50, the last one's at y = 80; the
        // checked pixels lie off the handles and the curve.
        TimelineWorld w ({ { c.first, 0.5f }, { c.last, 0.2f } });
        EXPECT_EQ (inked (w, 12, 50), c.left) << c.first << " " << c.last;
        EXPECT_EQ (inked (w, 170, 80), c.right) << c.first << " " << c.last;
        EXPECT_FALSE (inked (w, 170, 20)) << "nothing else drawn there";
    }

    TimelineWorld empty;
    // Without keys there is no value to carry to the edge, so nothing may be drawn.
    EXPECT_FALSE (inked (empty, 12, 50));
}

TEST (AutomationUIKeys, BackgroundLassoSelectsTheKeysItCoversNotTheCurve)
{
    TimelineWorld w ({ { 2, 0.5f }, { 6, 0.5f }, { 9, 0.2f } });
    auto& area = w.keys();
    // Selected beforehand so that the lasso has something to replace. Its handle, at (180, 80),
    // lies outside the rectangle, while the other two at (40, 50) and (120, 50) are inside.
    w.key (2)->select();

    const Point<int> from (20, 20), to (130, 70);
    w.send (area, TimelineMouse::down, from, left);
    EXPECT_TRUE (area.lassoActive);
    // The press goes to the key area, which starts the lasso; the drag and the release name the
    // shared selector as the receiver. Keys are only preselected while dragging and become
    // selected on release.
    TimelineMouse::send (area, TimelineMouse::drag, to, left, from, &area, InspectableSelector::getInstance());
    EXPECT_TRUE (w.key (0)->isPreselected);
    TimelineMouse::send (area, TimelineMouse::up, to, left, from, &area, InspectableSelector::getInstance());

    EXPECT_TRUE (w.key (0)->isSelected);
    EXPECT_TRUE (w.key (1)->isSelected);
    EXPECT_FALSE (w.key (2)->isSelected) << "a lasso without Shift replaces the selection";
    EXPECT_FALSE (w.automation.isSelected);
    EXPECT_FALSE (w.key (0)->isPreselected);
}
