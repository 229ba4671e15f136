/*
 * Drives the console's main content in a real window, once with a layout stored in a project and
 * once with the built-in one. In the first test a click on an outliner row selects the universe,
 * the selection gives the inspector its editor, and a click on a toggle in that editor changes a
 * parameter and marks the project as changed. The second test reads the panels of a fresh start
 * and opens one more from the "View" menu. Both call afterInit() before they look up a panel, the
 * first one only after its load has ended.
 */
#include "Source/LVEngineFixture.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "MainContentWindow.h"

using namespace juce;
using lumivar::test::ConsoleEngineTest;
using lumivar::test::TestWindow;

namespace
{
    /** The main content in a window of its own, with its panels set up. */
    using MainContentWorld = lumivar::test::MainContentWindow<OndrelMainContentComponent>;

    // Looks at direct sub-items only, so a nested object takes one call per level: first the
    // interface manager's row, then the universe's row inside it.
    OutlinerItem* childFor (TreeViewItem* parent, Inspectable* object)
    {
        for (int i = 0; i < parent->getNumSubItems(); ++i)
            if (auto* item = dynamic_cast<OutlinerItem*> (parent->getSubItem (i)); item != nullptr && item->inspectable.get() == object)
                return item;
        return nullptr;
    }

    // Depth-first in child order. A match that is not showing is passed over, but its own children
    // are still searched; the parent itself is never a candidate.
    template <class T>
    T* findChildOfType (Component& parent)
    {
        for (auto* c : parent.getChildren())
        {
            if (auto* t = dynamic_cast<T*> (c); t != nullptr && t->isShowing())
                return t;
            if (auto* t = findChildOfType<T> (*c))
                return t;
        }
        return nullptr;
    }
}

TEST_F (ConsoleEngineTest, AProjectLayoutOfOutlinerAndInspectorSelectsAndEditsTheUniverse)
{
    startNewProject();
    MainContentWorld world;

    // The layout is added to the data of the running engine, so the file written below is a whole
    // project and not just a layout.
    var data = engine.getJSONData();
    data.getDynamicObject()->setProperty ("layout", JSON::parse (R"({ "mainLayout": { "type": 1, "width": 1200, "height": 800, "direction": 2,
        "shifters": [ { "type": 1, "width": 1200, "height": 800, "direction": 1, "shifters": [
            { "type": 0, "width": 597, "height": 800, "currentContent": "Outliner", "tabs": [ { "name": "Outliner" } ] },
            { "type": 0, "width": 597, "height": 800, "currentContent": "Inspector", "tabs": [ { "name": "Inspector" } ] } ] } ] },
        "windows": null })"));
    const File show = folder.getChildFile ("show.vesk");
    ASSERT_TRUE (show.replaceWithText (JSON::toString (data)));
    ASSERT_TRUE (engine.loadDocumentNoCheck (show).wasOk());
    // An ok result does not mean that the load has ended: messages have to run until the flag
    // clears, and afterInit() must wait for that.
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return ! engine.isLoadingFile; }));
    world.content.afterInit();

    auto* outliner = world.openContent<Outliner>();
    auto* inspector = world.openContent<InspectorUI>();
    ASSERT_NE (outliner, nullptr);
    ASSERT_NE (inspector, nullptr);
    EXPECT_EQ (ShapeShifterManager::getInstance()->openPanels.size(), 2);
    EXPECT_LT (outliner->getScreenX(), inspector->getScreenX());

    auto* universe = InterfaceManager::getInstance()->items.getFirst();
    ASSERT_NE (universe, nullptr);
    // The rows are looked up afresh each time: a rebuild after the load
    // (late on a slow machine) replaces them.
    decltype (childFor (outliner->rootItem.get(), universe)) row = nullptr;
    // Each pass opens the manager's row before looking for the universe's, then scrolls to it,
    // because a tree view makes components only for rows in or near its visible part. The last
    // pass leaves its result in the outer variable.
    ASSERT_TRUE (lumivar::test::pumpUntil ([&]
    {
        auto* interfaces = childFor (outliner->rootItem.get(), InterfaceManager::getInstance());
        if (interfaces == nullptr)
            return false;
        interfaces->setOpen (true);
        row = childFor (interfaces, universe);
        if (row == nullptr)
            return false;
        outliner->treeView.scrollToKeepItemVisible (row);
        return outliner->treeView.getItemComponent (row) != nullptr;
    }));
    auto* rowComponent = findChildOfType<OutlinerItemComponent> (*outliner->treeView.getItemComponent (row));
    ASSERT_NE (rowComponent, nullptr);

    // A point 10 pixels in and halfway down the row, in window coordinates. The two checks after
    // it show that the point lies in the window and that nothing covers the row, so a failed
    // selection is not a missed click.
    const auto rowCentre = world.window.getLocalPoint (rowComponent, Point<int> (10, rowComponent->getHeight() / 2));
    ASSERT_TRUE (world.window.getLocalBounds().contains (rowCentre)) << rowCentre.toString();
    ASSERT_TRUE (rowComponent->isParentOf (world.window.getComponentAt (rowCentre)) || world.window.getComponentAt (rowCentre) == rowComponent);
    world.window.click (rowCentre);
    EXPECT_TRUE (universe->isSelected);
    EXPECT_TRUE (row->isSelected());
    // The row is filled orange behind its name.
    const auto fill = rowComponent->createComponentSnapshot (rowComponent->getLocalBounds()).getPixelAt (5, rowComponent->getHeight() / 2);
    // The tolerance of 6 works per channel: green 0x92 is 146, so 140 to 152 pass.
    EXPECT_NEAR (fill.getRed(), 0xFF, 6);
    EXPECT_NEAR (fill.getGreen(), 0x92, 6);
    EXPECT_NEAR (fill.getBlue(), 0x2F, 6);

    auto* editor = inspector->inspector->currentEditor.get();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->inspectable.get(), universe);

    auto* toggle = findChildOfType<BoolToggleUI> (*editor);
    ASSERT_NE (toggle, nullptr);
    ASSERT_TRUE (toggle->isShowing());
    const bool before = toggle->parameter->boolValue();
    // Cleared right before the click, so that the flag checked at the end can't be left over from
    // the load.
    engine.setChangedFlag (false);
    world.window.click (world.window.getLocalPoint (toggle, toggle->getLocalBounds().getCentre()));
    EXPECT_NE (toggle->parameter->boolValue(), before);
    EXPECT_TRUE (engine.hasChangedSinceSaved());
}

