#pragma once

#include <juce_ondrelui/dashboard/DashboardItem.h>

namespace juce
{

/** A web page shown by web clients; the program's canvas shows nothing of it. */
class DashboardIFrameItem : public DashboardItem
{
public:
    explicit DashboardIFrameItem (var params = var());
    ~DashboardIFrameItem() override = default;

    static constexpr const char* defaultURL = "about:blank";

    StringParameter* url = nullptr;

    String getTypeString() const override       { return "IFrame"; }
    var getServerData() override;
    var getFeedbackData (Parameter* p) override;
    /** Web clients alone show it: the canvas keeps no view for it. */
    DashboardItemUI* createUI() override        { return nullptr; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DashboardIFrameItem)
};

} // namespace juce
