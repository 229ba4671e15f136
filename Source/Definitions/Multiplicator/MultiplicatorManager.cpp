/*
 * Names the project's multiplicator list and its item type, and defines its singleton.
 */
#include "MultiplicatorManager.h"

LUMIVAR_IMPLEMENT_SINGLETON (MultiplicatorManager)

MultiplicatorManager::MultiplicatorManager()
    : ConsoleManager<Multiplicator> ("Multiplicators", "Multiplicator")
{
}

MultiplicatorManager::~MultiplicatorManager() = default;
