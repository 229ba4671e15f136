#pragma once

#include "Definitions/Actions/ActionKind.h"

/** An action that moves a fader or rotary of a virtual fader column, presses
    its buttons, or turns the fader pages. Built with its parameters and saved
    form; what it drives arrives with its target's own work, so until then its
    values change nothing and it gives no feedback. */
class VirtualFaderAction : public ActionKind<VirtualFaderAction>
{
public:
    explicit VirtualFaderAction (juce::var params = {}) : ActionKind (params) {}

    static constexpr const char* menu = "VirtualFader";
    static std::vector<std::pair<juce::String, int>> entries();
    static const std::vector<ActionParameters::Spec>& parameterTable();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VirtualFaderAction)
};
