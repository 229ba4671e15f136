/*
 * Keeps the project's dashboards and their shared settings, and links them to the web server and
 * the program's menus. The manager listens to each dashboard it is given; feedback is stamped with
 * a data type and passed to the registered senders, and a change to the list asks clients to
 * reload. "Send to Dashboard" runs in two halves that must agree on ids: one numbers the
 * dashboards in a menu, the other turns a chosen id back into a dashboard. Teardown undoes the
 * constructor's hooks and registrations before the server is deleted.
 */
#include "DashboardServer.h"

namespace juce
{

LUMIVAR_IMPLEMENT_SINGLETON (DashboardManager)

DashboardManager::DashboardManager()
    : BaseManager<Dashboard> ("Dashboards")
{
    hideInRemoteControl = true;
    defaultHideInRemoteControl = true;

    // The black given to the constructor is a placeholder: the real default is set from the four
    // floats, then resetValue makes the parameter start from it.
    auto colour = [this] (const String& name, std::array<float, 4> rgba)
    {
        auto* p = new ColorParameter (name, "Color for the tabs in the web view", Colours::black);
        p->setDefaultValue (Array<var> { (double) rgba[0], (double) rgba[1], (double) rgba[2], (double) rgba[3] }, false);
        p->resetValue (true);
        addControllable (p);
        return p;
    };
    auto width = [this] (const String& name)
    {
        auto* p = new FloatParameter (name, "Width for the border of tabs in the web view", 0, 0, Parameter::noMaximum);
        addControllable (p);
        return p;
    };

    editMode = addBoolParameter ("Edit Mode", "If checked, items are editable. If not, items are normally usable", true);
    snapping = addBoolParameter ("Snapping", "If checked, items are automatically aligned when dragging them closed to other ones", true);
    connectedClients = new IntParameter ("Connected Clients", "Number of clients connected to the web dashboard", 0);
    addControllable (connectedClients);
    connectedClients->setFeedbackOnly (true);

    tabsBGColor = colour ("Tabs BG Color", { 0.4f, 0.4f, 0.4f, 1.0f });
    tabsLabelColor = colour ("Tabs Label Color", { 0.8f, 0.8f, 0.8f, 1.0f });
    tabsBorderColor = colour ("Tabs Border Color", { 0.0f, 0.0f, 0.0f, 1.0f });
    tabsBorderWidth = width ("Tabs Border Width");
    tabsSelectedBGColor = colour ("Tabs Selected BG Color", { 1.0f, 0.57254905f, 0.18431373f, 1.0f });
    tabsSelectedLabelColor = colour ("Tabs Selected Label Color", { 0.0f, 0.0f, 0.0f, 1.0f });
    tabsSelectedBorderColor = colour ("Tabs Selected Border Color", { 0.0f, 0.0f, 0.0f, 1.0f });
    tabsSelectedBorderWidth = width ("Tabs Selected Border Width");

    installMenuExtensions();

    // The server receives this manager while its constructor is still running; the parameters
    // above already exist by then.
    server = std::make_unique<DashboardServer> (*this);
    addClientSender (server.get());
    // The callback looks the manager up at each call instead of capturing it, so a call made after
    // its deletion finds null and does nothing.
    if (auto* settings = ProjectSettings::getInstanceWithoutCreating())
        settings->applyServerSettings = []
        {
            if (auto* manager = DashboardManager::getInstanceWithoutCreating())
                manager->setupServer();
        };
}

DashboardManager::~DashboardManager()
{
    // Removes the hooks set by installMenuExtensions, so menus built from now on offer no
    // dashboard entries.
    ControllableUI::dashboardMenuExtension = {};
    GenericControllableContainerEditor::dashboardMenuExtension = {};
    OutlinerItemComponent::dashboardMenuExtension = {};

    // The base class still holds the dashboards at this point. Without this step they could call
    // back into a half-destroyed manager while they are taken down.
    for (auto* d : getItemsArray())
        d->removeDashboardListener (this);

    if (auto* settings = ProjectSettings::getInstanceWithoutCreating())
        settings->applyServerSettings = nullptr;
    // The server leaves the sender list before it is deleted; in the other order the list would
    // still name a dead object.
    removeClientSender (server.get());
    server.reset();

    clientSenders.clear();
    DashboardItemFactory::deleteInstance();
}

//==============================================================================
var DashboardManager::stamp (var data, const String& dataType)
{
    // The property is set on the caller's own object, not on a copy. A var that holds no object
    // passes through unchanged.
    if (auto* o = data.getDynamicObject())
        o->setProperty ("dataType", dataType);
    return data;
}

void DashboardManager::sendToClients (var message, const StringArray& excludedIds, const Dashboard* source)
{
    clientSenders.call ([&] (ClientSender& s) { s.sendToClients (message, excludedIds, source); });
}

void DashboardManager::parameterFeedback (var data)
{
    // Feedback with no known dashboard has a null source, which a sender must accept.
    parameterFeedbackFrom (nullptr, data);
}

void DashboardManager::dashboardFeedback (var data)
{
    dashboardFeedbackFrom (nullptr, data);
}

void DashboardManager::parameterFeedbackFrom (Dashboard* d, var data)
{
    if (! clientSenders.isEmpty())
        sendToClients (stamp (data, "feedback"), {}, d);
}

void DashboardManager::dashboardFeedbackFrom (Dashboard* d, var data)
{
    // Differs from parameter feedback only in its data type, by which a client can tell the two
    // apart.
    if (! clientSenders.isEmpty())
        sendToClients (stamp (data, "dashboardFeedback"), {}, d);
}

void DashboardManager::setupServer()
{
    server->setup();
}

Result DashboardManager::updateDashboardFiles()
{
    return server->installWebFiles();
}

void DashboardManager::askForRefresh (Dashboard* d)
{
    if (clientSenders.isEmpty())
        return;

    // Names one dashboard by its short name, or "*" when the request concerns no single dashboard,
    // as after one was added or removed.
    var message (new DynamicObject());
    message.getDynamicObject()->setProperty ("refresh", d != nullptr ? d->shortName : String ("*"));
    sendToClients (message);
}

void DashboardManager::setCurrentDashboard (Dashboard* d, bool setInClients, bool setInNative, const StringArray& excludedIds)
{
    if (d == nullptr)
        return;

    if (setInNative)
    {
        // The switch runs later on the message thread, when the dashboard may already be deleted.
        // The weak reference then reads null, and the manager and its panel callback are checked
        // again for the same reason.
        WeakReference<Inspectable> ref (d);
        MessageManager::callAsync ([ref]
        {
            auto* manager = DashboardManager::getInstanceWithoutCreating();
            if (auto* dashboard = dynamic_cast<Dashboard*> (ref.get()); dashboard != nullptr && manager != nullptr
                                                                           && manager->showDashboardInPanel)
                manager->showDashboardInPanel (dashboard);
        });
    }

    // Independent of the panel switch: this message is sent at once on the calling thread and does
    // not wait for the posted call.
    if (setInClients && ! clientSenders.isEmpty())
    {
        var message (new DynamicObject());
        message.getDynamicObject()->setProperty ("setDashboard", d->shortName);
        sendToClients (message, excludedIds);
    }
}

var DashboardManager::getServerData()
{
    var data (new DynamicObject());
    auto* o = data.getDynamicObject();
    o->setProperty ("dataType", "all");

    auto* app = JUCEApplicationBase::getInstance();
    o->setProperty ("appName", app != nullptr ? app->getApplicationName() : String ("Lumivar"));
    o->setProperty ("appVersion", app != nullptr ? app->getApplicationVersion() : String());
    o->setProperty ("osName", SystemStats::getOperatingSystemName());
    o->setProperty ("osType", (int) SystemStats::getOperatingSystemType());
    // No "computerName" nor "userName": every client reads this, before any password.

    if (auto* settings = ProjectSettings::getInstanceWithoutCreating())
    {
        if (settings->password->stringValue().isNotEmpty())
        {
            o->setProperty ("password", settings->password->stringValue());
            o->setProperty ("unlockOnce", settings->unlockOnce->boolValue());
        }
    }

    Array<var> list;
    forEachItem ([&list] (Dashboard* d) { list.add (d->getServerData()); });
    o->setProperty ("items", list.isEmpty() ? var() : var (list));
    return data;
}

//==============================================================================
void DashboardManager::onItemAdded (Dashboard* d, var)
{
    // While several items are handled together, the refresh is left to onItemsAdded, which asks
    // once for the whole list.
    d->addDashboardListener (this);
    if (! handlingSeveralItems)
        askForRefresh (nullptr);
}

void DashboardManager::onItemsAdded (Array<Dashboard*> list, var)
{
    for (auto* d : list)
        d->addDashboardListener (this);
    askForRefresh (nullptr);
}

void DashboardManager::onItemRemoved (Dashboard* d)
{
    d->removeDashboardListener (this);
    // Clearing the list also sends no refresh from here, so emptying a project does not produce
    // one message per dashboard.
    if (! handlingSeveralItems && ! isClearing)
        askForRefresh (nullptr);
}

void DashboardManager::onItemsRemoved (Array<Dashboard*> list)
{
    for (auto* d : list)
        d->removeDashboardListener (this);
    askForRefresh (nullptr);
}

//==============================================================================
bool DashboardManager::hasDataToSave()
{
    // A moved or zoomed view is enough to need saving, even with no dashboards.
    if (getNumItems() > 0 || viewOffset != Point<int>() || viewZoom != 1.0f)
        return true;

    // What the saved form would list under "parameters", without building it.
    const ScopedLock sl (controllables.getLock());
    // The first parameter with something to save settles the answer. Triggers are passed over
    // whatever they report.
    for (auto* c : controllables)
        if (c->type != Controllable::TRIGGER && c->hasDataToSave())
            return true;
    return false;
}

//==============================================================================
PopupMenu DashboardManager::getSendToDashboardMenu()
{
    PopupMenu menu;
    int index = 0;
    // The dashboard at index k gets id 10000 + k, so the third one is 10002. Ids stop at 19998, so
    // at most 9999 dashboards are listed and later ones are left out.
    for (auto* d : getItemsArray())
        if (firstDashboardMenuId + index <= lastDashboardMenuId)
            menu.addItem (firstDashboardMenuId + index++, d->niceName);

    if (index > 0)
        menu.addSeparator();
    menu.addItem (createDashboardMenuId, "Create new Dashboard");
    return menu;
}

bool DashboardManager::sendToDashboard (DashboardItemTarget* target, int menuId)
{
    // False leaves the id to the menu's other handling. Every return after this is true: the id
    // belongs to this menu even when nothing can be added.
    if (menuId != createDashboardMenuId && (menuId < firstDashboardMenuId || menuId > lastDashboardMenuId))
        return false;

    if (target == nullptr)
        return true;

    Dashboard* dashboard = nullptr;
    if (menuId != createDashboardMenuId)
    {
        // Resolved against the list as it is now; a dashboard removed meanwhile takes nothing.
        dashboard = getItemAt (menuId - firstDashboardMenuId);
        if (dashboard == nullptr)
            return true;
    }

    // The new item belongs to the caller, so it is held here until release() hands it to a
    // dashboard's list.
    std::unique_ptr<DashboardItem> item (target->makeDashboardItem());
    if (item == nullptr)
        return true;

    if (dashboard != nullptr)
    {
        dashboard->itemManager.addItem (item.release(), var(), true, true);
        return true;
    }

    // The new dashboard takes the item first: adding the dashboard is then the one undo step.
    auto newDashboard = std::make_unique<Dashboard>();
    // Passes false where the branch for an existing dashboard passes true, so that the item's own
    // addition is not a separate undo step.
    newDashboard->itemManager.addItem (item.release(), var(), false, true);
    addItem (newDashboard.release(), var(), true, true);
    return true;
}

// None of these callbacks captures the manager. Each looks it up when the menu is built or a
// choice is handled, so without a manager no entries are added and every id is refused.
void DashboardManager::installMenuExtensions()
{
    ControllableUI::dashboardMenuExtension.addEntries = [] (ControllableUI*, PopupMenu& menu)
    {
        if (auto* manager = DashboardManager::getInstanceWithoutCreating())
            menu.addSubMenu ("Send to Dashboard", manager->getSendToDashboardMenu());
    };
    ControllableUI::dashboardMenuExtension.handleResult = [] (ControllableUI* ui, int id)
    {
        auto* manager = DashboardManager::getInstanceWithoutCreating();
        return manager != nullptr && manager->sendToDashboard (ui->controllable.get(), id);
    };

    // Here the entries go straight into the editor's menu instead of a sub-menu. They are copied
    // one by one with their ids, so sendToDashboard recognises them as in the other menus.
    GenericControllableContainerEditor::dashboardMenuExtension.addEntries = [] (GenericControllableContainerEditor*, PopupMenu& menu)
    {
        if (auto* manager = DashboardManager::getInstanceWithoutCreating())
        {
            const auto entries = manager->getSendToDashboardMenu();
            for (PopupMenu::MenuItemIterator it (entries); it.next();)
                menu.addItem (it.getItem());
        }
    };
    GenericControllableContainerEditor::dashboardMenuExtension.handleResult = [] (GenericControllableContainerEditor* editor, int id)
    {
        auto* manager = DashboardManager::getInstanceWithoutCreating();
        return manager != nullptr && manager->sendToDashboard (editor->container.get(), id);
    };

    OutlinerItemComponent::dashboardMenuExtension.addEntries = [] (OutlinerItem*, PopupMenu& menu)
    {
        if (auto* manager = DashboardManager::getInstanceWithoutCreating())
            menu.addSubMenu ("Send to Dashboard", manager->getSendToDashboardMenu());
    };
    OutlinerItemComponent::dashboardMenuExtension.handleResult = [] (OutlinerItem* row, int id)
    {
        auto* manager = DashboardManager::getInstanceWithoutCreating();
        if (manager == nullptr || row == nullptr)
            return false;
        // A row's controllable takes precedence over its container. If both are gone,
        // sendToDashboard receives null: it still claims its own ids but adds nothing.
        if (auto* c = row->controllable.get())
            return manager->sendToDashboard (c, id);
        return manager->sendToDashboard (row->container.get(), id);
    };
}

} // namespace juce
