/*
 * Checks what a command computes for each sub-fixture channel: target values, delays, fades,
 * curves and move-in-black settings. A test builds a `CommandWorld` with a few fixtures, adds
 * values and timings to its command, calls `computeValues` and then looks up records by fixture ID
 * and channel type name. Apart from the tests on renumbering and cleaning, edits are followed by
 * an explicit `computeValues` before new results are read. Delays and fades are entered in seconds
 * and recorded in milliseconds. In values, -1 stands for "nothing set", and a missing record
 * (null) means that the command does not touch the channel.
 */
#include "CommandWorld.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    // The tolerance is absolute. Above 1024 neighbouring floats lie more than 1.0e-4 apart, so
    // millisecond times such as 2000 must match exactly, while values from 0 to 1 have some room
    // for rounding.
    void expectNear (const std::vector<float>& actual, const std::vector<float>& expected, const char* what)
    {
        // A size mismatch returns from this helper only, which keeps the loop from reading past
        // the end of `actual`; the calling test carries on.
        ASSERT_EQ (actual.size(), expected.size()) << what;
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR (actual[i], expected[i], 1.0e-4) << what << " #" << i + 1;
    }
}

// Values spread over the selection in order: plain, mirrored (odd and even
// counts) and on a single sub-fixture, where "Thru" alone spreads nothing.
TEST (CommandCompute, ValueSpreads)
{
    struct Row { int n; bool symmetry; std::vector<float> expected; };
    // Plain spreads give sub-fixture i (from 0) the position i / (n - 1): for n = 5, i = 1 gives
    // 0.25. Mirrored ones rise to the middle and fall again, 1 - |2i / (n - 1) - 1|: for n = 4, i
    // = 1 gives 2/3, so an even count never reaches the full end value.
    const Row rows[] = {
        { 5, false, { 0, 0.25f, 0.5f, 0.75f, 1 } },
        { 5, true,  { 0, 0.5f, 1, 0.5f, 0 } },
        { 4, true,  { 0, 2.0f / 3.0f, 2.0f / 3.0f, 0 } },
        { 3, false, { 0, 0.5f, 1 } },
        { 1, false, { 0 } },
    };

    for (const auto& row : rows)
    {
        CommandWorld w (row.n);
        w.value ("Intensity", 0, 1)->symmetry->setValue (row.symmetry);
        w.command->computeValues();
        expectNear (w.ends ("Intensity", row.n), row.expected, row.symmetry ? "symmetry" : "plain");

        // Only the addressed channel type gets a record.
        EXPECT_EQ (w.record (1, "Red"), nullptr);
        EXPECT_EQ (w.command->channelValues.size(), (size_t) row.n);
    }
}

TEST (CommandCompute, RandomizeSpreadsOnlyWithThru)
{
    CommandWorld w (1);
    auto* v = w.value ("Intensity", 0.2f, 0.8f);
    v->randomize->setValue (true);

    // One sub-fixture, "Thru" and "Randomize": still spread, at random.
    bool sawOtherThanFrom = false;
    // A single draw could land close to 0.2 by chance, so the check asks for only one clear
    // difference in 20 computations. The range is half open: 0.2 may come up, 0.8 may not.
    for (int i = 0; i < 20; ++i)
    {
        w.command->computeValues();
        const float end = w.record (1, "Intensity")->getEndValue();
        EXPECT_GE (end, 0.2f);
        EXPECT_LT (end, 0.8f);
        sawOtherThanFrom = sawOtherThanFrom || std::abs (end - 0.2f) > 1.0e-6;
    }
    EXPECT_TRUE (sawOtherThanFrom);

    // "Randomize" stays on here. Without "Thru" there is no range to draw from, so the value is
    // exactly the start, 0.2.
    v->thru->setValue (false);
    w.command->computeValues();
    EXPECT_FLOAT_EQ (w.record (1, "Intensity")->getEndValue(), 0.2f);
}

