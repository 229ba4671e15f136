/*
 * Checks effects, their rows and parameters, and the values they give to the intensity channels of
 * a small world of fixtures. Most tests add an effect, start it, change a parameter, call update
 * with the injected time clockMs and then read either the offsets held per channel or the value
 * applyToChannel returns. Time moves only when a test changes clockMs, and many tests write
 * totalElapsed directly to pick an exact position counted in cycles. Where a test does both, the
 * write comes after the update, which computes the rows and advances the position. Other tests go
 * through the brain, the MIDI interface or the layout manager to reach the same effect.
 */
#include "EffectWorld.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "LVEngine.h"
#include "../Layout/LayoutPlacing.h"
#include "Definitions/Layout/LayoutManager.h"
#include "helpers/ControllableNames.h"

using namespace lumivar::test;

namespace
{
    // GoogleTest builds a new fixture object for each test, so each one starts with its own
    // EffectWorld and no effect left over from the test before.
    struct EffectTest : public ::testing::Test, public EffectWorld {};
}

// Pins the defaults and the exact names and order of twenty parameters, so inserting, renaming or
// moving one of them needs a matching change here.
TEST_F (EffectTest, NewEffectItsParametersAndSavedForm)
{
    auto* e = addEffect();
    EXPECT_EQ (e->niceName, "1 - New effect");
    EXPECT_EQ (e->rows.items.size(), 1);
    auto* row = e->rows.items[0];
    EXPECT_EQ (row->selection.items.size(), 1);
    EXPECT_EQ (row->paramContainer.items.size(), 1);
    EXPECT_FALSE (e->isOn.load());
    EXPECT_FALSE (e->isOnParam->enabled) << "the user cannot switch it";
    EXPECT_FALSE (e->canBeDisabled);

    EXPECT_EQ (controllableNamesFrom (*e, "ID", 20), juce::StringArray ({ "ID", "Name", "Layer", "is ON", "Start", "Stop", "Current Position",
                                                             "Auto Start / Stop", "Size", "Flash", "Speed", "No loop", "Fade in",
                                                             "Fade out", "Beat by cycles", "Tap tempo", "Clock interface",
                                                             "Solo pool", "Size multiplier", "Speed multiplier" }));
    // These defaults matter to later tests: the size is already 1 before anything touches it, and
    // one beat makes one cycle.
    EXPECT_EQ (e->speed->floatValue(), 5.0f);
    EXPECT_EQ (e->sizeValue->floatValue(), 1.0f);
    EXPECT_EQ (e->beatPerCycle->floatValue(), 1.0f);

    // The drawn curve is a ramp from (0, 0) to (1, 1).
    EXPECT_FLOAT_EQ ((float) row->curve.getValueAtPosition (0.25), 0.25f);

    // The effect is running when it is saved, so a missing "is ON" shows that running state is
    // left out, not merely that it had its default value.
    e->start (0);
    e->update (clockMs);
    const auto json = e->getJSONData();
    EXPECT_EQ (json["type"].toString(), "Effect");
    EXPECT_FALSE (juce::JSON::toString (json).contains ("\"is ON\"") || juce::JSON::toString (json).contains ("/isON\""));
    EXPECT_FALSE (juce::JSON::toString (json).contains ("currentPosition"));
    EXPECT_TRUE (juce::JSON::toString (json).contains ("\"Curves\"") || juce::JSON::toString (json).contains ("curves"));
}

// IDs are unique among effects and the manager's list stays sorted by them, whichever way an ID is
// changed.
TEST_F (EffectTest, IdsOrderSwapsAndCopies)
{
    auto* manager = EffectManager::getInstance();
    // The IDs are given out of order on purpose: the list can only read 2, 5, 9 if each change of
    // ID sorts it again.
    for (int wanted : { 5, 2, 9 })
    {
        auto* e = addEffect();
        e->id->setValue (wanted);
    }
    juce::Array<int> ids;
    for (auto* e : manager->items)
        ids.add (e->id->intValue());
    EXPECT_EQ (ids, juce::Array<int> ({ 2, 5, 9 }));

    auto* two = brain->getEffectById (2);
    auto* five = brain->getEffectById (5);
    ASSERT_NE (two, nullptr);
    // Taking an ID in use swaps the two: this effect goes from 2 to 5 and the former 5 gets 2, so
    // neither is lost and no ID is doubled.
    two->id->setValue (5);
    EXPECT_EQ (brain->getEffectById (5), two);
    EXPECT_EQ (brain->getEffectById (2), five);
    EXPECT_EQ (five->niceName, "2 - New effect");
    EXPECT_EQ (manager->items[0], five) << "re-sorted";

    // A copy on a taken ID takes the next free one; the original keeps its ID.
    auto* copy = manager->addItemFromJSON (two->getJSONData(), false);
    // The JSON carries ID 5 while 2, 5 and 9 are in use; the search goes upwards from the wanted
    // ID, which gives 6 and not 1 or 3.
    ASSERT_NE (copy, nullptr);
    EXPECT_EQ (copy->id->intValue(), 6);
    EXPECT_EQ (brain->getEffectById (5), two);

    // Deleting frees the ID.
    manager->removeItem (copy, false);
    EXPECT_EQ (brain->getEffectById (6), nullptr);
}

