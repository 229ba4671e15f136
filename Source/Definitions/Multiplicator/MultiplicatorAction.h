#pragma once

#include "Definitions/Actions/ActionKind.h"

/** An action that sets a multiplicator, mapped from a fader ("Set Mult
    Value") or fixed on a press. Built with its parameters and saved form;
    what it drives arrives with its target's own work, so until then its
    values change nothing and it gives no feedback. */
class MultiplicatorAction : public ActionKind<MultiplicatorAction>
{
public:
    explicit MultiplicatorAction (juce::var params = {});

    static constexpr const char* menu = "Multiplicator";
    static std::vector<std::pair<juce::String, int>> entries();
    static const std::vector<ActionParameters::Spec>& parameterTable();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiplicatorAction)
};
