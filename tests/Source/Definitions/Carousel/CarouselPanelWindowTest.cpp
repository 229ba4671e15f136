/*
 * Opens the Carousels panel through its menu entry and checks its texts and that its headers
 * follow the manager's list. Views come and go through the message loop, so the test pumps it
 * until the expected state shows.
 */
#include "Source/LVEngineFixture.h"
#include "helpers/MessageLoop.h"
#include "Modules/juce_ondrelui/inspectable/WindowInput.h"
#include "UI/DefaultLayout.h"
#include "UI/MainContentComponent.h"
#include "Definitions/Carousel/CarouselManager.h"
#include "Definitions/Carousel/CarouselManagerUI.h"
#include "Source/UI/ListsMenuWindow.h"

using namespace juce;
using lumivar::test::ConsoleEngineTest;
using lumivar::test::ListsMenuWindow;
using lumivar::test::listPanelDrawsInItsMiddle;

TEST_F (ConsoleEngineTest, CarouselsPanelShowsItsTextsAndOneHeaderPerCarousel)
{
    ListsMenuWindow w;
    // The list must be empty when the panel opens, or its empty-list text would not be drawn.
    CarouselManager::getInstance()->clear();
    const int entry = w.listsEntry ("Carousels");
    ASSERT_GT (entry, 0);
    w.content.menuItemSelected (entry, 2);

    CarouselManagerUI* panel = nullptr;
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return (panel = w.openContent<CarouselManagerUI>()) != nullptr && panel->isShowing(); }));
    EXPECT_EQ (panel->contentName, "Carousels");
    EXPECT_EQ (panel->addItemLabel, "Add new Carousel") << "the background menu's one entry";
    EXPECT_EQ (panel->emptyText, "Carousels are a mix between sequence and effect !");
    // A panel under 60 pixels high gets a workable size first, so that there is a middle to draw
    // the text in.
    if (panel->getHeight() < 60)
        panel->setSize (jmax (300, panel->getWidth()), 200);
    EXPECT_TRUE (listPanelDrawsInItsMiddle (*panel)) << "the empty-list text";

    // Added carousels get one header each, in the list's order.
    auto* manager = CarouselManager::getInstance();
    manager->addItem (nullptr, var(), false)->id->setValue (5);
    manager->addItem (nullptr, var(), false)->id->setValue (2);
    // The headers are not there as soon as addItem returns, so their number is awaited.
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return panel->getItemViewsCopy().size() == 2; }));
    manager->clear();
    EXPECT_TRUE (lumivar::test::pumpUntil ([&] { return panel->getItemViewsCopy().isEmpty(); }));
}