// Offsets of the index path: V per element, and the wing and centre flags.
TEST_F (EffectTest, RowSpreadTable)
{
    // v holds the expected position in the cycle, at least 0 and below 1; wing marks the mirrored
    // half and centre the middle element of an odd count.
    struct Case { const char* what; int count, buddying, blocks, wings; std::vector<double> v; std::vector<int> wing, centre; };
    // Wings fold the indices: five elements in two wings leave three steps, so index 3 mirrors
    // index 1 at 1/3 and index 2 is the centre. Blocks multiply the index modulo the count: with
    // two blocks of four, index 3 gives 6 mod 4 = 2, hence 0.5. Buddying 2 lets neighbours share a
    // step, so six elements make three steps.
    const std::vector<Case> cases {
        { "4, one wing", 4, 1, 1, 1, { 0, 0.25, 0.5, 0.75 }, { 0, 0, 0, 0 }, { 0, 0, 0, 0 } },
        { "5, two wings", 5, 1, 1, 2, { 0, 1.0 / 3, 2.0 / 3, 1.0 / 3, 0 }, { 0, 0, 0, 1, 1 }, { 0, 0, 1, 0, 0 } },
        { "6, two wings", 6, 1, 1, 2, { 0, 1.0 / 3, 2.0 / 3, 2.0 / 3, 1.0 / 3, 0 }, { 0, 0, 0, 1, 1, 1 }, { 0, 0, 0, 0, 0, 0 } },
        { "4, two blocks", 4, 1, 2, 1, { 0, 0.5, 0, 0.5 }, { 0, 0, 0, 0 }, { 0, 0, 0, 0 } },
        { "6, buddying 2", 6, 2, 1, 1, { 0, 0, 1.0 / 3, 1.0 / 3, 2.0 / 3, 2.0 / 3 }, { 0, 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0, 0 } },
        { "1, two wings", 1, 1, 1, 2, { 0 }, { 0 }, { 1 } },
        // blocks x index beyond 32 bits: (2147483647 * 3) mod 4 = 1
        { "huge blocks", 4, 1, 2147483647, 1, { 0, 0.75, 0.5, 0.25 }, { 0, 0, 0, 0 }, { 0, 0, 0, 0 } },
    };
    for (auto& c : cases)
        for (int i = 0; i < c.count; ++i)
        {
            bool wing = false, centre = false;
            EXPECT_NEAR (EffectRow::indexPosition (i, c.count, c.buddying, c.blocks, c.wings, wing, centre), c.v[(size_t) i], 1e-12)
                << c.what << " element " << i;
            EXPECT_EQ (wing, c.wing[(size_t) i] != 0) << c.what << " element " << i;
            EXPECT_EQ (centre, c.centre[(size_t) i] != 0) << c.what << " element " << i;
        }

    // Positions given by a filter.
    struct PositionCase { double position; int blocks, wings; double v; bool wing; };
    // Blocks repeat the range, so 0.25 becomes 0.5 with two of them. With two wings 0.75 lies in
    // the second half and folds back to (1 - 0.75) * 2 = 0.5. A position of exactly 1 is held just
    // below 1, since wrapping would put the last element on top of the first.
    for (auto& c : { PositionCase { 0.25, 1, 1, 0.25, false }, PositionCase { 0.25, 2, 1, 0.5, false },
                     PositionCase { 0.75, 1, 2, 0.5, true }, PositionCase { 1.0, 1, 1, 0.999999999, false } })
    {
        bool wing = false;
        EXPECT_NEAR (EffectRow::positionPath (c.position, c.blocks, c.wings, wing), c.v, 1e-12) << c.position;
        EXPECT_EQ (wing, c.wing) << c.position;
    }
}

