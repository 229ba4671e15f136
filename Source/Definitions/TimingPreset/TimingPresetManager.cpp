#include "TimingPresetManager.h"

LUMIVAR_IMPLEMENT_SINGLETON (TimingPresetManager)

TimingPresetManager::TimingPresetManager()
    : ConsoleManager<TimingPreset> ("TimingPreset", "TimingPreset", true)
{
    selectItemOnAdd = true;
    // Titles come from unique IDs; only an ID swap shows one twice, for a moment.
    allowDuplicateNiceNames = true;
}

void TimingPresetManager::onItemAdded (TimingPreset* item, juce::var)
{
    // A duplicate is inserted after its original, before its ID is known.
    // A load sorts once at the end of its batch.
    if (! isCurrentlyLoadingData)
        reorderItem (item);
}

TimingPresetManager::~TimingPresetManager() = default;
