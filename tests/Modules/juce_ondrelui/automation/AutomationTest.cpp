/*
 * Tests the automation curve: how it places and links its keys, evaluates between them, reacts to
 * changes of length and range, and saves and loads. The Curve helper builds a curve from a short
 * list of keys, and expectChainFollowsList checks after edits that the links between keys still
 * match the item list. Most expected values are worked out by hand from linear segments, where the
 * midpoint is the mean of the two key values. One test also evaluates on a second thread while
 * keys are edited.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/ObjectModelFixtures.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** A curve whose keys are given as (position, value, easing type). */
    struct Curve
    {
        struct K { float p, v; int easing; };

        // The length is set before the keys are added because keys are clamped to it: at the
        // default length of 1, a key meant for position 4 would land on 1.
        explicit Curve (std::initializer_list<K> keys, bool ranged = true)
        {
            if (! ranged)
                automation.range->setEnabled (false);
            automation.setLength (10.0f);
            for (auto& k : keys)
                automation.addKey (k.p, k.v, false)->easingType->setValueWithData (k.easing);
        }

        // Gives the positions in list order without sorting them, so a test can see keys that are
        // out of order.
        std::vector<float> positions()
        {
            std::vector<float> result;
            for (auto* k : automation.getItemsArray())
                result.push_back (k->position->floatValue());
            return result;
        }

        Automation automation { "Curve" };
    };

    // Checks the invariant that each key's nextKey is the item after it in the list, and that the
    // last key's is null. Edits that insert, remove or reorder keys must keep it.
    void expectChainFollowsList (Automation& a)
    {
        const auto keys = a.getItemsArray();
        for (int i = 0; i < keys.size(); ++i)
            EXPECT_EQ (keys[i]->nextKey, i + 1 < keys.size() ? keys[i + 1] : nullptr) << "key " << i;
    }
}

TEST (Automation, EvaluationAtPositions)
{
    Automation empty;
    // With no keys there is no segment to read, so the value is 0 and the key is null.
    EXPECT_EQ (empty.getValueAtPosition (0.3), 0.0);
    EXPECT_EQ (empty.getKeyForPosition (0.3), nullptr);

    Curve one ({ { 2, 0.7f, Easing::LINEAR } });
    for (double x : { -1.0, 2.0, 5.0 })
        EXPECT_FLOAT_EQ ((float) one.automation.getValueAtPosition (x), 0.7f);

    Curve line ({ { 0, 0, Easing::LINEAR }, { 1, 1, Easing::LINEAR } });
    EXPECT_DOUBLE_EQ (line.automation.getValueAtPosition (0.25), 0.25);
    // Outside the keys the curve holds the value of the nearest end key instead of extrapolating.
    EXPECT_DOUBLE_EQ (line.automation.getValueAtPosition (-5), 0.0);
    EXPECT_DOUBLE_EQ (line.automation.getValueAtPosition (7), 1.0);
    // NaN compares false with every position, so it needs an answer of its own: value 0 and no
    // key.
    EXPECT_EQ (line.automation.getValueAtPosition (std::nan ("")), 0.0);
    EXPECT_EQ (line.automation.getKeyForPosition (std::nan ("")), nullptr);

    Curve shared ({ { 2, 0.2f, Easing::LINEAR }, { 2, 0.8f, Easing::LINEAR }, { 4, 0, Easing::LINEAR } });
    auto keys = shared.automation.getItemsArray();
    // Two keys at position 2 make a jump. Exactly there the value is still the first key's 0.2,
    // while the key found is the second, which starts the next segment. Position 3 is halfway from
    // 0.8 to 0, which gives 0.4.
    EXPECT_FLOAT_EQ ((float) shared.automation.getValueAtPosition (2), 0.2f);
    EXPECT_NEAR (shared.automation.getValueAtPosition (3), 0.4, 1e-6);
    EXPECT_EQ (shared.automation.getKeyForPosition (2), keys[1]);

    Curve atZero ({ { 0, 0.1f, Easing::LINEAR }, { 0, 0.5f, Easing::LINEAR }, { 1, 1, Easing::LINEAR } });
    keys = atZero.automation.getItemsArray();
    // At position 0 the first of the two keys is found, unlike the pair at position 2 above; just
    // past it the second one takes over.
    EXPECT_EQ (atZero.automation.getKeyForPosition (0), keys[0]);
    EXPECT_EQ (atZero.automation.getKeyForPosition (0.5), keys[1]);
}

