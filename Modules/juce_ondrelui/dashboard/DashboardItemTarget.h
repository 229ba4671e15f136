#pragma once

namespace juce
{

class DashboardItem;

/** Everything that can be put on a dashboard makes its own item. */
class DashboardItemTarget
{
public:
    virtual ~DashboardItemTarget() = default;

    /** A new item for this object, owned by the caller; null while the object
        offers none (the dashboard items come with the dashboard). */
    virtual DashboardItem* makeDashboardItem()     { return nullptr; }
};

} // namespace juce
