/*
 * Sets up the singleton manager that holds the project's effects.
 */
#include "EffectManager.h"

LUMIVAR_IMPLEMENT_SINGLETON (EffectManager)

EffectManager::EffectManager()
    : ConsoleManager<Effect> ("Effect", "Effect", true)
{
}

EffectManager::~EffectManager() = default;