TEST (Automation, IdentityCurveLeavesValuesAndEditsReshapeThem)
{
    // The channel out curve: length 1, keys (0, 0) and (1, 1).
    Automation curve ("Out curve");
    // A key's easing shapes the segment that starts at it, so the last key's easing is left as it
    // is.
    curve.addKey (0, 0, false)->easingType->setValueWithData ((int) Easing::LINEAR);
    curve.addKey (1, 1, false);

    for (int b = 0; b <= 255; ++b)
        EXPECT_NEAR (curve.getValueAtPosition (b / 255.0), b / 255.0, 1e-9) << b;

    // A middle key at (0.5, 0.8), linear on both sides: values follow it.
    auto* mid = curve.addKey (0.5f, 0.8f, false);
    mid->easingType->setValueWithData ((int) Easing::LINEAR);
    // Halfway from 0 to 0.8 is 0.4, and at 0.75, halfway from 0.8 to 1, it is 0.9.
    EXPECT_NEAR (curve.getValueAtPosition (0.25), 0.4, 1e-6);
    EXPECT_NEAR (curve.getValueAtPosition (0.5), 0.8, 1e-6);
    EXPECT_NEAR (curve.getValueAtPosition (0.75), 0.9, 1e-6);

    // Holding the first segment keeps its start value up to the middle key.
    curve.getItemsArray()[0]->easingType->setValueWithData ((int) Easing::HOLD);
    EXPECT_DOUBLE_EQ (curve.getValueAtPosition (0.49), 0.0);

    // The automation's own value follows its read position.
    curve.position->setValue (0.75);
    EXPECT_NEAR (curve.value->doubleValue(), 0.9, 1e-6);
    // Editing a key must refresh the value although the read position stays at 0.75: halfway from
    // 0.6 to 1 is 0.8.
    mid->value->setValue (0.6);
    EXPECT_NEAR (curve.value->doubleValue(), 0.8, 1e-6);
}

TEST (Automation, AddKeyPlacesKeysInOrder)
{
    Curve c ({ { 1, 0.1f, Easing::LINEAR }, { 2, 0.2f, Easing::LINEAR }, { 3, 0.3f, Easing::LINEAR } });
    auto& a = c.automation;

    auto* before = a.addKey (0.5f, 0, false);
    EXPECT_EQ (a.indexOf (before), 0);

    // A new key goes after an existing one at the same position. The list is 0.5, 1, 2, 3 at this
    // point, so the old key at 2 has index 2 and the new one gets 3.
    auto* equal = a.addKey (2, 0.9f, false);
    EXPECT_EQ (a.indexOf (equal), 3);

    auto* atEnd = a.addKey (9, 0, false);
    EXPECT_EQ (a.indexOf (atEnd), 5);
    EXPECT_EQ (c.positions(), (std::vector<float> { 0.5f, 1, 2, 2, 3, 9 }));
    expectChainFollowsList (a);

    // Keys without an index land by the comparator, after an equal key.
    auto* sorted = new AutomationKey (2.0f, 0.0f);
    a.addItem (sorted, var(), false);
    EXPECT_EQ (a.indexOf (sorted), 4);
    expectChainFollowsList (a);

    Curve zero ({ { 0, 0, Easing::LINEAR }, { 1, 1, Easing::LINEAR } });
    // The rule for equal positions holds at the start of the curve too: the new key comes second,
    // at index 1.
    EXPECT_EQ (zero.automation.indexOf (zero.automation.addKey (0, 0.5f, false)), 1);
}

