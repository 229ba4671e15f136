/*
 * Checks the list of dashboards without its server: its settings, the item factory, the menus that
 * send a control to a dashboard, and the saved form. A test builds a world with an engine, acts
 * through the same entry points a menu choice or a command uses, then looks at the live objects or
 * at the JSON of a saved document. The dashboards sit in a singleton that lives with the world, so
 * the world has to be the first local of a test. Containers that a test adds to the engine itself
 * live on the stack and are taken out again before the test ends.
 */
#include "DashboardFixtures.h"
#include "../engine/EngineFixture.h"
#include "helpers/MenuDescription.h"
#include "helpers/WidgetCleanup.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    // Keeps the order of the container's controllables, so comparing the result with a fixed list
    // checks the order as well as the names. Callers drop "enabled" where its presence is not the
    // point.
    StringArray dashboardParameterNames (ControllableContainer& c)
    {
        StringArray names;
        for (auto* p : c.controllables)
            names.add (p->niceName);
        return names;
    }

    /** The "Send to Dashboard" submenu of a menu, as text. */
    String sendMenuOf (const PopupMenu& menu)
    {
        // The flag makes the iterator descend into submenus, so the entry is found at any depth;
        // the first one that has a submenu wins.
        for (PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().text == "Send to Dashboard" && it.getItem().subMenu != nullptr)
                return describe (*it.getItem().subMenu);
        return "<none>";
    }

    // Goes through a real save and parse, so it returns what a project file would hold. The result
    // is void when the manager wrote no key. The check is an EXPECT because gtest's ASSERT macros
    // return without a value and do not compile in a function that returns one.
    var savedDashboards (EngineWorld& world, const String& name)
    {
        const File f = world.file (name);
        EXPECT_TRUE (world.engine.saveDocument (f).wasOk());
        return JSON::parse (f)["dashboardManager"];
    }
}

TEST (DashboardManager, OneHiddenListWithItsSharedSettings)
{
    DashboardWorld w;
    auto* dm = w.dashboards;
    EXPECT_EQ (dm, DashboardManager::getInstance());
    EXPECT_EQ (dm->niceName, "Dashboards");
    EXPECT_EQ (dm->parentContainer.get(), &w.main.engine);
    EXPECT_TRUE (dm->hideInRemoteControl);
    EXPECT_FALSE (JSON::toString (w.main.engine.getOSCQueryData()).contains ("/dashboardManager"));

    const StringArray expected { "Edit Mode", "Snapping", "Connected Clients", "Tabs BG Color", "Tabs Label Color",
                                 "Tabs Border Color", "Tabs Border Width", "Tabs Selected BG Color", "Tabs Selected Label Color",
                                 "Tabs Selected Border Color", "Tabs Selected Border Width" };
    StringArray names = dashboardParameterNames (*dm);
    names.removeString ("enabled");
    EXPECT_EQ (names, expected);
    EXPECT_TRUE (dm->editMode->boolValue());
    EXPECT_TRUE (dm->connectedClients->feedbackOnly);
    EXPECT_EQ (dm->tabsSelectedBGColor->getColor(), Colour (255, 146, 47));

    // A dashboard and its canvas.
    auto* d = w.dashboard;
    EXPECT_EQ (d->getTypeString(), "BaseItem");
    EXPECT_TRUE (dashboardParameterNames (*d).contains ("Password"));
    EXPECT_TRUE (dashboardParameterNames (*d).contains ("Unlock Only Once"));
    // Unlike the manager's list above, "enabled" is not stripped here: a dashboard must not have
    // it at all.
    EXPECT_FALSE (dashboardParameterNames (*d).contains ("enabled"));
    auto& im = d->itemManager;
    EXPECT_EQ (im.parentContainer.get(), d);
    // The size is off by default but can be switched on; 1200 by 800 is what it holds meanwhile.
    EXPECT_FALSE (im.canvasSize->enabled);
    EXPECT_TRUE (im.canvasSize->canBeDisabled);
    EXPECT_EQ (im.canvasSize->x, 1200.0f);
    EXPECT_EQ (im.canvasSize->y, 800.0f);
    EXPECT_EQ (im.bgColor->getColor(), Colours::transparentBlack);
    StringArray canvasNames = dashboardParameterNames (im);
    canvasNames.removeString ("enabled");
    // The parentheses around the list keep the preprocessor from splitting the macro's arguments
    // at the commas inside the braces.
    EXPECT_EQ (canvasNames, (StringArray { "Canvas Size", "Background Color", "Background Image", "Background Image Scale",
                                           "Background Image Alpha", "Snap Grid Mode", "Show Snap Grid", "Snap Grid Size" }));
}

