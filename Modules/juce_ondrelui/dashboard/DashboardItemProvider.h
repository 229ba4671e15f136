#pragma once

namespace juce
{

class DashboardItem;

/** Something that offers dashboard items of its own things in the canvas's
    "Add Item" menu: a sub-menu titled with its name, and the item of a chosen
    entry. The engine offers every control of the project as "Generic". */
class DashboardItemProvider
{
public:
    explicit DashboardItemProvider (const String& providerName) : dashboardProviderName (providerName) {}
    virtual ~DashboardItemProvider() = default;

    /** The sub-menu's title. */
    String dashboardProviderName;

    /** The entries, numbered from idOffset + 1. */
    virtual PopupMenu getDashboardCreationMenu (int idOffset) = 0;

    /** A new item, owned by the caller, for an id counted from the menu's
        offset; null for no entry. */
    virtual DashboardItem* createDashboardItem (int id) = 0;
};

} // namespace juce
