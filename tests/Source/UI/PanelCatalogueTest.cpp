/*
 * Checks how the catalogue's rows become panels and how the registry and the "View" menu are
 * ordered from them. Creators come in three kinds here: lists made anew at each opening over a
 * shared manager, wrappers around a singleton view that they don't own, and panels that bring
 * their own name. The ordering tests fill a PanelWorld with names, sort it, file the names under
 * categories and read back the registry or the menu.
 */
#include "Source/LVEngineFixture.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Cuelist/CuelistManagerUI.h"
#include "Modules/juce_ondrelui/ui/shapeshifter/ShapeShifterTestContent.h"
#include "UI/PanelCatalogue.h"
#include "helpers/MenuDescription.h"
#include "helpers/WidgetCleanup.h"

using namespace juce;
using lumivar::test::ConsoleEngineTest;
using lumivar::test::PanelWorld;

namespace
{
    /** A singleton view as the panels' singletons give theirs. */
    struct CatalogueTestView : public Component
    {
        // Gives the owning pointer by reference, so a test can look for the view without making
        // one, or delete it. Being static, it keeps its view from one test to the next.
        static std::unique_ptr<CatalogueTestView>& holder()    { static std::unique_ptr<CatalogueTestView> v; return v; }
        // Makes the view on the first call. Null comes back only when there is no view and gone()
        // is set; a view that still exists is returned whatever the flag says.
        static CatalogueTestView* getInstance()
        {
            if (holder() == nullptr && ! gone())
                holder() = std::make_unique<CatalogueTestView>();
            return holder().get();
        }
        /** As after the singleton's deletion at shutdown: the accessor gives none. */
        static bool& gone()     { static bool g = false; return g; }
    };

    struct SelfNamedPanel : public ShapeShifterContentComponent
    {
        // Takes no name, so the one passed to the creator can't reach the base class.
        SelfNamedPanel() : ShapeShifterContentComponent ("DMX Tester") {}
    };

    // Keeps the factory's order, so that comparing the result checks the order as well as the
    // names.
    StringArray catalogueNamesOf (const ShapeShifterFactory& factory)
    {
        StringArray names;
        for (auto* def : factory.defs)
            names.add (def->contentName);
        return names;
    }

    /** The framework's panels as its set-up appends them, after the console's. */
    const StringArray catalogueFrameworkPanels { "Inspector", "Outliner", "Dashboard", "Parrots", "The Detective", "Help", "Warnings", "Logger" };
}

using PanelCatalogueTest = ConsoleEngineTest;

// Every list opens a new panel over its kind's manager, named as asked.
TEST_F (PanelCatalogueTest, EveryListRowOpensANewListOfItsManager)
{
    // Declared first and so destroyed last, after the factory and the panels made below.
    lumivar::test::WidgetCleanup cleanup;
    ShapeShifterFactory factory;
    PanelCatalogue::addDefinitions (factory);

    const auto lists = PanelCatalogue::getNames ("Lists");
    EXPECT_EQ (lists[0], "Interfaces");
    EXPECT_TRUE (lists.contains ("Bundles") && lists.contains ("Multiplicators") && lists.contains ("Selection Masters"));
    for (auto& row : PanelCatalogue::getRows())
        if (row.creator.kind == PanelCatalogue::CreatorKind::listPanel)
        {
            // Both panels are alive at the same time, so different addresses do prove two objects;
            // a freed address could be used again.
            std::unique_ptr<ShapeShifterContent> first (factory.createContentForName (row.name));
            std::unique_ptr<ShapeShifterContent> second (factory.createContentForName (row.name));
            ASSERT_NE (first, nullptr) << row.name;
            ASSERT_NE (second, nullptr) << row.name;
            EXPECT_NE (first.get(), second.get());
            EXPECT_EQ (first->contentName, row.name);
            auto* a = dynamic_cast<InspectableContentComponent*> (first->contentComponent);
            auto* b = dynamic_cast<InspectableContentComponent*> (second->contentComponent);
            ASSERT_TRUE (a != nullptr && b != nullptr) << row.name;
            EXPECT_NE (a->inspectable.get(), nullptr) << row.name;
            EXPECT_EQ (a->inspectable.get(), b->inspectable.get()) << row.name;
        }

    using CuelistPanel = CuelistManagerUI;
    // The loop only compares two panels with each other. This one case checks that the manager
    // behind them is the right one, and here the content itself is the list, not its
    // contentComponent.
    std::unique_ptr<ShapeShifterContent> content (factory.createContentForName ("Cuelists"));
    auto* panel = dynamic_cast<CuelistPanel*> (content.get());
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->manager, CuelistManager::getInstance());
}

