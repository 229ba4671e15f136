#pragma once

#include "Definitions/Common/ConsoleItem.h"

/** The values a fixture type preset gives one sub-fixture of the type. */
class FixtureTypePresetValues : public ConsoleItem
{
public:
    explicit FixtureTypePresetValues (juce::var params = juce::var());
    ~FixtureTypePresetValues() override;

    static const ConsoleItemKind kind;

    juce::IntParameter* subFixtureId;

    void onOwnParameterChangedInternal (juce::Parameter*) override {}

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FixtureTypePresetValues)
};
