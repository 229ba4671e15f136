#include "MapperManager.h"

LUMIVAR_IMPLEMENT_SINGLETON (MapperManager)

MapperManager::MapperManager()
    : ConsoleManager<Mapper> ("Mapper", "Mapper", true)
{
    // Titles come from unique IDs; only an ID swap shows one twice, for a moment.
    allowDuplicateNiceNames = true;
}

MapperManager::~MapperManager() = default;
