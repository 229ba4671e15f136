/*
 * Drives timing preset actions with control values and checks the times they write into a preset,
 * then what they report back. Each action is made by type name through the factory and refers to
 * its preset by ID, which is resolved on use: changing the ID later redirects the same action. The
 * table covers writing, and the lines after it cover reading and an ID without a preset.
 */
#include "../Command/CommandWorld.h"
#include "Definitions/TimingPreset/TimingPresetManager.h"
#include "Definitions/TimingPreset/PresetAction.h"
#include "Definitions/Actions/ActionFactory.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    // Returns null if the factory's result is not a PresetAction. Settings left out keep the
    // action's defaults.
    std::unique_ptr<PresetAction> makePresetAction (const String& type, const String& component,
                                                    std::vector<std::pair<const char*, double>> settings)
    {
        std::unique_ptr<PresetAction> a (dynamic_cast<PresetAction*> (ActionFactory::getInstance()->createByType (type)));
        if (a == nullptr)
            return a;
        a->param ("Preset id")->setValue (2);
        dynamic_cast<EnumParameter*> (a->param ("Component"))->setValueWithKey (component);
        for (auto& [name, v] : settings)
            a->param (name)->setValue (v);
        return a;
    }
}

// A fader maps onto the chosen time between its bounds (either way round);
// the fixed form writes its value on 1 or more.
TEST (PresetAction, ValuesWriteTheChosenTime)
{
    CommandWorld w (1);
    auto* preset = TimingPresetManager::getInstance()->addItem (nullptr, var(), false);
    // Must match the "Preset id" that the helper gives each action.
    preset->id->setValue (2);

    struct Case
    {
        const char* type; const char* component; std::vector<std::pair<const char*, double>> settings;
        double value; FloatParameter* TimingFields::* written; float expected;
    };
    // With bounds 0 and 10, 0.25 gives 2.5; with 10 down to 0 it gives 10 - 0.25 * 10 = 7.5. The
    // fixed form writes nothing at 0.99, and at 1.5 writes 4 unscaled.
    const Case cases[] = {
        { "Timing Preset set",   "Fade to",    { { "To value", 10 } },                     0.25, &TimingFields::fadeTo,  2.5f },
        { "Timing Preset set",   "Delay from", { { "From value", 10 }, { "To value", 0 } }, 0.25, &TimingFields::delay,   7.5f },
        { "Timing Preset set",   "Delay to",   {},                                          0.8,  &TimingFields::delayTo, 0 },
        { "Timing Preset fixed", "Fade from",  { { "Value", 3 } },                          0.99, &TimingFields::fade,    0 },
        { "Timing Preset fixed", "Fade from",  { { "Value", 3 } },                          1,    &TimingFields::fade,    3 },
        { "Timing Preset fixed", "Fade from",  { { "Value", 4 } },                          1.5,  &TimingFields::fade,    4 },
    };
    for (auto& k : cases)
    {
        SCOPED_TRACE (String (k.type) + " " + k.component + " at " + String (k.value));
        auto* field = preset->fields.*k.written;
        // Delay to starts at 5 because its row expects 0, which an action that wrote nothing would
        // otherwise pass.
        field->setValue (field == preset->fields.delayTo ? 5.0f : 0.0f);
        auto a = makePresetAction (k.type, k.component, k.settings);
        ASSERT_NE (a, nullptr);
        a->setValue (k.value, "", 0, false);
        EXPECT_FLOAT_EQ (field->floatValue(), k.expected);
    }

    auto fader = makePresetAction ("Timing Preset set", "Fade to", { { "To value", 10 } });
    preset->fields.fadeTo->setValue (5.0f);
    // Reading inverts the mapping: 5 between 0 and 10 is 0.5.
    EXPECT_DOUBLE_EQ ((double) fader->getValue(), 0.5);
    auto fresh = makePresetAction ("Timing Preset set", "Fade to", {});
    EXPECT_DOUBLE_EQ ((double) fresh->getValue(), 0.0) << "equal bounds";
    EXPECT_TRUE (makePresetAction ("Timing Preset fixed", "Fade to", {})->getValue().isVoid());

    // Had the action still reached preset 2, the value 1.0 would have written 10 over the 5.
    fader->param ("Preset id")->setValue (9);
    fader->setValue (1.0, "", 0, false);
    EXPECT_TRUE (fader->getValue().isVoid()) << "no such preset";
    EXPECT_FLOAT_EQ (preset->fields.fadeTo->floatValue(), 5.0f);
    TimingPresetManager::getInstance()->clear();
}