// Follows one row from its parameters to the stored terms: offset and speed factor per channel,
// the row's largest offset and the effect's run length. Each change needs an update before its
// result can be read.
TEST_F (EffectTest, RowComputationFillsTheParameterMapsAndRunLength)
{
    auto* e = addEffect();
    auto* row = e->rows.items[0];
    auto* param = row->paramContainer.items[0];
    e->start (0);

    // Gives an empty term unless the channel has exactly one, so a wrong count fails the
    // comparisons below instead of reading past the end.
    const auto term = [e] (SubFixtureChannel* ch)
    {
        const auto terms = e->getChannelTerms (ch);
        return terms.size() == 1 ? terms[0] : Effect::ChannelTermInfo {};
    };
    for (int id = 1; id <= 4; ++id)
    {
        auto* ch = intensity (id);
        ASSERT_EQ (e->getChannelTerms (ch).size(), 1u);
        EXPECT_EQ (term (ch).param, param);
        // Offsets are negative because later elements lag behind: fixture 3 is the third of four
        // and starts half a cycle late, at -0.5.
        EXPECT_DOUBLE_EQ (term (ch).offset, -(id - 1) * 0.25);
        EXPECT_DOUBLE_EQ (term (ch).speedFactor, 1.0);
        EXPECT_TRUE (lists (ch, e));
    }
    // The last element starts 0.75 cycles late and then plays a whole cycle, so the run takes 1 +
    // 0.75 = 1.75 cycles.
    EXPECT_DOUBLE_EQ (row->maxOffset.load(), 0.75);
    EXPECT_DOUBLE_EQ (e->runLength.load(), 1.75);

    // A row at speed 2 plays its run in half the cycles.
    row->speed->setValue (2);
    e->update (clockMs);
    EXPECT_DOUBLE_EQ (e->runLength.load(), 0.875);
    row->speed->setValue (1);

    // Inverting turns V into 1 - V: fixture 1 goes from 0 to 1 and fixture 4 from 0.75 to 0.25.
    // The largest offset may therefore reach 1, which plain spreading never does.
    param->invertWingsSelection->setValue (true);
    e->update (clockMs);
    EXPECT_DOUBLE_EQ (term (intensity (1)).offset, -1.0);
    EXPECT_DOUBLE_EQ (term (intensity (4)).offset, -0.25);
    EXPECT_DOUBLE_EQ (row->maxOffset.load(), 1.0);
    param->invertWingsSelection->setValue (false);

    // The shift grows with the element's V: fixture 2 has V 0.25, so its factor is 1 + 0.5 * 0.25
    // = 1.125.
    param->speedShift->setValue (0.5f);
    e->update (clockMs);
    EXPECT_DOUBLE_EQ (term (intensity (2)).speedFactor, 1.125);

    // A fixed number is expected, so the random offsets must be repeatable: a fresh draw on each
    // computation would make running elements jump.
    param->randomizeOffsets->setValue (true);
    e->update (clockMs);
    EXPECT_NEAR (-term (intensity (3)).offset, 0.7023, 1e-4);

    // A disabled row keeps its results.
    const double before = row->maxOffset.load();
    // Only the row's largest offset is kept; its channels are let go, so the count of driven
    // channels falls to 0.
    row->enabled->setValue (false);
    e->update (clockMs);
    EXPECT_EQ (row->maxOffset.load(), before);
    EXPECT_EQ (e->getNumDrivenChannels(), 0);
}

