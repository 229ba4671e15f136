#include "LVPathPresetManager.h"

LUMIVAR_IMPLEMENT_SINGLETON (LVPathPresetManager)

LVPathPresetManager::LVPathPresetManager()
    : ConsoleManager<LVPathPreset> ("LVPathPreset", "LVPathPreset")
{
}

LVPathPresetManager::~LVPathPresetManager() = default;
