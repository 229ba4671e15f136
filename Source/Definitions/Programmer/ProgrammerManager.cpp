#include "ProgrammerManager.h"

LUMIVAR_IMPLEMENT_SINGLETON (ProgrammerManager)

ProgrammerManager::ProgrammerManager()
    : ConsoleManager<Programmer> ("Programmer", "Programmer")
{
}

ProgrammerManager::~ProgrammerManager() = default;