// The value one element gets at a position, by curve, direction and mode.
TEST_F (EffectTest, ChannelValueTable)
{
    // With a single element the offset is 0, so the elapsed cycles are also its position on the
    // curve.
    auto* e = addEffect (1, 1);
    auto* row = e->rows.items[0];
    auto* param = row->paramContainer.items[0];
    auto* ch = intensity (1);
    e->start (0);

    struct Case
    {
        const char* what;
        std::function<void()> setUp;
        // In cycles, not seconds; values above 1 test the wrap, and for "bounce" the way back.
        double elapsed;
        float incoming, expected;
    };
    // The cases share one effect and change its parameters, so each must start from the same plain
    // ramp in "relative" mode.
    const auto reset = [&]
    {
        row->direction->setValueWithData ("forward");
        row->curveType->setValueWithData ("drawed");
        row->curveOrigin->setValue (0);
        param->effectMode->setValueWithData ("relative");
        param->baseValue->setValue (0);
        param->effectSize->setValue (1);
        e->sizeValue->setValue (1);
    };
    // Relative adds curve times size to the incoming value: 0.5 + 0.25 = 0.75, and with size -2 at
    // half way 0.5 - 1 = -0.5. The origin is subtracted from the curve first: 0.5 + (0.25 - 0.5) =
    // 0.25. Bounce takes two cycles there and back, so 1.25 reads the ramp at 0.75. Absolute
    // ignores the incoming value and leaves the base at size 0, while attracted leaves the
    // incoming value there and reaches base plus curve, 0.1 + 0.5, at full size. An unknown preset
    // falls back to a ramp.
    const std::vector<Case> cases {
        { "ramp at 0.25", [] {}, 0.25, 0.5f, 0.75f },
        { "ramp at 1.25", [] {}, 1.25, 0.5f, 0.75f },
        { "backward at 0.25", [&] { row->direction->setValueWithData ("backward"); }, 0.25, 0.0f, 0.75f },
        { "bounce at 0.25", [&] { row->direction->setValueWithData ("bounce"); }, 0.25, 0.0f, 0.25f },
        { "bounce at 1.25", [&] { row->direction->setValueWithData ("bounce"); }, 1.25, 0.0f, 0.75f },
        { "bounce at 1.75", [&] { row->direction->setValueWithData ("bounce"); }, 1.75, 0.0f, 0.25f },
        { "origin 0.5", [&] { row->curveOrigin->setValue (0.5f); }, 0.25, 0.5f, 0.25f },
        { "absolute at size 0", [&] { param->effectMode->setValueWithData ("absolute"); param->baseValue->setValue (0.2f);
                                      param->effectSize->setValue (0.5f); e->sizeValue->setValue (0.0f); }, 0.4, 0.9f, 0.2f },
        { "attracted at size 0", [&] { param->effectMode->setValueWithData ("attracted"); e->sizeValue->setValue (0.0f); }, 0.4, 0.9f, 0.9f },
        { "attracted at full", [&] { param->effectMode->setValueWithData ("attracted"); param->baseValue->setValue (0.1f); }, 0.5, 0.9f, 0.6f },
        { "negative size", [&] { param->effectSize->setValue (-2.0f); }, 0.5, 0.5f, -0.5f },
        { "preset without preset", [&] { row->curveType->setValueWithData ("preset"); row->curvePresetId->setValue (77); }, 0.25, 0.0f, 0.25f },
        { "unclamped", [] {}, 0.75, 0.9f, 1.65f },
    };
    for (auto& c : cases)
    {
        reset();
        c.setUp();
        e->update (clockMs);
        // Written after the update, so that the value is read at exactly this position.
        e->totalElapsed = c.elapsed;
        EXPECT_NEAR (e->applyToChannel (ch, c.incoming, clockMs), c.expected, 1e-6) << c.what;
    }

    // A channel the effect does not drive.
    reset();
    // Compared exactly: the incoming value must come back untouched, not merely close.
    EXPECT_EQ (e->applyToChannel (intensity (2), 0.3f, clockMs), 0.3f);

    // Half through a fade-in the swing is halved; a flash at "Flash" 1 gives the full swing at size 0.
    e->fadeInStart = clockMs - 1000;
    e->fadeInEnd = clockMs + 1000;
    e->totalElapsed = 0.5;
    EXPECT_NEAR (e->applyToChannel (ch, 0.0f, clockMs), 0.25f, 1e-6);
    e->fadeInStart = 0;
    e->fadeInEnd = 0;
    e->sizeValue->setValue (0.0f);   // auto stop
    // The size is 0 here, so the 0.5 read below can only come from the flash level.
    e->flash (true);
    e->totalElapsed = 0.5;
    EXPECT_NEAR (e->applyToChannel (ch, 0.0f, clockMs), 0.5f, 1e-6);
    e->flash (false);
    EXPECT_FALSE (e->isOn.load()) << "what the flash started ends with it";
}

TEST_F (EffectTest, ChaserWingsAndNoLoop)
{
    auto* e = addEffect (1, 4);
    auto* row = e->rows.items[0];
    auto* param = row->paramContainer.items[0];
    row->curveType->setValueWithData ("chaser");
    e->start (0);
    auto* first = intensity (1);

    // Each of four elements is lit for a quarter of the cycle. Fade 0.5 makes each edge last half
    // of that, 0.125: the first element rises until 0.125, so 0.0625 gives 0.5, stays full until
    // 0.25 and falls until 0.375, so 0.3125 gives 0.5 again.
    for (auto [fade, u, v] : { std::tuple { 0.0f, 0.1, 1.0f }, std::tuple { 0.0f, 0.3, 0.0f }, std::tuple { 0.5f, 0.0625, 0.5f },
                               std::tuple { 0.5f, 0.2, 1.0f }, std::tuple { 0.5f, 0.3125, 0.5f }, std::tuple { 0.5f, 0.4, 0.0f } })
    {
        row->chaserFade->setValue (fade);
        e->update (clockMs);
        e->totalElapsed = u;
        EXPECT_NEAR (e->applyToChannel (first, 0.0f, clockMs), v, 1e-6) << "fade " << fade << " at " << u;
    }

    // "No loop": an element not started yet stays at 0, also with a zero fade window (no division).
    e->noLoop->setValue (true);
    row->chaserFade->setValue (0.0f);
    e->update (clockMs);
    // The third element has offset -0.5 and so stands at -0.4, before its own start; wrapped as in
    // a loop, it would be read at 0.6.
    e->totalElapsed = 0.1;
    const float notStarted = e->applyToChannel (intensity (3), 0.0f, clockMs);
    EXPECT_EQ (notStarted, 0.0f);

    // A forward ramp without loop: the element at offset -0.5 holds 0 until 0.5, 1 from 1.5 on.
    row->curveType->setValueWithData ("drawed");
    e->update (clockMs);
    // The element's own position is the time minus 0.5: below 0 it holds the start of the ramp, at
    // 1.0 it is half way, and at 1.6 it has passed its end and holds 1.
    for (auto [t, v] : { std::pair { 0.25, 0.0f }, std::pair { 1.0, 0.5f }, std::pair { 1.6, 1.0f } })
    {
        e->totalElapsed = t;
        EXPECT_NEAR (e->applyToChannel (intensity (3), 0.0f, clockMs), v, 1e-6) << t;
    }
    e->noLoop->setValue (false);

    // Two wings: the mirrored wing swings the other way, the centre of five holds still.
    EffectWorld::aim (row, 1, 4);
    // Fixtures 1 and 4 mirror each other and share offset 0, so only the inverted value can drive
    // them to opposite sides of the incoming 0.5.
    param->wings->setValue (2);
    param->invertWingsValue->setValue (true);
    e->update (clockMs);
    e->totalElapsed = 0.1;
    EXPECT_GT (e->applyToChannel (intensity (1), 0.5f, clockMs), 0.5f);
    EXPECT_LT (e->applyToChannel (intensity (4), 0.5f, clockMs), 0.5f);

    // A large negative speed shift wraps in one step.
    param->wings->setValue (1);
    // Fixture 4 has V 0.75, so its speed factor is about -750 million and its position about -750
    // billion cycles. Wrapping that one cycle at a time would stall the thread.
    param->speedShift->setValue (-1.0e9f);
    e->update (clockMs);
    e->totalElapsed = 1000.3;
    const float v = e->applyToChannel (intensity (4), 0.0f, clockMs);
    EXPECT_TRUE (std::isfinite (v));
    EXPECT_GE (v, -1.0f);
    EXPECT_LE (v, 1.0f);
}