// A new automation has length 1 and range 0 to 1. The key given as (5, 3) therefore lands on (1,
// 1), and the one given as (-1, -2) on (0, 0), ahead of it in the list.
TEST (Automation, KeysStayInsideLengthAndRange)
{
    Automation a;
    auto* k1 = a.addKey (5, 3, false);
    auto* k2 = a.addKey (-1, -2, false);

    EXPECT_FLOAT_EQ (k1->position->floatValue(), 1.0f);
    EXPECT_FLOAT_EQ (k1->value->floatValue(), 1.0f);
    EXPECT_FLOAT_EQ (k2->position->floatValue(), 0.0f);
    EXPECT_FLOAT_EQ (k2->value->floatValue(), 0.0f);
    EXPECT_EQ (a.indexOf (k2), 0);
}

TEST (Automation, MovesThenReorderRebuildChainAndValue)
{
    Curve c ({ { 1, 0.1f, Easing::LINEAR }, { 2, 0.2f, Easing::LINEAR }, { 3, 0.3f, Easing::LINEAR }, { 4, 0.4f, Easing::LINEAR } });
    auto& a = c.automation;
    // This is a copy of the list, so its indices keep naming the same keys after the automation
    // reorders its own.
    auto keys = a.getItemsArray();

    // A moved key keeps its list place until the next reordering.
    keys[0]->position->setValue (3.5);
    keys[3]->position->setValue (0.5);
    EXPECT_EQ (c.positions(), (std::vector<float> { 3.5f, 2, 3, 0.5f }));

    a.reorderItems();
    EXPECT_EQ (c.positions(), (std::vector<float> { 0.5f, 2, 3, 3.5f }));
    expectChainFollowsList (a);
    // Reordering moves the key objects themselves, so pointers to them stay valid.
    EXPECT_EQ (a.getItemsArray()[0], keys[3]);

    // Each easing now spans its new segment.
    auto* first = a.getItemsArray()[0];
    EXPECT_EQ (first->easing->end, Point<float> (2.0f, 0.2f));
    // The first segment now runs from (0.5, 0.4) to (2, 0.2), with its middle at 1.25 and a value
    // of 0.3.
    EXPECT_NEAR (a.getValueAtPosition (1.25), 0.4 + (0.2 - 0.4) * 0.5, 1e-6);

    // Removing a key relinks its neighbours.
    a.removeItem (a.getItemsArray()[1], false);
    expectChainFollowsList (a);
    // With the key at 2 gone, the first segment reaches to (3, 0.3). Its middle is at 1.75, with a
    // value of 0.35.
    EXPECT_NEAR (a.getValueAtPosition (1.75), 0.4 + (0.3 - 0.4) * 0.5, 1e-6);
}

TEST (Automation, SameEasingTypeKeepsTheEasing)
{
    Curve c ({ { 0, 0, Easing::BEZIER }, { 1, 1, Easing::LINEAR } });
    auto* key = c.automation.getItemsArray()[0];
    auto* cubic = dynamic_cast<CubicEasing*> (key->easing.get());
    ASSERT_NE (cubic, nullptr);
    cubic->anchor1->setPoint (0.5f, 0.25f);

    // Asking for the type already in use must keep the same object; a new one would lose the
    // anchor set above.
    key->setEasing (Easing::BEZIER);
    EXPECT_EQ (key->easing.get(), cubic);
    EXPECT_FLOAT_EQ (cubic->anchor1->y, 0.25f);

    key->easingType->setValueWithData ((int) Easing::SINE);
    EXPECT_NE (dynamic_cast<SineEasing*> (key->easing.get()), nullptr);
    // The replacement easing must have the key as its parent, as the old one did.
    EXPECT_EQ (key->easing->parentContainer.get(), key);
}

