/*
 * Sets up a fixture type's preset list so that adding a preset does not select it.
 */
#include "FixtureTypePresetManager.h"

using namespace juce;

FixtureTypePresetManager::FixtureTypePresetManager()
    : ConsoleManager<FixtureTypePreset> ("Presets", "FixtureTypePreset")
{
    selectItemOnAdd = false;
}

FixtureTypePresetManager::~FixtureTypePresetManager() = default;
