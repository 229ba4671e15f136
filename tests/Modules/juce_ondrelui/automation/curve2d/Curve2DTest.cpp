/*
 * Checks a path through 2D keys, where each key owns the easing that leads to the next one. The
 * easings are tested alone first, for length, values, bounds and splitting; then the curve, which
 * adds up the segment lengths and turns a position into a point on the path. Position is a
 * fraction from 0 to 1 of the whole length, whereas getValueAtPosition and a key's curvePosition
 * are distances. The later tests cover Key Sync, which rewrites the animation of Position when the
 * path changes, as well as undo and saving.
 */
#include <gtest/gtest.h>
#include "Curve2DFixture.h"
#include "helpers/ObjectModelFixtures.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    // The tolerance applies to each axis by itself, not to the distance between the points.
    void curve2DTestExpectNear (Point<float> actual, Point<float> expected, float tolerance = 1e-4f)
    {
        EXPECT_NEAR (actual.x, expected.x, tolerance) << "expected " << expected.toString() << ", got " << actual.toString();
        EXPECT_NEAR (actual.y, expected.y, tolerance) << "expected " << expected.toString() << ", got " << actual.toString();
    }

    /** The distance along the cubic from its start to q, by fine sampling of the Bezier parameter. */
    float curve2DTestArcLengthTo (CubicEasing2D& c, Point<float> q)
    {
        // Starts larger than any distance in these tests, so the first sample always replaces it.
        float best = 1e9f, bestLength = 0.0f, sum = 0.0f;
        auto previous = c.getBezierPoint (0.0f);
        for (int i = 1; i <= 20000; ++i)
        {
            const auto p = c.getBezierPoint ((float) i / 20000.0f);
            sum += p.getDistanceFrom (previous);
            previous = p;
            // Only a strictly nearer sample wins, so among equally near ones the earliest counts.
            // The result is the length summed up to that sample, not the whole length.
            if (p.getDistanceFrom (q) < best)
            {
                best = p.getDistanceFrom (q);
                bestLength = sum;
            }
        }
        return bestLength;
    }

    // A curve whose Position is automated but standing still, with no animation keys, so that a
    // test sees only the keys it adds itself.
    struct Curve2DTestAnimated
    {
        Curve2DTestAnimated()
        {
            curve.keySync->setValue (true);
            // Must come before animation(), which gives null until Position is in automation mode.
            curve.position->setControlMode (Parameter::AUTOMATION);
            animation()->stopPlaying();
            // Removes the default keys, whose values would otherwise appear in animationValues().
            animation()->automation.clear();
        }

        ParameterNumberAutomation* animation()  { return dynamic_cast<ParameterNumberAutomation*> (curve.position->getAutomation()); }

        // Values in key order, each a fraction of the curve's length; these are what Key Sync
        // rewrites.
        Array<float> animationValues()
        {
            Array<float> result;
            for (auto* k : animation()->automation.getItemsArray())
                result.add (k->value->floatValue());
            return result;
        }

        Curve2D curve;
    };
}

