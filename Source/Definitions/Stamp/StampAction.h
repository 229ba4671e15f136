#pragma once

#include "Definitions/Actions/ActionKind.h"

/** An action that starts, stops, flashes, swops, toggles or sizes one stamp,
    found by "Stamp ID" on every call. Start and stop take "Force fade" when
    it is switched on; the size takes the pick-up rule; the feedback of
    "Stamp Size" is the size. Runs on the thread that delivers the value; the
    stamp is used under the structure lock. */
class StampAction : public ActionKind<StampAction>
{
public:
    enum Type { START = 0, STOP = 1, SIZE = 2, FLASH = 3, SWOP = 4, TOGGLE = 5, STOP_INSTANT = 6 };

    explicit StampAction (juce::var params = {}) : ActionKind (params) {}

    static constexpr const char* menu = "Stamp";
    static std::vector<std::pair<juce::String, int>> entries();
    static const std::vector<ActionParameters::Spec>& parameterTable();

    void setValueInternal (const juce::var& value, const juce::String& origin, int incrementIndex, bool isRelative) override;
    juce::var getValue() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StampAction)
};
