#pragma once

#include "Definitions/Actions/ActionKind.h"

class Effect;

/** An action that plays one effect, found by "Effect ID" on every call:
    start and stop with a fade, flash and swop, size (with pick-up), speed,
    seek, the rows' buddying, blocks and wings, and the multipliers. The
    carousel action has the same types and parameters.

    Runs on the thread that delivers the value; the effect is used under the
    engine's structure lock. The rows' changes run as a message-thread job
    that holds the effect weakly: rows are edited there. */
class EffectAction : public ActionKind<EffectAction>
{
public:
    enum Type
    {
        START = 0, STOP, SIZE, FLASH, SWOP, SPEED, DOUBLE_SPEED, HALF_SPEED,
        TOGGLE = 9, BUDDY_BLOCK_WING, STOP_INSTANT, SET_SEEK, ADD_SEEK, SEEK,
        FLASH_PRESS, FLASH_RELEASE, SWOP_PRESS, SWOP_RELEASE, FIXED_SPEED,
        SPEED_MULT, SIZE_MULT, SPEED_MULT_FIXED, SIZE_MULT_FIXED
    };

    explicit EffectAction (juce::var params = {});
    ~EffectAction() override;

    static constexpr const char* menu = "Effect";
    static std::vector<std::pair<juce::String, int>> entries()                   { return entriesOf (menu); }
    static const std::vector<ActionParameters::Spec>& parameterTable();

    void setValueInternal (const juce::var& value, const juce::String& origin, int incrementIndex, bool isRelative) override;
    juce::var getValue() override;

    /** The parameters of the effect and carousel kinds; the effect's rows have a "Param" more. */
    static std::vector<ActionParameters::Spec> tableOf (bool forCarousel);
    /** The menu entries of both kinds, "Effect ..." or "Carousel ...". */
    static std::vector<std::pair<juce::String, int>> entriesOf (const juce::String& kindName);

private:
    void apply (Effect& e, float v, const juce::String& origin, int incrementIndex, bool isRelative);
    /** "Buddy", "Block" or "Wing" of the concerned rows' parameters, set or added. */
    static void changeRows (Effect& e, const juce::String& which, bool add, int amount, int row, int paramNumber);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectAction)
};
