#pragma once

#include "Definitions/Common/StructureLockedDestruction.h"
#include <juce_ondrelui/juce_ondrelui.h>
#include <atomic>

class Effect;
class EffectRow;
class SubFixtureChannel;

/** One channel type an effect row drives, with how its curve is combined
    with the channel (mode, size, base value) and spread over the row's
    elements; the effect keeps the per-channel results of the row computation.

    Threads: edited on the message thread; the effect mirrors what the
    channel phase reads once per cycle. Destruction takes the structure lock
    first and leaves the effect it was registered with. */
class EffectParam : private StructureLockedDestruction,
                    public juce::BaseItem
{
public:
    explicit EffectParam (juce::var params = juce::var());
    ~EffectParam() override;

    enum Mode { relative = 0, absolute, attracted, unknownMode };

    juce::String objectType;
    juce::var objectData;

    juce::TargetParameter* channelType = nullptr;
    juce::EnumParameter* effectMode = nullptr;
    juce::FloatParameter* effectSize = nullptr;
    juce::FloatParameter* baseValue = nullptr;
    juce::FloatParameter* elementsStart = nullptr;
    juce::FloatParameter* elementsSpread = nullptr;
    juce::IntParameter* buddying = nullptr;
    juce::IntParameter* blocks = nullptr;
    juce::IntParameter* wings = nullptr;
    juce::BoolParameter* invertWingsSelection = nullptr;
    juce::BoolParameter* invertWingsValue = nullptr;
    juce::BoolParameter* disableWingsCenteredSolo = nullptr;
    juce::FloatParameter* speedShift = nullptr;
    juce::BoolParameter* randomizeSpeedShift = nullptr;
    juce::BoolParameter* randomizeOffsets = nullptr;

    /** "Effect mode" as its data names it, mirrored for the channel phase. */
    std::atomic<int> mode { relative };

    /** Found up the container chain on first need; also set by the row
        computation when it registers the parameter on the effect's channels,
        so a parameter deleted before any other use still leaves them. Reset
        by an effect that goes away first. */
    std::atomic<Effect*> parentEffect { nullptr };
    std::atomic<EffectRow*> parentEffectRow { nullptr };

    void checkParentEffect();
    void updateDisplay();

protected:
    void onOwnParameterChangedInternal (juce::Parameter* p) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectParam)
};
