#include "GroupManager.h"

LUMIVAR_IMPLEMENT_SINGLETON (GroupManager)

GroupManager::GroupManager()
    : ConsoleManager<Group> ("Group", "Group")
{
}

GroupManager::~GroupManager() = default;
