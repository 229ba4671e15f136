#include "MapperManager.h"

LUMIVAR_IMPLEMENT_SINGLETON (MapperManager)

MapperManager::MapperManager()
    : ConsoleManager<Mapper> ("Mapper", "Mapper", true)
{
}

MapperManager::~MapperManager() = default;
