#include "CommandManager.h"

LUMIVAR_IMPLEMENT_SINGLETON (CommandManager)

CommandManager::CommandManager()
    : ConsoleManager<Command> ("Command", "Command")
{
    // A command's name is its text: two alike commands keep the same name.
    allowDuplicateNiceNames = true;
}

CommandManager::~CommandManager() = default;
