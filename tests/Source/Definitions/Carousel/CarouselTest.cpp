/*
 * Checks how a carousel turns rows and steps into channel levels, and how it is saved, copied,
 * started, faded, edited and deleted. A row's computeValues lays the steps out on the cycle and
 * gives each channel an offset and a speed factor. The carousel's update moves the position by the
 * clock, ends finished fades and recomputes after an edit, and applyToChannel mixes the result
 * into an incoming level. The tests call these by hand and set clockMs themselves, so the expected
 * numbers can be worked out on paper.
 */
#include "CarouselWorld.h"
#include "Definitions/DataTransferManager/DataTransferManager.h"
#include "Definitions/ChannelFamily/ChannelType.h"
#include "helpers/ControllableNames.h"

#include <chrono>

using namespace lumivar::test;

namespace
{
    struct CarouselTest : public ::testing::Test, public CarouselWorld
    {
        // The tables below select up to five fixtures, so the world is made with 5.
        CarouselTest() : CarouselWorld (5) {}
    };

    /** The JSON object of a child container saved under "containers". */
    juce::var savedChild (const juce::var& data, const juce::String& key)
    {
        // A missing key gives a void var, so a check such as isObject then fails cleanly and
        // nothing is dereferenced.
        return data["containers"][juce::Identifier (key)];
    }
}

// A new carousel must be complete enough to play: one row with one selection line and one step,
// which holds one value.
TEST_F (CarouselTest, NewCarouselItsParametersAndSavedForm)
{
    auto* c = CarouselManager::getInstance()->addItem (nullptr, juce::var(), false);
    EXPECT_EQ (c->niceName, "1 - New Carousel");
    EXPECT_EQ (c->getTypeString(), "Carousel");
    ASSERT_EQ (c->rows.items.size(), 1);
    auto* row = c->rows.items[0];
    EXPECT_EQ (row->selection.items.size(), 1);
    ASSERT_EQ (row->steps.items.size(), 1);
    auto* step = row->steps.items[0];
    EXPECT_EQ (step->values.items.size(), 1);
    EXPECT_EQ (step->duration->floatValue(), 1.0f);
    EXPECT_EQ (step->fade->floatValue(), 1.0f);
    EXPECT_FLOAT_EQ ((float) step->curve.getValueAtPosition (0.25), 0.25f) << "a linear transition";
    EXPECT_FALSE (c->isOn.load());
    EXPECT_FALSE (c->isOnParam->enabled) << "the user cannot switch it";
    EXPECT_FALSE (c->canBeDisabled);

    // The names are compared in order, so adding, renaming or moving a parameter means changing
    // this list as well.
    EXPECT_EQ (controllableNamesFrom (*c, "ID", 19),
               juce::StringArray ({ "ID", "Name", "Layer", "is ON", "Start", "Stop", "Current Position", "Auto Start / Stop",
                                    "Size", "Flash", "Speed", "Fade in", "Fade out", "Beat by cycles", "Tap tempo",
                                    "Clock interface", "Solo pool", "Size multiplier", "Speed multiplier" }));
    EXPECT_EQ (c->layerId->description, "Higher layer, higer priority");
    EXPECT_EQ (c->speed->floatValue(), 5.0f);
    EXPECT_EQ (c->sizeValue->floatValue(), 1.0f);
    EXPECT_TRUE (c->autoStartAndStop->boolValue());
    EXPECT_TRUE (c->clockInterface->canBeDisabled);
    EXPECT_EQ (controllableNamesFrom (*row, "First Element position", 9),
               juce::StringArray ({ "First Element position", "Elements Spread", "Buddying", "Blocks", "Wings",
                                    "Invert wings selection", "Speed shift", "Randomize speed shift", "Randomize offsets" }));

    // Second one: the next ID.
    auto* second = CarouselManager::getInstance()->addItem (nullptr, juce::var(), false);
    EXPECT_EQ (second->id->intValue(), 2);

    // Saved while running on purpose: a stopped carousel would have no running state that could
    // slip into the data.
    c->start (0);
    c->update (clockMs);
    const auto json = c->getJSONData();
    const auto text = juce::JSON::toString (json);
    EXPECT_EQ (json["type"].toString(), "Carousel");
    EXPECT_FALSE (text.contains ("isON")) << "the running state is not saved";
    EXPECT_FALSE (text.contains ("currentPosition"));
    for (auto* key : { "speedMultiplicators", "sizeMultiplicators", "rows" })
        EXPECT_TRUE (savedChild (json, key).isObject()) << key;
    const auto savedRows = savedChild (json, "rows")["items"];
    ASSERT_EQ (savedRows.size(), 1);
    // Rows and steps are stored under this generic type name, which is part of the saved form, not
    // the name of their class.
    EXPECT_EQ (savedRows[0]["type"].toString(), "BaseItem");
    const auto savedSteps = savedChild (savedRows[0], "steps")["items"];
    ASSERT_EQ (savedSteps.size(), 1);
    EXPECT_EQ (savedSteps[0]["type"].toString(), "BaseItem");
}

