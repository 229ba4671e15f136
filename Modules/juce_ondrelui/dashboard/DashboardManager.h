#pragma once

#include <juce_ondrelui/dashboard/Dashboard.h>
#include <juce_ondrelui/dashboard/DashboardItemFactory.h>
#include <juce_ondrelui/dashboard/DashboardTriggerItem.h>
#include <juce_ondrelui/dashboard/DashboardParameterItem.h>
#include <juce_ondrelui/dashboard/DashboardEnumParameterItem.h>
#include <juce_ondrelui/dashboard/DashboardTargetParameterItem.h>
#include <juce_ondrelui/dashboard/DashboardCCItem.h>
#include <juce_ondrelui/dashboard/DashboardGroupItem.h>
#include <juce_ondrelui/dashboard/DashboardCommentItem.h>
#include <juce_ondrelui/dashboard/DashboardLinkItem.h>
#include <juce_ondrelui/dashboard/DashboardIFrameItem.h>

namespace juce
{

class DashboardServer;

/** "Dashboards": the project's dashboards and the settings every board and
    web client shares. Saved under "dashboardManager", emptied with the
    project, kept out of the remote control, deleted with the engine.

    It listens to every dashboard and turns their feedback and refresh
    requests into messages for the web clients: each message goes, on the
    thread that produced it, to the registered client senders (the web
    server's connections); with none, nothing is built. */
class DashboardManager : public BaseManager<Dashboard>,
                         public Dashboard::DashboardListener
{
public:
    DashboardManager();
    ~DashboardManager() override;

    LUMIVAR_DECLARE_SINGLETON (DashboardManager)

    BoolParameter* editMode = nullptr;
    BoolParameter* snapping = nullptr;
    IntParameter* connectedClients = nullptr;
    ColorParameter* tabsBGColor = nullptr;
    ColorParameter* tabsLabelColor = nullptr;
    ColorParameter* tabsBorderColor = nullptr;
    FloatParameter* tabsBorderWidth = nullptr;
    ColorParameter* tabsSelectedBGColor = nullptr;
    ColorParameter* tabsSelectedLabelColor = nullptr;
    ColorParameter* tabsSelectedBorderColor = nullptr;
    FloatParameter* tabsSelectedBorderWidth = nullptr;

    /** Where the manager's messages for web clients go. Called on any thread
        with no lock of the dashboards held; a sender must not wait for the
        message thread. */
    class ClientSender
    {
    public:
        virtual ~ClientSender() = default;
        /** To every client but the excluded connection ids. */
        virtual void sendToClients (const var& message, const StringArray& excludedIds) = 0;
        /** The same for feedback of one dashboard (null: of none). */
        virtual void sendToClients (const var& message, const StringArray& excludedIds, const Dashboard* /*source*/)
        {
            sendToClients (message, excludedIds);
        }
    };

    void addClientSender (ClientSender* s)          { clientSenders.add (s); }
    void removeClientSender (ClientSender* s)       { clientSenders.remove (s); }

    /** Switches the dashboard shown: in the program's panel (posted to the
        message thread) and, with setInClients, on the web clients but the
        excluded ones. Null does nothing. */
    void setCurrentDashboard (Dashboard* d, bool setInClients, bool setInNative, const StringArray& excludedIds);

    /** Set by the dashboard panel: shows a dashboard; called on the message thread. */
    std::function<void (Dashboard*)> showDashboardInPanel;

    /** The information web clients load first ("dataType" "all"). */
    var getServerData();

    //==============================================================================
    // The web server (DashboardServer), run from the project's "Dashboard Settings".
    /** (Re)starts or stops it from the settings; message thread (posted there otherwise). */
    void setupServer();
    /** Installs the program's own web client ("Update Dashboard Files"). */
    Result updateDashboardFiles();
    DashboardServer& getServer()            { return *server; }

    //==============================================================================
    // "Send to Dashboard" in the menus of widgets, container editors and outliner rows.
    static constexpr int createDashboardMenuId = 9999;
    static constexpr int firstDashboardMenuId = 10000;
    static constexpr int lastDashboardMenuId = 19998;

    /** The dashboards by name, a separator, "Create new Dashboard". */
    PopupMenu getSendToDashboardMenu();
    /** True when the id is one of that menu's; then the object's item goes to
        the chosen dashboard, or to a new one, as one undo step. */
    bool sendToDashboard (DashboardItemTarget* target, int menuId);

    //==============================================================================
    /** Whether the saved form holds more than its defaults (the engine writes no key otherwise). */
    bool hasDataToSave();

    void parameterFeedback (var data) override;
    void dashboardFeedback (var data) override;
    void parameterFeedbackFrom (Dashboard* d, var data) override;
    void dashboardFeedbackFrom (Dashboard* d, var data) override;
    void askForRefresh (Dashboard* d) override;

    void onItemAdded (Dashboard* d, var) override;
    void onItemsAdded (Array<Dashboard*> list, var) override;
    void onItemRemoved (Dashboard* d) override;
    void onItemsRemoved (Array<Dashboard*> list) override;

private:
    SafeListenerList<ClientSender, true> clientSenders;

    std::unique_ptr<DashboardServer> server;

    void sendToClients (var message, const StringArray& excludedIds = {}, const Dashboard* source = nullptr);
    /** Sets "dataType" in place, or last. */
    static var stamp (var data, const String& dataType);

    void installMenuExtensions();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DashboardManager)
};

} // namespace juce
