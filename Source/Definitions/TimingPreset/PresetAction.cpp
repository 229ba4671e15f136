/*
 * Lets an action write or read one time of a timing preset, picked by the "Component" and "Preset
 * id" parameters. Both directions resolve the component to a parameter through componentOf and
 * look the preset up afresh under the Brain's structure lock, so no pointer to a preset outlives a
 * call. A missing Brain or preset makes a write do nothing and a read return an empty var.
 */
#include "PresetAction.h"
#include "TimingPreset.h"
#include "Brain.h"
#include "Definitions/Actions/ActionFactory.h"
#include "Definitions/Actions/ActionParameters.h"

using namespace juce;

namespace
{
    using P = ActionParameters;

    // The strings must match the data of the "Component" choices in parameterTable; "dFrom" and
    // anything unknown fall through to the delay.
    FloatParameter* componentOf (TimingPreset& t, const String& data)
    {
        if (data == "dTo")   return t.fields.delayTo;
        if (data == "fFrom") return t.fields.fade;
        if (data == "fTo")   return t.fields.fadeTo;
        return t.fields.delay;
    }
}

const std::vector<ActionParameters::Spec>& PresetAction::parameterTable()
{
    // The braces ending a row name the action types that use it; the id and the component serve
    // both.
    static const std::vector<P::Spec> table {
        { "Preset id", P::integer, 0, 0, P::maxInt, "Id of the new target" },
        { "Component", P::choice, 0, 0, 0, "", {}, { { "Delay from", "dFrom" }, { "Delay to", "dTo" }, { "Fade from", "fFrom" }, { "Fade to", "fTo" } } },
        { "From value", P::number, 0, P::minInt, P::maxInt, "Low value", { PresetAction::SET } },
        { "To value", P::number, 0, P::minInt, P::maxInt, "High value", { PresetAction::SET } },
        { "Value", P::number, 0, P::minInt, P::maxInt, "Value", { PresetAction::FIXED } },
    };
    return table;
}

PresetAction::PresetAction (var params)
    : ActionKind (params)
{
}

PresetAction::~PresetAction() = default;

std::vector<std::pair<String, int>> PresetAction::entries()
{
    return { { "Timing Preset set", SET }, { "Timing Preset fixed", FIXED } };
}

void PresetAction::setValueInternal (const var& value, const String&, int, bool)
{
    // SET takes any value, while FIXED needs at least 1, so the 0 of a release writes nothing.
    // With "From value" 2 and "To value" 10, a SET at 0.25 writes 4.
    const float v = toFloat (value);
    if (actionType != SET && ! (actionType == FIXED && v >= 1.0f))
        return;

    auto* component = dynamic_cast<EnumParameter*> (param ("Component"));
    const String data = component != nullptr ? component->getValueDataAsString() : String ("dFrom");
    const float time = actionType == SET ? lerp ((float) number ("From value"), (float) number ("To value"), v)
                                         : (float) number ("Value");

    // Held while the preset is used: presets are deleted under it.
    const BrainStructureLock structure;
    auto* brain = Brain::getInstanceWithoutCreating();
    if (auto* preset = brain != nullptr ? brain->getTimingPresetById ((int) number ("Preset id")) : nullptr)
        componentOf (*preset, data)->setValue (time, false, false, true);
}

var PresetAction::getValue()
{
    // A fixed action has no fader position to report.
    if (actionType != SET)
        return {};

    auto* component = dynamic_cast<EnumParameter*> (param ("Component"));
    const String data = component != nullptr ? component->getValueDataAsString() : String ("dFrom");

    const BrainStructureLock structure;
    auto* brain = Brain::getInstanceWithoutCreating();
    auto* preset = brain != nullptr ? brain->getTimingPresetById ((int) number ("Preset id")) : nullptr;
    if (preset == nullptr)
        return {};
    return positionOf (componentOf (*preset, data)->floatValue(), number ("From value"), number ("To value"));
}
