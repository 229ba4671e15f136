#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** The paged grid of virtual fader columns. So far it holds what the
    engine's posted refreshes call; its cells arrive with its panel.
    Message thread. */
class VirtualFaderColGrid : public juce::Component
{
public:
    VirtualFaderColGrid() = default;
    ~VirtualFaderColGrid() override;

    /** Made by its panel; the engine's refresh jobs reach only one that exists. */
    LUMIVAR_DECLARE_SINGLETON (VirtualFaderColGrid)

    /** Rebuilds the current page's cells; without cells, nothing. */
    void rebuildPage() {}
    /** The faders and rotaries of the page follow their values (always when forced). */
    void updateFaders (bool /*force*/) {}
    /** The page's button cells follow their state and colour (always when forced). */
    void updateButtons (bool /*force*/) {}

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VirtualFaderColGrid)
};