TEST_F (CarouselTest, JsonRoundTripKeepsRowsStepsAndValuesAndLoadsStopped)
{
    auto* c = addCarousel (1, 4, { 0.0f, 1.0f, 0.5f }, 0.25f);
    auto* row = c->rows.items[0];
    row->wings->setValue (2);
    row->steps.items[2]->duration->setValue (2.0f);
    c->sizeValue->setValue (0.5f);
    c->speed->setValue (30);
    // The original runs while it is saved, so a copy that is off shows that loading does not take
    // the state over.
    c->start (0);
    const auto data = c->getJSONData();

    auto* manager = CarouselManager::getInstance();
    auto* copy = manager->addItemFromJSON (data, false);
    ASSERT_NE (copy, nullptr);
    EXPECT_NE (copy, c);
    EXPECT_EQ (copy->id->intValue(), 2) << "a copy on a taken ID takes the next free one";
    EXPECT_EQ (brain->getCarouselById (1), c);
    EXPECT_FALSE (copy->isOn.load()) << "loading data never starts a carousel";
    EXPECT_EQ (copy->speed->floatValue(), 30.0f);
    ASSERT_EQ (copy->rows.items.size(), 1);
    auto* copiedRow = copy->rows.items[0];
    EXPECT_EQ (copiedRow->wings->intValue(), 2);
    // A new row brings one selection line and one step of its own. The loaded ones must replace
    // them, so the counts are 1 and 3, not 2 and 4.
    EXPECT_EQ (copiedRow->selection.items.size(), 1);
    ASSERT_EQ (copiedRow->steps.items.size(), 3);
    EXPECT_EQ (copiedRow->steps.items[2]->duration->floatValue(), 2.0f);
    EXPECT_EQ (copiedRow->steps.items[1]->fade->floatValue(), 0.25f);
    ASSERT_EQ (copiedRow->steps.items[1]->values.items.size(), 1);
    EXPECT_EQ (copiedRow->steps.items[1]->values.items[0]->valueFrom->floatValue(), 1.0f);
}

TEST_F (CarouselTest, IdsOrderSwapsAndTheDataTransferCopy)
{
    auto* manager = CarouselManager::getInstance();
    for (int wanted : { 5, 2, 9 })
        manager->addItem (nullptr, juce::var(), false)->id->setValue (wanted);
    juce::Array<int> ids;
    for (auto* c : manager->items)
        ids.add (c->id->intValue());
    EXPECT_EQ (ids, juce::Array<int> ({ 2, 5, 9 }));

    auto* two = brain->getCarouselById (2);
    auto* five = brain->getCarouselById (5);
    // Taking an ID that is in use swaps the two: the old 2 becomes 5 and the old 5 becomes 2.
    // Lookup, displayed name and list order all have to follow.
    two->id->setValue (5);
    EXPECT_EQ (brain->getCarouselById (5), two);
    EXPECT_EQ (brain->getCarouselById (2), five);
    EXPECT_EQ (five->niceName, "2 - New Carousel");
    EXPECT_EQ (manager->items[0], five) << "re-sorted";
    // Emptied so that the next carousel gets ID 1, the source of the transfer, and ID 5 is free
    // for the target.
    manager->clear();

    // "Copy", carousel 1 to carousel 5: rows, steps and values, stopped.
    auto* c = addCarousel (1, 4, { 0.0f, 1.0f });
    c->userName->setValue ("Chase");
    c->start (0);
    // There is no carousel 5 yet, so the transfer has to create the target and not only fill it.
    DataTransferManager::Transfer t;
    t.sourceType = "carousel";
    t.sourceId = 1;
    t.targetType = "carousel";
    t.targetId = 5;
    DataTransferManager::getInstance()->execute (t);
    auto* copy = brain->getCarouselById (5);
    ASSERT_NE (copy, nullptr);
    EXPECT_EQ (brain->getCarouselById (1), c);
    EXPECT_EQ (copy->niceName, "5 - Chase");
    EXPECT_FALSE (copy->isOn.load());
    ASSERT_EQ (copy->rows.items.size(), 1);
    ASSERT_EQ (copy->rows.items[0]->steps.items.size(), 2);
    EXPECT_EQ (copy->rows.items[0]->steps.items[1]->values.items[0]->valueFrom->floatValue(), 1.0f);
    copy->start (0);
    // Fixture 3 of four has the offset -0.5. At position 0 its phase wraps to 0.5, where the
    // second step begins, hence 1.
    EXPECT_NEAR (shareAt (copy, 3, 0.0), 1.0f, 1e-6) << "the copy plays what the original plays";
}

