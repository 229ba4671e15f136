/*
 * Checks timing presets from two sides: the parameters and curves a new preset shows, and the
 * times a command computes from it. Presets are added to the shared TimingPresetManager under a
 * chosen ID, the world's command is pointed at an ID, and computeValues looks the preset up when
 * it runs. Results are then read back from the computed records, where times are in milliseconds
 * while the preset's fields are in seconds. Since the manager outlives a test, the world empties
 * it when it is destroyed.
 */
#include "../Command/CommandWorld.h"
#include "Definitions/TimingPreset/TimingPresetManager.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    // The manager creates and keeps the preset, so the returned pointer is good until removeItem
    // or clear. The ID is set after the insertion, replacing whatever the manager gave it.
    TimingPreset* addTimingPreset (int id)
    {
        auto* p = TimingPresetManager::getInstance()->addItem (nullptr, var(), false);
        p->id->setValue (id);
        return p;
    }

    struct TimingPresetWorld : public CommandWorld
    {
        using CommandWorld::CommandWorld;
        ~TimingPresetWorld()    { TimingPresetManager::getInstance()->clear(); }

        /** The command's own timing names preset id; one Intensity value. */
        void useTimingPreset (int id)
        {
            value ("Intensity", 1);
            command->timing->timingType->setValueWithData ("preset");
            command->timing->presetId->setValue (id);
        }
    };
}

TEST (TimingPreset, ParametersCurvesAndDisplay)
{
    TimingPresetWorld w (1);
    auto* p = addTimingPreset (1);

    StringArray names, descriptions;
    // Starts at the ID parameter to skip what comes before it. Should the ID not be found, indexOf
    // gives -1, the loop does nothing and the comparison below fails on an empty list.
    for (int i = p->controllables.indexOf (p->id); i >= 0 && i < p->controllables.size(); ++i)
        if (auto* c = p->controllables[i]; c != p->enabled)
        {
            names.add (c->niceName);
            descriptions.add (c->description);
        }
    EXPECT_EQ (joined (names), "ID | Name | Use another | Delay | Thru delay | Delay To | Delay Symmetry | Delay random | "
                               "Fade | Thru fade | Fade To | Fade Symmetry | Fade random");
    EXPECT_EQ (descriptions[2], "id of another preset to use instead of this one");
    EXPECT_EQ (descriptions[8], "fade of th first element (in seconds)");
    EXPECT_EQ (p->userName->stringValue(), "New timing preset");
    EXPECT_EQ (p->getTypeString(), "TimingPreset");

    StringArray children;
    for (auto& c : p->controllableContainers)
        children.add (c->niceName);
    EXPECT_EQ (joined (children), "Fade curve | Delay repartition | Fade repartition | Delay multiplicators | Fade multiplicators");

    for (auto* curve : { &p->fields.curve, &p->fields.delayRepartition, &p->fields.fadeRepartition })
    {
        SCOPED_TRACE (curve->niceName.toStdString());
        ASSERT_EQ (curve->items.size(), 2);
        EXPECT_FLOAT_EQ (curve->length->floatValue(), 1.0f);
        EXPECT_FALSE (curve->editorIsCollapsed);
        EXPECT_EQ (curve->items[1]->position->floatValue(), 1.0f);
        EXPECT_EQ (curve->items[1]->value->floatValue(), 1.0f);
        // Easing is read from the first key, since a key's easing shapes the stretch from it to
        // the next one.
        EXPECT_EQ (curve->items[0]->easingType->getValueData().toString(),
                   String (curve == &p->fields.curve ? (int) Easing::BEZIER : (int) Easing::LINEAR));
    }

    // The thru switches show and hide their four dependants.
    auto hiddenDelayParts = [p]
    {
        return std::vector<bool> { p->fields.delayTo->hideInEditor, p->fields.delaySymmetry->hideInEditor,
                                   p->fields.delayRandom->hideInEditor, p->fields.delayRepartition.hideInEditor };
    };
    EXPECT_EQ (hiddenDelayParts(), std::vector<bool> (4, true));
    EXPECT_TRUE (p->fields.fadeRepartition.hideInEditor);
    p->fields.thruDelay->setValue (true);
    EXPECT_EQ (hiddenDelayParts(), std::vector<bool> (4, false));
    EXPECT_TRUE (p->fields.fadeTo->hideInEditor) << "the fade side follows its own switch";
    p->fields.thruFade->setValue (true);
    EXPECT_FALSE (p->fields.fadeTo->hideInEditor);
    EXPECT_FALSE (p->fields.fadeRandom->hideInEditor);

    // The four times raise the fader refresh request; other switches do not.
    w.brain->virtualFadersChanged = false;
    p->fields.delaySymmetry->setValue (true);
    EXPECT_FALSE (w.brain->virtualFadersChanged.load());
    for (auto* time : { p->fields.delay, p->fields.delayTo, p->fields.fade, p->fields.fadeTo })
    {
        // Cleared before each time, or the flag raised by the previous one would let the next
        // pass.
        w.brain->virtualFadersChanged = false;
        time->setValue (time->floatValue() + 1);
        EXPECT_TRUE (w.brain->virtualFadersChanged.load()) << time->niceName;
    }
}