TEST (DashboardManager, FactoryKnowsTheNineKindsByTypeName)
{
    DashboardWorld w;
    auto* f = DashboardItemFactory::getInstance();
    ASSERT_NE (f, nullptr);

    StringArray types;
    for (auto* def : f->definitions)
        types.add (def->type);
    // An exact comparison: adding, renaming or moving a kind in the factory fails here. These
    // names are also what saved items carry as "type", so renaming one affects existing projects.
    EXPECT_EQ (types, (StringArray { "DashboardTriggerItem", "DashboardParameterItem", "DashboardTargetParameterItem",
                                     "DashboardEnumParameterItem", "DashboardCCItem", "DashboardGroupItem",
                                     "DashboardCommentItem", "DashboardLinkItem", "IFrame" }));

    // Each made kind reports its own type name.
    for (auto& type : types)
    {
        // The factory hands over a bare pointer and no manager takes the item, so the test owns
        // it.
        std::unique_ptr<DashboardItem> item (f->createByType (type));
        ASSERT_NE (item, nullptr) << type;
        EXPECT_EQ (item->getTypeString(), type);
    }

    // The one kind whose type name is not its class name. Data has to say "IFrame"; the class name
    // is refused like any unknown type.
    std::unique_ptr<DashboardItem> frame (f->createByType ("IFrame"));
    EXPECT_NE (dynamic_cast<DashboardIFrameItem*> (frame.get()), nullptr);
    EXPECT_EQ (f->createByType ("DashboardIFrameItem"), nullptr);
    EXPECT_TRUE (w.log.anyLineContains ("Type DashboardIFrameItem does not exist for this manager."));

    // A plain item is the list's default.
    auto* plain = w.dashboard->itemManager.addItem (nullptr, var(), false);
    ASSERT_NE (plain, nullptr);
    EXPECT_EQ (plain->niceName, "Item");
    EXPECT_EQ (plain->getTypeString(), "BaseItem");
}

TEST (DashboardManager, AddMenuComesFromTheProvidersWithTheirOwnIdRanges)
{
    DashboardWorld w;
    auto* f = DashboardItemFactory::getInstance();

    f->buildPopupMenu (0);
    const String menu = describe (f->menu);
    EXPECT_TRUE (menu.startsWith ("Generic[")) << menu;
    // Parameter items are not offered by kind, they are made by choosing a parameter, as below.
    EXPECT_FALSE (menu.contains ("DashboardParameterItem"));

    EXPECT_EQ (f->createFromMenuChoice (-1), nullptr);
    EXPECT_EQ (f->createFromMenuChoice (10005), nullptr);

    // The chooser's id of /box/level makes that parameter's item.
    ControllableChooserPopupMenu chooser (&w.main.engine, 0);
    int levelId = 0;
    for (int i = 0; i < chooser.controllableList.size(); ++i)
        if (chooser.controllableList[i].get() == w.level)
            levelId = i + 1;
    // Still 0 if the parameter was not in the list at all.
    ASSERT_GT (levelId, 0);
    std::unique_ptr<DashboardItem> made (f->createFromMenuChoice (levelId));
    auto* item = dynamic_cast<DashboardParameterItem*> (made.get());
    ASSERT_NE (item, nullptr);
    EXPECT_EQ (item->parameter.get(), w.level);
}

