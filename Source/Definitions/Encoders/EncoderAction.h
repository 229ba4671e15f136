#pragma once

#include "Definitions/Actions/ActionKind.h"

/** An action that moves, selects, filters or switches the programmer's
    encoders. Built with its parameters and saved form; what it drives arrives
    with its target's own work, so until then its values change nothing and it
    gives no feedback. */
class EncoderAction : public ActionKind<EncoderAction>
{
public:
    explicit EncoderAction (juce::var params = {});

    static constexpr const char* menu = "Encoder";
    static std::vector<std::pair<juce::String, int>> entries();
    static const std::vector<ActionParameters::Spec>& parameterTable();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EncoderAction)
};
