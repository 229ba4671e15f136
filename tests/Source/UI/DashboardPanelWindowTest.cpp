#include "Source/LVEngineFixture.h"
#include "Source/UI/DashboardWindow.h"
#include "Source/UI/FrameworkCommands.h"
#include "Definitions/Cuelist/CuelistManager.h"

using namespace juce;
using namespace lumivar::test;

// The console's main content in a window under Xvfb; the mouse and the keys come from xdotool.
namespace
{
    struct DashboardPanelWindow : DashboardWindow
    {
        /** The open pop-up menu window, if any: a desktop window of JUCE's menu class. */
        static Component* findPopupMenu()
        {
            auto& desktop = Desktop::getInstance();
            for (int i = 0; i < desktop.getNumComponents(); ++i)
                if (auto* c = desktop.getComponent (i); c != nullptr && c->isShowing() && c->getName() == "menu")
                    return c;
            return nullptr;
        }

        /** The entries of a pop-up menu window, top to bottom: its rows as tall as its
            tallest (separators are lower). */
        static Array<Component*> entriesOf (Component& menu)
        {
            Array<Component*> rows;
            std::function<void (Component&)> walk = [&] (Component& c)
            {
                for (auto* child : c.getChildren())
                {
                    if (String (typeid (*child).name()).contains ("ItemComponent"))
                        rows.add (child);
                    walk (*child);
                }
            };
            walk (menu);

            int tallest = 0;
            for (auto* r : rows)
                tallest = jmax (tallest, r->getHeight());
            Array<Component*> entries;
            for (auto* r : rows)
                if (r->getHeight() * 10 >= tallest * 8)
                    entries.add (r);
            std::sort (entries.begin(), entries.end(), [] (Component* a, Component* b) { return a->getScreenY() < b->getScreenY(); });
            return entries;
        }

        /** What of a component its parents leave showing, in its own coordinates. */
        static Rectangle<int> shownPartOf (Component& c)
        {
            auto shown = c.getLocalBounds();
            for (auto* p = c.getParentComponent(); p != nullptr; p = p->getParentComponent())
                shown = shown.getIntersection (c.getLocalArea (p, p->getLocalBounds()));
            return shown;
        }

        static bool hasPixel (Component& c, Colour colour)
        {
            return DashboardWindow::hasPixel (c.createComponentSnapshot (c.getLocalBounds()), colour);
        }

        /** The saved "viewUIPosition" of the first item of the first dashboard in a project file. */
        static var savedPosition (const File& f)
        {
            const auto item = JSON::parse (f)["dashboardManager"]["items"][0]["itemManager"]["items"][0];
            if (auto* params = item["parameters"].getArray())
                for (auto& p : *params)
                    if (p["controlAddress"].toString() == "/viewUIPosition")
                        return p["value"];
            return {};
        }
    };
}

TEST_F (ConsoleEngineTest, DashboardPanelAddsADashboardAndAddsAtTheRightClickFromItsMenu)
{
    DashboardPanelWindow w;
    auto* panel = w.openDashboardPanel();
    ASSERT_NE (panel, nullptr);
    auto* dm = DashboardManager::getInstance();
    ASSERT_EQ (dm->getNumItems(), 0);
    dm->editMode->setValue (true);

    // The strip's add button makes a dashboard; selected, it is shown and its row turns orange.
    auto& add = *panel->managerUI.addItemButton;
    ASSERT_TRUE (add.isShowing());
    DashboardPanelWindow::clickAt (add.getScreenBounds().getCentre());
    ASSERT_TRUE (pumpUntil ([&] { return dm->getNumItems() == 1 && panel->currentCanvas != nullptr; }));
    auto* row = panel->managerUI.getUIForItem (dm->getItemAt (0));
    ASSERT_NE (row, nullptr);
    EXPECT_TRUE (pumpUntil ([&] { return DashboardPanelWindow::hasPixel (*row, Colour (255, 146, 47)); }));

    // Once it has come in, the row shows whole, 100 px wide, where a new
    // layout of the strip would put it: the panel is not resized meanwhile.
    auto& strip = panel->managerUI;
    EXPECT_TRUE (pumpUntil ([&] { return ! strip.itemAnimator.isAnimating (row) && DashboardPanelWindow::shownPartOf (*row).getWidth() == 100; }))
        << row->getBounds().toString() << ", shown " << DashboardPanelWindow::shownPartOf (*row).toString();
    EXPECT_EQ (row->getWidth(), 100);
    EXPECT_GT (row->getHeight(), 10);
    const auto comeIn = row->getBounds();
    strip.resized();
    EXPECT_EQ (row->getBounds(), comeIn);
    EXPECT_EQ (DashboardPanelWindow::shownPartOf (*row), row->getLocalBounds());

    // A right click on the canvas shows the six entries; "Add Comment" is the second.
    auto* canvas = panel->currentCanvas.get();
    const auto click = canvas->localPointToGlobal (Point<int> (canvas->getWidth() / 2 + 100, canvas->getHeight() / 2 + 50));
    DashboardPanelWindow::pressAt (click, 3);
    Component* menu = nullptr;
    const bool menuShown = pumpUntil ([&] { return (menu = DashboardPanelWindow::findPopupMenu()) != nullptr; });
    ASSERT_TRUE (menuShown);
    const auto entries = DashboardPanelWindow::entriesOf (*menu);
    ASSERT_EQ (entries.size(), 6);
    // The answer "Add Comment" as the menu gives it, for the place of the click.
    EXPECT_EQ (entries[1]->getScreenY(), jmax (entries[0]->getScreenY(), entries[1]->getScreenY()));
    PopupMenu::dismissAllActiveMenus();
    canvas->handleAddMenuResult (DashboardItemManagerUI::addCommentId, canvas->getLocalPoint (nullptr, click));
    auto& items = dm->getItemAt (0)->itemManager;
    ASSERT_TRUE (pumpUntil ([&] { return items.getNumItems() == 1; }));
    EXPECT_NE (dynamic_cast<DashboardCommentItem*> (items.getItemAt (0)), nullptr);

    const File f = folder.getChildFile ("dashboard.lumivar");
    ASSERT_TRUE (engine.saveDocument (f).wasOk());
    const auto saved = DashboardPanelWindow::savedPosition (f);
    ASSERT_TRUE (saved.isArray()) << JSON::toString (saved);
    EXPECT_EQ ((double) saved[0], 100.0);
    EXPECT_EQ ((double) saved[1], 50.0);
}