TEST (DashboardManager, InspectorAddMenuOfThousandsOfControlsNeverLandsOnADashboard)
{
    DashboardWorld w;
    WidgetCleanup cleanup;

    // Enough controls that the manager's own numbering (from 1101) would pass 10000.
    ControllableContainer crowd ("Crowd");
    // Numbered from 1101, the last of 9000 entries would have the id 1101 + 8999 = 10100 or more,
    // while ids from 10000 on stand for dashboards.
    for (int i = 0; i < 9000; ++i)
        crowd.addControllable (new FloatParameter ("P" + String (i), "", 0.0));
    w.main.engine.addChildContainer (&crowd, false);
    auto* last = crowd.controllables.getLast();

    // With two dashboards the ids 10000 and 10001 both name one, so a misread id could also land
    // here.
    auto* other = w.dashboards->addItem (nullptr, var(), false);
    std::unique_ptr<InspectableEditor> made (w.dashboard->itemManager.getEditor (true));
    auto* editor = dynamic_cast<GenericControllableContainerEditor*> (made.get());
    ASSERT_NE (editor, nullptr);

    int lastId = 0;
    const auto menu = editor->createContextMenu();
    for (PopupMenu::MenuItemIterator it (menu, true); it.next();)
    {
        auto& entry = it.getItem();
        // Submenus are skipped, as a container could carry the same text as the control.
        if (entry.text == last->niceName && entry.subMenu == nullptr)
            lastId = entry.itemID;
    }
    // Above the end of the dashboard range, so the id cannot be read as "send to dashboard number
    // n".
    ASSERT_GT (lastId, (int) GenericControllableContainerEditor::dashboardMenuEndId);

    editor->handleContextMenuResult (lastId);
    ASSERT_EQ (w.dashboard->itemManager.getNumItems(), 1);
    auto* added = dynamic_cast<DashboardParameterItem*> (w.dashboard->itemManager.getItemAt (0));
    ASSERT_NE (added, nullptr);
    EXPECT_EQ (added->parameter.get(), last);
    // Together with the count below: the choice neither went to the second dashboard nor created a
    // third.
    EXPECT_EQ (other->itemManager.getNumItems(), 0);
    EXPECT_EQ (w.dashboards->getNumItems(), 2);

    // The item refers to a parameter of the crowd, so it goes before the crowd leaves the engine.
    w.dashboard->itemManager.clear();
    w.main.engine.removeChildContainer (&crowd);
}