TEST (Automation, RangeRemapAndCorrection)
{
    for (bool proportional : { true, false })
    {
        Automation a;
        a.rangeRemapMode->setValueWithData (proportional ? 1 : 0);
        auto* k = a.addKey (0.5f, 0.5f, false);
        // Growing the range from 0..1 to 0..10 scales the key from 0.5 to 5 in proportional mode;
        // otherwise the key keeps its value.
        a.range->setPoint (0, 10);
        EXPECT_FLOAT_EQ (k->value->floatValue(), proportional ? 5.0f : 0.5f);
    }

    Automation a;
    // A range this narrow is widened by raising its upper bound, here from 0.6 to 0.7, while the
    // lower bound stays.
    a.range->setPoint (0.5f, 0.6f);
    EXPECT_FLOAT_EQ (a.range->x, 0.5f);
    EXPECT_NEAR (a.range->y, 0.7f, 1e-6);

    Automation b;
    auto* k = b.addKey (0.5f, 0.5f, false);
    b.range->setEnabled (false);
    k->value->setValue (4.0);
    EXPECT_FLOAT_EQ (k->value->floatValue(), 4.0f);
    // Enabling the range again clamps existing keys at once: 4 comes down to the upper bound of 1.
    b.range->setEnabled (true);
    EXPECT_FLOAT_EQ (k->value->floatValue(), 1.0f);
}

TEST (Automation, SetLengthStretchesShiftsOrClamps)
{
    // Each automation starts at length 1. Stretching scales positions by new over old length, so
    // 0.5 becomes 1 at length 2. Sticking to the end shifts them by the difference: at length 0.5
    // the key at 0.6 moves by -0.5 to 0.1. With neither, only keys beyond the new end move, so 1
    // becomes 0.5 and 0.2 stays.
    struct Case { std::vector<float> keys; float newLength; bool stretch, stickToEnd; std::vector<float> expected; };
    const Case cases[] =
    {
        { { 0, 0.5f, 1 }, 2.0f,   true,  false, { 0, 1, 2 } },
        { { 0, 0.5f, 1 }, 0.5f,   true,  false, { 0, 0.25f, 0.5f } },
        { { 0.6f, 1 },    0.5f,   false, true,  { 0.1f, 0.5f } },
        { { 0.6f, 1 },    3.0f,   false, true,  { 2.6f, 3 } },
        { { 0.2f, 1 },    0.5f,   false, false, { 0.2f, 0.5f } },
    };

    for (auto& c : cases)
    {
        Automation a;
        for (float p : c.keys)
            a.addKey (p, 0, false);

        a.setLength (c.newLength, c.stretch, c.stickToEnd);
        EXPECT_FLOAT_EQ (a.length->floatValue(), c.newLength);

        const auto keys = a.getItemsArray();
        ASSERT_EQ ((size_t) keys.size(), c.expected.size());
        for (int i = 0; i < keys.size(); ++i)
        {
            EXPECT_NEAR (keys[i]->position->floatValue(), c.expected[(size_t) i], 1e-6) << "to " << c.newLength << " key " << i;
            // The upper limit of each key's position follows the length, so later moves are
            // clamped to the new end.
            EXPECT_DOUBLE_EQ ((double) keys[i]->position->maximumValue, (double) c.newLength);
        }
        EXPECT_DOUBLE_EQ ((double) a.position->maximumValue, (double) c.newLength);
    }
}

TEST (Automation, KeysBetween)
{
    Curve c ({ { 1, 0, Easing::LINEAR }, { 2, 0, Easing::LINEAR }, { 3, 0, Easing::LINEAR }, { 4, 0, Easing::LINEAR } });
    auto& a = c.automation;
    const auto keys = a.getItemsArray();

    // The end of the span is inclusive: the key at 3 is part of 1.5 to 3.
    EXPECT_EQ (a.getKeysBetween (1.5f, 3.0f), (Array<AutomationKey*> { keys[1], keys[2] }));
    EXPECT_EQ (a.getKeysBetween (0.0f, 1.0f), (Array<AutomationKey*> { keys[0] }));
    EXPECT_TRUE (a.getKeysBetween (4.5f, 6.0f).isEmpty());
    EXPECT_TRUE (a.getKeysBetween (-2.0f, 0.5f).isEmpty());
    EXPECT_TRUE (a.getKeysBetween (std::nanf (""), 3.0f).isEmpty());
}

