#pragma once

#include "Definitions/Actions/ActionKind.h"

/** An action that starts, stops, toggles or sizes one mapper, found by
    "Mapper ID". Built with its parameters and saved form; what it drives
    arrives with its target's own work, so until then its values change
    nothing and it gives no feedback. */
class MapperAction : public ActionKind<MapperAction>
{
public:
    explicit MapperAction (juce::var params = {}) : ActionKind (params) {}

    static constexpr const char* menu = "Mapper";
    static std::vector<std::pair<juce::String, int>> entries();
    static const std::vector<ActionParameters::Spec>& parameterTable();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MapperAction)
};