TEST (DashboardManager, SendToDashboardFromWidgetsEditorsAndOutlinerRows)
{
    DashboardWorld w;
    WidgetCleanup cleanup;
    // The fixture's own dashboard goes, which leaves the create entry alone in the menu. From here
    // on dashboards are reached through the list, not through the fixture's pointer.
    w.dashboards->clear();

    std::unique_ptr<ControllableUI> ui (w.level->createWidget());
    ASSERT_NE (ui, nullptr);
    EXPECT_EQ (sendMenuOf (ui->createContextMenu()), "Create new Dashboard:9999");

    // A new dashboard with the item, as one undo step.
    ui->handleContextMenuResult (DashboardManager::createDashboardMenuId);
    ASSERT_EQ (w.dashboards->getNumItems(), 1);
    auto* created = w.dashboards->getItemAt (0);
    ASSERT_EQ (created->itemManager.getNumItems(), 1);
    EXPECT_EQ (created->itemManager.getItemAt (0)->getTypeString(), "DashboardParameterItem");
    // A single undo has to take back both the dashboard and its item; two steps would leave an
    // empty dashboard behind.
    ASSERT_TRUE (w.undo().undo());
    EXPECT_EQ (w.dashboards->getNumItems(), 0);
    ASSERT_TRUE (w.undo().redo());
    ASSERT_EQ (w.dashboards->getNumItems(), 1);
    // Looked up again instead of using the earlier pointer, whose dashboard the undo took out of
    // the list.
    EXPECT_EQ (w.dashboards->getItemAt (0)->itemManager.getNumItems(), 1);

    // An existing dashboard takes it; an index past the list does nothing.
    EXPECT_EQ (sendMenuOf (ui->createContextMenu()), "Dashboard:10000 - Create new Dashboard:9999");
    // An id is 10000 plus the dashboard's index, so 10000 is the first one and 10003 below asks
    // for index 3 in a list of one.
    ui->handleContextMenuResult (10000);
    // This reference outlives the undo below, because that undo takes back the second item and not
    // the dashboard.
    auto& items = w.dashboards->getItemAt (0)->itemManager;
    EXPECT_EQ (items.getNumItems(), 2);
    ASSERT_TRUE (w.undo().undo());
    EXPECT_EQ (items.getNumItems(), 1);
    ui->handleContextMenuResult (10003);
    EXPECT_EQ (items.getNumItems(), 1);
    EXPECT_EQ (w.dashboards->getNumItems(), 1);

    // A container editor's "Create new Dashboard" makes a container item.
    std::unique_ptr<InspectableEditor> made (w.box.getEditor (true));
    auto* editor = dynamic_cast<GenericControllableContainerEditor*> (made.get());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (sendMenuOf (editor->createContextMenu()), "Dashboard:10000 - Create new Dashboard:9999");
    editor->handleContextMenuResult (GenericControllableContainerEditor::createDashboardMenuId);
    ASSERT_EQ (w.dashboards->getNumItems(), 2);
    auto* ccItem = dynamic_cast<DashboardCCItem*> (w.dashboards->getItemAt (1)->itemManager.getItemAt (0));
    ASSERT_NE (ccItem, nullptr);
    EXPECT_EQ (ccItem->container.get(), &w.box);

    // An outliner row of a trigger.
    OutlinerItem row (WeakReference<Controllable> (w.go), false, false);
    // Index 1 is the dashboard the editor has just created. It already holds the container item,
    // so the trigger's item comes second.
    ASSERT_TRUE (OutlinerItemComponent::dashboardMenuExtension.handleResult (&row, 10001));
    auto* triggerItem = dynamic_cast<DashboardTriggerItem*> (w.dashboards->getItemAt (1)->itemManager.getItemAt (1));
    ASSERT_NE (triggerItem, nullptr);
    EXPECT_EQ (triggerItem->trigger.get(), w.go);
    // An id outside the dashboard range is reported as not handled.
    EXPECT_FALSE (OutlinerItemComponent::dashboardMenuExtension.handleResult (&row, 20000));
}

// An item bound to a parameter saves its address as "controllable"; once the parameter is gone it
// saves the same address as "ghostAddress" and binds again when a control returns there. Three
// saves follow it through bound, unbound and bound again.
TEST (DashboardManager, SavedItemKeepsItsGhostAcrossDeletionAndUndo)
{
    EngineWorld world;
    BaseManager<DashboardThing> things ("Things");
    world.engine.addChildContainer (&things, false);
    auto* thing = things.addItem (nullptr, var(), false);
    // Copied now, because the parameter is gone once its thing has been removed.
    const String address = thing->level->getControlAddress();

    auto* dm = DashboardManager::getInstance();
    EXPECT_TRUE (dm->sendToDashboard (thing->level, DashboardManager::createDashboardMenuId));

    var saved = savedDashboards (world, "one.vesk");
    ASSERT_EQ (saved["items"].size(), 1);
    var item = saved["items"][0]["itemManager"]["items"][0];
    EXPECT_EQ (item["type"].toString(), "DashboardParameterItem");
    EXPECT_EQ (item["controllable"].toString(), address);

    // The level goes with its thing; undo brings another at the same address.
    things.removeItem (thing, true);
    item = savedDashboards (world, "two.vesk")["items"][0]["itemManager"]["items"][0];
    EXPECT_FALSE (item.hasProperty ("controllable"));
    EXPECT_EQ (item["ghostAddress"].toString(), address);

    ASSERT_TRUE (UndoMaster::getInstance()->undo());
    item = savedDashboards (world, "three.vesk")["items"][0]["itemManager"]["items"][0];
    EXPECT_EQ (item["controllable"].toString(), address);
    // Compared with the level found in the list now: the pointer taken at the start belongs to the
    // thing that was removed.
    auto* bound = dynamic_cast<DashboardParameterItem*> (dm->getItemAt (0)->itemManager.getItemAt (0));
    ASSERT_NE (bound, nullptr);
    EXPECT_EQ (bound->parameter.get(), things.getItemAt (0)->level);

    // Loading binds by address.
    ASSERT_TRUE (world.engine.loadDocumentNoCheck (world.file ("three.vesk")).wasOk());
    ASSERT_EQ (things.getNumItems(), 1);
    auto* loaded = dynamic_cast<DashboardParameterItem*> (dm->getItemAt (0)->itemManager.getItemAt (0));
    ASSERT_NE (loaded, nullptr);
    EXPECT_EQ (loaded->parameter.get(), things.getItemAt (0)->level);

    // The items go while their targets still exist, and the list on the stack leaves the engine
    // last.
    dm->clear();
    things.clear();
    world.engine.removeChildContainer (&things);
}

