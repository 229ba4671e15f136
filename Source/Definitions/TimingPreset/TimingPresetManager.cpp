#include "TimingPresetManager.h"

LUMIVAR_IMPLEMENT_SINGLETON (TimingPresetManager)

TimingPresetManager::TimingPresetManager()
    : ConsoleManager<TimingPreset> ("TimingPreset", "TimingPreset", true)
{
    selectItemOnAdd = true;
}

TimingPresetManager::~TimingPresetManager() = default;
