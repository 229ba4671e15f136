#pragma once

#include <juce_ondrelui/dashboard/DashboardItem.h>

namespace juce
{

/** Makes dashboard items: the nine kinds by type name (loading, pasting,
    undo), the add menu from the registered providers (provider k owns the
    ids from k * 10000 + 1), and the item a controllable or container makes
    of itself. */
class DashboardItemFactory : public Factory<DashboardItem>
{
public:
    DashboardItemFactory();
    ~DashboardItemFactory() override;

    LUMIVAR_DECLARE_SINGLETON (DashboardItemFactory)

    static constexpr int idsPerProvider = 10000;

    /** Not owned; the engine registers while it is built. */
    Array<DashboardItemProvider*> providers, secondProviders;

    void addProvider (DashboardItemProvider* p)         { providers.addIfNotAlreadyThere (p); }
    void removeProvider (DashboardItemProvider* p)      { providers.removeAllInstancesOf (p); secondProviders.removeAllInstancesOf (p); }

    void buildPopupMenu (int startId = 0) override;
    /** Built afresh for every request: the providers' entries follow the project. */
    PopupMenu getMenu (int startId = 0) override;
    DashboardItem* createFromMenuChoice (int result) override;
    void showMenuAndCreate (std::function<void (DashboardItem*)> returnFunc) override;

    /** The item of an object's kind: a trigger, an enumeration, a target, any
        other parameter, any other controllable, a container; null otherwise. */
    static DashboardItem* makeItemFor (DashboardItemTarget* t);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DashboardItemFactory)
};

} // namespace juce
