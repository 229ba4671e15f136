/*
 * Declares the panel that lists trackers through the generic manager UI, with a plain BaseItemUI
 * for each row.
 */
#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/manager/ui/BaseManagerShapeShifterUI.h>
#include "Tracker.h"

/** The "Trackers" panel: the project's trackers as a list. */
class TrackerManagerUI : public juce::BaseManagerShapeShifterUI<juce::BaseManager<Tracker>, Tracker, juce::BaseItemUI<Tracker>>
{
public:
    explicit TrackerManagerUI (const juce::String& contentName);
    ~TrackerManagerUI() override;

    /* Returns a new panel as a raw pointer, so the caller has to take ownership. */
    static TrackerManagerUI* create (const juce::String& contentName)     { return new TrackerManagerUI (contentName); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrackerManagerUI)
};