TEST (Easing2D, LengthsAndValuesOfBothKinds)
{
    struct Case { const char* what; bool cubic; Point<float> start, end, a1, a2; float t; Point<float> expected; float length; };
    // Linear easings go on past their ends, so t = 2 on the way to (3, 4) gives (6, 8), while
    // cubic ones stop at the keys. A negative length means that the length is not compared,
    // because a bent curve has no simple figure for it.
    const Case cases[] =
    {
        { "linear midpoint",            false, { 0, 0 }, { 3, 4 }, {}, {}, 0.5f,  { 1.5f, 2.0f }, 5.0f },
        { "linear extrapolates",        false, { 0, 0 }, { 3, 4 }, {}, {}, 2.0f,  { 6.0f, 8.0f }, 5.0f },
        { "linear before start",        false, { 1, 1 }, { 2, 1 }, {}, {}, -1.0f, { 0.0f, 1.0f }, 1.0f },
        { "zero anchors: the line",     true,  { 0, 0 }, { 3, 4 }, {}, {}, 0.5f,  { 1.5f, 2.0f }, 5.0f },
        { "zero anchors: a quarter",    true,  { 0, 0 }, { 3, 4 }, {}, {}, 0.25f, { 0.75f, 1.0f }, 5.0f },
        { "cubic clamps below",         true,  { 0, 0 }, { 3, 4 }, { 1, 0 }, { 0, 1 }, -0.5f, { 0, 0 }, -1.0f },
        { "cubic clamps above",         true,  { 0, 0 }, { 3, 4 }, { 1, 0 }, { 0, 1 }, 1.5f,  { 3, 4 }, -1.0f },
        { "cubic ends coincide",        true,  { 2, 2 }, { 2, 2 }, {}, {}, 0.7f,  { 2, 2 }, 0.0f },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::unique_ptr<Easing2D> e;
        if (c.cubic)
        {
            // The anchors are set before updateKeys, so the curve is measured with its final
            // shape. As elsewhere, they are offsets from the keys.
            auto* cubic = new CubicEasing2D();
            cubic->anchor1->setPoint (c.a1.x, c.a1.y);
            cubic->anchor2->setPoint (c.a2.x, c.a2.y);
            e.reset (cubic);
        }
        else
        {
            e.reset (new LinearEasing2D());
        }
        e->updateKeys (c.start, c.end, true);

        // The tolerance is wider than the default because a cubic value is looked up among sampled
        // points and not computed exactly.
        curve2DTestExpectNear (e->getValue (c.t), c.expected, 0.02f);
        if (c.length >= 0.0f)
        {
            EXPECT_NEAR (e->length.load(), c.length, 1e-3f);
        }
    }
}

TEST (Easing2D, CubicValueGoesByDistanceAlongTheCurveThroughItsTable)
{
    CubicEasing2D c;
    // One long and one short handle make the speed along the Bezier uneven, which separates
    // distance from parameter.
    c.anchor1->setPoint (3.0f, 0.0f);
    c.anchor2->setPoint (0.0f, -0.2f);
    c.updateKeys ({ 0, 0 }, { 1, 1 }, true);

    const float length = c.length.load();
    // The table grows with the length: 40 intervals for each unit plus 10, and one more point to
    // close the last interval.
    EXPECT_EQ (c.uniformPoints.size(), (int) (length * 40.0f + 10.0f) + 1);

    // Halfway along the length, not the Bezier at parameter 0.5, which this lopsided curve puts elsewhere.
    const auto half = c.getValue (0.5f);
    EXPECT_NEAR (curve2DTestArcLengthTo (c, half), length * 0.5f, length * 0.02f);
    // Makes sure that the two readings really differ here; on an even curve the check above would
    // pass with either.
    EXPECT_GT (half.getDistanceFrom (c.getBezierPoint (0.5f)), 0.1f);

    CubicEasing2D unit;
    unit.updateKeys ({ 0, 0 }, { 1, 0 }, true);
    // A straight line of length 1 gives 40 + 10 intervals, so 51 points.
    EXPECT_EQ (unit.uniformPoints.size(), 51);
}

