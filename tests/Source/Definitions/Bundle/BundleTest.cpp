/*
 * Tests the bundle itself, without actions: its ID and default selection, saving, the member lists
 * worked out from its selections, the operations sent to those members, and tap tempo. Membership
 * is compared as one line of text with a column for each kind, always after refreshTargets,
 * because the lists are cached. Operations are checked twice, in the members' parameters and in
 * getApplied, which holds the values the bundle itself last worked out. Order matters throughout,
 * both among the selections and among the steps of a test.
 */
#include "BundleWorld.h"
#include <climits>

using namespace juce;
using namespace lumivar::test;

namespace
{
    // googletest constructs a new fixture for each test, so each one begins with its own
    // BundleWorld.
    struct BundleTest : public ::testing::Test, public BundleWorld {};

    String bundleIdsText (const Array<int>& ids)
    {
        // The order of the IDs is kept, since it is part of what the tests check. An empty list
        // gives an empty text, so a bundle without members reads " |  |  |  | ".
        StringArray s;
        for (int i : ids)
            s.add (String (i));
        return s.joinIntoString (",");
    }

    /** "cuelists | effects | carousels | mappers | trackers". */
    String bundleMembersText (const Bundle::Members& m)
    {
        return bundleIdsText (m.cuelists) + " | " + bundleIdsText (m.effects) + " | " + bundleIdsText (m.carousels)
             + " | " + bundleIdsText (m.mappers) + " | " + bundleIdsText (m.trackers);
    }

    String bundleMembersNow (Bundle& b)
    {
        b.refreshTargets();
        return bundleMembersText (b.getMembers());
    }
}

TEST_F (BundleTest, NewBundlesTakeTheFirstFreeIdAndOneDefaultSelection)
{
    auto* manager = BundleManager::getInstance();
    auto* one = manager->addItem (nullptr, var(), false);
    auto* three = manager->addItem (nullptr, var(), false);
    // The second bundle was made with ID 2. Moving it to 3 leaves a gap, which the next new bundle
    // has to fill.
    three->id->setValue (3);

    const double registryTime = brain->registryChangeTime.load();
    auto* two = manager->addItem (nullptr, var(), false);
    EXPECT_EQ (two->id->intValue(), 2);
    EXPECT_EQ (two->niceName, "2 - New bundle");
    EXPECT_EQ (brain->getBundleById (2), two);
    EXPECT_EQ (brain->registryChangeTime.load(), registryTime) << "bundles are no member kind";

    ASSERT_EQ (two->selections.items.size(), 1);
    auto* s = two->selections.items[0];
    EXPECT_EQ (s->action->getValueData().toString(), "add");
    EXPECT_EQ (s->targetType->getValueData().toString(), "cuelist");
    EXPECT_EQ (s->firstId->intValue(), 0);
    EXPECT_TRUE (s->lastId->hideInEditor);
    s->thru->setValue (true);
    EXPECT_FALSE (s->lastId->hideInEditor);
    EXPECT_EQ (two->selections.itemTypeName, "BundleSelection");
    EXPECT_EQ (s->dataType, "BundleSelection") << "a copied selection pastes into a selection list";

    // Typing another bundle's ID exchanges the two; the list follows the IDs.
    one->id->setValue (3);
    // Bundle "one" had ID 1 and takes 3, so "three" receives the 1 given up, and "two" is not
    // touched.
    EXPECT_EQ (three->id->intValue(), 1);
    EXPECT_EQ (one->niceName, "3 - New bundle");
    EXPECT_EQ (brain->getBundleById (3), one);
    StringArray names;
    for (auto* b : manager->items)
        names.add (b->niceName);
    EXPECT_EQ (names.joinIntoString (";"), "1 - New bundle;2 - New bundle;3 - New bundle");
    EXPECT_EQ (manager->items.getLast(), one);
}

TEST_F (BundleTest, SavedSelectionsComeBackInOrder)
{
    // A fourth value in a line gives the end of a range and turns "Thru" on, so only the second
    // selection is a range.
    auto* b = bundle ({ { "+", "Effect", 4 }, { "-", "Solo pool", 2, 3 } });
    const var saved = b->getJSONData();

    Bundle loaded;
    loaded.loadJSONData (saved);
    // Exactly two: loading leaves no default selection beside the saved ones.
    ASSERT_EQ (loaded.selections.items.size(), 2);
    EXPECT_EQ (loaded.selections.items[0]->targetType->getValueData().toString(), "effect");
    EXPECT_EQ (loaded.selections.items[1]->action->getValueData().toString(), "remove");
    EXPECT_FALSE (loaded.selections.items[1]->lastId->hideInEditor) << "loaded with \"Thru\" on";
    EXPECT_TRUE (loaded.selections.items[0]->lastId->hideInEditor);
}

