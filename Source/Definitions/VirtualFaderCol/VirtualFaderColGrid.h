#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <atomic>
#include <functional>

class LVEngine;

/** The paged grid of virtual fader columns. So far it holds what the
    engine's posted refreshes call, the page the columns' feedback and the
    page-0 addresses follow, and the page turns; its cells arrive with its
    panel. Made by the engine at start-up, headless too.

    Threads: message thread; goToPage from elsewhere is posted there. The
    current page is an atomic that any thread reads. */
class VirtualFaderColGrid : public juce::Component
{
public:
    VirtualFaderColGrid() = default;
    ~VirtualFaderColGrid() override;

    LUMIVAR_DECLARE_SINGLETON (VirtualFaderColGrid)

    /** Set by the engine; the feedback clear reads its sizes. */
    LVEngine* engine = nullptr;

    /** The most addresses one feedback clear sends, whatever the settings ask. */
    static constexpr int maxClearedAddresses = 10000;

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

    /** Shows page (1 at least): the page-0 feedback cleared before and after,
        the page rebuilt, then "/virtfaders/page". */
    void goToPage (int page);
    /** Page 1 without feedback (a project loads). */
    void showFirstPage()                    { currentPage = 1; rebuildPage(); }
    /** 0, then "", on every page-0 address of the grid's columns and their
        rotaries and buttons, as the engine's size settings give them. */
    void clearFeedback();

    /** Posts rebuildPage to the grid, if there is one when it runs. */
    static void postRebuildPage();

private:
    std::atomic<int> currentPage { 1 };

    /** Posts job to the grid when called off the message thread; true when posted. */
    static bool postIfElsewhere (std::function<void (VirtualFaderColGrid&)> job);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VirtualFaderColGrid)
};
