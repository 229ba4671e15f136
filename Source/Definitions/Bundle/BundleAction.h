#pragma once

#include "Definitions/Actions/ActionKind.h"

/** An action that plays the members of one bundle, found by "Bundle ID":
    start, stop, sizes, speeds, taps, flashes, fades and multipliers. Built
    with its parameters and saved form; what it drives arrives with its
    target's own work, so until then its values change nothing and it gives no
    feedback. */
class BundleAction : public ActionKind<BundleAction>
{
public:
    explicit BundleAction (juce::var params = {}) : ActionKind (params) {}

    static constexpr const char* menu = "Bundle";
    static std::vector<std::pair<juce::String, int>> entries();
    static const std::vector<ActionParameters::Spec>& parameterTable();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BundleAction)
};
