/*
 * Tests a curve's view in memory, with no window on screen. Each test adds keys to a curve, lets
 * messages run so that the view builds a key view for each, then checks bounds, hit areas,
 * colours, anchors, focus or splitting. A small struct owns curve and view together and hands out
 * key views by index. Mouse input is made up as events passed straight to the handlers, and tests
 * that record undo steps delete the undo singleton at their end.
 */
#include <gtest/gtest.h>
#include "Curve2DFixture.h"
#include <juce_ondrelui/automation/curve2d/ui/Curve2DUI.h>
#include <juce_ondrelui/automation/curve2d/ui/CubicEasing2DUI.h>
#include "helpers/MessageLoop.h"
#include "helpers/ObjectModelFixtures.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** A curve and its view, 600 x 400 pixels: the origin at (300, 200), 128 pixels a unit. */
    struct Curve2DUITestView
    {
        Curve2DUITestView()     { view.setBounds (0, 0, 600, 400); }
        // Pending messages are handled here, while the view and the curve still exist, since
        // members are destroyed only after this body has run.
        ~Curve2DUITestView()    { drainMessages(); }

        Curve2DKeyUI* uiAt (int i)
        {
            // Key views follow the curve through messages, so these are handled first; an index
            // with no view gives null instead of reading past the array.
            drainMessages();
            const auto views = view.getItemViewsCopy();
            return isPositiveAndBelow (i, views.size()) ? views[i] : nullptr;
        }

        Curve2D curve;
        Curve2DUI view { &curve };
    };

    MouseEvent curve2DUITestEvent (Component& target, Point<int> at, ModifierKeys mods)
    {
        // The same point serves as current and mouse-down position, so the event reports no drag
        // distance: a handler has to work from the position itself.
        return MouseEvent (Desktop::getInstance().getMainMouseSource(), at.toFloat(), mods, 0, 0, 0, 0, 0,
                           &target, &target, Time::getCurrentTime(), at.toFloat(), Time::getCurrentTime(), 1, true);
    }
}

TEST (Curve2DUI, KeysArePlacedOverTheirSegmentWithFixedSizeHandles)
{
    Curve2DUITestView v;
    addCurveKey (v.curve, { 0, 0 });
    // y grows downwards: at 128 pixels a unit this key lies at (300 + 256, 200 + 128) = (556,
    // 328).
    addCurveKey (v.curve, { 2, 1 });

    auto* first = v.uiAt (0);
    ASSERT_NE (first, nullptr);
    // The handle box (290, 190, 20, 20) united with the segment's pixels grown by 5, then grown by 5.
    EXPECT_EQ (first->getBounds(), Rectangle<int> (285, 185, 281, 153));
    EXPECT_EQ (first->getBoundsInParent().getPosition() + first->handle.getBounds().getCentre(), Point<int> (300, 200));
    EXPECT_EQ (first->handle.getWidth(), 14);

    // Twice the zoom stretches the segment to 2 x 256 = 512 pixels, while the handle keeps its
    // size and the key at the origin stays in place.
    v.view.setViewZoom (2.0f);
    EXPECT_EQ (first->handle.getWidth(), 14);
    EXPECT_GT (first->getWidth(), 500);
    EXPECT_EQ (first->getBoundsInParent().getPosition() + first->handle.getBounds().getCentre(), Point<int> (300, 200));
}

TEST (Curve2DUI, ASegmentTakesClicksOnlyNearItsLineAndAwayFromItsEnds)
{
    Curve2DUITestView v;
    addCurveKey (v.curve, { 0, 0 });
    addCurveKey (v.curve, { 2, 0 });
    auto* ui = v.uiAt (0);
    ASSERT_NE (ui, nullptr);
    auto* e = ui->easingUI.get();
    ASSERT_NE (e, nullptr);

    // The band's fifth sample point, on the drawn line.
    const auto on = e->getLocalPosForCurve ({ 2.0f * 4.0f / 9.0f, 0.0f });
    const auto start = e->getLocalPosForCurve ({ 0, 0 }), end = e->getLocalPosForCurve ({ 2, 0 });

    // The cases bracket both limits: 4 pixels off the line still hits and 6 misses; along the
    // line, 16 pixels from an end misses and 17 hits.
    struct Case { const char* what; Point<int> at; bool hits; };
    const Case cases[] =
    {
        { "on the line",              on,                        true },
        { "4 pixels below",           on + Point<int> (0, 4),    true },
        { "4 pixels above",           on + Point<int> (0, -4),   true },
        { "6 pixels below",           on + Point<int> (0, 6),    false },
        { "6 pixels above",           on + Point<int> (0, -6),   false },
        { "16 pixels from the start", start + Point<int> (16, 0), false },
        { "17 pixels from the start", start + Point<int> (17, 0), true },
        { "16 pixels from the end",   end - Point<int> (16, 0),  false },
    };
    for (auto& c : cases)
        EXPECT_EQ (e->hitTest (c.at.x, c.at.y), c.hits) << c.what;

    // The key view lets clicks through where neither its handle nor the band is.
    EXPECT_FALSE (ui->hitTest (on.x, on.y + 30));
    EXPECT_TRUE (ui->hitTest (ui->handle.getBounds().getCentreX(), ui->handle.getBounds().getCentreY()));
}

