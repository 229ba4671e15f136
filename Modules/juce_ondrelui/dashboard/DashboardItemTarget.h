#pragma once

namespace juce
{

class DashboardItem;

/** Everything that can be put on a dashboard makes its own item. */
class DashboardItemTarget
{
public:
    virtual ~DashboardItemTarget() = default;

    /** A new item for this object, owned by the caller: a trigger, parameter
        or container item of the object's kind (the dashboard item factory
        decides), null for an object that is neither a controllable nor a
        container. */
    virtual DashboardItem* makeDashboardItem();
};

} // namespace juce
