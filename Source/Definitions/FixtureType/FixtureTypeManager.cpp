/*
 * Holds the fixture types, has a newly added one selected, and clears the main programmer on a
 * removal unless the list or project is being cleared or loaded.
 */
#include "FixtureTypeManager.h"
#include "FixtureTypeEngineHooks.h"

using namespace juce;

LUMIVAR_IMPLEMENT_SINGLETON (FixtureTypeManager)

FixtureTypeManager::FixtureTypeManager()
    : ConsoleManager<FixtureType> ("FixtureType", "FixtureType")
{
    selectItemOnAdd = true;
}

FixtureTypeManager::~FixtureTypeManager() = default;

void FixtureTypeManager::onItemRemoved (FixtureType*)
{
    if (isClearing || FixtureTypeEngineHooks::isProjectLoadingOrClearing())
        return;

    FixtureTypeEngineHooks::clearMainProgrammer();
}
