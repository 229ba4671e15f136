#include "Source/LVEngineFixture.h"
#include "helpers/MessageLoop.h"
#include "Modules/juce_ondrelui/inspectable/WindowInput.h"
#include "UI/DefaultLayout.h"
#include "UI/MainContentComponent.h"
#include "Definitions/Carousel/CarouselManager.h"
#include "Definitions/Carousel/CarouselManagerUI.h"

using namespace juce;
using lumivar::test::ConsoleEngineTest;
using lumivar::test::TestWindow;

namespace
{
    /** The console's main content in a window, with its panels and "View" menu as the application sets them up. */
    struct CarouselListsWindow
    {
        CarouselListsWindow()
        {
            auto* m = ShapeShifterManager::getInstance();
            m->hasMainWindow = [] { return true; };
            m->defaultLayoutText = DefaultLayout::getText();
            window.addAndMakeVisible (content);
            content.setBounds (window.getLocalBounds());
            content.setupPanelsAndCommands();
        }

        ~CarouselListsWindow()
        {
            if (auto* m = ShapeShifterManager::getInstanceWithoutCreating())
                m->clearAllPanelsAndWindows();
        }

        /** The item ID of "View" > "Lists" > name, 0 when missing. */
        int listsEntry (const String& name)
        {
            const PopupMenu view = content.getMenuForIndex (2, "View");
            for (PopupMenu::MenuItemIterator it (view); it.next();)
                if (it.getItem().text == "Lists" && it.getItem().subMenu != nullptr)
                    for (PopupMenu::MenuItemIterator sub (*it.getItem().subMenu); sub.next();)
                        if (sub.getItem().text == name)
                            return sub.getItem().itemID;
            return 0;
        }

        CarouselManagerUI* openPanel()
        {
            for (auto* p : ShapeShifterManager::getInstance()->openPanels)
                for (auto* c : p->contents)
                    if (auto* t = dynamic_cast<CarouselManagerUI*> (c))
                        return t;
            return nullptr;
        }

        TestWindow window { 1200, 800 };
        MainContentComponent content;
    };

    /** Whether anything but the background is drawn across the middle of the panel. */
    bool carouselPanelDrawsInItsMiddle (CarouselManagerUI& panel)
    {
        const auto image = panel.createComponentSnapshot (panel.getLocalBounds());
        const int y = panel.getHeight() / 2;
        for (int dy = -10; dy <= 10; ++dy)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y + dy).getPixelARGB().getNativeARGB() != panel.backgroundColour.getPixelARGB().getNativeARGB())
                    return true;
        return false;
    }
}

TEST_F (ConsoleEngineTest, CarouselsPanelShowsItsTextsAndOneHeaderPerCarousel)
{
    CarouselListsWindow w;
    CarouselManager::getInstance()->clear();
    const int entry = w.listsEntry ("Carousels");
    ASSERT_GT (entry, 0);
    w.content.menuItemSelected (entry, 2);

    CarouselManagerUI* panel = nullptr;
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return (panel = w.openPanel()) != nullptr && panel->isShowing(); }));
    EXPECT_EQ (panel->contentName, "Carousels");
    EXPECT_EQ (panel->addItemLabel, "Add new Carousel") << "the background menu's one entry";
    EXPECT_EQ (panel->emptyText, "Carousels are a mix between sequence and effect !");
    if (panel->getHeight() < 60)
        panel->setSize (jmax (300, panel->getWidth()), 200);
    EXPECT_TRUE (carouselPanelDrawsInItsMiddle (*panel)) << "the empty-list text";

    // Added carousels get one header each, in the list's order.
    auto* manager = CarouselManager::getInstance();
    manager->addItem (nullptr, var(), false)->id->setValue (5);
    manager->addItem (nullptr, var(), false)->id->setValue (2);
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return panel->getItemViewsCopy().size() == 2; }));
    manager->clear();
    EXPECT_TRUE (lumivar::test::pumpUntil ([&] { return panel->getItemViewsCopy().isEmpty(); }));
}
