/*
 * Constructs the cuelist manager singleton, passing its names to ConsoleManager.
 */
#include "CuelistManager.h"

LUMIVAR_IMPLEMENT_SINGLETON (CuelistManager)

CuelistManager::CuelistManager()
    : ConsoleManager<Cuelist> ("Cuelist", "Cuelist", true)
{
}

CuelistManager::~CuelistManager() = default;
