#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <atomic>

/** The paged grid of virtual fader columns. So far it holds what the
    engine's posted refreshes call and the page the columns' feedback and the
    page-0 addresses follow; its cells arrive with its panel. Message thread,
    except the current page, which any thread reads. */
class VirtualFaderColGrid : public juce::Component
{
public:
    VirtualFaderColGrid() = default;
    ~VirtualFaderColGrid() override;

    /** Made by its panel; the engine's refresh jobs reach only one that exists. */
    LUMIVAR_DECLARE_SINGLETON (VirtualFaderColGrid)

    /** The page shown, 1 or more. */
    int getCurrentPage() const noexcept     { return currentPage.load(); }
    /** The grid's current page, or page 1 while there is no grid. Any thread. */
    static int getShownPage();

    /** Rebuilds the current page's cells; without cells, nothing. */
    void rebuildPage() {}
    /** The faders and rotaries of the page follow their values (always when forced). */
    void updateFaders (bool /*force*/) {}
    /** The page's button cells follow their state and colour (always when forced). */
    void updateButtons (bool /*force*/) {}

    /** Posts rebuildPage to the grid, if there is one when it runs. */
    static void postRebuildPage();

private:
    std::atomic<int> currentPage { 1 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VirtualFaderColGrid)
};