// Offsets and speed factors per sub-fixture, from the row's spread.
TEST_F (CarouselTest, RowSpreadTable)
{
    // An offset is the negated position of an element in the spread, and a speed factor is 1 +
    // position × "Speed shift": at 0.25 with shift 1 it is 1.25. Inverting counts each position
    // back from the largest one: 0.75 - 0 for the first of four, and 0.5 - 0.5 = 0 for a single
    // element at 0.5.
    struct Case
    {
        const char* what;
        int count;
        std::function<void (CarouselRow&)> setUp;
        std::vector<double> offsets, speedFactors;   // empty speedFactors: all 1
    };
    // Four elements stand 1/4 apart. "Buddying" 2 makes two groups, 1/2 apart, and 9 puts all four
    // into one. Two wings mirror the second half onto the first; with five elements the middle one
    // is shared, which leaves three positions, 1/3 apart. "Blocks" 2 repeats the pattern after
    // each two elements. "First Element position" 0.5 with spread 0 puts both elements at 0.5.
    const std::vector<Case> cases {
        { "defaults", 4, [] (CarouselRow&) {}, { 0, -0.25, -0.5, -0.75 }, {} },
        { "inverted", 4, [] (CarouselRow& r) { r.invertWingsSelection->setValue (true); }, { -0.75, -0.5, -0.25, 0 }, {} },
        { "speed shift 1", 4, [] (CarouselRow& r) { r.speedShift->setValue (1.0f); }, { 0, -0.25, -0.5, -0.75 }, { 1, 1.25, 1.5, 1.75 } },
        { "buddying 2", 4, [] (CarouselRow& r) { r.buddying->setValue (2); }, { 0, 0, -0.5, -0.5 }, {} },
        { "wings 2", 4, [] (CarouselRow& r) { r.wings->setValue (2); }, { 0, -0.5, -0.5, 0 }, {} },
        { "five, wings 2", 5, [] (CarouselRow& r) { r.wings->setValue (2); }, { 0, -1.0 / 3, -2.0 / 3, -1.0 / 3, 0 }, {} },
        { "blocks 2", 4, [] (CarouselRow& r) { r.blocks->setValue (2); }, { 0, -0.5, 0, -0.5 }, {} },
        { "buddying past the selection", 4, [] (CarouselRow& r) { r.buddying->setValue (9); }, { 0, 0, 0, 0 }, {} },
        { "more wings than groups", 2, [] (CarouselRow& r) { r.wings->setValue (4); }, { 0, 0 }, {} },
        { "first 0.5, spread 0", 2, [] (CarouselRow& r) { r.elementsStart->setValue (0.5f); r.elementsSpread->setValue (0.0f); }, { -0.5, -0.5 }, {} },
        { "all 0, inverted", 3, [] (CarouselRow& r) { r.elementsSpread->setValue (0.0f); r.invertWingsSelection->setValue (true); }, { 0, 0, 0 }, {} },
        { "single at 0.5, inverted", 1, [] (CarouselRow& r) { r.elementsStart->setValue (0.5f); r.invertWingsSelection->setValue (true); }, { 0 }, {} },
        { "random offsets keep 0 at 0", 1, [] (CarouselRow& r) { r.randomizeOffsets->setValue (true); }, { 0 }, {} },
    };

    for (const auto& k : cases)
    {
        // A new carousel for each case, so that no spread setting of the case before carries over.
        CarouselManager::getInstance()->clear();
        auto* c = addCarousel (1, k.count, { 1.0f });
        auto* row = c->rows.items[0];
        k.setUp (*row);
        CarouselRow::Result result;
        // Called on the row without a start or an update. It fills the result with the driven
        // channels and the row's own maps with their offsets and speed factors.
        ASSERT_TRUE (row->computeValues (*c, result)) << k.what;
        ASSERT_EQ ((int) result.channels.size(), k.count) << k.what;
        for (int i = 0; i < k.count; ++i)
        {
            auto* ch = intensity (i + 1);
            EXPECT_NEAR (row->channelOffsets[ch], k.offsets[(size_t) i], 1e-9) << k.what << " #" << i;
            const double sf = k.speedFactors.empty() ? 1.0 : k.speedFactors[(size_t) i];
            EXPECT_NEAR (row->channelSpeedFactors[ch], sf, 1e-9) << k.what << " #" << i;
        }
    }

    // A layout position of exactly 1 stays just below 1 instead of wrapping to 0.
    CarouselRow::Spread s;
    // The positions are handed over by pointer as layout positions, so the element index of 0 does
    // not decide them.
    double p = 0, speedPosition = 0;
    const double one = 1.0, half = 0.5;
    CarouselRow::spreadPosition (s, 0, &one, p, speedPosition);
    EXPECT_NEAR (p, 0.999999999, 1e-12);
    // Two wings stretch 0.5 to 1.0, the very start of the second wing. That wing is mirrored, so
    // it starts at 1 where the first starts at 0.
    s.wings = 2;
    CarouselRow::spreadPosition (s, 0, &half, p, speedPosition);
    EXPECT_NEAR (p, 1.0, 1e-12) << "the second wing runs backwards";
    // A random draw has no fixed result to compare with, so only its range and its difference from
    // the offset position are checked.
    s.randomizeSpeed = true;
    CarouselRow::spreadPosition (s, 0, &one, p, speedPosition);
    EXPECT_GE (speedPosition, 0.0);
    EXPECT_LT (speedPosition, 1.0);
    EXPECT_NE (speedPosition, p) << "the speed position is randomised apart from the offset";
}