TEST (CommandCompute, LaterValueWinsAndPathModeChainsThem)
{
    CommandWorld w (2);
    auto* a = w.value ("Red", 0.3f);
    auto* b = w.value ("Red", 0.6f);
    a->stepSize->setValue (2.0f);
    b->stepSize->setValue (3.0f);

    w.command->computeValues();
    auto r = w.record (1, "Red");
    ASSERT_NE (r, nullptr);
    // The leading -1 is the unset start of the movement and the target follows it. Only 0.6 is
    // left of the two values, since both address Red and the later one replaces the earlier.
    EXPECT_EQ (r->values, (Array<float> { -1.0f, 0.6f }));
    // The origin has to move to the later value together with the record, because
    // `cleanUnusedValues` judges by it which values still count.
    EXPECT_EQ (w.command->valueOrigins[r->subFixtureChannel], b);
    EXPECT_EQ (r->parentCommand, w.command.get());
    EXPECT_TRUE (r->isTracked);

    w.command->useValuesAsPath->setValue (true);
    w.command->doNotTrack->setValue (true);
    w.command->computeValues();
    r = w.record (1, "Red");
    // As a path, the earlier value becomes a stop on the way instead of being replaced: start,
    // 0.3, then 0.6. Each stop brings its own step size, and the total is their sum, 2 + 3 = 5.
    EXPECT_EQ (r->values, (Array<float> { -1.0f, 0.3f, 0.6f }));
    EXPECT_EQ (r->stepSizes, (Array<float> { 2.0f, 3.0f }));
    EXPECT_FLOAT_EQ (r->totalStepSize, 5.0f);
    EXPECT_FALSE (r->isTracked);
}

TEST (CommandCompute, ReleaseByTypeFamilyOrEverything)
{
    // A null family and a null type leave the value without a target, which for a release means
    // every channel type of the fixtures.
    struct Row { const char* family; const char* type; std::vector<const char*> released, kept; };
    const Row rows[] = {
        { nullptr, nullptr,  { "Intensity", "Red", "Green", "Pan" }, {} },
        { "Color", nullptr,  { "Red", "Green" }, { "Intensity", "Pan" } },
        { nullptr, "Pan",    { "Pan" }, { "Intensity", "Red", "Green" } },
    };

    for (const auto& row : rows)
    {
        CommandWorld w (2);
        auto* v = w.command->values.addItem (nullptr, var(), false);
        v->presetOrValue->setValueWithData ("release");
        if (row.family != nullptr)
            v->channelType->setTargetContainer (CommandWorld::family (row.family));
        if (row.type != nullptr)
            v->channelType->setTargetContainer (CommandWorld::channelType (row.type));

        w.command->computeValues();
        for (int id = 1; id <= 2; ++id)
        {
            for (auto* t : row.released)
            {
                auto r = w.record (id, t);
                ASSERT_NE (r, nullptr) << t;
                // A released channel does have a record, with -1 as its end. That differs from a
                // channel the command leaves alone, which has no record at all.
                EXPECT_EQ (r->values, (Array<float> { -1.0f, -1.0f })) << t;
            }
            for (auto* t : row.kept)
                EXPECT_EQ (w.record (id, t), nullptr) << t;
        }
    }
}

TEST (CommandCompute, DisabledCommandOrValueGivesNothing)
{
    CommandWorld w (2);
    auto* off = w.value ("Red", 0.4f);
    auto* on = w.value ("Green", 0.5f, 0.9f);
    off->enabled->setValue (false);

    w.command->computeValues();
    EXPECT_EQ (w.record (1, "Red"), nullptr);
    EXPECT_NE (w.record (1, "Green"), nullptr);

    // The encoders still read a value that is switched off.
    EXPECT_FLOAT_EQ (w.command->getChannelValue (CommandWorld::channelType ("Red"), false), 0.4f);
    // With `true`, Red, which was made without an end value, answers -1, and Green answers 0.9,
    // the end of its spread, rather than 0.5. Pan has no value in the command, so it answers -1 as
    // well.
    EXPECT_FLOAT_EQ (w.command->getChannelValue (CommandWorld::channelType ("Red"), true), -1.0f);
    EXPECT_FLOAT_EQ (w.command->getChannelValue (CommandWorld::channelType ("Green"), true), 0.9f);
    EXPECT_FLOAT_EQ (w.command->getChannelValue (CommandWorld::channelType ("Pan"), false), -1.0f);

    w.command->enabled->setValue (false);
    // Green had a record from the computation before. Computing a disabled command must empty the
    // map, not just skip the work, or the old record would live on.
    w.command->computeValues();
    EXPECT_TRUE (w.command->channelValues.empty());
    EXPECT_EQ (w.command->longestTiming, 0.0);
    ignoreUnused (on);
}

