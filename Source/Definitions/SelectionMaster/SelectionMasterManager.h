#pragma once

#include "Definitions/Common/ConsoleManager.h"
#include "SelectionMaster.h"

/** The project's list of SelectionMaster items ("SelectionMaster"). */
class SelectionMasterManager : public ConsoleManager<SelectionMaster>
{
public:
    SelectionMasterManager();
    ~SelectionMasterManager() override;

    LUMIVAR_DECLARE_SINGLETON (SelectionMasterManager)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SelectionMasterManager)
};