// Layout of the steps on the cycle, their links per channel and start values.
TEST_F (CarouselTest, StepsLayOutLinkAndStartFromThePreviousSetter)
{
    auto* c = addCarousel (1, 1, { 0.2f, 0.6f, 0.9f });
    auto* row = c->rows.items[0];
    auto* ch = intensity (1);
    // The durations are now 1, 1 and 2, in total 4, so the steps end at 1/4, 2/4 and 4/4 of the
    // cycle. Each transition starts from the end value of the step that set the channel before it.
    row->steps.items[2]->duration->setValue (2.0f);
    CarouselRow::Result result;
    ASSERT_TRUE (row->computeValues (*c, result));
    EXPECT_FLOAT_EQ (row->steps.items[0]->endPosition, 0.25f);
    EXPECT_FLOAT_EQ (row->steps.items[1]->endPosition, 0.5f);
    EXPECT_FLOAT_EQ (row->steps.items[2]->endPosition, 1.0f);
    EXPECT_FLOAT_EQ (row->totalDuration, 4.0f);
    EXPECT_FLOAT_EQ (row->steps.items[0]->computedValues[ch]->getStartValue(), 0.9f) << "from the last step, around the cycle";
    EXPECT_FLOAT_EQ (row->steps.items[1]->computedValues[ch]->getStartValue(), 0.2f);

    // A disabled step keeps its share but sets nothing: the links pass across it.
    row->steps.items[1]->enabled->setValue (false);
    result = {};
    ASSERT_TRUE (row->computeValues (*c, result));
    EXPECT_FLOAT_EQ (row->steps.items[1]->endPosition, 0.5f);
    EXPECT_TRUE (row->steps.items[1]->computedValues.empty());
    EXPECT_EQ (row->steps.items[1]->nextStepForChannel[ch], row->steps.items[2]);
    EXPECT_EQ (row->steps.items[1]->previousStepForChannel[ch], row->steps.items[0]);
    // The third step now starts from the 0.2 of the first, not from the 0.6 of the disabled
    // second.
    EXPECT_FLOAT_EQ (row->steps.items[2]->computedValues[ch]->getStartValue(), 0.2f);

    // One setter: its own end value starts its transition, so it holds all along.
    row->steps.items[1]->enabled->setValue (true);
    // "Fade" 1 makes the transition last the whole step. It runs from 0.7 to 0.7, so the level
    // stays put at each position tried below.
    setSteps (row, { 0.7f }, 1.0f);
    c->start (0);
    for (double p : { 0.0, 0.3, 0.99 })
        EXPECT_NEAR (shareAt (c, 1, p), 0.7f, 1e-6) << p;

    // No steps, durations adding up to 0, a disabled row: no channel.
    row->steps.items[0]->duration->setValue (0.0f);
    result = {};
    EXPECT_FALSE (row->computeValues (*c, result));
    EXPECT_TRUE (result.channels.empty());
    row->steps.items[0]->duration->setValue (1.0f);
    // The offsets of the earlier runs must go too, or the disabled row would still seem to drive
    // its channel.
    row->enabled->setValue (false);
    EXPECT_FALSE (row->computeValues (*c, result));
    EXPECT_TRUE (row->channelOffsets.empty());
}

