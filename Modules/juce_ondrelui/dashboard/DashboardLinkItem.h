#pragma once

#include <juce_ondrelui/dashboard/DashboardTriggerItem.h>

namespace juce
{

/** A button that switches to another dashboard: its own trigger "Go". */
class DashboardLinkItem : public DashboardTriggerItem
{
public:
    DashboardLinkItem();
    ~DashboardLinkItem() override = default;

    TargetParameter* dashboardTarget = nullptr;
    BoolParameter* setInNative = nullptr;
    BoolParameter* setInClients = nullptr;
    Trigger* go = nullptr;

    String getTypeString() const override       { return "DashboardLinkItem"; }
    var getServerData() override;
    void onOwnTriggerFired (Trigger* t) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DashboardLinkItem)
};

} // namespace juce
