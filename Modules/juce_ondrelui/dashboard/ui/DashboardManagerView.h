#pragma once

#include <juce_ondrelui/dashboard/ui/DashboardManagerUI.h>
#include <juce_ondrelui/dashboard/ui/DashboardItemManagerUI.h>

namespace juce
{

/** The "Dashboard" panel: the strip of dashboards over the canvas of the one
    shown. It follows the selection (a dashboard selected anywhere is shown),
    drops the canvas when its dashboard is removed, and shows what the
    dashboard manager asks for (a web client, a link's "Go"). The dashboard
    shown carries isBeingEdited. */
class DashboardManagerView : public ShapeShifterContentComponent,
                             public InspectableSelectionManager::AsyncListener,
                             public BaseManagerListener<Dashboard>
{
public:
    DashboardManagerView (const String& contentName, DashboardManager* manager);
    ~DashboardManagerView() override;

    static constexpr int stripHeight = 40;

    DashboardManagerUI managerUI;
    std::unique_ptr<DashboardItemManagerUI> currentCanvas;
    WeakReference<Inspectable> currentDashboard;

    Dashboard* getCurrentDashboard() const      { return dynamic_cast<Dashboard*> (currentDashboard.get()); }

    /** Shows the dashboard, or none. */
    void setCurrentDashboard (Dashboard* d);

    /** The panel's maker for the panel catalogue; null without dashboards. */
    static ShapeShifterContent* create (const String& contentName);
    /** The first open "Dashboard" panel, or null. */
    static DashboardManagerView* findOpenPanel();

    void resized() override;

    void newMessage (const InspectableSelectionManager::SelectionEvent& e) override;
    void itemWasRemoved (Dashboard* d) override;
    void itemsWereRemoved (Array<Dashboard*> list) override;

private:
    WeakReference<Inspectable> managerRef;
    InspectableSelectionManager* selectionManager = nullptr;

    /** The first flagged dashboard, else the first one. */
    Dashboard* findDashboardToShow();
    /** Removal may be told on another thread: the switch is made on the message thread. */
    void dropDashboardIfCurrent (Dashboard* d);

    JUCE_DECLARE_NON_COPYABLE (DashboardManagerView)
};

} // namespace juce