// What a step's command values give the selected sub-fixtures.
TEST_F (CarouselTest, StepValueTable)
{
    // Preset 3 gives fixture f the value 0.1 × f, so each expected number tells which fixture it
    // came from. Preset 4 is given no values and only points on to preset 3.
    auto* presetFrom = addPreset (3);
    for (int f = 1; f <= 5; ++f)
        addValue (addTarget (presetFrom, f), "Intensity", 0.1f * (float) f);
    auto* forwarder = addPreset (4);
    forwarder->useAnother->setValue (3);

    struct Case
    {
        const char* what;
        int count;
        std::function<void (CommandValue&)> setUp;
        // -1 is the end value a release produces; -2 is this table's own mark for a channel
        // missing from computedValues.
        std::vector<float> ends;   // -2: no value
    };
    // "Thru" divides the range by the count less one: four elements get 0, 1/3, 2/3 and 1.
    // Symmetry runs up and back down over the same elements: four reach only 2/3, as none stands
    // in the middle, while the third of five reaches 1. A single element has no interval to divide
    // by and takes the "from" value.
    const std::vector<Case> cases {
        { "value 1", 3, [] (CommandValue&) {}, { 1, 1, 1 } },
        { "thru 0..1", 4, [] (CommandValue& v) { v.valueFrom->setValue (0.0f); v.thru->setValue (true); v.valueTo->setValue (1.0f); },
          { 0, 1.0f / 3, 2.0f / 3, 1 } },
        { "symmetry of 4", 4, [] (CommandValue& v) { v.valueFrom->setValue (0.0f); v.thru->setValue (true); v.valueTo->setValue (1.0f);
                                                     v.symmetry->setValue (true); }, { 0, 2.0f / 3, 2.0f / 3, 0 } },
        { "symmetry of 5", 5, [] (CommandValue& v) { v.valueFrom->setValue (0.0f); v.thru->setValue (true); v.valueTo->setValue (1.0f);
                                                     v.symmetry->setValue (true); }, { 0, 0.5f, 1, 0.5f, 0 } },
        { "thru of one", 1, [] (CommandValue& v) { v.valueFrom->setValue (0.3f); v.thru->setValue (true); v.valueTo->setValue (1.0f); }, { 0.3f } },
        { "release of everything", 2, [] (CommandValue& v) { v.presetOrValue->setValueWithData ("release"); v.channelType->resetValue(); },
          { -1, -1 } },
        { "release of the family", 2, [] (CommandValue& v) { v.presetOrValue->setValueWithData ("release");
                                                              // A release may name a family and then takes in its
                                                              // channels, Intensity being one of "Dimmer". A value
                                                              // needs a channel type of its own, so on a family it
                                                              // sets nothing.
                                                              v.channelType->setTargetContainer (family ("Dimmer")); }, { -1, -1 } },
        { "release of another family", 2, [] (CommandValue& v) { v.presetOrValue->setValueWithData ("release");
                                                                  v.channelType->setTargetContainer (family ("Color")); }, { -2, -2 } },
        { "value on a family", 2, [] (CommandValue& v) { v.channelType->setTargetContainer (family ("Dimmer")); }, { -2, -2 } },
        { "preset to a missing one", 3, [] (CommandValue& v) { v.presetOrValue->setValueWithData ("preset"); v.presetIdFrom->setValue (3);
                                                                // With no preset 77 there is no far end to spread
                                                                // towards, so the values of preset 3 come through
                                                                // unchanged.
                                                                v.presetIdTo->setValue (77); v.thru->setValue (true); }, { 0.1f, 0.2f, 0.3f } },
        { "preset through Use another", 2, [] (CommandValue& v) { v.presetOrValue->setValueWithData ("preset"); v.presetIdFrom->setValue (4); },
          { 0.1f, 0.2f } },
    };

    for (const auto& k : cases)
    {
        CarouselManager::getInstance()->clear();
        auto* c = addCarousel (1, k.count, { 1.0f });
        auto* step = c->rows.items[0]->steps.items[0];
        k.setUp (*step->values.items[0]);
        CarouselRow::Result result;
        // The return value is not checked, because in some of the cases setting no channel at all
        // is the expected outcome.
        c->rows.items[0]->computeValues (*c, result);
        for (int i = 0; i < k.count; ++i)
        {
            auto it = step->computedValues.find (intensity (i + 1));
            const float end = it != step->computedValues.end() ? it->second->getEndValue() : -2.0f;
            EXPECT_NEAR (end, k.ends[(size_t) i], 1e-6) << k.what << " #" << i;
        }
    }

    // Two items on one channel: the later one's value and "HTP Override" win.
    CarouselManager::getInstance()->clear();
    auto* c = addCarousel (1, 1, { 0.4f });
    auto* step = c->rows.items[0]->steps.items[0];
    auto* later = step->values.addItem (nullptr, juce::var(), false);
    later->channelType->setTargetContainer (channelType ("Intensity"));
    later->valueFrom->setValue (0.8f);
    later->htpOverride->setValue (true);
    // A step can be computed from a list of sub-fixtures alone, without its row or a running
    // carousel.
    step->computeValues ({ brain->getFixtureById (1)->getSubFixture (0) });
    EXPECT_FLOAT_EQ (step->computedValues[intensity (1)]->getEndValue(), 0.8f);
    EXPECT_TRUE (step->computedValues[intensity (1)]->htpOverride);

    step->enabled->setValue (false);
    step->computeValues ({ brain->getFixtureById (1)->getSubFixture (0) });
    EXPECT_TRUE (step->computedValues.empty()) << "a disabled step sets nothing";
}

