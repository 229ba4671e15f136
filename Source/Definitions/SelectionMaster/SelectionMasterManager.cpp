#include "SelectionMasterManager.h"

LUMIVAR_IMPLEMENT_SINGLETON (SelectionMasterManager)

SelectionMasterManager::SelectionMasterManager()
    : ConsoleManager<SelectionMaster> ("SelectionMaster", "SelectionMaster", true)
{
    // Titles come from unique IDs; only an ID swap shows one twice, for a moment.
    allowDuplicateNiceNames = true;
}

SelectionMasterManager::~SelectionMasterManager() = default;