TEST (CommandCompute, PresetValuesSpreadFromOnePresetToAnother)
{
    CommandWorld w (3);
    auto* from = CommandWorld::addPreset (3);
    auto* to = CommandWorld::addPreset (4);
    for (int id = 1; id <= 3; ++id)
    {
        auto* t = CommandWorld::addTarget (from, id);
        CommandWorld::addValue (t, "Red", 0.2f);
        CommandWorld::addValue (t, "Pan", 0.4f);
        // The last preset lacks Pan: Pan keeps the first preset's value.
        CommandWorld::addValue (CommandWorld::addTarget (to, id), "Red", 0.6f);
    }

    auto* v = w.command->values.addItem (nullptr, var(), false);
    v->presetOrValue->setValueWithData ("preset");
    v->presetIdFrom->setValue (3);
    v->thru->setValue (true);
    v->presetIdTo->setValue (4);

    w.command->computeValues();
    // Each sub-fixture blends its own entries in the two presets by its position in the selection:
    // the middle one of three sits at 0.5, so Red is 0.2 + 0.5 * (0.6 - 0.2) = 0.4.
    expectNear (w.ends ("Red", 3), { 0.2f, 0.4f, 0.6f }, "Red");
    expectNear (w.ends ("Pan", 3), { 0.4f, 0.4f, 0.4f }, "Pan");

    // A preset ID without a preset gives nothing.
    v->presetIdFrom->setValue (99);
    // "Thru" is still on and preset 4 still exists, so a missing first preset alone is enough to
    // give nothing, and the records of the previous computation go too.
    w.command->computeValues();
    EXPECT_TRUE (w.command->channelValues.empty());
}

TEST (CommandCompute, RenumberedPresetMovesSingleReferencesOnly)
{
    CommandWorld w (1);
    auto* p = CommandWorld::addPreset (3);
    auto makeValue = [&w] (bool thru)
    {
        auto* v = w.command->values.addItem (nullptr, var(), false);
        v->presetOrValue->setValueWithData ("preset");
        v->presetIdFrom->setValue (3);
        v->thru->setValue (thru);
        v->presetIdTo->setValue (3);
        return v;
    };
    auto* single = makeValue (false);
    auto* range = makeValue (true);
    auto* raw = w.value ("Red", 0.5f);
    // This value holds preset ID 3 but is not of the "preset" kind, so the number is not a live
    // reference and must stay as it is.
    raw->presetIdFrom->setValue (3);

    p->id->setValue (7);
    // Makes sure the preset really took number 7 before the references are compared; otherwise the
    // checks below would say nothing about following it.
    ASSERT_EQ (p->getID(), 7);
    EXPECT_EQ (single->presetIdFrom->intValue(), 7);
    EXPECT_EQ (range->presetIdFrom->intValue(), 3);
    EXPECT_EQ (range->presetIdTo->intValue(), 3);
    EXPECT_EQ (raw->presetIdFrom->intValue(), 3);
}

// Delays and fades: raw timings spread by the repartition curve, mirrored,
// scaled to milliseconds; one sub-fixture takes "Delay" even when random.
TEST (CommandCompute, RawTimingSpreads)
{
    struct Row { int n; bool symmetry; bool random; std::vector<float> delays; };
    // With a delay from 0 to 4 s over five sub-fixtures, the second one sits at 0.25 and waits 1
    // s, or at 0.5 and waits 2 s when mirrored. The last row differs from randomized values, where
    // a lone sub-fixture with "Thru" does get a random draw.
    const Row rows[] = {
        { 5, false, false, { 0, 1000, 2000, 3000, 4000 } },
        { 5, true,  false, { 0, 2000, 4000, 2000, 0 } },
        { 1, false, true,  { 0 } },
    };

    for (const auto& row : rows)
    {
        CommandWorld w (row.n);
        w.value ("Intensity", 1);
        auto& t = *w.command->timing;
        t.timingType->setValueWithData ("raw");
        t.fields.thruDelay->setValue (true);
        t.fields.delayTo->setValue (4.0f);
        t.fields.delaySymmetry->setValue (row.symmetry);
        t.fields.delayRandom->setValue (row.random);
        t.fields.fade->setValue (1.5f);

        w.command->computeValues();
        // The last argument of `times` picks what is read: false for delays, true for fades.
        expectNear (w.times ("Intensity", row.n, false), row.delays, "delay");
        expectNear (w.times ("Intensity", row.n, true), std::vector<float> ((size_t) row.n, 1500.0f), "fade");
        // The longest timing is the largest delay plus the fade, 4000 + 1500 = 5500 ms. In the
        // mirrored row that comes from the middle sub-fixture, so taking the last one (0 + 1500)
        // would be wrong.
        EXPECT_DOUBLE_EQ (w.command->longestTiming, *std::max_element (row.delays.begin(), row.delays.end()) + 1500.0);
        ASSERT_NE (w.record (1, "Intensity")->curve, nullptr);
    }
}

