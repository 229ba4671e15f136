#pragma once

#include <juce_ondrelui/dashboard/DashboardItem.h>

namespace juce
{

/** The items of one dashboard (or of one group) with that canvas's settings,
    whose changes go to web clients as dashboard-level feedback. Items are
    made by the dashboard item factory. */
class DashboardItemManager : public BaseManager<DashboardItem>,
                             public DashboardFeedbackBroadcaster
{
public:
    DashboardItemManager();
    ~DashboardItemManager() override;

    /** The inspector's "Add..." entries are numbered from here: the factory's
        menu lists every control of the project and must stay clear of the
        container menu's other entries ("Send to Dashboard" included). */
    static constexpr int factoryMenuBaseId = 1 << 24;

    Point2DParameter* canvasSize = nullptr;
    ColorParameter* bgColor = nullptr;
    FileParameter* bgImage = nullptr;
    FloatParameter* bgImageScale = nullptr;
    FloatParameter* bgImageAlpha = nullptr;

    /** Reports the canvas setting instead of the list's own reaction. */
    void onOwnParameterChanged (Parameter* p) override;

    /** Adds "items" (the items' web data in list order, null for none) to a dashboard's or group's object. */
    void fillServerData (var data);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DashboardItemManager)
};

} // namespace juce
