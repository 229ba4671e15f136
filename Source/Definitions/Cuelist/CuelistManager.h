#pragma once

#include "Definitions/Common/ConsoleManager.h"
#include "Cuelist.h"

/** The project's list of Cuelist items ("Cuelist"). */
class CuelistManager : public ConsoleManager<Cuelist>
{
public:
    CuelistManager();
    ~CuelistManager() override;

    LUMIVAR_DECLARE_SINGLETON (CuelistManager)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CuelistManager)
};
