/*
 * Declares the singleton list that links take as the root for their target and that the panel
 * displays.
 */
#pragma once

#include "Definitions/Common/ConsoleManager.h"
#include "Multiplicator.h"

/** The project's list of Multiplicator items ("Multiplicators"). */
class MultiplicatorManager : public ConsoleManager<Multiplicator>
{
public:
    MultiplicatorManager();
    ~MultiplicatorManager() override;

    LUMIVAR_DECLARE_SINGLETON (MultiplicatorManager)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiplicatorManager)
};
