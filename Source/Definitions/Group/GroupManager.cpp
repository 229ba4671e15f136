/*
 * Implements the shared group list and its singleton access.
 */
#include "GroupManager.h"

LUMIVAR_IMPLEMENT_SINGLETON (GroupManager)

GroupManager::GroupManager()
    : ConsoleManager<Group> ("Group", "Group", true)
{
}

GroupManager::~GroupManager() = default;