// The carousel's share of one channel: playing step, span, fade, size and mix.
TEST_F (CarouselTest, ChannelShareTable)
{
    // Two equal steps, 0 then 1, "Fade" 0.5 on the default linear curve.
    auto* c = addCarousel (1, 1, { 0.0f, 1.0f }, 0.5f);
    auto* ch = intensity (1);
    auto* value = c->rows.items[0]->steps.items[1]->values.items[0];
    c->start (0);

    // Each step fills half the cycle and "Fade" 0.5 makes the first half of it the transition, a
    // quarter of the cycle. Position 0.6 is 0.1 into the second step, so 0.1 / 0.25 = 0.4 of the
    // way from 0 to 1. Position 0.1 is as far into the first step, on the way from 1 down to 0,
    // hence 0.6. Position 3.6 counts as 0.6.
    struct Case
    {
        const char* what;
        bool htp, htpOverride;
        float size;
        double position;
        float incoming, expected;
    };
    // LTP moves the input towards the carousel's value by the size: 0.2 + (1 - 0.2) × 0.5 = 0.6.
    // HTP takes the higher of the input and value × size: 0.5 against 0.2, but 0.7 against 0.5.
    // "HTP Override" gives an HTP channel the LTP mix, so 0.6 again.
    const std::vector<Case> cases {
        { "held after the fade share", false, false, 1.0f, 0.75, 0.0f, 1.0f },
        { "within the fade share", false, false, 1.0f, 0.6, 0.0f, 0.4f },
        { "the first step fades back down", false, false, 1.0f, 0.1, 0.0f, 0.6f },
        { "position wraps", false, false, 1.0f, 3.6, 0.0f, 0.4f },
        { "LTP at size 0.5", false, false, 0.5f, 0.75, 0.2f, 0.6f },
        { "HTP at size 0.5", true, false, 0.5f, 0.75, 0.2f, 0.5f },
        { "HTP keeps a higher input", true, false, 0.5f, 0.75, 0.7f, 0.7f },
        { "HTP Override cross-fades", true, true, 0.5f, 0.75, 0.2f, 0.6f },
        { "size 0 on LTP", false, false, 0.0f, 0.75, 0.3f, 0.3f },
    };
    for (const auto& k : cases)
    {
        ch->isHTP = k.htp;
        value->htpOverride->setValue (k.htpOverride);
        // Otherwise the row with size 0 would kill the carousel and leave nothing to measure.
        c->autoStartAndStop->setValue (false);
        c->sizeValue->setValue (k.size);
        // No update runs in this loop, so the edit of "HTP Override" has to be computed by hand
        // before the level is read.
        c->computeValues();
        EXPECT_NEAR (shareAt (c, 1, k.position, k.incoming), k.expected, 1e-4) << k.what;
    }
    ch->isHTP = false;
    value->htpOverride->setValue (false);
    c->sizeValue->setValue (1.0f);
    c->computeValues();

    // A channel the carousel does not drive comes back unchanged.
    EXPECT_EQ (c->applyToChannel (intensity (2), 0.3f, clockMs), 0.3f);

    // Half through a fade-in the mix is halved; a flash at "Flash" 1 replaces "Size" 0.3.
    c->fadeInStart = clockMs - 1000;
    // The clock now stands midway between the two ends, so the level is 0.5 and the step's 1.0
    // arrives as 0.5.
    c->fadeInEnd = clockMs + 1000;
    EXPECT_NEAR (shareAt (c, 1, 0.75, 0.0f), 0.5f, 1e-6);
    c->fadeInStart = 0;
    // With both ends at 0 no fade applies, and the 0.3 read next is the size alone.
    c->fadeInEnd = 0;
    c->sizeValue->setValue (0.3f);
    c->update (clockMs);
    EXPECT_NEAR (shareAt (c, 1, 0.75, 0.0f), 0.3f, 1e-6);
    // start (0) does not count as a go, unlike the "Start" button. So the release below ends the
    // carousel, though it was running before the flash.
    c->flash (true);
    EXPECT_NEAR (shareAt (c, 1, 0.75, 0.0f), 1.0f, 1e-6);
    c->flash (false);
    EXPECT_FALSE (c->isOn.load()) << "a flash release kills a carousel that no go started";
}

// A negative speed shift or a large spread puts the phase millions of cycles
// below 0: it is brought into the cycle in double precision, at once (adding 1
// at a time froze the output; narrowing first quantised it).
TEST_F (CarouselTest, PhaseFarBelowZeroIsWrappedInDoublePrecision)
{
    auto* c = addCarousel (1, 2, { 0.0f, 1.0f });
    auto* row = c->rows.items[0];
    row->speedShift->setValue (-4.0f);      // second element: speed factor -1
    row->elementsSpread->setValue (1.0e7f); // second element: offset -5e6
    c->start (0);
    ASSERT_EQ (c->getChannelRows (intensity (2)).size(), 1u);
    // The second of two elements stands at 0.5, which gives the factor 1 + 0.5 × (-4) = -1 and the
    // offset -0.5 × 1e7. Position 1000.4 becomes -1000.4 - 5000000 = -5001000.4, and adding
    // 5001001 whole cycles leaves 0.6.
    EXPECT_NEAR (c->getChannelRows (intensity (2))[0].speedFactor, -1.0, 1e-12);

    // Phases -5001000.4 and -5001000.6: 0.6 (second step) and 0.4 (first step).
    EXPECT_EQ (shareAt (c, 2, 1000.4), 1.0f);
    // 5001001 - 5001000.6 = 0.4, in the first step. A float of this size can only step by 0.5,
    // which is too coarse to tell the two phases apart.
    EXPECT_EQ (shareAt (c, 2, 1000.6), 0.0f) << "in float both phases read -5001000.5";
}