TEST (Automation, SavedFormRoundTrip)
{
    Curve c ({ { 0, 0.1f, Easing::BEZIER }, { 2, 0.9f, Easing::SINE }, { 5, 0.3f, Easing::STEPS }, { 7, 0.6f, Easing::PERLIN }, { 10, 0.2f, Easing::ELASTIC } });
    auto& a = c.automation;
    auto keys = a.getItemsArray();
    // The easings get settings of their own here, so a load that restored only their types would
    // give different values below.
    dynamic_cast<CubicEasing*> (keys[0]->easing.get())->anchor1->setPoint (1.0f, 0.5f);
    dynamic_cast<SineEasing*> (keys[1]->easing.get())->freqAmp->setPoint (0.7f, 0.1f);
    dynamic_cast<PerlinEasing*> (keys[3]->easing.get())->offset->setValue (2.5);
    a.rangeRemapMode->setValueWithData (1);

    const var saved = a.getJSONData();
    ASSERT_EQ (saved.getProperty ("items", var()).size(), 5);
    EXPECT_EQ (saved["items"][0]["type"].toString(), "Key");

    Automation loaded ("Curve");
    loaded.loadJSONData (saved);

    ASSERT_EQ (loaded.items.size(), 5);
    EXPECT_FLOAT_EQ (loaded.length->floatValue(), 10.0f);
    EXPECT_EQ (loaded.rangeRemapMode->getValueKey(), "Proportional");
    expectChainFollowsList (loaded);

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (loaded.items[i]->easing->type, keys[i]->easing->type) << i;

    for (int i = 0; i <= 200; ++i)
        EXPECT_DOUBLE_EQ (loaded.getValueAtPosition (i / 20.0), a.getValueAtPosition (i / 20.0)) << i / 20.0;

    // Saving the loaded curve must give the same text again, so nothing is lost or added on the
    // way.
    EXPECT_EQ (JSON::toString (loaded.getJSONData()), JSON::toString (saved));

    // Keys saved out of order come back sorted.
    var shuffled = JSON::parse (JSON::toString (saved));
    auto* list = shuffled["items"].getArray();
    list->swap (0, 4);
    Automation reloaded ("Curve");
    reloaded.loadJSONData (shuffled);
    EXPECT_FLOAT_EQ (reloaded.items[0]->position->floatValue(), 0.0f);
    EXPECT_FLOAT_EQ (reloaded.items[4]->position->floatValue(), 10.0f);
    expectChainFollowsList (reloaded);
}

namespace
{
    /** A timing that saves its children, with a fade curve set up as a
        command's is: two keys, its own children saved too. */
    struct TimedCurve
    {
        TimedCurve()
        {
            owner.saveAndLoadRecursiveData = true;
            curve.addKey (0, 0, false);
            curve.addKey (1, 1, false);
            curve.saveAndLoadRecursiveData = true;
            owner.addChildContainer (&curve);
        }

        // The curve is declared after the owner and so is destroyed first; it is detached here
        // while both still exist.
        ~TimedCurve()   { owner.removeChildContainer (&curve); }

        // Lists the short names of the curve's child containers, skipping references whose object
        // is gone. Sorting makes the result independent of the order in which they were added.
        StringArray children()
        {
            StringArray names;
            for (auto& ref : curve.controllableContainers)
                if (auto* c = ref.get())
                    names.add (c->shortName);
            names.sort (false);
            return names;
        }

        ControllableContainer owner { "Timing" };
        Automation curve { "Fade curve" };
    };
}

