#pragma once

#include "Definitions/Common/ConsoleManager.h"
#include "FixtureType.h"

/** The project's single list of fixture types, saved under "fixtureType";
    the root of every fixture's "Fixture type" target. */
class FixtureTypeManager : public ConsoleManager<FixtureType>
{
public:
    FixtureTypeManager();
    ~FixtureTypeManager() override;

    LUMIVAR_DECLARE_SINGLETON (FixtureTypeManager)

    void onItemAdded (FixtureType*, juce::var) override {}
    void onOwnParameterChanged (juce::Parameter*) override {}
    /** Outside loading and clearing, a removed type clears the main programmer. */
    void onItemRemoved (FixtureType* item) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FixtureTypeManager)
};
