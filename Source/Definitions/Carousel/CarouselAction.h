#pragma once

#include "Definitions/Effect/EffectAction.h"

/** An action that plays one carousel, found by "Carousel ID": the effect
    action's types and parameters, without the rows' "Param". Carousels have
    no running state yet, so its values change nothing and it reports 0;
    projects keep its settings. */
class CarouselAction : public ActionKind<CarouselAction>
{
public:
    explicit CarouselAction (juce::var params = {}) : ActionKind (params) {}

    static constexpr const char* menu = "Carousel";
    static std::vector<std::pair<juce::String, int>> entries()     { return EffectAction::entriesOf (menu); }
    static const std::vector<ActionParameters::Spec>& parameterTable();

    // The carousel's start, stop, flash, size and speed arrive with its running state.
    juce::var getValue() override      { return 0.0; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CarouselAction)
};
