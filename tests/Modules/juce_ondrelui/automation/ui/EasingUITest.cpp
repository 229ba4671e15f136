/*
 * Checks the views that draw and edit the easing between two automation keys: which view an easing
 * type gets, where its curve can be hit, when its handles show, and what a drag does to the easing
 * and the undo history. Tests of drawing and visibility build a detached view with
 * standaloneView(), while tests of hits and drags take the view from inside a TimelineWorld, where
 * mouse events climb through the parent views up to the key area. Both default to 20 pixels per
 * position unit and 100 pixels per value unit.
 */
#include <gtest/gtest.h>
#include "TimelineFixture.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** A standalone view of key 0's easing, 200 x 100 over positions 0..10 and values 0..1. */
    std::unique_ptr<EasingUI> standaloneView (TimelineWorld& w, int width = 200, int height = 100)
    {
        // The view is made from a raw pointer to the easing that key 0 holds, so the world has to
        // outlive the view. The tests declare the world first, which destroys the view before it.
        auto ui = EasingUI::create (w.key (0)->easing.get());
        ui->setSize (width, height);
        ui->setValueBounds ({ 0.0f, 0.0f, 10.0f, 1.0f });
        return ui;
    }

    int visibleChildren (Component& c)
    {
        // isVisible() reads the child's own flag, not whether it is on screen, so the count also
        // works for a view that was never put in a window. Handles and widgets count alike.
        int n = 0;
        for (auto* child : c.getChildren())
            n += child->isVisible() ? 1 : 0;
        return n;
    }
}

TEST (EasingUI, EachKindGetsItsViewWithItsHandlesAndWidgets)
{
    struct Case { int type; const char* kind; int handles; int widgets; };
    const Case cases[] = {
        { Easing::LINEAR,  "Linear",  0, 0 },
        { Easing::HOLD,    "Plain",   0, 0 },
        { Easing::BEZIER,  "Cubic",   2, 0 },
        { Easing::SINE,    "Sine",    1, 0 },
        { Easing::ELASTIC, "Elastic", 1, 0 },
        { Easing::BOUNCE,  "Plain",   0, 0 },
        { Easing::STEPS,   "Generic", 1, 0 },
        { Easing::NOISE,   "Generic", 2, 0 },
        { Easing::PERLIN,  "Generic", 2, 1 },
    };

    for (auto& c : cases)
    {
        // Only the first key carries the type under test; the second falls back to the linear
        // default and merely ends the segment.
        TimelineWorld w ({ { 0, 0, c.type }, { 10, 1 } });
        auto ui = standaloneView (w);
        const String kind (c.kind);

        EXPECT_EQ (dynamic_cast<LinearEasingUI*> (ui.get()) != nullptr, kind == "Linear") << c.type;
        EXPECT_EQ (dynamic_cast<CubicEasingUI*> (ui.get()) != nullptr, kind == "Cubic") << c.type;
        // An elastic view has to pass this cast as well as its own, because the sine tests and
        // tools reach its handle through SineEasingUI.
        EXPECT_EQ (dynamic_cast<SineEasingUI*> (ui.get()) != nullptr, kind == "Sine" || kind == "Elastic") << c.type;
        EXPECT_EQ (dynamic_cast<ElasticEasingUI*> (ui.get()) != nullptr, kind == "Elastic") << c.type;
        EXPECT_EQ (dynamic_cast<GenericEasingUI*> (ui.get()) != nullptr, kind == "Generic") << c.type;
        // Handles and widgets exist as children from the start and are only hidden, so this total
        // holds although the visible count below is 0.
        EXPECT_EQ (ui->getNumChildComponents(), c.handles + c.widgets) << c.type;
        EXPECT_FALSE (ui->drawPath.isEmpty()) << c.type;
        EXPECT_EQ (visibleChildren (*ui), 0) << "nothing shown until asked: " << c.type;
    }
}