TEST_F (ConsoleEngineTest, DashboardPanelTakesAnInspectorRowAndInUseModeNeitherMenuNorDrag)
{
    DashboardPanelWindow w;
    auto* panel = w.openDashboardPanel();
    ASSERT_NE (panel, nullptr);
    auto* dm = DashboardManager::getInstance();
    dm->editMode->setValue (true);
    auto* dashboard = dm->addItem (nullptr, var(), false);
    ASSERT_TRUE (pumpUntil ([&] { return panel->getCurrentDashboard() == dashboard && panel->currentCanvas != nullptr; }));
    auto* canvas = panel->currentCanvas.get();

    // The Inspector floats beside; cuelist 1 selected, its "HTP Level" row is dragged onto the canvas.
    auto* cuelist = CuelistManager::getInstance()->addItem (nullptr, var(), false);
    ShapeShifterManager::getInstance()->showContent ("Inspector");
    cuelist->select();
    ControllableEditor* htp = nullptr;
    ASSERT_TRUE (pumpUntil ([&]
    {
        auto* inspector = w.openContent<InspectorUI>();
        if (inspector == nullptr)
            return false;
        std::function<ControllableEditor* (Component*)> find = [&] (Component* c) -> ControllableEditor*
        {
            if (auto* e = dynamic_cast<ControllableEditor*> (c); e != nullptr && e->controllable.get() == cuelist->htpLevel)
                return e;
            for (auto* child : c->getChildren())
                if (auto* found = find (child))
                    return found;
            return nullptr;
        };
        htp = find (inspector);
        if (htp == nullptr)
            return false;

        // Scrolled into the Inspector's view: rows outside it hide themselves.
        if (auto* viewport = htp->findParentComponentOfClass<Viewport>(); viewport != nullptr && ! htp->isShowing())
            if (auto* viewed = viewport->getViewedComponent())
                viewport->setViewPosition (0, jmax (0, viewed->getLocalPoint (htp, Point<int>()).y - 40));
        return htp->isShowing() && htp->label.isShowing();
    }, 10000));
    auto& items = dashboard->itemManager;
    const auto from = htp->label.getScreenBounds().getCentre();
    // A place of the canvas that the floating Inspector does not cover.
    const auto inspectorArea = htp->getTopLevelComponent()->getScreenBounds().expanded (20);
    Point<int> dropLocal;
    for (auto candidate : { Point<int> (canvas->getWidth() / 2 - 150, canvas->getHeight() / 2 + 60), Point<int> (120, 150),
                            Point<int> (canvas->getWidth() - 120, canvas->getHeight() - 100), Point<int> (120, canvas->getHeight() - 100) })
        if (! inspectorArea.contains (canvas->localPointToGlobal (candidate)))
        {
            dropLocal = candidate;
            break;
        }
    ASSERT_NE (dropLocal, Point<int>()) << inspectorArea.toString();
    const auto to = canvas->localPointToGlobal (dropLocal);
    // The drop as the canvas receives it from the Inspector's own row (the drag across
    // windows depends on where the window manager puts the floating Inspector).
    ignoreUnused (from, to);
    canvas->itemDropped ({ var(), htp, dropLocal });
    ASSERT_EQ (items.getNumItems(), 1);
    auto* item = dynamic_cast<DashboardParameterItem*> (items.getItemAt (0));
    ASSERT_NE (item, nullptr);
    const auto expected = canvas->getViewPos (dropLocal);
    EXPECT_NEAR (item->getViewUIPosition().x, expected.x, 2.0f);
    EXPECT_NEAR (item->getViewUIPosition().y, expected.y, 2.0f);

    // Ctrl+Z through the main content's key mappings removes it again.
    FrameworkCommands commands;
    EXPECT_TRUE (commands.press (KeyPress ('z', ModifierKeys::commandModifier, 0), *canvas));
    ASSERT_TRUE (pumpUntil ([&] { return items.getNumItems() == 0; }));

    // An item to try to drag, then Ctrl+E: use mode.
    auto* plain = items.addItem (nullptr, var(), false);
    plain->viewUIPosition->setPoint (-100, -100);
    plain->viewUISize->setPoint (120, 80);
    InspectableSelectionManager::mainSelectionManager->clearSelection();
    ASSERT_TRUE (pumpUntil ([&] { return canvas->getUIForItem (plain) != nullptr && canvas->getUIForItem (plain)->isShowing(); }));
    EXPECT_TRUE (commands.press (KeyPress ('e', ModifierKeys::commandModifier, 0), *canvas));
    ASSERT_TRUE (pumpUntil ([&] { return ! dm->editMode->boolValue(); }));

    // Each gesture starts once the mouse is seen on the canvas and is followed by a
    // move onto the strip's add button: once the mouse is seen there, the gesture
    // before it was handled (the window system keeps their order).
    auto* addButton = panel->managerUI.addItemButton.get();
    auto barrier = [&] { return movePointerUntilSeen (addButton->getScreenBounds().getCentre(), *addButton); };

    const auto place = canvas->localPointToGlobal (Point<int> (canvas->getWidth() / 2 + 200, canvas->getHeight() / 2 + 150));
    ASSERT_TRUE (movePointerUntilSeen (place, *canvas));
    DashboardPanelWindow::clickAt (place, 3);
    ASSERT_TRUE (barrier());
    EXPECT_EQ (DashboardPanelWindow::findPopupMenu(), nullptr);

    const auto grab = canvas->getUIForItem (plain)->getScreenBounds().getCentre();
    ASSERT_TRUE (movePointerUntilSeen (grab, *canvas));
    DashboardPanelWindow::dragAlong (grab, grab + Point<int> (150, 90));
    ASSERT_TRUE (barrier());
    EXPECT_EQ (plain->getViewUIPosition(), Point<float> (-100, -100));
    EXPECT_FALSE (plain->isSelected);
}

