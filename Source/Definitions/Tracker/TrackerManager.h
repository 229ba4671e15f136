#pragma once

#include "Definitions/Common/ConsoleManager.h"
#include "Tracker.h"

/** The project's list of trackers ("Tracker"), in ascending "ID" order, sorted
    again after every addition. */
class TrackerManager : public ConsoleManager<Tracker>
{
public:
    TrackerManager();
    ~TrackerManager() override;

    LUMIVAR_DECLARE_SINGLETON (TrackerManager)

    void onItemAdded (Tracker*, juce::var) override     { reorderItems(); }

    /** After a change of geometry (a fixture's "Position" or "Rotation", a
        channel's "Physical range"): every running tracker recomputes at the
        next cycle. */
    static void updateRunningTrackers();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrackerManager)
};