// The member lists follow the selections in order: "+" appends what is not
// yet there, "-" takes out; ranges either way round; solo pools cover
// cuelists, effects and carousels only. Cuelist 7 does not exist.
TEST_F (BundleTest, MembersFollowTheSelectionsInOrder)
{
    // Cuelist 9 is in solo pool 2, cuelist 10 in pool 3 and cuelist 2 in pool 5; the others stay
    // in pool 0. These pools decide the solo pool cases below.
    for (int id : { 1, 2, 3, 4, 5, 6, 8, 9, 10 })
        cuelist (id, id == 9 ? 2 : id == 10 ? 3 : id == 2 ? 5 : 0);
    effect (1, 2);
    effect (2, 3);
    effect (3, 4);
    carousel (1, 3);
    carousel (2, 0);
    mapper (1);
    tracker (1);

    struct Case { const char* what; std::vector<Line> lines; const char* members; };
    // In the last case the range adds all nine cuelists, then pools 2 to 5 take out 9, 10 and 2,
    // which leaves 1,3,4,5,6,8. Ranges ending at INT_MAX also guard the upper bound: an int
    // counted up to and including that value would overflow.
    const Case cases[] = {
        { "1 to 10 then minus 5", { { "+", "Cuelist", 1, 10 }, { "-", "Cuelist", 5 } }, "1,2,3,4,6,8,9,10 |  |  |  | " },
        { "minus 5 then 1 to 10", { { "-", "Cuelist", 5 }, { "+", "Cuelist", 1, 10 } }, "1,2,3,4,5,6,8,9,10 |  |  |  | " },
        { "8 thru 3", { { "+", "Cuelist", 8, 3 } }, "3,4,5,6,8 |  |  |  | " },
        { "solo pools 2 to 3", { { "+", "Solo pool", 2, 3 } }, "9,10 | 1,2 | 1 |  | " },
        { "solo pool 0", { { "+", "Solo pool", 0 } }, "1,3,4,5,6,8 |  | 2 |  | " },
        { "a second add keeps the first place", { { "+", "Cuelist", 4 }, { "+", "Cuelist", 1, 5 } }, "4,1,2,3,5 |  |  |  | " },
        { "removed and added again moves to the end", { { "+", "Cuelist", 1, 4 }, { "-", "Cuelist", 2 }, { "+", "Cuelist", 2 } }, "1,3,4,2 |  |  |  | " },
        { "a removal before any addition", { { "-", "Effect", 4 } }, " |  |  |  | " },
        { "every kind, up to the largest ID", { { "+", "Mapper", 1 }, { "+", "Tracker", 1, INT_MAX }, { "+", "Effect", 3, INT_MAX }, { "+", "Carousel", 2 } },
          " | 3 | 2 | 1 | 1" },
        { "the whole ID range", { { "+", "Cuelist", 0, INT_MAX }, { "-", "Solo pool", 2, 5 } }, "1,3,4,5,6,8 |  |  |  | " },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto* b = bundle (c.lines);
        EXPECT_EQ (bundleMembersNow (*b), c.members);
        BundleManager::getInstance()->removeItem (b, false);
    }
}

