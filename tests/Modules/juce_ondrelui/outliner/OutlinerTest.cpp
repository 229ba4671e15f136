#include <gtest/gtest.h>
#include <thread>
#include "helpers/ObjectModelFixtures.h"
#include "helpers/MessageLoop.h"

using namespace juce;

namespace
{
    /** A main engine with a main selection, and an open outliner on it. */
    struct OutlinerWorld
    {
        OutlinerWorld()
        {
            engine.engine.createMainSelectionManager();
            engine.engine.addChildContainer (&group);
            group.addChildContainer (&inner);
            group.addBoolParameter ("On", "", false);
            outliner = std::make_unique<Outliner>();
        }

        ~OutlinerWorld()
        {
            outliner.reset();
            AssetManager::deleteInstance();
            OndrelUITimers::deleteInstance();
        }

        OutlinerItem* node (int index, OutlinerItem* parent = nullptr)
        {
            auto* p = parent != nullptr ? parent : outliner->rootItem.get();
            return dynamic_cast<OutlinerItem*> (p->getSubItem (index));
        }

        lumivar::test::ScopedMainEngine engine;
        ControllableContainer group { "Group" }, inner { "Inner" };
        std::unique_ptr<Outliner> outliner;
    };
}

TEST (Outliner, ShowsContainersBeforeControllablesInTheirColours)
{
    OutlinerWorld world;
    world.group.userCanRename = true;
    world.group.addTrigger ("Go", "");
    world.outliner->rebuildTree();

    auto* groupNode = world.node (world.outliner->rootItem->getNumSubItems() - 1);
    ASSERT_NE (groupNode, nullptr);
    EXPECT_EQ (groupNode->container.get(), &world.group);
    ASSERT_EQ (groupNode->getNumSubItems(), 3);

    struct Case { int index; const char* name; uint32 colour; };
    const Case cases[] = { { 0, "Inner", 0xFFCCCCCC }, { 1, "On", 0xFF18B5EF }, { 2, "Go", 0xFF8BDAF7 } };
    for (auto& c : cases)
    {
        auto* n = world.node (c.index, groupNode);
        EXPECT_EQ (n->itemName, c.name);
        EXPECT_EQ (OutlinerItemComponent::colourFor (n).getARGB(), c.colour) << c.name;
    }
    EXPECT_EQ (OutlinerItemComponent::colourFor (groupNode).getARGB(), 0xFFFF922Fu);
}

TEST (Outliner, ABurstOfStructureChangesRebuildsOnce)
{
    OutlinerWorld world;
    const int before = world.outliner->rebuildCount;
    const int nodesBefore = world.node (world.outliner->rootItem->getNumSubItems() - 1)->getNumSubItems();

    for (int i = 0; i < 25; ++i)
        world.group.addChildContainer (new ControllableContainer ("Child " + String (i)), true);

    EXPECT_EQ (world.outliner->rebuildCount, before);
    EXPECT_TRUE (world.outliner->needsRebuild);
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return world.outliner->rebuildCount > before; }, 10000));
    EXPECT_EQ (world.outliner->rebuildCount, before + 1);
    EXPECT_FALSE (world.outliner->needsRebuild);
    EXPECT_EQ (world.node (world.outliner->rootItem->getNumSubItems() - 1)->getNumSubItems(), nodesBefore + 25);
}

TEST (Outliner, ChangesWhileLoadingMarkNoRebuild)
{
    OutlinerWorld world;
    world.engine.engine.isLoadingFile = true;
    world.group.addChildContainer (new ControllableContainer ("Loaded"), true);
    EXPECT_FALSE (world.outliner->needsRebuild);
    world.engine.engine.isLoadingFile = false;

    world.outliner->fileLoaded();
    EXPECT_TRUE (world.outliner->needsRebuild);
}

TEST (Outliner, SelectionElsewhereSelectsTheRowAndOpensItsParents)
{
    OutlinerWorld world;
    auto* groupNode = world.node (world.outliner->rootItem->getNumSubItems() - 1);
    auto* innerNode = world.node (0, groupNode);
    EXPECT_FALSE (groupNode->isOpen());

    world.inner.select();
    EXPECT_TRUE (innerNode->isSelected());
    EXPECT_TRUE (groupNode->isOpen());

    world.group.select();
    EXPECT_TRUE (groupNode->isSelected());
    EXPECT_FALSE (innerNode->isSelected());
}

TEST (Outliner, ASelectionOffTheMessageThreadIsPostedAndSurvivesTheOutliner)
{
    OutlinerWorld world;
    auto* groupNode = world.node (world.outliner->rootItem->getNumSubItems() - 1);

    std::thread ([&] { world.group.setSelected (true); }).join();
    EXPECT_FALSE (groupNode->isSelected());
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return groupNode->isSelected(); }));

    // A post whose node is gone by the time it runs does nothing.
    std::thread ([&] { world.group.setSelected (false); }).join();
    world.outliner.reset();
    bool later = false;
    MessageManager::callAsync ([&later] { later = true; });
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return later; }));
    EXPECT_FALSE (world.group.isSelected);
}