TEST (EasingUI, CurveIsHitInsideItsBandButNeverNearEitherKey)
{
    TimelineWorld w ({ { 0, 0 }, { 10, 1 } });
    auto& curve = *w.view (0)->easingUI;

    struct Case { Point<int> keysPixel; bool hit; const char* why; };
    // The line runs from pixel (0, 100) to (200, 0), a slope of one half. A point 4 px straight
    // below it is therefore 4 * 200 / 223.6 = 3.6 px away, and one 8 px below is 7.2 px away. From
    // the first key, (10, 95) is sqrt (100 + 25) = 11 px away, and (30, 85) is sqrt (900 + 225) =
    // 33 px.
    const Case cases[] = {
        { { 100, 50 }, true,  "on the line" },
        { { 100, 54 }, true,  "3.6 px off the line" },
        { { 100, 58 }, false, "7.2 px off the line" },
        { { 10, 95 },  false, "on the line, 11 px from the first key" },
        { { 190, 5 },  false, "on the line, 11 px from the second key" },
        { { 30, 85 },  true,  "on the line, 33 px from the first key" },
        { { 100, 10 }, false, "the empty strip above the curve" },
    };

    for (auto& c : cases)
    {
        // The table is in key-area pixels, but hitTest() takes coordinates local to the view.
        const auto p = w.in (curve, c.keysPixel);
        EXPECT_EQ (curve.hitTest (p.x, p.y), c.hit) << c.why;
        EXPECT_EQ (w.view (0)->hitTest (p.x, p.y), c.hit) << "the key view passes on: " << c.why;
    }

    // The last key's segment starts and ends on the key: nothing to draw or hit.
    auto& lastCurve = *w.view (1)->easingUI;
    EXPECT_TRUE (lastCurve.hitPath.isEmpty());
    for (int x = 0; x < lastCurve.getWidth(); x += 3)
        EXPECT_FALSE (lastCurve.hitTest (x, lastCurve.getHeight() / 2));
}

TEST (EasingUI, ZeroSizeOrCoincidentKeysDrawNothing)
{
    {
        TimelineWorld w ({ { 0, 0 }, { 10, 1 } });
        // One dimension at a time is zero, so each has to be handled without help from the other.
        for (auto size : { Point<int> (0, 100), Point<int> (200, 0) })
        {
            auto ui = standaloneView (w, size.x, size.y);
            EXPECT_TRUE (ui->drawPath.isEmpty());
            EXPECT_FALSE (ui->hitTest (0, 0));
        }
    }

    // Keys 0 and 1 share one point, so key 0's segment has no extent. The draw path may still hold
    // a start point, which is why its length is compared rather than isEmpty().
    TimelineWorld same ({ { 2, 0.5f }, { 2, 0.5f }, { 6, 1 } });
    auto ui = standaloneView (same);
    EXPECT_TRUE (ui->hitPath.isEmpty());
    EXPECT_EQ (ui->drawPath.getLength(), 0.0f);
}

TEST (EasingUI, HandlesShowOnlyWhereTheTimelineAsks)
{
    struct Case { int type; bool first, last; int visible; };
    // A Bezier handle belongs to one end and follows that end's flag. The single sine handle needs
    // both flags, and so the step handle stays hidden when only the last is set. For Perlin noise,
    // both flags show two handles and one widget, 3 in all.
    const Case cases[] = {
        { Easing::BEZIER, true,  false, 1 },
        { Easing::BEZIER, true,  true,  2 },
        { Easing::SINE,   true,  false, 0 },
        { Easing::SINE,   true,  true,  1 },
        { Easing::PERLIN, false, true,  1 },
        { Easing::PERLIN, true,  true,  3 },
        { Easing::STEPS,  false, true,  0 },
    };

    for (auto& c : cases)
    {
        TimelineWorld w ({ { 0, 0, c.type }, { 10, 1 } });
        auto ui = standaloneView (w);
        ui->setShowEasingHandles (c.first, c.last);
        EXPECT_EQ (visibleChildren (*ui), c.visible) << c.type << " " << c.first << c.last;
    }
}

