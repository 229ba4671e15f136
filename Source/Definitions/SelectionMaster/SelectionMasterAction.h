#pragma once

#include "Definitions/Actions/ActionKind.h"

/** An action that starts, stops, toggles or sizes one selection master, found
    by "SelectionMaster ID". Built with its parameters and saved form; what it
    drives arrives with its target's own work, so until then its values change
    nothing and it gives no feedback. */
class SelectionMasterAction : public ActionKind<SelectionMasterAction>
{
public:
    explicit SelectionMasterAction (juce::var params = {}) : ActionKind (params) {}

    static constexpr const char* menu = "Selection Master";
    static std::vector<std::pair<juce::String, int>> entries();
    static const std::vector<ActionParameters::Spec>& parameterTable();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SelectionMasterAction)
};