TEST (Easing2D, BoundsClosestPointAndSplit)
{
    LinearEasing2D flat;
    flat.updateKeys ({ 0, 1 }, { 2, 1 }, true);
    // A horizontal line has a box of height 0, which must still keep its position and width.
    EXPECT_EQ (flat.getBounds (false), Rectangle<float> (0, 1, 2, 0));
    curve2DTestExpectNear (flat.getClosestPointForPos ({ 1, 5 }), { 1, 1 });
    // Points beyond an end map to that end: the closest point never leaves the segment, although
    // getValue on a linear easing does.
    curve2DTestExpectNear (flat.getClosestPointForPos ({ -3, 0 }), { 0, 1 });
    curve2DTestExpectNear (flat.getClosestPointForPos ({ 9, 0 }), { 2, 1 });

    CubicEasing2D bent;
    bent.anchor1->setPoint (0.0f, 3.0f);
    bent.anchor2->setPoint (0.0f, 3.0f);
    bent.updateKeys ({ 0, 0 }, { 1, 0 }, true);
    // The loose box takes in the anchors, the tight one only the curve. With heights 0, 3, 3, 0
    // the curve is 9t(1 - t) high, which peaks at 2.25 for t = 0.5.
    const auto tight = bent.getBounds (false), loose = bent.getBounds (true);
    EXPECT_NEAR (tight.getBottom(), 2.25f, 1e-3f);          // the Bezier reaches 3/4 of its anchors
    EXPECT_NEAR (loose.getBottom(), 3.0f, 1e-4f);
    EXPECT_TRUE (loose.contains (tight));

    CubicEasing2D empty;
    empty.updateKeys ({ 4, 4 }, { 4, 4 }, true);
    EXPECT_EQ (empty.length.load(), 0.0f);
    curve2DTestExpectNear (empty.getClosestPointForPos ({ 4, 4 }), { 0, 0 });

    // The two halves of the split lie on the original curve.
    const auto q = bent.getClosestPointForPos ({ 0.3f, 2.0f });
    // Holds only the inner control points, two for each half. The outer ones are the keys and q
    // itself, which are put back below to rebuild both halves.
    const auto s = bent.getSplitControlPoints (q);
    ASSERT_EQ (s.size(), 4);
    const BezierCurve first (Array<Point<float>> { { 0, 0 }, s[0], s[1], q }), second (Array<Point<float>> { q, s[2], s[3], { 1, 0 } });
    // Each half runs over its own 0..1, so u on the first half is u * t on the original, and u on
    // the second is t + u * (1 - t).
    const float t = bent.getClosestParameterForPos (q);
    for (float u : { 0.2f, 0.5f, 0.8f })
    {
        curve2DTestExpectNear (first.valueAt (u), bent.getBezierPoint (u * t), 1e-3f);
        curve2DTestExpectNear (second.valueAt (u), bent.getBezierPoint (t + u * (1.0f - t)), 1e-3f);
    }
}

TEST (Curve2D, ParametersInOrderAndANewKey)
{
    Curve2D curve;
    StringArray names;
    // Other controllables are skipped, so the test fixes the order of these five without listing
    // everything the curve contains.
    for (auto* c : curve.controllables)
        if (c->niceName == "Length" || c->niceName == "Position" || c->niceName == "Value" || c->niceName == "Key Sync" || c->niceName == "Focus Range")
            names.add (c->niceName);
    EXPECT_EQ (names.joinIntoString (","), "Length,Position,Value,Key Sync,Focus Range");
    EXPECT_EQ (curve.niceName, "Curve");

    EXPECT_EQ (curve.length->floatValue(), 0.0f);
    EXPECT_EQ (curve.bounds, Rectangle<float>());
    curve2DTestExpectNear (pointOf (curve.value), { 0, 0 });

    // Added straight from createItem and not through addCurveKey, which sets a linear easing, so
    // the defaults of a new key can be seen.
    auto* k = curve.addItem (curve.createItem(), var(), false);
    ASSERT_NE (k, nullptr);
    EXPECT_EQ (k->getTypeString(), "2DKey");
    EXPECT_EQ (k->easingType->getValueKey(), "Bezier");
    EXPECT_NE (cubicOf (k), nullptr);
    EXPECT_TRUE (k->isFirst);
}