TEST (CommandCompute, RandomDelayStaysWithinItsRange)
{
    CommandWorld w (4);
    w.value ("Intensity", 1);
    auto& t = *w.command->timing;
    t.timingType->setValueWithData ("raw");
    t.fields.delay->setValue (1.0f);
    t.fields.thruDelay->setValue (true);
    t.fields.delayTo->setValue (2.0f);
    t.fields.delayRandom->setValue (true);

    w.command->computeValues();
    for (float d : w.times ("Intensity", 4, false))
    {
        EXPECT_GE (d, 1000.0f);
        EXPECT_LE (d, 2000.0f);
    }
}

TEST (CommandCompute, FilteredTimingsByTypeFamilyAndDefault)
{
    CommandWorld w (2);
    for (auto* type : { "Intensity", "Red", "Green", "Pan" })
        w.value (type, 1);

    auto& t = *w.command->timing;
    t.timingType->setValueWithData ("filtered");
    // A null target leaves the filter empty, and such a timing serves as the default for channels
    // that no other filter matches.
    auto addFiltered = [&t] (ControllableContainer* target, float fade)
    {
        auto* f = t.filteredTimings.addItem (nullptr, var(), false);
        if (target != nullptr)
            f->filter->setTargetContainer (target);
        f->fields.fade->setValue (fade);
        return f;
    };
    // The order is mixed on purpose for the result: the default comes after the Color family, yet
    // Green still fades 2 s. The closest match wins, channel type before family before default,
    // not the last entry in the list.
    addFiltered (CommandWorld::family ("Color"), 2);
    addFiltered (nullptr, 1);
    addFiltered (CommandWorld::channelType ("Red"), 5);
    // Switched off: takes no part (else Green would fade 9 s).
    addFiltered (CommandWorld::channelType ("Green"), 9)->enabled->setValue (false);

    w.command->computeValues();
    expectNear (w.times ("Red", 2, true), { 5000, 5000 }, "Red");
    expectNear (w.times ("Green", 2, true), { 2000, 2000 }, "Green");
    expectNear (w.times ("Intensity", 2, true), { 1000, 1000 }, "Intensity");
    expectNear (w.times ("Pan", 2, true), { 1000, 1000 }, "Pan");
}

