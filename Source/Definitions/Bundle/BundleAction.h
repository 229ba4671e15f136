#pragma once

#include "Definitions/Actions/ActionKind.h"

class Bundle;

/** An action that plays the members of one bundle, found anew by "Bundle ID"
    at each value: start, stop, sizes, speeds, taps, flashes, fades and
    multipliers. No pick-up; its feedback is the bundle's last applied value
    for the types that move one. */
class BundleAction : public ActionKind<BundleAction>
{
public:
    enum Type
    {
        START = 0, STOP, SIZE, SET_SIZE, SPEED, DOUBLE_SPEED, HALF_SPEED, TAP_TEMPO, FLASH, SWOP, TIMED_FLASH,
        TIMED_SWOP, STOP_INSTANT, SET_SPEED, SET_FADE, SET_FADE_FIXED, SPEED_MULT, SIZE_MULT, SPEED_MULT_FIXED, SIZE_MULT_FIXED
    };

    explicit BundleAction (juce::var params = {}) : ActionKind (params) {}

    static constexpr const char* menu = "Bundle";
    static std::vector<std::pair<juce::String, int>> entries();
    static const std::vector<ActionParameters::Spec>& parameterTable();

    void triggerInternal() override {}
    void setValueInternal (const juce::var& value, const juce::String& origin, int incrementIndex, bool isRelative) override;
    juce::var getValue() override;

private:
    void apply (Bundle& b, float v, bool isRelative);
    bool flag (const char* name)            { return number (name) != 0; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BundleAction)
};