// The cycle reads each channel from the slot the effect gave it, on one thread
// and on jobs, also once a new selection gives the channels other slots.
TEST_F (EffectTest, CycleReadsEachChannelFromItsSlot)
{
    auto* e = addEffect (1, 4);
    auto* row = e->rows.items[0];
    e->speed->setValue (0.0f);   // the position stays where the test puts it
    e->start (0);
    brain->setMinWorkPerJob (1);

    struct Case { int first, last; std::vector<float> expected; };   // fixtures 1..4
    // At position 0.25 each element reads 0.25 plus its offset, wrapped. Fixtures 2 to 4 are three
    // elements with offsets 0, -1/3 and -2/3, giving 0.25, 0.9167 and 0.5833; fixtures outside the
    // selection must fall back to 0.
    for (int jobs : { 0, 3 })
        for (const auto& c : { Case { 1, 4, { 0.25f, 0.0f, 0.75f, 0.5f } }, Case { 3, 4, { 0.0f, 0.0f, 0.25f, 0.75f } },
                               Case { 2, 4, { 0.0f, 0.25f, 0.91666669f, 0.58333331f } } })
        {
            brain->setMultiThreadJobs (jobs);
            EffectWorld::aim (row, c.first, c.last);
            // The new selection has to be computed within the cycle run below, which must not use
            // the slots of the previous one.
            e->requestCompute();
            e->totalElapsed = 0.25;
            brain->runCycle();
            for (int id = 1; id <= 4; ++id)
                EXPECT_NEAR (intensity (id)->outputValue.load(), c.expected[(size_t) id - 1], 1e-5)
                    << jobs << " jobs, fixtures " << c.first << "-" << c.last << ", fixture " << id;
        }

    // Both settings go back to their usual values, so that nothing after this loop runs on jobs.
    brain->setMultiThreadJobs (0);
    brain->setMinWorkPerJob (Brain::defaultMinWorkPerJob);
}

TEST_F (EffectTest, CentredElementOfFiveHoldsStill)
{
    // Five fixtures: the world has four, add one of the same type.
    auto* t = FixtureTypeManager::getInstance()->items[0];
    addFixtureWithId (t, 5);
    auto* e = addEffect (1, 5);
    auto* param = e->rows.items[0]->paramContainer.items[0];
    // The third of five has V 2/3 and would move with the curve; with the option below it gets its
    // incoming value back exactly, at any of the three positions.
    param->wings->setValue (2);
    param->disableWingsCenteredSolo->setValue (true);
    e->start (0);
    for (double t2 : { 0.1, 0.4, 0.8 })
    {
        e->totalElapsed = t2;
        EXPECT_EQ (e->applyToChannel (intensity (3), 0.5f, clockMs), 0.5f) << t2;
    }
}