TEST_F (CarouselTest, ClockFadesAndStops)
{
    auto* c = addCarousel (1, 4, { 0.0f, 1.0f });
    // One cycle per second: 500 ms give 0.5 and 750 ms more give 1.25. The position keeps counting
    // whole cycles, while currentPosition shows only the fraction, 0.25. With the multiplier at 2,
    // the next 250 ms add 0.5, which makes 1.75.
    c->speed->setValue (60);
    c->start (0);
    c->update (clockMs);
    EXPECT_TRUE (lists (intensity (1), c));
    clockMs += 500;
    c->update (clockMs);
    EXPECT_NEAR (c->position.load(), 0.5, 1e-9);
    EXPECT_NEAR (c->currentPosition->floatValue(), 0.5f, 1e-6);
    clockMs += 750;
    c->update (clockMs);
    EXPECT_NEAR (c->currentPosition->floatValue(), 0.25f, 1e-6);

    c->speedMultiplier->setValue (2);
    clockMs += 250;
    c->update (clockMs);
    EXPECT_NEAR (c->position.load(), 1.75, 1e-9) << "twice as fast";

    c->speed->setValue (0);
    clockMs += 1000;
    c->update (clockMs);
    EXPECT_NEAR (c->position.load(), 1.75, 1e-9) << "speed 0 freezes";

    // stop (-1) with "Fade out" 0 kills at once; the next cycle shows position 0.
    c->stop (-1);
    // No update is needed for this: the kill itself clears the flag and the parameter and takes
    // the carousel off its channels.
    EXPECT_FALSE (c->isOn.load());
    EXPECT_FALSE (c->isOnParam->boolValue());
    EXPECT_FALSE (lists (intensity (1), c));
    c->update (clockMs);
    EXPECT_EQ (c->currentPosition->floatValue(), 0.0f);

    // "Fade in" 2: 0.25 after half a second, 0.5 after one; then a stop with
    // "Fade out" 4 goes on from 0.5 and reaches 0 two seconds later.
    c->fadeInTime->setValue (2);
    c->start (-1);
    EXPECT_EQ (c->position.load(), 0.0) << "a stopped carousel starts from 0";
    EXPECT_NEAR (c->getFadeLevel (clockMs + 500), 0.25f, 1e-6);
    EXPECT_NEAR (c->getFadeLevel (clockMs + 1000), 0.5f, 1e-6);
    clockMs += 1000;
    // An argument of -1 to start or stop means the carousel's own fade time; 0 or more is a time
    // in seconds, as in the calls with 2 below.
    c->fadeOutTime->setValue (4);
    c->stop (-1);
    EXPECT_NEAR (c->getFadeLevel (clockMs), 0.5f, 1e-6);
    // The 4 seconds are the time from full to dark. From 0.5 only half of it is needed, which is
    // 2000 ms.
    EXPECT_NEAR (c->fadeOutEnd.load() - clockMs, 2000.0, 1e-6);
    clockMs += 1000;
    c->update (clockMs);
    EXPECT_TRUE (c->isOn.load()) << "still fading out";
    // 1000 + 1001 ms pass the end of the fade by 1 ms. Reaching the end alone turns nothing off:
    // update does it.
    clockMs += 1001;
    c->update (clockMs);
    EXPECT_FALSE (c->isOn.load()) << "killed in the first cycle after the fade-out";
    EXPECT_FALSE (lists (intensity (1), c));

    // Restarted during a fade-out, the fade-in resumes from the level reached.
    c->start (0);
    // After 1500 of the 2000 ms the level has fallen from 1 to 0.25. The new fade-in has to begin
    // there, or the light would jump.
    c->stop (2);
    clockMs += 1500;
    c->start (2);
    EXPECT_NEAR (c->getFadeLevel (clockMs), 0.25f, 1e-6);
    EXPECT_EQ (c->fadeOutEnd.load(), 0.0) << "the fade-out is cancelled";
}