TEST (Curve2DUI, HandleColoursFollowPlaceSelectionAndPreselection)
{
    Curve2DUITestView v;
    auto* a = addCurveKey (v.curve, { 0, 0 });
    auto* b = addCurveKey (v.curve, { 1, 0 });
    auto* c = addCurveKey (v.curve, { 2, 0 });
    auto colourOf = [&v] (int i) { return v.uiAt (i)->handle.getBaseColour(); };

    EXPECT_EQ (colourOf (0), Colour (153, 255, 102));
    EXPECT_EQ (colourOf (1), Colour::greyLevel (0.4f));
    EXPECT_EQ (colourOf (2), Colours::yellow);

    // The flags are set directly, without a selection manager. Either one overrides the colour
    // given by place, so the middle key is no longer grey and the last no longer yellow.
    b->isSelected = true;
    c->isPreselected = true;
    EXPECT_EQ (colourOf (1), Colour (255, 146, 47));
    EXPECT_EQ (colourOf (2), Colour (104, 195, 252));
    b->isSelected = false;
    c->isPreselected = false;
    (void) a;
}

TEST (Curve2DUI, DraggingAnAnchorMirrorsItIntoTheNeighbourUnlessAltIsHeld)
{
    Curve2DUITestView v;
    auto* a = addCurveKey (v.curve, { -1, 0 }, Easing2D::BEZIER);
    auto* b = addCurveKey (v.curve, { 0, 0 }, Easing2D::BEZIER);
    addCurveKey (v.curve, { 1, 0 }, Easing2D::BEZIER);

    // The second key's segment runs from b to c, so its handle1 moves b's anchor1; the neighbour
    // across b is anchor2 of a.
    auto* cubicUI = dynamic_cast<CubicEasing2DUI*> (v.uiAt (1)->easingUI.get());
    ASSERT_NE (cubicUI, nullptr);
    auto dragHandle1 = [&] (Point<float> curvePoint, ModifierKeys mods)
    {
        // Positions of events from a handle are the handle's own.
        const auto at = cubicUI->getLocalPosForCurve (curvePoint) - cubicUI->handle1.getPosition();
        cubicUI->mouseDown (curve2DUITestEvent (cubicUI->handle1, at, mods));
        cubicUI->mouseDrag (curve2DUITestEvent (cubicUI->handle1, at, mods));
        cubicUI->mouseUp (curve2DUITestEvent (cubicUI->handle1, at, mods.withoutMouseButtons()));
        drainMessages();
    };

    // b lies at the origin, so curve points equal offsets from b: (0.5, 0.25) reflected through
    // the key gives (-0.5, -0.25) on the other side.
    dragHandle1 ({ 0.5f, 0.25f }, ModifierKeys::leftButtonModifier);
    EXPECT_NEAR (pointOf (cubicOf (b)->anchor1).x, 0.5f, 0.01f);
    EXPECT_NEAR (pointOf (cubicOf (a)->anchor2).x, -0.5f, 0.01f);
    EXPECT_NEAR (pointOf (cubicOf (a)->anchor2).y, -0.25f, 0.01f);

    const auto mirrored = pointOf (cubicOf (a)->anchor2);
    dragHandle1 ({ 0.25f, -0.5f }, ModifierKeys (ModifierKeys::leftButtonModifier | ModifierKeys::altModifier));
    EXPECT_NEAR (pointOf (cubicOf (b)->anchor1).y, -0.5f, 0.01f);
    EXPECT_EQ (pointOf (cubicOf (a)->anchor2), mirrored);
    // Deleted while the curve still exists, so that no history of these drags reaches a later
    // test.
    UndoMaster::deleteInstance();
}