// The cache is rebuilt when a member kind's registry changes, a solo pool
// changes, or a selection changes, is disabled, added or moved.
TEST_F (BundleTest, MembersGoStaleWithTheRegistryPoolsAndSelections)
{
    cuelist (1);
    cuelist (2);
    effect (1, 3);
    // The range runs to 20 although only cuelists 1 and 2 exist, so that cuelists made later fall
    // inside it.
    auto* b = bundle ({ { "+", "Cuelist", 1, 20 }, { "+", "Solo pool", 3 } });
    EXPECT_EQ (bundleMembersNow (*b), "1,2 | 1 |  |  | ");

    cuelist (11);
    EXPECT_EQ (bundleMembersNow (*b), "1,2,11 | 1 |  |  | ") << "a cuelist made later in the range";

    auto* c = cuelist (12, 0);
    EXPECT_EQ (bundleMembersNow (*b), "1,2,11,12 | 1 |  |  | ");
    brain->getEffectById (1)->soloPool->setValue (4);
    EXPECT_EQ (bundleMembersNow (*b), "1,2,11,12 |  |  |  | ") << "an effect moved out of the pool";
    // ID 30 lies past the range's end at 20, so cuelist 12 drops out although it still exists.
    c->id->setValue (30);
    EXPECT_EQ (bundleMembersNow (*b), "1,2,11 |  |  |  | ") << "a cuelist renumbered out of the range";

    auto* first = b->selections.items[0];
    first->enabled->setValue (false);
    EXPECT_EQ (bundleMembersNow (*b), " |  |  |  | ") << "a disabled selection counts for nothing";
    first->enabled->setValue (true);
    // Shortening the range to 1 to 2 also drops cuelist 11.
    first->lastId->setValue (2);
    EXPECT_EQ (bundleMembersNow (*b), "1,2 |  |  |  | ");

    addLine (*b, { "-", "Cuelist", 1 });
    EXPECT_EQ (bundleMembersNow (*b), "2 |  |  |  | ");
    // At the front, the removal finds an empty list and takes out nothing, so cuelist 1 returns.
    b->selections.moveItemToIndex (b->selections.items.getLast(), 0, false);
    EXPECT_EQ (bundleMembersNow (*b), "1,2 |  |  |  | ") << "the removal now comes first";
    // After the move, index 1 is the adding range. What remains is the removal and solo pool 3,
    // which has been empty since the effect went to pool 4. The pointer "first" must not be used
    // after this.
    b->selections.removeItem (b->selections.items[1], false);
    EXPECT_EQ (bundleMembersNow (*b), " |  |  |  | ");
}

// Each operation on every member kind, with the values it keeps.
TEST_F (BundleTest, OperationsReachEveryMemberKind)
{
    auto* c = cuelist (1);
    auto* e = effect (1);
    auto* k = carousel (1);
    auto* m = mapper (1);
    c->chaserStepPerTap->setValue (2);
    e->beatPerCycle->setValue (4);
    k->beatPerCycle->setValue (4);
    auto* b = bundle ({ { "+", "Cuelist", 1 }, { "+", "Effect", 1 }, { "+", "Carousel", 1 }, { "+", "Mapper", 1 } });

    // With true, the speed is adapted to each member: the cuelist gets 120 * 2 steps per tap =
    // 240, the effect and carousel 120 / 4 beats per cycle = 30.
    b->setSpeed (120, true);
    EXPECT_FLOAT_EQ (c->chaserSpeed->floatValue(), 240.0f);
    EXPECT_FLOAT_EQ (e->speed->floatValue(), 30.0f);
    EXPECT_FLOAT_EQ (k->speed->floatValue(), 30.0f);
    // With false, the plain 10 is added to each member's own speed: 240 + 10 and 30 + 10.
    b->addSpeed (10, false);
    EXPECT_FLOAT_EQ (c->chaserSpeed->floatValue(), 250.0f);
    EXPECT_FLOAT_EQ (e->speed->floatValue(), 40.0f);
    b->multiplySpeed (0.5f);
    EXPECT_FLOAT_EQ (e->speed->floatValue(), 20.0f);
    // The bundle keeps its own figure beside the members': (120 + 10) * 0.5 = 65.
    EXPECT_FLOAT_EQ (b->getApplied().speed, 65.0f);

    // The first flag covers the size of effects, carousels and mappers, the second HTP, and the
    // last two LTP and flash.
    b->setSize (0.6f, true, true, false, false);
    EXPECT_FLOAT_EQ (c->htpLevel->floatValue(), 0.6f);
    EXPECT_FLOAT_EQ (c->ltpLevel->floatValue(), 1.0f) << "LTP was not asked for";
    EXPECT_FLOAT_EQ (m->sizeValue->floatValue(), 0.6f);
    // The effect is moved away from the bundle's value to show that an addition works on each
    // member's own size: 0.2 + 0.3 + 0.3 = 0.8. The bundle's own 0.6 would reach 1.2 and is held
    // at 1.
    e->sizeValue->setValue (0.2f);
    b->addSize (0.3f, true, false, false, false);
    b->addSize (0.3f, true, false, false, false);
    EXPECT_FLOAT_EQ (b->getApplied().size, 1.0f) << "kept within 0 to 1";
    EXPECT_FLOAT_EQ (b->getApplied().htp, 0.6f);
    EXPECT_NEAR (e->sizeValue->floatValue(), 0.8f, 1e-6);
    EXPECT_FLOAT_EQ (m->sizeValue->floatValue(), 1.0f) << "the mapper's own range holds";
    EXPECT_FLOAT_EQ (c->htpLevel->floatValue(), 0.6f);

    b->setSize (0.25f, false, false, true, true);
    EXPECT_FLOAT_EQ (c->ltpLevel->floatValue(), 0.25f);
    EXPECT_FLOAT_EQ (c->flashLevel->floatValue(), 0.25f);
    EXPECT_FLOAT_EQ (e->flashValue->floatValue(), 0.25f);
    EXPECT_FLOAT_EQ (c->htpLevel->floatValue(), 0.6f);

    b->setInFade (2);
    b->setOutFade (3);
    EXPECT_FLOAT_EQ (e->fadeInTime->floatValue(), 2.0f);
    EXPECT_FLOAT_EQ (k->fadeInTime->floatValue(), 2.0f);
    EXPECT_FLOAT_EQ (c->offFade->floatValue(), 3.0f);
    EXPECT_FLOAT_EQ (e->fadeOutTime->floatValue(), 3.0f);
    b->setSpeedMultiplier (1.5f);
    b->setSizeMultiplier (0.5f);
    for (auto* p : { c->speedMultiplier, e->speedMultiplier, k->speedMultiplier })
        EXPECT_FLOAT_EQ (p->floatValue(), 1.5f) << p->niceName;
    for (auto* p : { c->sizeMultiplier, e->sizeMultiplier, k->sizeMultiplier })
        EXPECT_FLOAT_EQ (p->floatValue(), 0.5f) << p->niceName;
    const auto a = b->getApplied();
    EXPECT_EQ (std::vector<float> ({ a.inFade, a.outFade, a.speedMultiplier, a.sizeMultiplier }), std::vector<float> ({ 2, 3, 1.5f, 0.5f }));

    // Cleared first, because the size changes above may already have set the flag.
    brain->virtualFadersChanged = false;
    b->setSize (0.1f, true, false, false, false);
    EXPECT_TRUE (brain->virtualFadersChanged.load()) << "the fader panel follows";
}

