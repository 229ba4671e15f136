/*
 * Defines the stamp list singleton, leaving list behaviour to ConsoleManager.
 */
#include "StampManager.h"

LUMIVAR_IMPLEMENT_SINGLETON (StampManager)

StampManager::StampManager()
    : ConsoleManager<Stamp> ("Stamp", "Stamp", true)
{
}

StampManager::~StampManager() = default;
