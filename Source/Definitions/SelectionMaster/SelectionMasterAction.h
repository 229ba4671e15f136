#pragma once

#include "Definitions/Actions/ActionKind.h"

class SelectionMaster;

/** An action that starts, stops, toggles or sizes one selection master,
    found by "SelectionMaster ID" on every call: Start, Stop and Toggle act
    on a press (exactly 1); "Size" maps the value through "Size range"
    (relative moves stay inside it); "Fixed Size" sets "Size" on a press.
    The feedback of "Size" is the size's position in its range.

    Runs on the thread that delivers the value; the master is used under
    the engine's structure lock, under which masters are deleted. */
class SelectionMasterAction : public ActionKind<SelectionMasterAction>
{
public:
    enum Type { START = 0, STOP, SIZE, FIXED_SIZE, TOGGLE };

    explicit SelectionMasterAction (juce::var params = {}) : ActionKind (params) {}

    static constexpr const char* menu = "Selection Master";
    static std::vector<std::pair<juce::String, int>> entries();
    static const std::vector<ActionParameters::Spec>& parameterTable();

    void setValueInternal (const juce::var& value, const juce::String& origin, int incrementIndex, bool isRelative) override;
    juce::var getValue() override;

private:
    void apply (SelectionMaster& m, float v, const juce::String& origin, bool isRelative);
    /** "Size range" as [low, high]. */
    std::pair<float, float> sizeRange();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SelectionMasterAction)
};