TEST_F (BundleTest, StartAndStopPlayEveryMember)
{
    auto* c = cuelist (1);
    auto* e = effect (1);
    auto* k = carousel (1);
    auto* m = mapper (1);
    auto* b = bundle ({ { "+", "Cuelist", 1 }, { "+", "Effect", 1 }, { "+", "Carousel", 1 }, { "+", "Mapper", 1 } });

    b->start (-1);
    EXPECT_NE (c->getCurrentCue(), nullptr);
    EXPECT_TRUE (e->isOn.load());
    EXPECT_TRUE (k->isOn.load());
    EXPECT_TRUE (m->isOnParam->boolValue());

    b->stop (0);
    EXPECT_EQ (c->getCurrentCue(), nullptr);
    EXPECT_FALSE (e->isOn.load());
    EXPECT_FALSE (k->isOn.load());
    EXPECT_FALSE (m->isOnParam->boolValue());

    // A bundle that matches nothing changes nothing.
    auto* none = bundle ({ { "+", "Cuelist", 9 } });
    // The members were all stopped above, so a start that reached them by mistake would show.
    none->start (-1);
    EXPECT_EQ (c->getCurrentCue(), nullptr);
    EXPECT_FALSE (e->isOn.load());
}

// The bundle's own speed follows its taps: a pause of 3 s or more starts a
// new count and keeps the speed.
TEST_F (BundleTest, TapTempoKeepsItsOwnHistory)
{
    auto* b = bundle ({});
    double now = 100000;
    b->tapClock = [&now] { return now; };

    b->tapTempo();
    EXPECT_EQ (b->getApplied().speed, 0.0f) << "the first tap only starts the count";
    now += 500;
    b->tapTempo();
    EXPECT_FLOAT_EQ (b->getApplied().speed, 120.0f);
    // Exactly 3000 ms tests the edge of the pause. Had the old taps still counted, this gap would
    // have pulled the speed down, as 60000 / 3000 is only 20.
    now += 3000;
    b->tapTempo();
    EXPECT_FLOAT_EQ (b->getApplied().speed, 120.0f);
    // Only the tap after the pause and this one count: 60000 / 250 = 240.
    now += 250;
    b->tapTempo();
    EXPECT_FLOAT_EQ (b->getApplied().speed, 240.0f) << "the 3 s pause emptied the history";

    auto* fresh = bundle ({});
    fresh->tapClock = [&now] { return now; };
    // The clock does not advance between these taps, so the interval is 0 and the speed stays at
    // its initial 0.
    fresh->tapTempo();
    fresh->tapTempo();
    EXPECT_EQ (fresh->getApplied().speed, 0.0f) << "two taps at one instant give no speed, and no division by zero";
}