TEST (Curve2DUI, FocusShowsOnlyTheStretchAroundThePosition)
{
    Curve2DUITestView v;
    for (int i = 0; i < 5; ++i)
        addCurveKey (v.curve, { (float) i, 0.0f });        // distances 0, 1, 2, 3, 4

    auto shown = [&v]
    {
        String s;
        for (auto* ui : v.view.getItemViewsCopy())
            s << (v.view.isItemUIAllowed (ui) ? "1" : "0");
        return s;
    };

    EXPECT_EQ (shown(), "11111");
    v.curve.position->setValue (0.5);                        // distance 2
    v.curve.focusRange->setValue (1.0);                      // 1.5 .. 2.5
    // Key 1 at distance 1 lies outside the range, but its segment, 1 to 2, reaches into it, so it
    // is shown; key 3 lies beyond 2.5 and is not.
    EXPECT_EQ (shown(), "01100");
    EXPECT_FLOAT_EQ (v.uiAt (2)->handle.getAlpha(), 1.0f);
    EXPECT_NEAR (v.uiAt (1)->handle.getAlpha(), 0.0f, 1e-4f);  // a half range away

    v.curve.focusRange->setValue (3.0);                      // 0.5 .. 3.5
    EXPECT_EQ (shown(), "1111" "0");                         // the last key is never shown with a focus
    // Alpha drops in a line from 1 at the position to 0 half a range away: this key is 1 away and
    // half the range is 1.5, which leaves 1/3.
    EXPECT_NEAR (v.uiAt (1)->handle.getAlpha(), 1.0f - 1.0f / 1.5f, 1e-4f);
}

TEST (Curve2DUI, SplittingASegmentKeepsItsShapeAndIsOneUndoStep)
{
    ScopedMainEngine engine;
    UndoMaster::getInstance()->clearUndoHistory();
    {
        Curve2DUITestView v;
        auto* a = addCurveKey (v.curve, { 0, 0 }, Easing2D::BEZIER);
        auto* b = addCurveKey (v.curve, { 2, 0 }, Easing2D::BEZIER);
        cubicOf (a)->anchor1->setPoint (0.5f, -1.0f);
        cubicOf (a)->anchor2->setPoint (-0.2f, 0.8f);
        auto* easingUI = v.uiAt (0)->easingUI.get();

        // Sampled before the split, because the split rewrites the anchors of a.
        Array<Point<float>> shape;
        for (int i = 0; i <= 20; ++i)
            shape.add (cubicOf (a)->getBezierPoint ((float) i / 20.0f));
        const auto anchors = std::make_pair (pointOf (cubicOf (a)->anchor1), pointOf (cubicOf (a)->anchor2));

        auto* k = v.view.insertKeyOnSegment (easingUI, cubicOf (a)->getBezierPoint (0.3f));
        ASSERT_NE (k, nullptr);
        EXPECT_EQ (v.curve.getItemAt (1), k);
        EXPECT_EQ (a->getNextKey(), k);
        EXPECT_EQ (k->getNextKey(), b);

        // Every point of the former segment lies on one of the two halves.
        for (auto& p : shape)
        {
            // A point may lie on either half, so the nearest counts; 0.03 units is just under 4
            // pixels at 128 pixels a unit.
            const float d = jmin (p.getDistanceFrom (cubicOf (a)->getClosestPointForPos (p)),
                                  p.getDistanceFrom (cubicOf (k)->getClosestPointForPos (p)),
                                  p.getDistanceFrom (b->getPosition()));
            EXPECT_LT (d, 0.03f) << p.toString();
        }

        // The split adds a key and also changes the anchors of a, yet must form one entry, so that
        // a single undo takes back both.
        ASSERT_EQ (UndoMaster::getInstance()->getUndoDescriptions().size(), 1);
        UndoMaster::getInstance()->undo();
        EXPECT_EQ (v.curve.getNumItems(), 2);
        EXPECT_EQ (pointOf (cubicOf (a)->anchor1), anchors.first);
        EXPECT_EQ (pointOf (cubicOf (a)->anchor2), anchors.second);
        EXPECT_EQ (a->getNextKey(), b);

        UndoMaster::getInstance()->redo();
        EXPECT_EQ (v.curve.getNumItems(), 3);
        EXPECT_NE (pointOf (cubicOf (a)->anchor1), anchors.first);
    }
    UndoMaster::deleteInstance();
}
