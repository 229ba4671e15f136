#pragma once

#include <juce_ondrelui/dashboard/DashboardItemManager.h>

namespace juce
{

/** A framed group with its own item list. The group passes its items'
    feedback on as its own, and a change of its list asks for a refresh of
    its dashboard, so web clients follow nested items as they follow the
    dashboard's own. */
class DashboardGroupItem : public DashboardItem,
                           public DashboardFeedbackBroadcaster::FeedbackListener,
                           public BaseManagerListener<DashboardItem>
{
public:
    DashboardGroupItem();
    ~DashboardGroupItem() override;

    DashboardItemManager itemManager;

    FloatParameter* borderWidth = nullptr;
    ColorParameter* borderColor = nullptr;
    ColorParameter* bgColor = nullptr;

    String getTypeString() const override       { return "DashboardGroupItem"; }
    var getServerData() override;
    DashboardItemUI* createUI() override;
    var getJSONData (bool includeNonOverriden = false) override;
    void loadItemData (var data) override;
    /** Into the group's own list; true in every case. */
    bool paste() override;

    void parameterFeedback (var data) override;
    void dashboardFeedback (var data) override;

    void itemWasAdded (DashboardItem* item) override;
    void itemsWereAdded (Array<DashboardItem*> list) override;
    void itemWasRemoved (DashboardItem* item) override;
    void itemsWereRemoved (Array<DashboardItem*> list) override;

private:
    bool forwardingSuspended() const;
    void listListChanged();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DashboardGroupItem)
};

} // namespace juce
