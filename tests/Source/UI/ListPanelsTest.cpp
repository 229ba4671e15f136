/*
 * Registers the list panels with a fresh factory, checks their names and order, then opens each
 * one by name to see that its component has something to inspect. The cuelist panel is followed
 * further: it must hold the singleton manager, show the items already there, and pick up one added
 * while it is open.
 */
#include "Source/LVEngineFixture.h"
#include "Definitions/Bundle/BundleManager.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "UI/ListPanels.h"
#include <juce_ondrelui/manager/ui/BaseManagerShapeShifterUI.h>
#include "helpers/WidgetCleanup.h"

using namespace juce;
using lumivar::test::ConsoleEngineTest;

using ListPanelsTest = ConsoleEngineTest;

TEST_F (ListPanelsTest, EveryListPanelShowsItsManager)
{
    // Declared first, so it is destroyed last, after the factory and any content still held.
    lumivar::test::WidgetCleanup cleanup;
    ShapeShifterFactory factory;
    ListPanels::registerAll (factory);

    StringArray registered;
    for (auto* def : factory.defs)
        registered.add (def->contentName);
    EXPECT_EQ (registered, ListPanels::getNames());
    EXPECT_EQ (registered.size(), 20);
    EXPECT_EQ (registered[0], "Interfaces");
    EXPECT_EQ (registered[19], "Bundles");

    // Every opening makes a new list over the kind's manager, named as asked.
    for (auto& name : registered)
    {
        std::unique_ptr<ShapeShifterContent> content (factory.createContentForName (name));
        ASSERT_NE (content, nullptr) << name;
        EXPECT_EQ (content->contentName, name);
        auto* panel = dynamic_cast<InspectableContentComponent*> (content->contentComponent);
        ASSERT_NE (panel, nullptr) << name;
        EXPECT_NE (panel->inspectable.get(), nullptr) << name;
    }

    using CuelistPanel = BaseManagerShapeShifterUI<CuelistManager, Cuelist, BaseItemUI<Cuelist>>;
    auto* cuelists = CuelistManager::getInstance();
    cuelists->addItem (nullptr, var(), false);
    std::unique_ptr<ShapeShifterContent> content (factory.createContentForName ("Cuelists"));
    // Here the content itself is the manager's list, not the component inside it as in the loop.
    auto* panel = dynamic_cast<CuelistPanel*> (content.get());
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->manager, cuelists);
    EXPECT_EQ (panel->getItemViewsCopy().size(), cuelists->items.size());

    cuelists->addItem (nullptr, var(), false);
    // The view of the new item may arrive only through the message loop, so the counts are polled.
    EXPECT_TRUE (lumivar::test::pumpUntil ([&] { return panel->getItemViewsCopy().size() == cuelists->items.size(); }));
    content.reset();
}
