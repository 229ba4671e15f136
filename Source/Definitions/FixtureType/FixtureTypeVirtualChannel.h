#pragma once

#include "Definitions/Common/ConsoleItem.h"

/** A channel of a fixture type that exists only inside the console: no DMX
    address, never patched. Fixtures build a sub-fixture channel from it, and
    the type's channels and logical channels may name it as their virtual
    master, which scales their value by its own. */
class FixtureTypeVirtualChannel : public ConsoleItem
{
public:
    explicit FixtureTypeVirtualChannel (juce::var params = juce::var());
    ~FixtureTypeVirtualChannel() override;

    static const ConsoleItemKind kind;

    juce::TargetParameter* channelType;
    juce::IntParameter* subFixtureId;
    juce::FloatParameter* defaultValue;
    juce::FloatParameter* highlightValue;
    juce::BoolParameter* killedBySWOP;
    juce::EnumParameter* fadeOrSnap;

    void onOwnParameterChangedInternal (juce::Parameter* p) override;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (FixtureTypeVirtualChannel)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FixtureTypeVirtualChannel)
};
