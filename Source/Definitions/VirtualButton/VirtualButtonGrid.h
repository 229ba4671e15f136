#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** The paged grid of virtual buttons. So far it holds what the engine's
    posted refreshes call; its cells arrive with its panel. Message thread. */
class VirtualButtonGrid : public juce::Component
{
public:
    VirtualButtonGrid() = default;
    ~VirtualButtonGrid() override;

    /** Made by its panel; the engine's refresh jobs reach only one that exists. */
    LUMIVAR_DECLARE_SINGLETON (VirtualButtonGrid)

    /** Rebuilds the current page's cells; without cells, nothing. */
    void rebuildPage() {}
    /** The page's cells follow their state and colour (always when forced). */
    void updateButtons (bool /*force*/) {}

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VirtualButtonGrid)
};