TEST_F (EffectTest, ClockFadesAndStops)
{
    auto* e = addEffect();
    // Speed counts cycles per minute, so 60 makes one cycle per second and 1000 ms add exactly 1.
    e->speed->setValue (60);
    e->start (0);
    e->update (clockMs);
    clockMs += 1000;
    e->update (clockMs);
    EXPECT_NEAR (e->totalElapsed.load(), 1.0, 1e-9);
    // The shown position is the fraction of the elapsed cycles, so a full cycle reads 0 again.
    EXPECT_NEAR (e->currentPosition->floatValue(), 0.0f, 1e-6);

    // 250 ms at twice the speed add half a cycle to the 1.0 reached; the change applies from here
    // on and does not rescale what has been played.
    e->speedMultiplier->setValue (2);
    clockMs += 250;
    e->update (clockMs);
    EXPECT_NEAR (e->totalElapsed.load(), 1.5, 1e-9);
    EXPECT_NEAR (e->currentPosition->floatValue(), 0.5f, 1e-6);

    // Zero speed freezes.
    e->speed->setValue (0);
    clockMs += 1000;
    e->update (clockMs);
    EXPECT_NEAR (e->totalElapsed.load(), 1.5, 1e-9);

    // stop(-1) with "Fade out" 0 ends at once.
    e->stop (-1);
    EXPECT_FALSE (e->isOn.load());
    EXPECT_FALSE (lists (intensity (1), e));

    // start(2) fades in; stop(4) a second later starts the fade-out at level 0.5, 2 s from its end.
    e->start (2);
    EXPECT_NEAR (e->getFadeLevel (clockMs + 1000), 0.5f, 1e-6);
    clockMs += 1000;
    // The fade-out starts from the level reached, not from 1: half of the 4 seconds is already
    // behind it, which leaves 2000 ms.
    e->stop (4);
    EXPECT_NEAR (e->getFadeLevel (clockMs), 0.5f, 1e-6);
    EXPECT_NEAR (e->fadeOutEnd.load() - clockMs, 2000.0, 1e-6);
    clockMs += 2001;
    // The end of a fade is noticed by an update; the passing of time alone does not switch the
    // effect off.
    e->update (clockMs);
    EXPECT_FALSE (e->isOn.load()) << "ended at the end of the fade-out";

    // Restarted during a fade-out, the fade-in resumes from the level reached.
    e->start (0);
    e->stop (2);
    // 1.5 of 2 seconds have passed, so the level is 0.25. The new fade-in must go on from there,
    // as starting at 0 would make the light dip.
    clockMs += 1500;
    e->start (2);
    EXPECT_NEAR (e->getFadeLevel (clockMs), 0.25f, 1e-6);
}

TEST_F (EffectTest, AutoStartBySizeAndNoLoop)
{
    auto* e = addEffect();
    // The remembered size starts at 0 although "Size" itself starts at 1, so going down to 0.3
    // still counts as rising from 0 and starts the effect.
    EXPECT_EQ (e->lastSize, 0.0f);
    e->sizeValue->setValue (0.3f);
    EXPECT_TRUE (e->isOn.load()) << "the first change above 0 starts it";
    EXPECT_TRUE (e->userStarted.load());
    EXPECT_EQ (e->getFadeLevel (clockMs), 1.0f);
    e->sizeValue->setValue (0.0f);
    EXPECT_FALSE (e->isOn.load());

    // Not while a project loads.
    brain->isLoading = true;
    e->sizeValue->setValue (0.5f);
    brain->isLoading = false;
    EXPECT_FALSE (e->isOn.load());

    // "No loop", four elements, row speed 1: the run ends after 1.75 cycles.
    e->noLoop->setValue (true);
    e->speed->setValue (60);
    // At speed 60 the 1.75 cycles last 1750 ms, so the effect is still on at 1700 ms and has ended
    // at 1800 ms.
    e->start (0);
    clockMs += 1700;
    e->update (clockMs);
    EXPECT_TRUE (e->isOn.load());
    clockMs += 100;
    e->update (clockMs);
    EXPECT_FALSE (e->isOn.load());
}

TEST_F (EffectTest, TapTempo)
{
    auto* e = addEffect();
    const double base = clockMs;
    // Taps 500 ms apart give 60000 / 500 = 120 cycles per minute.
    for (double t : { 0.0, 500.0, 1000.0 })
    {
        clockMs = base + t;
        e->tapTempo();
    }
    EXPECT_FLOAT_EQ (e->speed->floatValue(), 120.0f);

    // Two taps in one millisecond measure nothing.
    e->tapTempo();
    // An interval of 0 would mean dividing by zero, so it must change neither the speed nor the
    // history.
    EXPECT_FLOAT_EQ (e->speed->floatValue(), 120.0f);

    clockMs += 3500;
    // This tap also begins the new history: a single further tap, 250 ms later, is enough to
    // measure again.
    e->tapTempo();
    EXPECT_FLOAT_EQ (e->speed->floatValue(), 120.0f) << "after a pause a tap only clears the history";

    // Beats per cycle: two beats of 250 ms make a 500 ms cycle.
    e->beatPerCycle->setValue (2);
    clockMs += 250;
    e->tapTempo();
    EXPECT_FLOAT_EQ (e->speed->floatValue(), 120.0f);

    // "Tap tempo history" (8 by default, here 2 when a console engine holds the setting).
    auto* engine = LVEngine::getConsoleEngine();
    if (engine != nullptr)
        engine->tapTempoHistory->setValue (2);
    e->beatPerCycle->setValue (1);
    // The history keeps whole cycle lengths, so the earlier 250 ms tap at two beats counts as 500.
    // With all intervals kept the mean is (500 + 1000 + 100 + 100) / 4 = 425 ms; with a history of
    // 2 only the last two 100 ms count, which gives 600.
    for (double step : { 1000.0, 100.0, 100.0 })
    {
        clockMs += step;
        e->tapTempo();
    }
    EXPECT_FLOAT_EQ (e->speed->floatValue(), engine != nullptr ? 600.0f : (float) (60000.0 / 425.0));
    // The setting belongs to the engine and not to this effect, so it is put back to its default.
    if (engine != nullptr)
        engine->tapTempoHistory->setValue (8);
}

