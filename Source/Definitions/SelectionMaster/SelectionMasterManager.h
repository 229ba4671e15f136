#pragma once

#include "Definitions/Common/ConsoleManager.h"
#include "SelectionMaster.h"

/** The project's list of selection masters ("SelectionMaster"), in ascending
    "ID" order, sorted again after every addition. */
class SelectionMasterManager : public ConsoleManager<SelectionMaster>
{
public:
    SelectionMasterManager();
    ~SelectionMasterManager() override;

    LUMIVAR_DECLARE_SINGLETON (SelectionMasterManager)

    void onItemAdded (SelectionMaster*, juce::var) override     { reorderItems(); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SelectionMasterManager)
};