// A curve's keys are items: saved once, under "items". A file of an earlier
// version also holds them under "containers"; those copies load as nothing,
// so a third key is not made again as a stray child, and the next save
// writes each key once.
TEST (Automation, KeysAreSavedOnceAndOlderCopiesLoadAsNothing)
{
    ScopedMainEngine engine;   // names its keys apart, as in a project
    TimedCurve saving;
    saving.curve.addKey (0.5f, 0.8f, false);
    const var saved = saving.owner.getJSONData();
    const var curveForm = saved["containers"]["fadeCurve"];
    ASSERT_EQ (curveForm["items"].size(), 3);
    EXPECT_FALSE (curveForm.hasProperty ("containers")) << JSON::toString (curveForm);

    // A deep copy, so that adding the older children leaves the saved form intact for the
    // comparisons below.
    var older = saved.clone();
    older["containers"].getDynamicObject()->setProperty ("fadeCurve", withItemsCopiedAsChildren (curveForm));
    ASSERT_EQ (older["containers"]["fadeCurve"]["containers"].getDynamicObject()->getProperties().size(), 3);

    for (const var& form : { saved, older })
    {
        TimedCurve loaded;
        loaded.owner.loadJSONData (JSON::parse (JSON::toString (form)));
        // Exactly three names: a copy loaded as a stray child would show up as a fourth.
        EXPECT_EQ (loaded.children().joinIntoString (","), "key,key1,key2");
        ASSERT_EQ (loaded.curve.items.size(), 3);
        EXPECT_FLOAT_EQ (loaded.curve.items[1]->value->floatValue(), 0.8f);
        // Both forms must save as the current one, so an older file loses its duplicate copies at
        // the next save.
        EXPECT_EQ (JSON::toString (loaded.owner.getJSONData()), JSON::toString (saved));
    }
}

TEST (Automation, InsertInsideBezierKeepsTheShape)
{
    Curve c ({ { 0, 0, Easing::BEZIER }, { 4, 1, Easing::LINEAR } });
    auto& a = c.automation;
    auto* cubic = dynamic_cast<CubicEasing*> (a.items[0]->easing.get());
    cubic->anchor1->setPoint (2.0f, 0.8f);
    cubic->anchor2->setPoint (-0.5f, -0.6f);

    // Samples the curve every 0.1 before the split, to compare with the same positions afterwards.
    std::vector<double> before;
    for (int i = 0; i <= 40; ++i)
        before.push_back (a.getValueAtPosition (i / 10.0));

    a.insertKeyAt (1.3f);
    ASSERT_EQ (a.items.size(), 3);
    EXPECT_FLOAT_EQ (a.items[1]->position->floatValue(), 1.3f);
    // The new key carries the right part of the split segment, so it must be a Bezier as well for
    // the shape to survive.
    EXPECT_EQ (a.items[1]->easing->type, (int) Easing::BEZIER);

    for (int i = 0; i <= 40; ++i)
        EXPECT_NEAR (a.getValueAtPosition (i / 10.0), before[(size_t) i], 2e-4) << i / 10.0;
}

TEST (Automation, KeysFromDrawnPointsFollowTheStroke)
{
    Automation a;
    a.setLength (4.0f);

    // A rise and a straight fall, drawn in position and value units.
    Array<Point<float>> stroke;
    for (int i = 0; i <= 100; ++i)
    {
        const float x = 4.0f * i / 100.0f;
        // Both halves meet at 1 when i is 50: the sine reaches its peak there and the line starts
        // at (100 - 50) / 50. The stroke is continuous, with a corner at position 2.
        stroke.add ({ x, i <= 50 ? std::sin (MathConstants<float>::pi * i / 100.0f) : (100 - i) / 50.0f });
    }

    a.addKeysFromPoints (stroke, false);
    ASSERT_GE (a.items.size(), 2);
    EXPECT_EQ (a.items[0]->easing->type, (int) Easing::BEZIER);
    expectChainFollowsList (a);

    // The keys only approximate the stroke, so each drawn point may be off by up to 0.05.
    for (auto& p : stroke)
        EXPECT_NEAR (a.getValueAtPosition (p.x), p.y, 0.05) << p.x;

    // Drawing again over part of the curve replaces the keys it covers.
    const int before = a.items.size();
    // A flat stroke from 1 to 2. Keys already inside that span give way to the new ones, so the
    // total grows by two at most.
    a.addKeysFromPoints (Array<Point<float>> { Point<float> (1.0f, 0.2f), Point<float> (1.5f, 0.2f), Point<float> (2.0f, 0.2f) }, false);
    EXPECT_LE (a.items.size(), before + 2);
    EXPECT_NEAR (a.getValueAtPosition (1.5), 0.2, 1e-3);
}

