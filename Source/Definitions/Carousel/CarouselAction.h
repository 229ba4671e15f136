#pragma once

#include "Definitions/Effect/EffectAction.h"
#include "Carousel.h"

/** An action that plays one carousel, found by "Carousel ID" on every call:
    the effect action's types and parameters, without the rows' "Param";
    "Add Seek" has no lower bound and a type without feedback reports 0. */
class CarouselAction : public PlaybackAction<CarouselAction, Carousel>
{
public:
    explicit CarouselAction (juce::var params = {}) : PlaybackAction (params) {}

    static constexpr const char* menu = "Carousel";
    static std::vector<std::pair<juce::String, int>> entries()     { return EffectAction::entriesOf (menu); }
    static const std::vector<ActionParameters::Spec>& parameterTable();

    static constexpr const char* idName = "Carousel ID";
    static constexpr bool addSeekStopsAtZero = false;
    static Carousel* find (Brain& brain, int id)                    { return brain.getCarouselById (id); }
    static std::atomic<double>& cyclePositionOf (Carousel& c)       { return c.position; }
    static juce::var noFeedback()                                   { return 0.0; }
    /** "Buddying", "Blocks" or "Wings" of the concerned rows, set or added. */
    static void changeRows (Carousel& c, const juce::String& which, bool add, int amount, int row, int paramNumber);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CarouselAction)
};