// The issue's five dimmers: "Thru delay", "Delay" 0, "Delay To" 4.
TEST (TimingPreset, CommandTakesItsDelaysFadesAndCurve)
{
    // Delays are expected in milliseconds, one per dimmer. With symmetry the spread runs up to the
    // middle and back: of four dimmers the inner two sit 2/3 of the way up, so 4 s x 2/3 = 8000/3
    // ms. A single dimmer has no spread and takes "Delay" itself, 0.5 s.
    struct Row { int n; bool thru, symmetry, random; std::vector<float> delays; };
    const Row rows[] = {
        { 5, true,  false, false, { 0, 1000, 2000, 3000, 4000 } },
        { 5, true,  true,  false, { 0, 2000, 4000, 2000, 0 } },
        { 4, true,  true,  false, { 0, 8000.0f / 3.0f, 8000.0f / 3.0f, 0 } },
        { 1, true,  false, false, { 500 } },
        // "Delay random" counts only with "Thru delay".
        { 3, false, false, true,  { 500, 500, 500 } },
    };

    for (const auto& row : rows)
    {
        TimingPresetWorld w (row.n);
        auto* p = addTimingPreset (1);
        p->fields.thruDelay->setValue (row.thru);
        // The rows of five and four dimmers spread from 0; the others start at 0.5 s, so that a
        // plain "Delay" shows as 500 and can't be mistaken for an unset 0.
        p->fields.delay->setValue (row.n == 5 || row.n == 4 ? 0.0f : 0.5f);
        p->fields.delayTo->setValue (4.0f);
        p->fields.delaySymmetry->setValue (row.symmetry);
        p->fields.delayRandom->setValue (row.random);
        p->fields.fade->setValue (2.0f);
        w.useTimingPreset (1);

        w.command->computeValues();
        const auto delays = w.times ("Intensity", row.n, false);
        ASSERT_EQ (delays.size(), row.delays.size());
        for (size_t i = 0; i < delays.size(); ++i)
            EXPECT_NEAR (delays[i], row.delays[i], 0.05) << row.n << " elements, #" << i + 1;
        // The last argument picks fades instead of delays. "Thru fade" is left off, so the 2 s
        // fade is the same for the whole row.
        EXPECT_EQ (w.times ("Intensity", row.n, true), std::vector<float> ((size_t) row.n, 2000.0f));
    }
}

// The record keeps a copy of the preset's "Fade curve": editing or deleting
// the preset mid-fade changes nothing for a computed value.
TEST (TimingPreset, RecordsKeepTheirCurveWhenThePresetGoes)
{
    TimingPresetWorld w (1);
    auto* p = addTimingPreset (1);
    p->fields.fade->setValue (1.0f);
    auto& keys = p->fields.curve.items;
    // Linear easing makes the middle easy to work out: from 0 to 0.5 over the length gives 0.25 at
    // position 0.5.
    keys[0]->easingType->setValueWithData ((int) Easing::LINEAR);
    keys[1]->value->setValue (0.5f);
    w.useTimingPreset (1);

    w.command->computeValues();
    auto record = w.record (1, "Intensity");
    ASSERT_NE (record, nullptr);
    ASSERT_NE (record->curve, nullptr);
    EXPECT_NEAR (record->curve->getValueAtPosition (0.5), 0.25, 1.0e-3);

    // Had the record shared these keys, the middle would now read 0.5. keys refers into the
    // preset, so it is not used after the removal below.
    keys[1]->value->setValue (1.0f);
    TimingPresetManager::getInstance()->removeItem (p, false);
    EXPECT_NEAR (record->curve->getValueAtPosition (0.5), 0.25, 1.0e-3);

    // No preset under the ID: the timing sets nothing, the raw one before it stays.
    CommandTiming programmerTiming;
    programmerTiming.removeCueTimingOption();
    programmerTiming.fields.fade->setValue (3.0f);
    CommandCaller caller;
    caller.programmerTiming = &programmerTiming;
    w.command->computeValues (caller);
    EXPECT_EQ (w.times ("Intensity", 1, true), std::vector<float> { 3000.0f });
}

// "Use another" is followed one level, and a dangling one finds nothing.
TEST (TimingPreset, UseAnotherOneLevel)
{
    TimingPresetWorld w (1);
    auto* p3 = addTimingPreset (3);
    auto* p5 = addTimingPreset (5);
    auto* p7 = addTimingPreset (7);
    p3->fields.fade->setValue (3.0f);
    p5->fields.fade->setValue (5.0f);
    p7->fields.fade->setValue (7.0f);
    p3->useAnother->setValue (5);
    // The chain is 3 to 5 to 7. The command names 3 and gets the 5 s of preset 5, not the 7 s a
    // second step would give.
    p5->useAnother->setValue (7);
    w.useTimingPreset (3);

    w.command->computeValues();
    EXPECT_EQ (w.times ("Intensity", 1, true), std::vector<float> { 5000.0f });

    // Preset 3 still points at 5. Its own 3 s are not a fallback: the fade ends up 0.
    TimingPresetManager::getInstance()->removeItem (p5, false);
    w.command->computeValues();
    EXPECT_EQ (w.times ("Intensity", 1, true), std::vector<float> { 0.0f });
}