TEST (EasingUI, BezierCurveDragsSetAnchorsAndReleaseIsOneMoveAnchorsStep)
{
    struct Case { int flags; Point<float> anchor1, anchor2; bool sync; };
    // Anchors are offsets from their own key. The release at pixel (120, 30) is position 6, value
    // 0.7. With no modifier each anchor goes halfway from its key to that point: (6, 0.7) / 2 =
    // (3, 0.35), and (6 - 10, 0.7 - 1) / 2 = (-2, -0.15). Shift keeps the horizontal offset alone
    // and mirrors it onto the second anchor; shift with alt does the same vertically.
    const Case cases[] = {
        { 0,                                                  { 3.0f, 0.35f }, { -2.0f, -0.15f }, true },
        { ModifierKeys::shiftModifier,                        { 6.0f, 0.0f },  { -6.0f, 0.0f },   false },
        { ModifierKeys::shiftModifier | ModifierKeys::altModifier, { 0.0f, 0.7f }, { 0.0f, -0.7f }, false },
    };

    for (auto& c : cases)
    {
        TimelineWorld w ({ { 0, 0, Easing::BEZIER }, { 10, 1 } });
        auto* cubic = dynamic_cast<CubicEasingUI*> (w.view (0)->easingUI.get());
        ASSERT_NE (cubic, nullptr);
        auto* easing = cubic->getCubic();
        const auto before1 = Easing::readPoint (easing->anchor1), before2 = Easing::readPoint (easing->anchor2);

        w.drag (*cubic, { 100, 50 }, { 120, 30 }, leftWith (c.flags));

        const auto a1 = Easing::readPoint (easing->anchor1), a2 = Easing::readPoint (easing->anchor2);
        EXPECT_NEAR (a1.x, c.anchor1.x, 1e-4f) << c.flags;
        EXPECT_NEAR (a1.y, c.anchor1.y, 1e-4f) << c.flags;
        EXPECT_NEAR (a2.x, c.anchor2.x, 1e-4f) << c.flags;
        EXPECT_NEAR (a2.y, c.anchor2.y, 1e-4f) << c.flags;
        EXPECT_EQ (cubic->syncHandles, c.sync) << c.flags;

        // The world clears the undo history once its keys are added, so the one step counted here
        // comes from the drag. A single undo has to bring back both anchors.
        ASSERT_EQ (w.undoSteps(), 1) << c.flags;
        EXPECT_EQ (w.undo().getUndoDescription(), "Move anchors");
        w.undo().undo();
        EXPECT_EQ (Easing::readPoint (easing->anchor1), before1);
        EXPECT_EQ (Easing::readPoint (easing->anchor2), before2);
    }
}

TEST (EasingUI, SineHandleRecordsAStepOnlyWhenItMoved)
{
    TimelineWorld w ({ { 0, 0, Easing::SINE }, { 10, 1 } });
    auto* sine = dynamic_cast<SineEasingUI*> (w.view (0)->easingUI.get());
    ASSERT_NE (sine, nullptr);
    // The handle is hidden until both ends are asked for.
    sine->setShowEasingHandles (true, true);
    ASSERT_TRUE (sine->handle.isVisible());

    auto* point = sine->handle.getPoint();
    const auto before = Easing::readPoint (point);
    // send() and drag() expect key-area pixels, so the handle's centre is converted out of the
    // handle's own coordinates.
    const auto at = w.keys().getLocalPoint (&sine->handle, sine->handle.getLocalBounds().getCentre());

    w.send (sine->handle, TimelineMouse::down, at, left);
    w.send (sine->handle, TimelineMouse::up, at, left);
    EXPECT_EQ (w.undoSteps(), 0) << "a click without moving";
    EXPECT_EQ (Easing::readPoint (point), before);

    w.drag (sine->handle, at, { 60, 20 }, left);
    // Pixel (60, 20) is position 60 / 20 = 3 and value 1 - 20 / 100 = 0.8. Key 0 sits at the
    // origin, so offset and absolute position agree.
    EXPECT_NEAR (Easing::readPoint (point).x, 3.0f, 1e-4f);
    EXPECT_NEAR (Easing::readPoint (point).y, 0.8f, 1e-4f);
    ASSERT_EQ (w.undoSteps(), 1);
    w.undo().undo();
    EXPECT_EQ (Easing::readPoint (point), before);
}
