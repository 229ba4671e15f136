#include <gtest/gtest.h>
#include "Modules/juce_ondrelui/ui/shapeshifter/ShapeShifterTestContent.h"
#include "helpers/MessageLoop.h"
#include "Modules/juce_ondrelui/inspectable/WindowInput.h"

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

TEST (ShapeShifterWindow, PanelsOpenedFromTheMenusFloatInsideThePanelAreaBelowTheMenuBar)
{
    PanelWorld world;
    world.registerContent ("Inspector");
    world.registerContent ("Logger");
    world.registerContent ("Outliner");

    // The panel area 30 pixels below the window's top, where a menu bar would be.
    lumivar::test::TestWindow window (900, 700);
    window.setTopLeftPosition (100, 100);
    window.addAndMakeVisible (world.manager->rootContainer);
    world.manager->rootContainer.setBounds (0, 30, 900, 670);
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return world.manager->rootContainer.isShowing(); }));

    world.manager->showContent ("Inspector");
    world.manager->showContent ("Logger");
    world.manager->showContent ("Outliner");
    ASSERT_EQ (world.manager->openWindows.size(), 2);

    const auto area = world.manager->rootContainer.getScreenBounds();
    const auto first = world.manager->openWindows[0]->getScreenBounds();
    const auto second = world.manager->openWindows[1]->getScreenBounds();
    EXPECT_GT (first.getY(), area.getY()) << first.toString();
    EXPECT_TRUE (area.contains (first.getTopLeft())) << first.toString();
    EXPECT_EQ (first.getWidth(), 300);
    EXPECT_EQ (first.getHeight(), 500);
    // The next one steps aside so it does not hide the first.
    EXPECT_NE (second.getTopLeft(), first.getTopLeft());
    EXPECT_TRUE (area.contains (second.getTopLeft())) << second.toString();
    world.manager->clearAllPanelsAndWindows();
    window.removeChildComponent (&world.manager->rootContainer);
}
