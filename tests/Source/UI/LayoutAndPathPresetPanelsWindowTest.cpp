#include "Source/LVEngineFixture.h"
#include "Modules/juce_ondrelui/inspectable/WindowInput.h"
#include "UI/DefaultLayout.h"
#include "UI/MainContentComponent.h"
#include "UI/PanelCatalogue.h"
#include "Source/UI/ListsMenuWindow.h"
#include "Definitions/Layout/LayoutManager.h"
#include "Definitions/Layout/LayoutManagerUI.h"
#include "Definitions/LVPathPreset/LVPathPresetManager.h"
#include "Definitions/LVPathPreset/LVPathPresetManagerUI.h"

using namespace juce;
using lumivar::test::ConsoleEngineTest;
using lumivar::test::ListsMenuWindow;
using lumivar::test::opensFromViewListsAndShowsItsEmptyText;

TEST_F (ConsoleEngineTest, LayoutAndPathPresetPanelsOpenFromViewLists)
{
    ListsMenuWindow w;
    opensFromViewListsAndShowsItsEmptyText<LayoutManagerUI> (w, "Layouts", "Add new layout",
        "Each layout is a 2D View of your groups and fixtures.");
    opensFromViewListsAndShowsItsEmptyText<LVPathPresetManagerUI> (w, "Path Presets", "Add new LVPathPreset",
        "Path presets are shapes of points drawn once: a layout path of type Preset places its fixtures on them, scaled and turned.");
}

// Views follow the list's ID order, also for a layout added between two others.
TEST_F (ConsoleEngineTest, LayoutPanelShowsLayoutsInIdOrder)
{
    auto* manager = LayoutManager::getInstance();
    auto* three = manager->addItem (nullptr, var(), false);
    three->id->setValue (3);
    manager->addItem (nullptr, var(), false);

    ListsMenuWindow w;
    w.content.menuItemSelected (w.listsEntry ("Layouts"), 2);
    LayoutManagerUI* panel = nullptr;
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return (panel = w.openContent<LayoutManagerUI>()) != nullptr && panel->isShowing(); }));
    EXPECT_EQ (panel->searchField, nullptr);

    auto* two = manager->addItem (nullptr, var(), false);
    EXPECT_EQ (two->getID(), 2);
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return panel->getItemViewsCopy().size() == 3; }));
    StringArray order;
    ASSERT_TRUE (lumivar::test::pumpUntil ([&]
    {
        order.clear();
        Array<Layout*> byPlace (manager->items.getRawDataPointer(), manager->items.size());
        std::sort (byPlace.begin(), byPlace.end(), [&] (Layout* a, Layout* b)
        {
            auto* va = panel->getUIForItem (a);
            auto* vb = panel->getUIForItem (b);
            return va != nullptr && vb != nullptr && va->getY() < vb->getY();
        });
        for (auto* l : byPlace)
            order.add (String (l->getID()));
        return order.joinIntoString (" ") == "1 2 3";
    })) << order.joinIntoString (" ");
    manager->clear();
}
