#include <gtest/gtest.h>
#include "Modules/juce_ondrelui/ui/shapeshifter/ShapeShifterTestContent.h"
#include "helpers/MessageLoop.h"

using namespace juce;
using lumivar::test::PanelWorld;
using lumivar::test::TestContent;

TEST (ShapeShifterWindow, ASecondContentFloatsAt100By100PinnedAndClosesWithItsPanel)
{
    PanelWorld world;
    world.registerContent ("Inspector");
    world.registerContent ("Logger");
    world.manager->rootContainer.setSize (800, 600);

    world.manager->showContent ("Inspector");
    ASSERT_TRUE (world.manager->openWindows.isEmpty());

    world.manager->showContent ("Logger");
    ASSERT_EQ (world.manager->openWindows.size(), 1);
    auto* window = world.manager->openWindows.getFirst();
    EXPECT_EQ (window->getName(), "Logger");
    EXPECT_EQ (window->getScreenBounds(), Rectangle<int> (100, 100, 300, 500));
    EXPECT_TRUE (window->isOnDesktop());
    EXPECT_TRUE (window->isAlwaysOnTop());
    ASSERT_NE (window->pinButton, nullptr);
    EXPECT_TRUE (window->pinButton->getToggleState());
    EXPECT_EQ (window->pinButton->getBounds(), Rectangle<int> (282, 2, 16, 16));

    // The open content is found in its window: nothing new is made.
    EXPECT_EQ (world.manager->showContent ("Logger"), window->panel->currentContent);
    EXPECT_EQ (world.manager->openWindows.size(), 1);

    window->pinButton->triggerClick();
    EXPECT_TRUE (lumivar::test::pumpUntil ([&] { return ! window->isAlwaysOnTop(); }));
    EXPECT_FALSE (window->pinButton->getToggleState());

    const int alive = TestContent::alive();
    window->userTriedToCloseWindow();
    EXPECT_TRUE (world.manager->openWindows.isEmpty());
    EXPECT_EQ (world.manager->openPanels.size(), 1);
    EXPECT_EQ (TestContent::alive(), alive - 1);
}
