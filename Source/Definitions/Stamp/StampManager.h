#pragma once

#include "Definitions/Common/ConsoleManager.h"
#include "Stamp.h"

/** The project's list of stamps ("Stamp"), in ascending "ID" order. */
class StampManager : public ConsoleManager<Stamp>
{
public:
    StampManager();
    ~StampManager() override;

    LUMIVAR_DECLARE_SINGLETON (StampManager)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StampManager)
};
