#pragma once

#include "Definitions/Common/ConsoleManager.h"
#include "VirtualButton.h"

/** The project's list of VirtualButton items ("VirtualButton"). */
class VirtualButtonManager : public ConsoleManager<VirtualButton>
{
public:
    VirtualButtonManager();
    ~VirtualButtonManager() override;

    LUMIVAR_DECLARE_SINGLETON (VirtualButtonManager)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VirtualButtonManager)
};
