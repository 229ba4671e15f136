#include "SelectionMasterManager.h"

LUMIVAR_IMPLEMENT_SINGLETON (SelectionMasterManager)

SelectionMasterManager::SelectionMasterManager()
    : ConsoleManager<SelectionMaster> ("SelectionMaster", "SelectionMaster")
{
}

SelectionMasterManager::~SelectionMasterManager() = default;