// What the calling cuelist, programmer and cue bring.
TEST (CommandCompute, CallerTimingsAndCueTimes)
{
    CommandWorld w (1);
    w.value ("Intensity", 0.8f);
    w.value ("Pan", 0.5f);

    CommandTiming cuelistTiming, programmerTiming;
    // With the cue option gone the timing type reads "raw". The programmer timing below relies on
    // this: its fade and delay are set without choosing a type first.
    cuelistTiming.removeCueTimingOption();
    programmerTiming.removeCueTimingOption();
    EXPECT_EQ (cuelistTiming.timingType->getValueDataAsString(), "raw");

    // The cuelist's filtered timing for Position stays under a raw command timing.
    cuelistTiming.timingType->setValueWithData ("filtered");
    auto* f = cuelistTiming.filteredTimings.addItem (nullptr, var(), false);
    f->filter->setTargetContainer (CommandWorld::family ("Position"));
    f->fields.fade->setValue (7);
    w.command->timing->timingType->setValueWithData ("raw");
    w.command->timing->fields.fade->setValue (1);

    CommandCaller caller;
    caller.hasCuelist = true;
    caller.cuelistTiming = &cuelistTiming;
    w.command->computeValues (caller);
    // Pan belongs to the Position family and so takes the cuelist's 7 s; Intensity matches no
    // cuelist filter and falls back to the command's own 1 s.
    EXPECT_FLOAT_EQ (w.record (1, "Pan")->fade, 7000);
    EXPECT_FLOAT_EQ (w.record (1, "Intensity")->fade, 1000);

    // "Cue timing" keeps the programmer's timing when no cuelist calls.
    programmerTiming.fields.fade->setValue (3);
    programmerTiming.fields.delay->setValue (0.5f);
    w.command->timing->timingType->setValueWithData ("cue");
    CommandCaller fromProgrammer;
    fromProgrammer.programmerTiming = &programmerTiming;
    fromProgrammer.cueLtpFade = 9;   // no cuelist: cue times do not apply
    w.command->computeValues (fromProgrammer);
    EXPECT_FLOAT_EQ (w.record (1, "Pan")->fade, 3000);
    EXPECT_FLOAT_EQ (w.record (1, "Pan")->delay, 500);

    // With a cue: LTP channels take its LTP times, without fade curve; the
    // HTP channel rises (no cuelist value) and its in times are unset, so it
    // keeps the inherited timing (no raw source: no fade, no curve).
    CommandCaller cue;
    cue.hasCuelist = true;
    cue.hasCue = true;
    cue.cuelistTiming = &cuelistTiming;
    cue.cueLtpDelay = 2;
    cue.cueLtpFade = 3;
    w.command->computeValues (cue);
    auto pan = w.record (1, "Pan");
    // The cuelist's filter still holds 7 s for Position, but under "cue" timing the cue's LTP
    // times take precedence, so Pan gets 2 s and 3 s.
    EXPECT_FLOAT_EQ (pan->delay, 2000);
    EXPECT_FLOAT_EQ (pan->fade, 3000);
    EXPECT_EQ (pan->curve, nullptr);
    auto intensity = w.record (1, "Intensity");
    EXPECT_FLOAT_EQ (intensity->fade, 0);
    EXPECT_EQ (intensity->curve, nullptr);
    EXPECT_FALSE (intensity->isFadeDown);

    // HTP going down against the cuelist's current value: out times, marked down.
    auto current = std::make_shared<ChannelValue>();
    // The cuelist stands at 1.0 and the command asks for 0.8, so Intensity goes down and takes the
    // out fade of 6 s.
    current->values = { -1.0f, 1.0f };
    cue.cueHtpInFade = 4;
    cue.cueHtpOutFade = 6;
    cue.cuelistValueFor = [current] (SubFixtureChannel*) { return current; };
    w.command->computeValues (cue);
    intensity = w.record (1, "Intensity");
    EXPECT_FLOAT_EQ (intensity->fade, 6000);
    EXPECT_TRUE (intensity->isFadeDown);

    // The callback shares this record, so changing it here is enough to change the cuelist's
    // answer. From 0.1 up to 0.8 is a rise: the in fade of 4 s applies, and the down mark of the
    // previous computation must be gone.
    current->values = { -1.0f, 0.1f };
    w.command->computeValues (cue);
    EXPECT_FLOAT_EQ (w.record (1, "Intensity")->fade, 4000);
    EXPECT_FALSE (w.record (1, "Intensity")->isFadeDown);
}

TEST (CommandCompute, SnappingChannelHasNoFadeButKeepsItsCurve)
{
    // Starts with no fixtures, so that ID 1 can go to a fixture of the test's own type, whose Pan
    // channel snaps. The selection has to be made by hand for the same reason.
    CommandWorld w (0);
    auto* t = w.addType ("Snapper");
    w.addChannel (t, "8bits", "Pan")->fadeOrSnap->setValueWithData ("snap");
    w.addFixtureWithId (t, 1);
    w.select (1, 1);
    w.value ("Pan", 0.5f);
    w.command->timing->timingType->setValueWithData ("raw");
    w.command->timing->fields.fade->setValue (2);
    w.command->timing->fields.delay->setValue (1);

    w.command->computeValues();
    auto r = w.record (1, "Pan");
    ASSERT_NE (r, nullptr);
    // Only the fade is dropped, from 2 s to 0; the delay of 1 s still holds the channel back for
    // 1000 ms.
    EXPECT_FLOAT_EQ (r->fade, 0);
    EXPECT_FLOAT_EQ (r->delay, 1000);
    EXPECT_NE (r->curve, nullptr);
}