TEST (Curve2D, DistancesLengthAndValues)
{
    Curve2D curve;
    auto* a = addCurveKey (curve, { 0, 0 });
    curve.position->setValue (0.3);
    curve2DTestExpectNear (pointOf (curve.value), { 0, 0 });               // one key: its point, whatever Position

    auto* b = addCurveKey (curve, { 3, 4 });
    auto* c = addCurveKey (curve, { 3, 10 });

    // The segments are 5 long, from (0, 0) to (3, 4), and 6 long, from there to (3, 10). A key's
    // curvePosition is the sum of the segments before it: 0, 5 and 11.
    EXPECT_FLOAT_EQ (curve.length->floatValue(), 11.0f);
    EXPECT_FLOAT_EQ (b->curvePosition.load(), 5.0f);
    EXPECT_FLOAT_EQ (c->curvePosition.load(), 11.0f);
    EXPECT_EQ (a->getNextKey(), b);
    EXPECT_EQ (c->getNextKey(), nullptr);
    EXPECT_TRUE (a->isFirst);
    EXPECT_FALSE (b->isFirst);

    struct Case { float distance; Point<float> expected; };
    // Distance 5.5 is 0.5 into the second, vertical segment, hence (3, 4.5). A negative distance
    // gives the first key's point.
    const Case cases[] = { { 0.0f, { 0, 0 } }, { 2.5f, { 1.5f, 2 } }, { 5.5f, { 3, 4.5f } }, { 11.0f, { 3, 10 } }, { -1.0f, { 0, 0 } } };
    for (auto& cs : cases)
    {
        SCOPED_TRACE (cs.distance);
        curve2DTestExpectNear (curve.getValueAtPosition (cs.distance), cs.expected);
    }

    EXPECT_EQ (curve.getKeyForPosition (0.0f), a);
    // A distance exactly on a key belongs to the segment that starts there, not to the one that
    // ends there.
    EXPECT_EQ (curve.getKeyForPosition (5.0f), b);
    // Unlike the value lookup, the key lookup does not fall back to the first key, so callers have
    // to expect null.
    EXPECT_EQ (curve.getKeyForPosition (-1.0f), nullptr);

    curve.position->setValue (1.0);
    EXPECT_EQ (pointOf (curve.value), Point<float> (3, 10));    // exactly the last key
    // Half of 11 is distance 5.5, the same point as in the table above.
    curve.position->setValue (0.5);
    curve2DTestExpectNear (pointOf (curve.value), { 3, 4.5f });

    // Removing the first key: no key becomes first again.
    curve.removeItem (a, false);
    EXPECT_FALSE (b->isFirst);
    // Only the segment of length 6 is left. The key a must not be used after its removal.
    EXPECT_FLOAT_EQ (curve.length->floatValue(), 6.0f);
}

TEST (Curve2D, BoundsSkipStraightAxisSegments)
{
    Curve2D curve;
    addCurveKey (curve, { 0, 0 });
    addCurveKey (curve, { 2, 0 });                  // horizontal: adds nothing
    addCurveKey (curve, { 4, 3 });
    // The box starts at x = 2, not 0, because the horizontal segment before it is left out.
    EXPECT_EQ (curve.bounds, Rectangle<float> (2, 0, 2, 3));

    addCurveKey (curve, { 4, 6 });                  // vertical: adds nothing
    EXPECT_EQ (curve.bounds, Rectangle<float> (2, 0, 2, 3));
    addCurveKey (curve, { -1, 7 });
    // The last segment spans x from -1 to 4 and y from 6 to 7. Joined with the earlier box it
    // gives x from -1 to 4 and y from 0 to 7.
    EXPECT_EQ (curve.bounds, Rectangle<float> (-1, 0, 5, 7));
}

