#include "CommandManager.h"

LUMIVAR_IMPLEMENT_SINGLETON (CommandManager)

CommandManager::CommandManager()
    : ConsoleManager<Command> ("Command", "Command")
{
}

CommandManager::~CommandManager() = default;