TEST_F (ConsoleEngineTest, AFreshStartShowsTheBuiltInFramesAndViewOpensAFloatingOutliner)
{
    MainContentWorld world;
    world.content.afterInit();

    auto* m = ShapeShifterManager::getInstance();
    EXPECT_EQ (m->openPanels.size(), 9);
    auto* inspector = world.openContent<InspectorUI>();
    ASSERT_NE (inspector, nullptr);
    // The inspector has to start more than 600 pixels from the window's left edge.
    EXPECT_GT (inspector->getScreenX() - world.window.getScreenX(), 1200 / 2);

    // Console panels not registered yet leave their frames empty (the
    // framework's "Inspector" and "Logger" fill theirs).
    int empty = 0;
    for (auto* p : m->openPanels)
        empty += p->contents.isEmpty() ? 1 : 0;
    EXPECT_EQ (empty, 7);

    const PopupMenu view = world.content.getMenuForIndex (2, "View");
    int outlinerID = 0;
    // The iterator doesn't enter submenus, so the entry must be listed directly in "View"; without
    // one the ID stays 0.
    for (PopupMenu::MenuItemIterator it (view); it.next();)
        if (it.getItem().text == "Outliner")
            outlinerID = it.getItem().itemID;
    ASSERT_GT (outlinerID, ShapeShifterManager::panelCommandBase);

    world.content.menuItemSelected (outlinerID, 2);   // "View" is the third menu
    ASSERT_EQ (m->openWindows.size(), 1);
    EXPECT_EQ (m->openWindows[0]->getName(), "Outliner");
    // It floats inside the panel area, clear of the menu bar above it.
    const auto floating = m->openWindows[0]->getScreenBounds();
    EXPECT_EQ (floating.getWidth(), 300);
    EXPECT_EQ (floating.getHeight(), 500);
    // Only the top left corner has to lie inside the panel area; the window's 300 x 500 may reach
    // past it.
    EXPECT_TRUE (m->rootContainer.getScreenBounds().contains (floating.getTopLeft())) << floating.toString();
}