TEST (Curve2D, KeySyncKeepsDistanceOnAddAndSegmentFractionOnMove)
{
    {
        SCOPED_TRACE ("one key added: the same distance along the path");
        Curve2DTestAnimated a;
        addCurveKey (a.curve, { 0, 0 });
        addCurveKey (a.curve, { 10, 0 });
        // Added once the path is built, so that building it can't remap this value. 0.5 of length
        // 10 is distance 5.
        a.animation()->automation.addKey (0.0f, 0.5f, false);

        auto* k = a.curve.createItem();
        k->setViewUIPosition ({ 5, 5 });
        // A new key is Bezier by default; a straight segment keeps the lengths easy to work out.
        k->easingType->setValueWithData (0);
        auto* data = new DynamicObject();
        // Inserts the key between the two others; without an index it would go to the end of the
        // path.
        data->setProperty ("index", 1);
        a.curve.addItem (k, var (data), false);

        // Both new segments run 5 across and 5 up or down, so each is sqrt(50) long. The value
        // becomes 5 / 14.142, about 0.354, which is still distance 5.
        const float newLength = 2.0f * std::sqrt (50.0f);
        EXPECT_FLOAT_EQ (a.curve.length->floatValue(), newLength);
        EXPECT_NEAR (a.animationValues()[0], 5.0f / newLength, 1e-5f);
    }

    {
        Curve2DTestAnimated a;
        addCurveKey (a.curve, { 0, 0 });
        addCurveKey (a.curve, { 10, 0 });
        a.animation()->automation.addKey (0.0f, 0.5f, false);
        a.animation()->automation.addKey (1.0f, 0.25f, false);

        addCurveKey (a.curve, { 10, 10 });          // appended: length 10 -> 20
        // The distances 5 and 2.5 are kept while the length doubles to 20: 5 / 20 = 0.25 and 2.5 /
        // 20 = 0.125.
        const auto v = a.animationValues();
        ASSERT_EQ (v.size(), 2);
        EXPECT_FLOAT_EQ (v[0], 0.25f);
        EXPECT_FLOAT_EQ (v[1], 0.125f);
    }

    {
        SCOPED_TRACE ("a key moved: the same fraction of the same segment");
        Curve2DTestAnimated a;
        addCurveKey (a.curve, { 0, 0 });
        auto* middle = addCurveKey (a.curve, { 10, 0 });
        addCurveKey (a.curve, { 20, 0 });
        // 0.25 of length 20 is distance 5, halfway through the first segment, and 0.75 is halfway
        // through the second.
        a.animation()->automation.addKey (0.0f, 0.25f, false);
        a.animation()->automation.addKey (1.0f, 0.75f, false);

        middle->setViewUIPosition ({ 4, 0 });
        // The total length stays 20, but the segments are now 4 and 16 long. Their midpoints lie
        // at 2 and at 4 + 8 = 12, so the values become 0.1 and 0.6. Keeping the distances would
        // have left both values unchanged.
        const auto v = a.animationValues();
        ASSERT_EQ (v.size(), 2);
        EXPECT_NEAR (v[0], 0.1f, 1e-5f);
        EXPECT_NEAR (v[1], 0.6f, 1e-5f);
    }

    {
        SCOPED_TRACE ("Key Sync off: nothing remapped");
        Curve2DTestAnimated a;
        a.curve.keySync->setValue (false);
        addCurveKey (a.curve, { 0, 0 });
        addCurveKey (a.curve, { 10, 0 });
        a.animation()->automation.addKey (0.0f, 0.5f, false);
        addCurveKey (a.curve, { 10, 10 });
        // The value stays at 0.5 and so now means distance 10 instead of 5.
        EXPECT_FLOAT_EQ (a.animationValues()[0], 0.5f);
    }

    {
        SCOPED_TRACE ("not animated: nothing to remap");
        Curve2D curve;
        // With Key Sync on but no automation on Position, adding keys must still work and measure
        // the path.
        curve.keySync->setValue (true);
        addCurveKey (curve, { 0, 0 });
        addCurveKey (curve, { 10, 0 });
        addCurveKey (curve, { 10, 10 });
        EXPECT_FLOAT_EQ (curve.length->floatValue(), 20.0f);
    }
}

TEST (Curve2D, KeysFromPointsAreOneUndoStep)
{
    ScopedMainEngine engine;
    // Starts from an empty history, so that the count of undo steps below concerns this test
    // alone.
    UndoMaster::getInstance()->clearUndoHistory();
    Curve2D curve;

    // An empty list adds no key and returns 0. The single undo step counted below shows that this
    // call leaves none behind.
    EXPECT_EQ (curve.addKeysFromPoints ({}, false), 0.0f);
    EXPECT_EQ (curve.getNumItems(), 0);

    Array<Point<float>> arc;
    // 61 points on the upper half of the unit circle, from (1, 0) round to (-1, 0).
    for (int i = 0; i <= 60; ++i)
    {
        const float a = MathConstants<float>::pi * (float) i / 60.0f;
        arc.add ({ std::cos (a), std::sin (a) });
    }
    const float grown = curve.addKeysFromPoints (arc, false);

    const auto keys = curve.getItemsArray();
    // Stops here if too few keys were made, since the checks below read the first and the last
    // one.
    ASSERT_GE (keys.size(), 2);
    for (int i = 0; i < keys.size(); ++i)
    {
        EXPECT_EQ (keys[i]->easingType->getValueKey(), "Bezier");
        EXPECT_TRUE (keys[i]->niceName.startsWith ("Key "));
    }
    EXPECT_EQ (keys[0]->niceName, "Key 0");
    // The return value is the length added to the path. The keys follow the points only
    // approximately, hence the wide tolerance around pi.
    EXPECT_NEAR (grown, MathConstants<float>::pi, 0.1f);                    // the half circle's length
    EXPECT_NEAR (curve.length->floatValue(), grown, 1e-4f);
    curve2DTestExpectNear (keys.getLast()->getPosition(), { -1, 0 }, 0.02f);

    EXPECT_EQ (UndoMaster::getInstance()->getUndoDescriptions().size(), 1);
    // A single undo has to take back every key at once, and the length with them.
    UndoMaster::getInstance()->undo();
    EXPECT_EQ (curve.getNumItems(), 0);
    EXPECT_EQ (curve.length->floatValue(), 0.0f);

    // The history is shared through a singleton, so it is dropped here to keep it from reaching
    // other tests.
    UndoMaster::deleteInstance();
}

