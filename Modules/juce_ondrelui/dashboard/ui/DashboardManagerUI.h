#pragma once

#include <juce_ondrelui/dashboard/ui/DashboardUI.h>
#include <juce_ondrelui/manager/ui/BaseManagerUI.h>

namespace juce
{

/** The strip of the "Dashboard" panel: the dashboards side by side, scrolled
    horizontally, with the shared "Edit Mode" and "Snapping" toggles in its
    right 100 pixels. */
class DashboardManagerUI : public BaseManagerUI<DashboardManager, Dashboard, DashboardUI>
{
public:
    explicit DashboardManagerUI (DashboardManager* manager);
    ~DashboardManagerUI() override;

    std::unique_ptr<BoolToggleUI> editModeUI, snappingUI;

    DashboardUI* createItemUI (Dashboard* d) override     { return new DashboardUI (d); }
    void placeViewport (Rectangle<int>& area) override;

    /** The base's colour with red, green and blue divided by 1.4. */
    static Colour darkenedBackground (Colour base);

private:
    JUCE_DECLARE_NON_COPYABLE (DashboardManagerUI)
};

} // namespace juce
