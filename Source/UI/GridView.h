#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** A pool grid panel: one cell per numbered object of its kind. So far it
    holds what the engine's posted refreshes call; its cells arrive with the
    grid panels. Message thread. */
class GridView : public juce::Component
{
public:
    GridView() = default;
    ~GridView() override = default;

    /** Colours each cell by whether its object is running; without cells, nothing. */
    virtual void updateCellColors() {}

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridView)
};