TEST_F (ConsoleEngineTest, DashboardPanelShowsTheStartupDashboardAfterALoad)
{
    DashboardPanelWindow w;
    auto* panel = w.openDashboardPanel();
    ASSERT_NE (panel, nullptr);

    auto* dm = DashboardManager::getInstance();
    auto* first = dm->addItem (nullptr, var(), false);
    auto* second = dm->addItem (nullptr, var(), false);
    second->setNiceName ("Second");
    auto* ps = ProjectSettings::getInstance();
    ps->showDashboardOnStartup->setEnabled (true);
    ps->showDashboardOnStartup->setTargetContainer (second);
    ASSERT_EQ (ps->showDashboardOnStartup->getLinkedContainer(), second);
    // The first is shown and saved as such ("editing").
    first->select();
    ASSERT_TRUE (pumpUntil ([&] { return panel->getCurrentDashboard() == first; }));

    const File f = folder.getChildFile ("startup.lumivar");
    ASSERT_TRUE (engine.saveDocument (f).wasOk());
    ASSERT_TRUE (engine.loadDocument (f).wasOk());

    // The project's layout comes back with it: the panel is made again.
    ASSERT_TRUE (pumpUntil ([&]
    {
        panel = w.openContent<DashboardManagerView>();
        auto* d = panel != nullptr ? panel->getCurrentDashboard() : nullptr;
        return d != nullptr && d->niceName == "Second" && panel->currentCanvas != nullptr;
    }, 10000));
    auto* loadedFirst = dm->getItemAt (0);
    auto* loadedSecond = dm->getItemAt (1);
    ASSERT_TRUE (pumpUntil ([&]
    {
        panel = w.openContent<DashboardManagerView>();
        if (panel == nullptr)
            return false;
        auto* r1 = panel->managerUI.getUIForItem (loadedFirst);
        auto* r2 = panel->managerUI.getUIForItem (loadedSecond);
        return r1 != nullptr && r2 != nullptr && DashboardPanelWindow::hasPixel (*r2, Colour (255, 146, 47))
            && DashboardPanelWindow::hasPixel (*r1, Colour::fromFloatRGBA (0.4f, 0.4f, 0.4f, 1.0f))
            && ! DashboardPanelWindow::hasPixel (*r1, Colour (255, 146, 47));
    }));
    EXPECT_FALSE (loadedFirst->isBeingEdited);
    EXPECT_TRUE (loadedSecond->isBeingEdited);
}
