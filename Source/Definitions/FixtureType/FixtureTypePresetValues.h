#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** The values a fixture type preset gives one sub-fixture of the type. */
class FixtureTypePresetValues : public juce::BaseItem
{
public:
    explicit FixtureTypePresetValues (juce::var params = juce::var());
    ~FixtureTypePresetValues() override;

    juce::String objectType;
    juce::var objectData;

    juce::IntParameter* subFixtureId;

    void onOwnParameterChangedInternal (juce::Parameter*) override {}

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FixtureTypePresetValues)
};