TEST_F (EffectTest, FlashSwopAndTheStartButton)
{
    auto* e = addEffect();
    e->fadeOutTime->setValue (2);
    // The second argument asks for a swop, which must be given up on release even though the
    // effect itself is still fading out.
    e->flash (true, true);
    EXPECT_TRUE (e->isOn.load());
    EXPECT_EQ (e->getFadeLevel (clockMs), 1.0f);
    EXPECT_TRUE (brain->isSwopped (e));
    EXPECT_TRUE (brain->swopActive.load());
    e->flash (false, true);
    EXPECT_FALSE (brain->isSwopped (e));
    EXPECT_FALSE (brain->swopActive.load());
    EXPECT_GT (e->fadeOutEnd.load(), clockMs) << "fades out with its \"Fade out\"";
    // Ends the fade-out at once, so the start button acts on a stopped effect.
    e->kill();

    e->startBtn->trigger();
    EXPECT_TRUE (e->userStarted.load());
    // The effect was already started by the user, so releasing the flash must neither stop it nor
    // begin a fade-out.
    e->flash (true);
    e->flash (false);
    EXPECT_TRUE (e->isOn.load());
    EXPECT_EQ (e->fadeOutEnd.load(), 0.0);
}

TEST_F (EffectTest, MidiClockDrivesThePosition)
{
    auto* mi = dynamic_cast<MIDIInterface*> (InterfaceManager::getInstance()->addItem (new MIDIInterface(), juce::var(), false));
    ASSERT_NE (mi, nullptr);
    auto* e = addEffect();
    e->clockInterface->setTargetContainer (mi);
    e->speed->setValue (60);
    e->start (0);
    e->update (clockMs);

    // 24 pulses at "PPQN" 24 over 500 ms: one cycle whatever "Speed" says.
    for (int i = 0; i < 24; ++i)
    {
        clockMs += 500.0 / 24;
        mi->handleClock();
    }
    e->update (clockMs);
    EXPECT_NEAR (e->totalElapsed.load(), 1.0, 1e-9);

    // After the stop message time drives it again, from the last pulse on.
    mi->handleStop();
    clockMs += 500;
    e->update (clockMs);
    EXPECT_NEAR (e->totalElapsed.load(), 1.5, 1e-9);

    // "Beat by cycles" 4: 24 pulses are a quarter cycle. A disabled "Clock interface" ignores them.
    e->beatPerCycle->setValue (4);
    for (int i = 0; i < 24; ++i)
        mi->handleClock();
    // The clock has not moved since the last update, so the quarter cycle comes from the pulses
    // alone: 24 / (24 * 4) = 0.25.
    e->update (clockMs);
    EXPECT_NEAR (e->totalElapsed.load(), 1.75, 1e-9);
    e->clockInterface->setEnabled (false);
    mi->handleClock();
    EXPECT_EQ (e->getPendingClockCycles(), 0.0);

    // Leaving the interface leaves its listeners.
    e->clockInterface->setEnabled (true);
    e->clockInterface->setTargetContainer (nullptr);
    mi->handleClock();
    EXPECT_EQ (e->getPendingClockCycles(), 0.0);
}

