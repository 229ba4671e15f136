/*
 * Tests that selecting an item on another thread reaches its outliner node only through the
 * message loop, and that such a post outlives the outliner.
 */
#include <gtest/gtest.h>
#include <thread>
#include "Modules/juce_ondrelui/outliner/OutlinerWorld.h"
#include "helpers/MessageLoop.h"

using namespace juce;
using lumivar::test::OutlinerWorld;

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
    // Posts run in order, so once this one has run the selection's post has run as well.
    MessageManager::callAsync ([&later] { later = true; });
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return later; }));
    EXPECT_FALSE (world.group.isSelected);
}

