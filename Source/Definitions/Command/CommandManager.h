#pragma once

#include "Definitions/Common/ConsoleManager.h"
#include "Command.h"

/** The project's list of Command items ("Command"). */
class CommandManager : public ConsoleManager<Command>
{
public:
    CommandManager();
    ~CommandManager() override;

    LUMIVAR_DECLARE_SINGLETON (CommandManager)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CommandManager)
};