TEST (Curve2D, AKnotFarFromTheLastKeyGetsNoKeyButKeepsItsNumber)
{
    Curve2D curve;
    // The second point is 300 away from the first and gets no key; the third is close to the first
    // again and does.
    curve.addKeysFromPoints (Array<Point<float>> { Point<float> (0, 0), Point<float> (300, 0), Point<float> (0.5f, 0.5f) }, false);

    StringArray names;
    for (auto* k : curve.getItemsArray())
        names.add (k->niceName);
    // The number in a name counts the knots and not the keys made, so skipping one leaves a gap
    // after Key 0.
    EXPECT_EQ (names.joinIntoString (","), "Key 0,Key 2");
}

TEST (Curve2D, JsonRoundTripKeepsKeysEasingsAndAnchors)
{
    Curve2D source;
    auto* a = addCurveKey (source, { 0, 0 }, Easing2D::BEZIER);
    // Set while this is the only key; adding the next ones must not put the anchors back to their
    // defaults.
    cubicOf (a)->anchor1->setPoint (0.5f, 1.0f);
    cubicOf (a)->anchor2->setPoint (-0.25f, 0.75f);
    addCurveKey (source, { 2, 0 }, Easing2D::LINEAR);
    addCurveKey (source, { 2, 2 }, Easing2D::BEZIER);
    source.position->setValue (0.4);

    const var data = source.getJSONData();
    // The easing's own data is nested in the key's containers, so the anchors are lost if that
    // part is not written.
    const var firstKey = data["items"][0];
    EXPECT_TRUE (firstKey["containers"].getDynamicObject() != nullptr) << JSON::toString (firstKey);
    EXPECT_EQ (firstKey["type"].toString(), "2DKey");

    Curve2D loaded;
    loaded.loadJSONData (data);
    const auto keys = loaded.getItemsArray();
    ASSERT_EQ (keys.size(), 3);
    EXPECT_EQ (keys[0]->getPosition(), Point<float> (0, 0));
    EXPECT_EQ (keys[1]->easingType->getValueKey(), "Linear");
    EXPECT_NE (dynamic_cast<LinearEasing2D*> (keys[1]->easing.get()), nullptr);
    ASSERT_NE (cubicOf (keys[0]), nullptr);
    // Compared exactly: these values are exact in binary, so neither the text form nor float
    // rounding can alter them.
    EXPECT_EQ (pointOf (cubicOf (keys[0])->anchor1), Point<float> (0.5f, 1.0f));
    EXPECT_EQ (pointOf (cubicOf (keys[0])->anchor2), Point<float> (-0.25f, 0.75f));
    EXPECT_FLOAT_EQ (loaded.length->floatValue(), source.length->floatValue());
    // The point follows from the loaded keys and the saved Position of 0.4, so it is right only if
    // both were restored.
    curve2DTestExpectNear (pointOf (loaded.value), pointOf (source.value));
    // The links between keys have to be working again after loading, since each easing leads to
    // the next key.
    EXPECT_EQ (keys[0]->getNextKey(), keys[1]);
}