TEST (Automation, EvaluationSeesConsistentKeysWhileEdited)
{
    Automation a;
    a.addKey (0, 0, false)->easingType->setValueWithData ((int) Easing::LINEAR);
    a.addKey (1, 1, false);

    std::atomic<bool> stop { false };
    std::atomic<int> outOfRange { 0 }, evaluations { 0 };

    // Reads the curve without pause while the main thread edits it. The thread only counts bad
    // values; the checks are made after it has been joined.
    std::thread engine ([&]
    {
        Random r (7);
        while (! stop)
        {
            const double v = a.getValueAtPosition (r.nextDouble());
            // Keys lie in 0..1; the shaped kinds overshoot a little, never this far.
            if (! std::isfinite (v) || v < -2.0 || v > 3.0)
                ++outOfRange;
            ++evaluations;
        }
    });

    Random r (11);
    for (int i = 0; i < 400; ++i)
    {
        auto* k = a.addKey (r.nextFloat(), r.nextFloat(), false);
        k->easingType->setValueWithData (r.nextInt (Easing::TYPE_MAX));
        // Picks from the inner keys only: with 7 items, nextInt (5) gives 0 to 4, hence index 1 to
        // 5. The first and last keys stay.
        if (a.items.size() > 6)
            a.removeItem (a.items[1 + r.nextInt (a.items.size() - 2)], false);
        a.items[0]->easingType->setValueWithData (r.nextInt (Easing::TYPE_MAX));
    }

    // The flag must be set before the join, since the loop ends on nothing else.
    stop = true;
    engine.join();

    // Without a single evaluation, the count of bad values would prove nothing.
    EXPECT_GT (evaluations.load(), 0);
    EXPECT_EQ (outOfRange.load(), 0);
    expectChainFollowsList (a);
}

TEST (Automation, PastedKeysLandOnTheReadPosition)
{
    Curve c ({ { 0, 0, Easing::LINEAR }, { 1, 0.1f, Easing::LINEAR }, { 1.5f, 0.2f, Easing::LINEAR }, { 2, 0.3f, Easing::LINEAR }, { 3, 0.4f, Easing::LINEAR } });
    auto& a = c.automation;
    a.position->setValue (1.0);

    auto* p1 = new AutomationKey (4.0f, 0.8f);
    auto* p2 = new AutomationKey (5.0f, 0.9f);
    a.addItems ({ p1, p2 }, var(), false);

    // The group moves as one so that its first key lands on the read position: 4 becomes 1 and 5
    // becomes 2. The old keys at 1, 1.5 and 2 lie in the span it now covers and are removed, while
    // those at 0 and 3 stay.
    const auto placed = a.placePastedKeys ({ p1, p2 });
    EXPECT_EQ (placed, (Array<AutomationKey*> { p1, p2 }));
    EXPECT_EQ (c.positions(), (std::vector<float> { 0, 1, 2, 3 }));
    EXPECT_EQ (a.items[1], p1);
    EXPECT_EQ (a.items[2], p2);
    expectChainFollowsList (a);

    // A single key moves to the read position and replaces nothing.
    a.position->setValue (2.5);
    auto* single = new AutomationKey (7.0f, 0.5f);
    a.addItem (single, var(), false);
    // A lone key spans no stretch of the curve, so 7 becomes 2.5 and the four other keys remain.
    a.placePastedKeys ({ single });
    EXPECT_EQ (c.positions(), (std::vector<float> { 0, 1, 2, 2.5f, 3 }));
}
