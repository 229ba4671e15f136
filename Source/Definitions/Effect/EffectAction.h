#pragma once

#include "Definitions/Actions/PlaybackAction.h"
#include "Effect.h"

/** An action that plays one effect, found by "Effect ID" on every call:
    start and stop with a fade, flash and swop, size (with pick-up), speed,
    seek, the rows' buddying, blocks and wings, and the multipliers. The
    carousel action has the same types and parameters (PlaybackAction).

    The rows' changes run as a message-thread job that holds the effect
    weakly: rows are edited there. */
class EffectAction : public PlaybackAction<EffectAction, Effect>
{
public:

    explicit EffectAction (juce::var params = {});
    ~EffectAction() override;

    static constexpr const char* menu = "Effect";
    static std::vector<std::pair<juce::String, int>> entries()                   { return entriesOf (menu); }
    static const std::vector<ActionParameters::Spec>& parameterTable();

    static constexpr const char* idName = "Effect ID";
    static constexpr bool addSeekStopsAtZero = true;
    static Effect* find (Brain& brain, int id)                          { return brain.getEffectById (id); }
    static std::atomic<double>& cyclePositionOf (Effect& e)             { return e.totalElapsed; }
    static juce::var noFeedback()                                       { return {}; }
    /** "Buddy", "Block" or "Wing" of the concerned rows' parameters, set or added. */
    static void changeRows (Effect& e, const juce::String& which, bool add, int amount, int row, int paramNumber);

    /** The parameters of the effect and carousel kinds; the effect's rows have a "Param" more. */
    static std::vector<ActionParameters::Spec> tableOf (bool forCarousel);
    /** The menu entries of both kinds, "Effect ..." or "Carousel ...". */
    static std::vector<std::pair<juce::String, int>> entriesOf (const juce::String& kindName);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectAction)
};