// The view is made at the first opening and survives its panels: the next
// opening shows the same one; a gone singleton leaves the panel empty.
TEST (PanelCatalogue, AViewWrapperShowsTheSingletonsViewWithoutOwningIt)
{
    lumivar::test::WidgetCleanup cleanup;
    // The statics outlive a test, so both are put in a known state. The holder is then still empty
    // once the creator exists, which shows that the view is made by create() and not before.
    CatalogueTestView::gone() = false;
    CatalogueTestView::holder().reset();
    const auto creator = PanelCatalogue::viewWrapper<CatalogueTestView>();
    EXPECT_EQ (creator.kind, PanelCatalogue::CreatorKind::viewWrapper);
    EXPECT_EQ (CatalogueTestView::holder(), nullptr);

    std::unique_ptr<ShapeShifterContent> first (creator.create ("Encoders"));
    auto* view = CatalogueTestView::holder().get();
    ASSERT_NE (view, nullptr);
    auto* wrapper = dynamic_cast<SingletonViewContent*> (first.get());
    ASSERT_NE (wrapper, nullptr);
    EXPECT_EQ (first->contentName, "Encoders");
    EXPECT_EQ (view->getParentComponent(), wrapper);
    wrapper->setSize (300, 200);
    EXPECT_EQ (view->getBounds(), Rectangle<int> (0, 0, 300, 200));
    // A mark on the view itself: reading it back through the second panel shows that the view was
    // kept and not made again.
    view->setComponentID ("state kept");

    // Closing the panel must detach the view but leave it in its holder, at the same address.
    first.reset();
    ASSERT_EQ (CatalogueTestView::holder().get(), view);
    EXPECT_EQ (view->getParentComponent(), nullptr);

    std::unique_ptr<ShapeShifterContent> second (creator.create ("Encoders"));
    EXPECT_EQ (dynamic_cast<SingletonViewContent*> (second.get())->getView(), view);
    EXPECT_EQ (view->getComponentID(), "state kept");

    // Deleted while shown (shutdown): the panel outlives it safely.
    CatalogueTestView::holder().reset();
    // The wrapper must answer null here, not the address of the deleted view, and can then be
    // destroyed itself.
    EXPECT_EQ (dynamic_cast<SingletonViewContent*> (second.get())->getView(), nullptr);
    second.reset();

    // The holder is empty by now, so with the flag set getInstance() gives null and the wrapper is
    // made without a child.
    CatalogueTestView::gone() = true;
    std::unique_ptr<ShapeShifterContent> empty (creator.create ("Encoders"));
    auto* emptyWrapper = dynamic_cast<SingletonViewContent*> (empty.get());
    ASSERT_NE (emptyWrapper, nullptr);
    EXPECT_EQ (emptyWrapper->getView(), nullptr);
    EXPECT_EQ (emptyWrapper->getNumChildComponents(), 0);
    // Set back, or getInstance() would give null to whoever calls it next in this process.
    CatalogueTestView::gone() = false;
}

TEST (PanelCatalogue, AnOwnPanelNamesItselfWhateverNameItIsGiven)
{
    const auto creator = PanelCatalogue::ownPanel<SelfNamedPanel>();
    EXPECT_EQ (creator.kind, PanelCatalogue::CreatorKind::ownPanel);
    std::unique_ptr<ShapeShifterContent> content (creator.create ("Something else"));
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (content->contentName, "DMX Tester");
}

