#include "LVPathPresetManager.h"

LUMIVAR_IMPLEMENT_SINGLETON (LVPathPresetManager)

LVPathPresetManager::LVPathPresetManager()
    : ConsoleManager<LVPathPreset> ("LVPathPreset", "LVPathPreset", true)
{
    selectItemOnAdd = true;
    // Titles come from unique IDs; only an ID swap shows one twice, for a moment.
    allowDuplicateNiceNames = true;
}

void LVPathPresetManager::onItemAdded (LVPathPreset* item, juce::var)
{
    // A load sorts once at the end of its batch.
    if (! isCurrentlyLoadingData)
        reorderItem (item);
}

LVPathPresetManager::~LVPathPresetManager() = default;
