/*
 * Checks what an open outliner shows and how it keeps up with the engine: the order and colours of
 * rows, rebuilding after changes, loading, clearing, and following the selection. A change in
 * structure sets needsRebuild at once, while the rebuild itself runs later from the message loop
 * and raises rebuildCount. Tests that look at the tree straight after a change therefore call
 * rebuildTree or pump messages first.
 */
#include <gtest/gtest.h>
#include "helpers/ObjectModelFixtures.h"
#include "helpers/MessageLoop.h"
#include "Modules/juce_ondrelui/outliner/OutlinerWorld.h"

using namespace juce;
using lumivar::test::OutlinerWorld;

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
    // The group, made renamable above, has another colour than "Inner", though both are
    // containers.
    EXPECT_EQ (OutlinerItemComponent::colourFor (groupNode).getARGB(), 0xFFFF922Fu);
}

TEST (Outliner, ABurstOfStructureChangesRebuildsOnce)
{
    OutlinerWorld world;
    const int before = world.outliner->rebuildCount;
    const int nodesBefore = world.node (world.outliner->rootItem->getNumSubItems() - 1)->getNumSubItems();

    for (int i = 0; i < 25; ++i)
        world.group.addChildContainer (new ControllableContainer ("Child " + String (i)), true);

    // No message has been handled since the first addition, so the changes are marked but nothing
    // is rebuilt yet.
    EXPECT_EQ (world.outliner->rebuildCount, before);
    EXPECT_TRUE (world.outliner->needsRebuild);
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return world.outliner->rebuildCount > before; }, 10000));
    EXPECT_EQ (world.outliner->rebuildCount, before + 1);
    EXPECT_FALSE (world.outliner->needsRebuild);
    // The group starts with two nodes, "Inner" and "On", so 27 are expected.
    EXPECT_EQ (world.node (world.outliner->rootItem->getNumSubItems() - 1)->getNumSubItems(), nodesBefore + 25);
}

TEST (Outliner, ChangesWhileLoadingMarkNoRebuild)
{
    OutlinerWorld world;
    // The flag is set by hand, without a real load, to show that it alone holds back the marking.
    world.engine.engine.isLoadingFile = true;
    world.group.addChildContainer (new ControllableContainer ("Loaded"), true);
    EXPECT_FALSE (world.outliner->needsRebuild);
    world.engine.engine.isLoadingFile = false;

    world.outliner->fileLoaded();
    // The single mark made here covers all that was added during the load.
    EXPECT_TRUE (world.outliner->needsRebuild);
}

TEST (Outliner, SelectionElsewhereSelectsTheRowAndOpensItsParents)
{
    OutlinerWorld world;
    auto* groupNode = world.node (world.outliner->rootItem->getNumSubItems() - 1);
    auto* innerNode = world.node (0, groupNode);
    EXPECT_FALSE (groupNode->isOpen());

    // The selection is made on the object, not in the tree, so the outliner has to find the row
    // itself.
    world.inner.select();
    EXPECT_TRUE (innerNode->isSelected());
    EXPECT_TRUE (groupNode->isOpen());

    world.group.select();
    EXPECT_TRUE (groupNode->isSelected());
    EXPECT_FALSE (innerNode->isSelected());
}

TEST (Outliner, ClearingTheEngineSuspendsTheOpenOutlinerAndLetsItFollowAgain)
{
    OutlinerWorld world;
    const int before = world.outliner->rebuildCount;

    world.engine.engine.clear();
    EXPECT_TRUE (world.outliner->enabled);
    // One rebuild for the whole clear, however many containers it empties.
    EXPECT_EQ (world.outliner->rebuildCount, before + 1);
    // The tree still has nodes, so it was filled again and not just emptied.
    EXPECT_NE (world.node (world.outliner->rootItem->getNumSubItems() - 1), nullptr);

    // Following again: a change after the clear marks a rebuild.
    world.group.addChildContainer (new ControllableContainer ("After"), true);
    EXPECT_TRUE (world.outliner->needsRebuild);
}
