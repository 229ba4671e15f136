#pragma once

#include <juce_ondrelui/dashboard/DashboardItemManager.h>

namespace juce
{

/** One board: its items and canvas, a password for web clients, and the
    listeners (the dashboard manager) its items' feedback goes on to. */
class Dashboard : public BaseItem,
                  public BaseManagerListener<DashboardItem>,
                  public DashboardFeedbackBroadcaster::FeedbackListener
{
public:
    Dashboard();
    ~Dashboard() override;

    class DashboardListener
    {
    public:
        virtual ~DashboardListener() = default;
        virtual void parameterFeedback (var data) = 0;
        virtual void dashboardFeedback (var data) = 0;
        /** The dashboard whose item list changed; null for the list of dashboards. */
        virtual void askForRefresh (Dashboard* d) = 0;

        /** The same, naming the dashboard the feedback comes from: a locked
            dashboard's feedback goes only to the clients that unlocked it. */
        virtual void parameterFeedbackFrom (Dashboard*, var data)     { parameterFeedback (data); }
        virtual void dashboardFeedbackFrom (Dashboard*, var data)     { dashboardFeedback (data); }
    };

    struct DashboardEvent
    {
        enum Type { EDITING_CHANGED };
        DashboardEvent (Type t, Dashboard* d) : type (t), dashboard (d) {}
        Type type;
        WeakReference<Inspectable> dashboard;
    };

    /** While the dashboard panel shows it; saved as "editing". */
    bool isBeingEdited = false;

    StringParameter* password = nullptr;
    BoolParameter* unlockOnce = nullptr;

    DashboardItemManager itemManager;

    QueuedNotifier<DashboardEvent> dashboardNotifier { 5 };

    void addDashboardListener (DashboardListener* l);
    /** Nothing while the dashboard is being destroyed. */
    void removeDashboardListener (DashboardListener* l);

    /** Posts an event when the value changes. */
    void setIsBeingEdited (bool value);

    /** Asks the listeners to refresh this dashboard (its list, or a group's on it, changed). */
    void requestRefresh();

    /** The dashboard as web clients read it. */
    var getServerData();

    var getJSONData (bool includeNonOverriden = false) override;
    void loadJSONDataInternal (var data) override;

    void parameterFeedback (var data) override;
    void dashboardFeedback (var data) override;

    void itemWasAdded (DashboardItem* item) override;
    void itemsWereAdded (Array<DashboardItem*> list) override;
    void itemWasRemoved (DashboardItem* item) override;
    void itemsWereRemoved (Array<DashboardItem*> list) override;

private:
    std::atomic<bool> dashboardBeingDestroyed { false };
    SafeListenerList<DashboardListener, true> dashboardListeners;

    /** While the project or this dashboard is emptied, nothing goes on. */
    bool forwardingSuspended() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Dashboard)
};

} // namespace juce