TEST_F (EffectTest, DeletingLeavesNoChannelAndNoList)
{
    auto* e = addEffect();
    e->start (0);
    auto* row = e->rows.items[0];
    auto* param = row->paramContainer.items[0];

    // A second parameter on the same channels, deleted before anything else looked for its effect.
    auto* other = row->paramContainer.addItem (nullptr, juce::var(), false);
    other->channelType->setTargetContainer (channelType ("Intensity"));
    e->update (clockMs);
    const auto paramsOf = [e] (SubFixtureChannel* ch)
    {
        juce::Array<EffectParam*> result;
        for (auto& t : e->getChannelTerms (ch))
            result.add (t.param);
        return result;
    };
    ASSERT_EQ (paramsOf (intensity (1)), juce::Array<EffectParam*> ({ param, other }));
    // No update runs before the check below: the removal itself must take the parameter out of
    // each channel's terms, or they would keep a pointer to a deleted object.
    row->paramContainer.removeItem (other, false);
    for (int id = 1; id <= 4; ++id)
        EXPECT_EQ (paramsOf (intensity (id)), juce::Array<EffectParam*> ({ param }));

    // Changing "Wings" of a running effect queues a recomputation.
    e->update (clockMs);
    ASSERT_TRUE (e->computed.load());
    param->wings->setValue (2);
    EXPECT_FALSE (e->computed.load());
    e->kill();
    e->update (clockMs);
    param->wings->setValue (3);
    EXPECT_TRUE (e->computed.load()) << "a stopped effect is not recomputed";

    e->start (0);
    ASSERT_TRUE (lists (intensity (1), e));
    // Deleted while running and still listed by the channels, which is when a leftover pointer
    // would do harm.
    EffectManager::getInstance()->removeItem (e, false);
    for (int id = 1; id <= 4; ++id)
    {
        auto* c = intensity (id);
        // The channel's list of effects is read under the channel's own lock.
        const juce::ScopedLock sl (c->lock);
        EXPECT_TRUE (c->getEffects().isEmpty());
    }
    EXPECT_EQ (brain->getEffectById (1), nullptr);
}

TEST_F (EffectTest, RowVisibilityFollowsTheCurveType)
{
    auto* e = addEffect();
    auto* row = e->rows.items[0];
    auto* param = row->paramContainer.items[0];
    // One expected visibility per control; the checks negate hideInEditor, so true here means
    // shown.
    struct Vis { const char* data; bool preset, curve, fade, buddying, origin; };
    for (auto& v : { Vis { "chaser", false, false, true, true, false }, Vis { "preset", true, false, false, false, true },
                     Vis { "drawed", false, true, false, false, true }, Vis { "perlin", false, false, false, false, true } })
    {
        row->curveType->setValueWithData (v.data);
        EXPECT_EQ (! row->curvePresetId->hideInEditor, v.preset) << v.data;
        EXPECT_EQ (! row->curve.hideInEditor, v.curve) << v.data;
        EXPECT_EQ (! row->chaserFade->hideInEditor, v.fade) << v.data;
        EXPECT_EQ (! row->chaserBuddying->hideInEditor, v.buddying) << v.data;
        EXPECT_EQ (! row->curveOrigin->hideInEditor, v.origin) << v.data;
    }

    // In the default "relative" mode the base value plays no part, so it is hidden until
    // "absolute" needs it.
    EXPECT_TRUE (param->baseValue->hideInEditor);
    param->effectMode->setValueWithData ("absolute");
    EXPECT_FALSE (param->baseValue->hideInEditor);
    param->effectMode->setValueWithData ("relative");
    EXPECT_TRUE (param->baseValue->hideInEditor);
}

// With wings, a layout order drives the offsets by its span position (the
// occupied range stretched to 0..1), not by the gap-padded position.
TEST_F (EffectTest, WingsOverALayoutOrderUseTheSpanPosition)
{
    auto* layout = LayoutManager::getInstance()->addItem (nullptr, juce::var(), false);
    // The uneven gaps set the two positions apart: fixture 2 lies at 3 / 4 = 0.75 of the occupied
    // span, but at only 3 / 7 of the padded range.
    const float xs[] = { 0, 3, 4 };
    for (int id = 1; id <= 3; ++id)
        lumivar::test::placeOnLayout (*layout, brain->getFixtureById (id), { xs[id - 1], 0 });

    auto* e = addEffect (1, 3);
    auto* row = e->rows.items[0];
    auto* line = row->selection.items[0];
    line->filter->setValueWithData ("layoutdir");
    line->layoutId->setValue (layout->getID());
    auto* param = row->paramContainer.items[0];
    e->start (0);

    const auto term = [e] (SubFixtureChannel* ch)
    {
        const auto terms = e->getChannelTerms (ch);
        return terms.size() == 1 ? terms[0] : Effect::ChannelTermInfo {};
    };
    // One wing: the position 0.75 / 1.75 of the padded range.
    EXPECT_NEAR (term (intensity (2)).offset, -0.75 / 1.75, 1e-6);
    EXPECT_FALSE (term (intensity (2)).inWing);

    // Two wings: span position 0.75 gives V 0.5, in the wing.
    param->wings->setValue (2);
    // Folding 0.75 gives (1 - 0.75) * 2 = 0.5 in the second wing. The padded 3 / 7 lies below one
    // half, so using it would leave the fixture outside the wing.
    e->update (clockMs);
    EXPECT_NEAR (term (intensity (2)).offset, -0.5, 1e-6);
    EXPECT_TRUE (term (intensity (2)).inWing);
    EXPECT_NEAR (term (intensity (1)).offset, 0.0, 1e-6);

    // The effect stops before the layout its selection refers to is removed from the shared
    // manager.
    e->stop();
    LayoutManager::getInstance()->clear();
}
