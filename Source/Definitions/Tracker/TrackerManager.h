#pragma once

#include "Definitions/Common/ConsoleManager.h"
#include "Tracker.h"

/** The project's list of Tracker items ("Tracker"). */
class TrackerManager : public ConsoleManager<Tracker>
{
public:
    TrackerManager();
    ~TrackerManager() override;

    LUMIVAR_DECLARE_SINGLETON (TrackerManager)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrackerManager)
};
