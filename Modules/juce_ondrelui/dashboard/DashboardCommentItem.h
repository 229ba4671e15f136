/*
 * Declares the text item, whose look is held in settings and sent to web clients as part of its
 * server data.
 */
#pragma once

#include <juce_ondrelui/dashboard/DashboardItem.h>

namespace juce
{

/** A text on the dashboard. */
class DashboardCommentItem : public DashboardItem
{
public:
    DashboardCommentItem();
    ~DashboardCommentItem() override = default;

    // The three settings are created by the constructor through addSetting() and are null only
    // until then.
    StringParameter* text = nullptr;
    FloatParameter* size = nullptr;
    FloatParameter* bgAlpha = nullptr;

    String getTypeString() const override       { return "DashboardCommentItem"; }
    var getServerData() override;
    DashboardItemUI* createUI() override;
    var getFeedbackData (Parameter* p) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DashboardCommentItem)
};

} // namespace juce
