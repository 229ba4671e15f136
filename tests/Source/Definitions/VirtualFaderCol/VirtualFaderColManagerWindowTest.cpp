#include "Source/LVEngineFixture.h"
#include "Definitions/VirtualFaderCol/VirtualFaderColManager.h"
#include "Definitions/VirtualFaderCol/VirtualFaderColManagerUI.h"
#include "UI/DefaultLayout.h"
#include "UI/MainContentComponent.h"

using namespace juce;
using namespace lumivar::test;

using VirtualFaderColManagerWindowTest = ConsoleEngineTest;

TEST_F (VirtualFaderColManagerWindowTest, ThePanelListsTheColumns)
{
    auto* shapes = ShapeShifterManager::getInstance();
    shapes->hasMainWindow = [] { return true; };
    shapes->defaultLayoutText = DefaultLayout::getText();
    {
        MainContentComponent content;
        content.setupPanelsAndCommands();
        VirtualFaderColManager::getInstance()->addItem (nullptr, var(), false);

        std::unique_ptr<ShapeShifterContent> list (ShapeShifterFactory::getInstance()->createContentForName ("Virtual faders"));
        auto* listUI = dynamic_cast<VirtualFaderColManagerUI*> (list.get());
        ASSERT_NE (listUI, nullptr);
        EXPECT_EQ (listUI->addItemLabel, "Add new VirtualFaderCol");
        EXPECT_EQ (listUI->emptyText, "VirtualFaderCol are re-usable selections of SubFixtures.");
        EXPECT_EQ (listUI->getItemViewsCopy().size(), 1);
        list.reset();
        shapes->clearAllPanelsAndWindows();
    }
}
