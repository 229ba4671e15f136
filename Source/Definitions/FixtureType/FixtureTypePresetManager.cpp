#include "FixtureTypePresetManager.h"

using namespace juce;

FixtureTypePresetManager::FixtureTypePresetManager()
    : BaseManager<FixtureTypePreset> ("Presets")
{
    itemTypeName = "FixtureTypePreset";
    selectItemOnAdd = false;
}

FixtureTypePresetManager::~FixtureTypePresetManager() = default;