TEST (CommandCompute, MoveInBlackFamiliesAndDelays)
{
    struct Row { float cuelistDelay, cueDelay, commandDelay, expected; };
    // A delay of -1 is unset and passes the choice on: the command's delay comes first, then the
    // cue's, then the cuelist's. The third row takes 1 from the cue although the cuelist has 2.
    // Unlike fades, this delay is recorded in the unit it was entered in.
    const Row rows[] = { { 2, -1, 0.5f, 0.5f }, { 2, -1, -1, 2 }, { 2, 1, -1, 1 } };

    for (const auto& row : rows)
    {
        CommandWorld w (1);
        for (auto* type : { "Intensity", "Red", "Pan" })
            w.value (type, 1);

        MoveInBlackManager cuelistMib;
        // Targets of the cuelist and of the command add up: Pan may move in black through the
        // cuelist, Red through the command. Intensity may not, since its Dimmer target is switched
        // off.
        cuelistMib.addTarget()->setTargetContainer (CommandWorld::family ("Position"));
        w.command->moveInBlack->addTarget()->setTargetContainer (CommandWorld::family ("Color"));
        auto* off = w.command->moveInBlack->addTarget();
        off->setTargetContainer (CommandWorld::family ("Dimmer"));
        off->setEnabled (false);
        w.command->moveInBlackDelay->setValue (row.commandDelay);

        CommandCaller caller;
        caller.hasCuelist = caller.hasCue = true;
        caller.cuelistMoveInBlack = &cuelistMib;
        caller.cuelistMibDelay = row.cuelistDelay;
        caller.cueMibDelay = row.cueDelay;
        w.command->computeValues (caller);

        EXPECT_TRUE (w.record (1, "Pan")->canMoveInBlack);
        EXPECT_TRUE (w.record (1, "Red")->canMoveInBlack);
        EXPECT_FALSE (w.record (1, "Intensity")->canMoveInBlack);
        EXPECT_FLOAT_EQ (w.record (1, "Red")->moveInBlackDelay, row.expected);
    }
}

TEST (CommandCompute, CleanUnusedValuesKeepsTheLastAndDisabledOnes)
{
    CommandWorld w (1);
    auto* overwritten = w.value ("Red", 0.5f);   // the next one takes its record
    auto* winner = w.value ("Red", 0.2f);
    auto* none = w.command->values.addItem (nullptr, var(), false);       // no target
    auto* disabled = w.command->values.addItem (nullptr, var(), false);
    disabled->enabled->setValue (false);
    auto* last = w.command->values.addItem (nullptr, var(), false);       // no target, last
    ignoreUnused (overwritten, none);

    // A disabled command removes nothing.
    w.command->enabled->setValue (false);
    w.command->cleanUnusedValues();
    EXPECT_EQ (w.command->values.items.size(), 5);

    w.command->enabled->setValue (true);
    // No `computeValues` is called beforehand, so the cleaning must not count on the caller having
    // done so.
    w.command->cleanUnusedValues();
    // Only a value that produced a record's final origin counts.
    EXPECT_EQ (w.command->values.getItemsArray(), (Array<CommandValue*> { winner, disabled, last }));
}

TEST (CommandCompute, DeletedChannelLeavesTheMaps)
{
    CommandWorld w (2);
    w.value ("Red", 0.5f);
    w.command->computeValues();
    ASSERT_EQ (w.command->channelValues.size(), 2u);

    // Fetched before the removal, because afterwards the map no longer leads to it. Its channel
    // then serves only as the key to look for.
    auto record = w.record (2, "Red");
    FixtureManager::getInstance()->removeItem (w.brain->getFixtureById (2), false);
    // Nothing is computed between the removal and these checks: deleting the fixture must itself
    // clear its channel from both maps.
    EXPECT_EQ (w.command->channelValues.size(), 1u);
    EXPECT_EQ (w.command->valueOrigins.size(), 1u);
    EXPECT_EQ (w.command->valueOrigins.count (record->subFixtureChannel), 0u);
}

// A running fade keeps the curve it was computed with.
TEST (CommandCompute, RecordsKeepACopyOfTheirCurve)
{
    CommandWorld w (1);
    w.value ("Red", 1);
    auto& timing = *w.command->timing;
    timing.timingType->setValueWithData ("raw");
    auto* first = timing.fields.curve.getItemsArray().getFirst();
    // A linear curve reads the same as its position, 0.25 at 0.25, which makes any later change of
    // shape easy to see.
    first->easingType->setValueWithData ((int) Easing::LINEAR);

    w.command->computeValues();
    auto record = w.record (1, "Red");
    ASSERT_NE (record->curve, nullptr);
    EXPECT_NEAR (record->curve->getValueAtPosition (0.25), 0.25, 1.0e-3);

    // Edited after: the record still runs the old shape; deleted: still usable.
    timing.fields.curve.getItemsArray().getLast()->value->setValue (0.0f);
    // Had the record shared the command's curve, it would now run from 0 to 0 and read 0 here.
    EXPECT_NEAR (record->curve->getValueAtPosition (0.25), 0.25, 1.0e-3);
    // Destroys the command along with its timing, so `timing` and `first` must not be used after
    // this point; the record lives on through its own reference.
    w.command.reset();
    EXPECT_NEAR (record->curve->getValueAtPosition (1.0), 1.0, 1.0e-6);
}
