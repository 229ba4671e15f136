#pragma once

#include "Definitions/Common/ConsoleManager.h"
#include "VirtualFaderCol.h"

/** The project's list of VirtualFaderCol items ("VirtualFaderCol"). */
class VirtualFaderColManager : public ConsoleManager<VirtualFaderCol>
{
public:
    VirtualFaderColManager();
    ~VirtualFaderColManager() override;

    LUMIVAR_DECLARE_SINGLETON (VirtualFaderColManager)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VirtualFaderColManager)
};
