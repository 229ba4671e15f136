/*
 * Declares the container for a fixture type's presets, leaving the list handling to ConsoleManager
 * and doing nothing extra when a preset is added.
 */
#pragma once

#include "Definitions/Common/ConsoleManager.h"
#include "FixtureTypePreset.h"

/** The "Presets" list of a fixture type. */
class FixtureTypePresetManager : public ConsoleManager<FixtureTypePreset>
{
public:
    FixtureTypePresetManager();
    ~FixtureTypePresetManager() override;

    void onItemAdded (FixtureTypePreset*, juce::var) override {}

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FixtureTypePresetManager)
};
