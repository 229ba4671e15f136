#pragma once

#include "Definitions/Common/ConsoleItem.h"

/** One attribute of a DMX slot that carries several: its own channel type,
    its share of the slot's DMX scale ("DMX Range") and its priority when
    several attributes want the slot at once. Resolution, sub-fixture ID and
    DMX channel come from the parent channel. */
class FixtureTypeLogicalChannel : public ConsoleItem
{
public:
    explicit FixtureTypeLogicalChannel (juce::var params = juce::var());
    ~FixtureTypeLogicalChannel() override;

    static const ConsoleItemKind kind;

    juce::Automation curve { "Out curve" };

    juce::Point2DParameter* dmxRange;
    juce::IntParameter* priority;
    juce::TargetParameter* channelType;
    juce::FloatParameter* defaultValue;
    juce::FloatParameter* highlightValue;
    juce::BoolParameter* killedBySWOP;
    juce::EnumParameter* fadeOrSnap;
    juce::TargetParameter* virtualMaster;
    juce::Point2DParameter* physicalRange;

    /** The slot's full scale: 65535 under a "16bits" parent, else 255. */
    static float dmxScaleFor (const juce::String& resolutionData);
    /** The range as fractions of that scale: {low, high}. */
    juce::Point<float> getRangeFractions (const juce::String& resolutionData);

    void onOwnParameterChangedInternal (juce::Parameter* p) override;
    void onDescendantControllableChangedInternal (juce::ControllableContainer* cc, juce::Controllable* c) override;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (FixtureTypeLogicalChannel)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FixtureTypeLogicalChannel)
};
