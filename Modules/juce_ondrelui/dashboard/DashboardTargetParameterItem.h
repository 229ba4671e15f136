#pragma once

#include <juce_ondrelui/dashboard/DashboardParameterItem.h>

namespace juce
{

/** The item of a target parameter, with how its target is named. */
class DashboardTargetParameterItem : public DashboardParameterItem
{
public:
    explicit DashboardTargetParameterItem (TargetParameter* t = nullptr);
    ~DashboardTargetParameterItem() override = default;

    BoolParameter* showFullAddress = nullptr;
    BoolParameter* showParentName = nullptr;
    IntParameter* parentLabelLevel = nullptr;
    BoolParameter* showLearnButton = nullptr;

    String getTypeString() const override       { return "DashboardTargetParameterItem"; }
    var getServerData() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DashboardTargetParameterItem)
};

} // namespace juce