// Sorted by code point: upper case and the space before lower case.
TEST (PanelCatalogue, TheRegistryIsSortedByCodePointWithTheFrameworksPanelsAfter)
{
    {
        PanelWorld world;
        for (auto* name : { "Cuelists", "Layouts", "Cuelist sheet", "Virtual buttons grid", "Fixtures", "Cuelist Grid",
                            "Layout Viewer", "Fixture Types", "Virtual buttons", "Bundles" })
            world.registerContent (name);
        // For example "Cuelist sheet" comes before "Cuelists", since a space (32) is less than "s"
        // (115), and "Cuelist Grid" before "Cuelist sheet", since "G" (71) is less too.
        PanelCatalogue::sortByName (*world.factory);
        EXPECT_EQ (catalogueNamesOf (*world.factory).joinIntoString ("|"),
                   "Bundles|Cuelist Grid|Cuelist sheet|Cuelists|Fixture Types|Fixtures|Layout Viewer|Layouts|Virtual buttons|Virtual buttons grid");
    }

    PanelWorld catalogue;
    // Emptied so that the registry holds only what registerAll() puts there.
    catalogue.factory->defs.clear();
    // The callback adds the framework's panels. They must come after the sorting to keep their own
    // order at the end; otherwise "Dashboard" would land among the console's panels.
    PanelCatalogue::registerAll (*catalogue.factory, *catalogue.manager, [&]
    {
        for (auto& name : catalogueFrameworkPanels)
            catalogue.registerContent (name);
    });

    StringArray expected;
    for (auto& row : PanelCatalogue::getRows())
        expected.add (row.name);
    // False means that case counts, which gives the same code point order as the catalogue's own
    // sorting.
    expected.sort (false);
    expected.addArray (catalogueFrameworkPanels);
    EXPECT_EQ (catalogueNamesOf (*catalogue.factory), expected);
    EXPECT_EQ (catalogueNamesOf (*catalogue.factory)[0], "Bundles");
}

// Framework panels directly, "Outliner" too; "Help" left out; the submenus in
// the order their categories first occur in the sorted registry.
TEST (PanelCatalogue, TheViewMenuFollowsTheTableAndTheFrameworkCategories)
{
    PanelWorld world;
    world.factory->defs.clear();
    for (auto& row : PanelCatalogue::getRows())
        world.registerContent (row.name);
    for (auto* name : { "Fixture Grid" })
        world.registerContent (name);
    // Sorted before the framework's panels are added, so those stay last. That is why "Ondrel
    // Tools", first met at "Dashboard", is the last submenu.
    PanelCatalogue::sortByName (*world.factory);
    for (auto& name : catalogueFrameworkPanels)
        world.registerContent (name);
    PanelCatalogue::applyCategories (*world.manager);
    // Rows other issues bring, filed as their rows will file them.
    world.manager->panelCategories.set ("Fixture Grid", "Grids");

    StringArray direct, submenus;
    String lists;
    const PopupMenu view = world.manager->createViewMenu();
    for (PopupMenu::MenuItemIterator it (view); it.next();)
    {
        const auto& item = it.getItem();
        // "Layout" is no panel category. It fails this test and, having a submenu, the next one
        // too, so it lands in neither list.
        if (item.subMenu != nullptr && item.text != "Layout")
        {
            submenus.add (item.text);
            if (item.text == "Lists")
                lists = lumivar::test::describe (*item.subMenu);
            if (item.text == "Ondrel Tools")
            {
                EXPECT_TRUE (lumivar::test::describe (*item.subMenu).matchesWildcard ("Dashboard:* Parrots:* The Detective:*", false))
                    << lumivar::test::describe (*item.subMenu);
            }
        }
        else if (! item.isSeparator && item.subMenu == nullptr && item.itemID > ShapeShifterManager::panelCommandBase && item.itemID < ShapeShifterManager::layoutCommandBase)
        {
            // Only IDs strictly between the two command bases belong to panels; the layout
            // commands start at the upper one.
            direct.add (item.text);
        }
    }
    EXPECT_EQ (direct.joinIntoString ("|"), "Inspector|Outliner|Warnings|Logger");
    EXPECT_EQ (submenus.joinIntoString ("|"), "Lists|Grids|Panels|Playback|Ondrel Tools");
    // The last star allows more lists after "Groups", so a new row further down the alphabet
    // doesn't break this.
    EXPECT_TRUE (lists.matchesWildcard ("Bundles:* Carousels:* Channels config:* Cuelists:* Curve Presets:* Effects:* Fixture Types:* Fixtures:* Groups:* *", false))
        << lists;
    EXPECT_FALSE (lists.contains ("Fixture Grid"));
}
