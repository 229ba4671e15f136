/*
 * Builds the panels by name through the shape shifter factory, then plays the grid with mouse
 * clicks at pixel positions in a test window. A panel only borrows the grid, which is a singleton
 * and outlives it. Page turns show at once, while the effects of a press on a cuelist and its cell
 * text are waited for by pumping messages.
 */
#include "Source/LVEngineFixture.h"
#include "Modules/juce_ondrelui/inspectable/WindowInput.h"
#include "Definitions/Cue/Cue.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/VirtualButton/VirtualButtonGrid.h"
#include "Definitions/VirtualButton/VirtualButtonGridUI.h"
#include "Definitions/VirtualButton/VirtualButtonManager.h"
#include "Definitions/VirtualButton/VirtualButtonManagerUI.h"
#include "UI/DefaultLayout.h"
#include "UI/MainContentComponent.h"

using namespace juce;
using namespace lumivar::test;

using VirtualButtonGridWindowTest = ConsoleEngineTest;

TEST_F (VirtualButtonGridWindowTest, ThePanelsAreRegisteredAndShowTheManagerAndTheGrid)
{
    auto* shapes = ShapeShifterManager::getInstance();
    shapes->hasMainWindow = [] { return true; };
    shapes->defaultLayoutText = DefaultLayout::getText();
    {
        MainContentComponent content;
        content.setupPanelsAndCommands();
        auto* factory = ShapeShifterFactory::getInstance();

        // Made before the list panel is created, so the panel has to build one view for an item
        // that already exists.
        VirtualButtonManager::getInstance()->addItem (nullptr, var(), false);
        std::unique_ptr<ShapeShifterContent> list (factory->createContentForName ("Virtual buttons"));
        auto* listUI = dynamic_cast<VirtualButtonManagerUI*> (list.get());
        ASSERT_NE (listUI, nullptr);
        EXPECT_EQ (listUI->addItemLabel, "Add new VirtualButton");
        EXPECT_EQ (listUI->emptyText, "VirtualButton are re-usable selections of SubFixtures.");
        EXPECT_EQ (listUI->getItemViewsCopy().size(), 1);

        std::unique_ptr<ShapeShifterContent> gridPanel (factory->createContentForName ("Virtual buttons grid"));
        ASSERT_NE (dynamic_cast<VirtualButtonGridUI*> (gridPanel.get()), nullptr);
        EXPECT_EQ (gridPanel->contentComponent, VirtualButtonGrid::getInstance());
        gridPanel.reset();
        EXPECT_NE (VirtualButtonGrid::getInstanceWithoutCreating(), nullptr) << "the panel does not own the grid";
        // Closes the panels while the content component is still alive; it is destroyed at the end
        // of this scope.
        shapes->clearAllPanelsAndWindows();
    }
}

TEST_F (VirtualButtonGridWindowTest, ClicksPlayTheCuelistAndTurnThePage)
{
    auto* cuelist = CuelistManager::getInstance()->addItem (nullptr, var(), false);
    cuelist->id->setValue (1);
    cuelist->userName->setValue ("Main");
    // Tops the list up to two cues, whatever number a new cuelist starts with.
    while (cuelist->cues.items.size() < 2)
        cuelist->cues.addItem (nullptr, var(), false);
    cuelist->cues.items[0]->setNiceName ("Opening");
    cuelist->offFade->setValue (0);

    auto* buttons = VirtualButtonManager::getInstance();
    // The target type stays at its default, "cuelist", so target ID 1 refers to the cuelist given
    // ID 1 above.
    auto place = [buttons] (int col, int row, const char* action)
    {
        auto* b = buttons->addItem (nullptr, var(), false);
        b->pageNumber->setValue (1);
        b->colNumber->setValue (col);
        b->rowNumber->setValue (row);
        b->targetId->setValue (1);
        b->cuelistAction->setValueWithData (action);
        return b;
    };
    place (2, 3, "go");
    place (1, 1, "toggle");

    VirtualButtonGridUI panel ("Virtual buttons grid");
    TestWindow window (500, 600);
    window.addAndMakeVisible (panel.contentComponent);
    panel.contentComponent->setBounds (window.getLocalBounds());
    auto& grid = *VirtualButtonGrid::getInstance();
    // Row 3, column 2 of 5 columns is index 2 * 5 + 1 = 11.
    auto* goCell = grid.cellButtons[(3 - 1) * 5 + (2 - 1)];

    buttons->setButtonValue (1, 2, 3, 1.0f, "");
    ASSERT_TRUE (pumpUntil ([&] { return goCell->getButtonText() == "Main\nOpening"; }, 10000)) << goCell->getButtonText();
    EXPECT_TRUE (cuelist->isOn->boolValue());

    ASSERT_NE (grid.getButtonShownAt (0), nullptr);
    // The 600 pixels of height are shared by the page row and 5 button rows, 100 each, so cell 0
    // starts at y = 100.
    EXPECT_EQ (grid.cellButtons[0]->getBounds(), Rectangle<int> (0, 100, 100, 100));
    // The go has switched the cuelist on, so one toggle switches it off. A second toggle from the
    // same click would switch it on again.
    window.click ({ 50, 150 });     // the toggle's cell: column 1, row 1
    EXPECT_TRUE (pumpUntil ([&] { return ! cuelist->isOn->boolValue(); }, 10000)) << "one click, one toggle";

    // The three page buttons are 100 wide and end at the right edge, so "Page +" covers x from 400
    // to 500.
    window.click ({ 450, 50 });     // "Page +"
    EXPECT_EQ (grid.getCurrentPage(), 2);
    EXPECT_EQ (grid.pageDisplayButton.getButtonText(), "Page 2");
    // The cell component survives the page turn and is only relabelled; page 2 has no button at
    // this place.
    EXPECT_EQ (goCell->getButtonText(), "");
    // The grid outlives the window and the panel, so it is detached before they are destroyed.
    window.removeChildComponent (panel.contentComponent);
}
