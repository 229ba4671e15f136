#pragma once

#include "Definitions/Common/ConsoleManager.h"
#include "Programmer.h"

/** The project's list of Programmer items ("Programmer"). */
class ProgrammerManager : public ConsoleManager<Programmer>
{
public:
    ProgrammerManager();
    ~ProgrammerManager() override;

    LUMIVAR_DECLARE_SINGLETON (ProgrammerManager)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgrammerManager)
};
