#pragma once

#include "Definitions/Preset/PresetValue.h"

/** The values a fixture type preset gives one sub-fixture of the type. */
class FixtureTypePresetValues : public ConsoleItem
{
public:
    explicit FixtureTypePresetValues (juce::var params = juce::var());
    ~FixtureTypePresetValues() override;

    static const ConsoleItemKind kind;

    juce::IntParameter* subFixtureId;
    /** In the order they were added. */
    juce::BaseManager<PresetValue> values { "Values" };

    void onOwnParameterChangedInternal (juce::Parameter*) override {}

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FixtureTypePresetValues)
};
