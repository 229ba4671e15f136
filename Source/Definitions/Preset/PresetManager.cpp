/*
 * Sets up the preset list singleton; sorting sits in the header.
 */
#include "PresetManager.h"

LUMIVAR_IMPLEMENT_SINGLETON (PresetManager)

PresetManager::PresetManager()
    : ConsoleManager<Preset> ("Preset", "Preset", true)
{
}

PresetManager::~PresetManager() = default;
