#pragma once

#include "Definitions/Actions/ActionKind.h"

/** An action that presses a virtual button or turns the button pages. Built
    with its parameters and saved form; what it drives arrives with its
    target's own work, so until then its values change nothing and it gives no
    feedback. */
class VirtualButtonAction : public ActionKind<VirtualButtonAction>
{
public:
    explicit VirtualButtonAction (juce::var params = {}) : ActionKind (params) {}

    static constexpr const char* menu = "VirtualButton";
    static std::vector<std::pair<juce::String, int>> entries();
    static const std::vector<ActionParameters::Spec>& parameterTable();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VirtualButtonAction)
};
