#include "Command.h"

const ConsoleItemKind Command::kind { "Command" };

Command::Command (juce::var params)
    : ConsoleItem (params, kind)
{
}

Command::~Command() = default;
