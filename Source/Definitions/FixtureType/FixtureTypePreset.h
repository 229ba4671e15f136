#pragma once

#include "Definitions/Common/ConsoleItem.h"
#include "FixtureTypePresetValues.h"

/** A fixture type's own copy of one of the console's presets: per
    sub-fixture ID, a set of channel-type values. */
class FixtureTypePreset : public ConsoleItem
{
public:
    explicit FixtureTypePreset (juce::var params = juce::var());
    ~FixtureTypePreset() override;

    static const ConsoleItemKind kind;

    juce::BaseManager<FixtureTypePresetValues> values { "Subfixture values" };

    void onOwnParameterChangedInternal (juce::Parameter*) override {}

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FixtureTypePreset)
};