TEST_F (CarouselTest, AutoStartFlashSwopAndTheStartTrigger)
{
    auto* c = addCarousel (1, 4, { 1.0f });
    // The source is announced before the value is written. The change of "Size" then makes it the
    // current origin and empties the pending one, so that a later change is not credited to it.
    c->sizeOrigin.setPending ("fader");

    // "Size" 1 -> 0 on a running carousel kills it; 0 -> 0.5 starts it at full, as a go.
    c->start (0);
    c->sizeValue->setValue (0.0f);
    EXPECT_FALSE (c->isOn.load());
    EXPECT_EQ (c->sizeOrigin.getCurrent(), "fader");
    EXPECT_EQ (c->sizeOrigin.getPending(), "");
    c->sizeValue->setValue (0.5f);
    EXPECT_TRUE (c->isOn.load());
    EXPECT_TRUE (c->userStarted.load());
    EXPECT_EQ (c->getFadeLevel (clockMs), 1.0f);
    // The kill leaves "Size" at 0.5, so the rise to 0.7 does not begin at 0.
    c->kill();
    c->sizeValue->setValue (0.7f);
    EXPECT_FALSE (c->isOn.load()) << "a rise above 0 from above 0 starts nothing";

    // A flash starts a stopped carousel at full; its release kills it at once.
    c->fadeOutTime->setValue (3);
    // "Fade out" was set to 3 so that a release which faded would leave the carousel on and fail
    // the check below.
    c->flash (true);
    EXPECT_TRUE (c->isOn.load());
    EXPECT_TRUE (c->isFlashing());
    c->flash (false);
    EXPECT_FALSE (c->isOn.load()) << "no fade-out for what only the flash started";

    // A swop joins the Brain's swop list; its release leaves it.
    c->flash (true, true);
    EXPECT_TRUE (brain->isSwopped (c));
    EXPECT_TRUE (brain->swopActive.load());
    // The release repeats the swop flag of the press and must clear both the Brain's list and its
    // quick flag swopActive.
    c->flash (false, true);
    EXPECT_FALSE (brain->isSwopped (c));
    EXPECT_FALSE (brain->swopActive.load());

    // Started by "Start", the flash release leaves it running.
    c->startBtn->trigger();
    EXPECT_TRUE (c->isOn.load());
    c->flash (true);
    c->flash (false);
    EXPECT_TRUE (c->isOn.load());
    // The button uses the carousel's own "Fade out", still 3 seconds from above, so the carousel
    // stays on until an update after that time.
    c->stopBtn->trigger();
    EXPECT_TRUE (c->isOn.load()) << "fading out over \"Fade out\"";
    EXPECT_GT (c->fadeOutEnd.load(), clockMs);
}

TEST_F (CarouselTest, EditsWhileRunningAndDeletions)
{
    auto* c = addCarousel (1, 4, { 0.0f, 1.0f });
    // At speed 0 the position stays at 0, so a change in level can come only from the edits.
    c->speed->setValue (0);
    c->start (0);
    EXPECT_EQ (c->getNumDrivenChannels(), 4);
    // Fixture 2 has the offset -0.25, so at position 0 its phase is 0.75, inside the second step.
    EXPECT_EQ (shareAt (c, 2, 0.0), 1.0f);

    // An edit below a running carousel turns it stale; the next cycle recomputes.
    auto* row = c->rows.items[0];
    row->steps.items[1]->values.items[0]->valueFrom->setValue (0.5f);
    // The edit only clears this flag; the values computed before stay in use until update sees it.
    EXPECT_FALSE (c->computed.load());
    EXPECT_EQ (shareAt (c, 2, 0.0), 1.0f) << "not before the cycle";
    c->update (clockMs);
    EXPECT_EQ (shareAt (c, 2, 0.0), 0.5f);

    // A deleted step recomputes its carousel at once.
    row->steps.removeItem (row->steps.items[1], false);
    // This cannot wait for the next cycle, because the links between steps are plain pointers and
    // would still lead to the deleted one.
    EXPECT_TRUE (c->computed.load());
    EXPECT_EQ (shareAt (c, 2, 0.0), 0.0f) << "only the first step is left";

    // A second row on the same channels: both reach them, in row order.
    auto* second = c->rows.addItem (nullptr, juce::var(), false);
    // Fixtures 3 and 4 are now in both rows, while 1 and 2 stay with the first alone.
    aim (second, 3, 4);
    setSteps (second, { 0.8f }, 0.0f);
    c->update (clockMs);
    const auto both = c->getChannelRows (intensity (3));
    ASSERT_EQ (both.size(), 2u);
    EXPECT_EQ (both[0].row, row);
    EXPECT_EQ (both[1].row, second);
    // The rows are applied one after the other, each on the level left by the one before. At full
    // size the 0.8 of the later row replaces it.
    EXPECT_EQ (shareAt (c, 3, 0.0), 0.8f) << "the last row decides";

    // A deleted row leaves the computation at the next cycle.
    c->rows.removeItem (second, false);
    c->update (clockMs);
    EXPECT_EQ (c->getChannelRows (intensity (3)).size(), 1u);

    // A deleted swopping carousel leaves the channels, the registry and the swop list.
    c->flash (true, true);
    auto* ch = intensity (1);
    // The swop is still held here, so the removal has to release it as well, or the other sources
    // would stay shut out.
    CarouselManager::getInstance()->removeItem (c, false);
    EXPECT_FALSE (brain->swopActive.load());
    EXPECT_EQ (brain->getCarouselById (1), nullptr);
    // The channel's list is read under the channel's own lock.
    const juce::ScopedLock sl (ch->lock);
    EXPECT_TRUE (ch->getCarousels().isEmpty());
}
