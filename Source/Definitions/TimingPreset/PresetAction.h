#pragma once

#include "Definitions/Actions/ActionKind.h"

/** An action that writes one of a timing preset's four times ("Component"),
    found by "Preset id" on every call: "Timing Preset set" maps a fader onto
    "From value" to "To value", "Timing Preset fixed" writes "Value" on a
    press. No pick-up: origin, index and the relative flag are ignored. */
class PresetAction : public ActionKind<PresetAction>
{
public:
    enum Type { SET = 0, FIXED = 1 };

    explicit PresetAction (juce::var params = {});
    ~PresetAction() override;

    static constexpr const char* menu = "Presets";
    static std::vector<std::pair<juce::String, int>> entries();
    static const std::vector<ActionParameters::Spec>& parameterTable();

    void setValueInternal (const juce::var& value, const juce::String& origin, int incrementIndex, bool isRelative) override;
    juce::var getValue() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetAction)
};