TEST (DashboardManager, SavedFormAndLoadingSkipUnknownTypes)
{
    EngineWorld world;
    auto* dm = DashboardManager::getInstance();

    // Nothing but defaults: no key.
    const File empty = world.file ("empty.vesk");
    ASSERT_TRUE (world.engine.saveDocument (empty).wasOk());
    EXPECT_FALSE (JSON::parse (empty).hasProperty ("dashboardManager"));

    // The unknown type stands first on purpose: the entry after it must still load, and then has
    // index 0.
    var dashboardData = JSON::parse (R"({"niceName": "Stage", "type": "BaseItem", "editing": true,
        "itemManager": {"items": [{"type": "Foo", "niceName": "Lost"}, {"type": "DashboardCommentItem", "niceName": "Note"}]}})");
    auto* d = dm->addItem (nullptr, dashboardData, false);
    ASSERT_NE (d, nullptr);
    EXPECT_TRUE (world.log.anyLineContains ("Type Foo does not exist for this manager."));
    ASSERT_EQ (d->itemManager.getNumItems(), 1);
    EXPECT_EQ (d->itemManager.getItemAt (0)->niceName, "Note");
    EXPECT_TRUE (d->isBeingEdited);

    const var saved = savedDashboards (world, "saved.vesk");
    EXPECT_TRUE (saved.hasProperty ("viewOffset"));
    EXPECT_TRUE (saved["items"][0]["editing"]);
    d->setIsBeingEdited (false);
    // The key is written only while the dashboard is being edited, so its absence means false.
    EXPECT_FALSE (savedDashboards (world, "saved2.vesk")["items"][0].hasProperty ("editing"));

    // A copied dashboard is a plain "BaseItem": the list does not take it.
    EXPECT_TRUE (dm->pasteItemsFromData (d->getCopyData(), true).isEmpty());
    EXPECT_TRUE (world.log.anyLineContains ("Can't paste data from clipboard : data is of wrong type (\"BaseItem\")."));

    world.engine.clear();
    EXPECT_EQ (dm->getNumItems(), 0);
}

TEST (DashboardManager, ToggleEditModeCommandInvertsEditModeAndSaves)
{
    EngineWorld world;
    auto* dm = DashboardManager::getInstance();
    // Made by hand, so the command runs directly without a command manager or a key press.
    ApplicationCommandTarget::InvocationInfo info (OndrelMainComponentCommands::toggleDashboardEditMode);

    EXPECT_TRUE (OndrelMainComponentCommands::perform (info));
    EXPECT_FALSE (dm->editMode->boolValue());
    const var saved = savedDashboards (world, "edit.vesk");
    ASSERT_TRUE (saved.isObject());
    bool found = false;
    // Edit mode is on by default, so switching it off makes it differ and be saved. The address is
    // relative to the manager. The flag becomes true only if the entry exists and holds false.
    for (auto& p : *saved["parameters"].getArray())
        if (p["controlAddress"].toString() == "/editMode")
            found = ! (bool) p["value"];
    EXPECT_TRUE (found) << JSON::toString (saved);

    EXPECT_TRUE (OndrelMainComponentCommands::perform (info));
    EXPECT_TRUE (dm->editMode->boolValue());
}
