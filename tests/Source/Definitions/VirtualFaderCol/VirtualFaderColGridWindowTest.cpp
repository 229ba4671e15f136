#include "Source/LVEngineFixture.h"
#include "Modules/juce_ondrelui/inspectable/WindowInput.h"
#include "VirtualFaderFeedback.h"
#include "VirtualFaderRig.h"
#include "Source/Common/DMX/device/ArtNetFrameRecorder.h"
#include "Definitions/VirtualFaderCol/VirtualFaderColGrid.h"
#include "Definitions/VirtualFaderCol/VirtualFaderColGridUI.h"
#include "Definitions/VirtualFaderCol/VirtualFaderColManager.h"
#include "UI/DefaultLayout.h"
#include "UI/MainContentComponent.h"
#include "UserInputManager.h"

using namespace juce;
using namespace lumivar::test;

using VirtualFaderColGridWindowTest = ConsoleEngineTest;

TEST_F (VirtualFaderColGridWindowTest, ThePanelIsRegisteredAndShowsTheGrid)
{
    auto* shapes = ShapeShifterManager::getInstance();
    shapes->hasMainWindow = [] { return true; };
    shapes->defaultLayoutText = DefaultLayout::getText();
    {
        MainContentComponent content;
        content.setupPanelsAndCommands();
        std::unique_ptr<ShapeShifterContent> panel (ShapeShifterFactory::getInstance()->createContentForName ("Virtual faders grid"));
        ASSERT_NE (dynamic_cast<VirtualFaderColGridUI*> (panel.get()), nullptr);
        EXPECT_EQ (panel->contentComponent, VirtualFaderColGrid::getInstance());
        panel.reset();
        EXPECT_NE (VirtualFaderColGrid::getInstanceWithoutCreating(), nullptr) << "the panel does not own the grid";
        shapes->clearAllPanelsAndWindows();
    }
}

// The fader dragged with the mouse levels the column's cuelist on Art-Net;
// "Page +" leaves the column behind.
TEST_F (VirtualFaderColGridWindowTest, DraggingTheFaderLevelsTheCuelistAndPagePlusTurns)
{
    ArtNetFrameRecorder frames;
    ASSERT_NE (addArtNetDimmer (frames.getPort()), nullptr);
    addFullCuelist (1);
    auto* column = VirtualFaderColManager::getInstance()->addItem (nullptr, var(), false);
    column->pageNumber->setValue (1);
    column->colNumber->setValue (1);
    column->targetType->setValueWithData ("cuelist");
    column->targetId->setValue (1);
    column->fader.targetType->setValueWithData ("column");
    column->fader.cuelistAction->setValueWithData ("htplevel");
    VirtualFaderFeedback fb;

    VirtualFaderColGridUI panel ("Virtual faders grid");
    TestWindow window (800, 720);
    window.addAndMakeVisible (panel.contentComponent);
    panel.contentComponent->setBounds (window.getLocalBounds());
    auto& grid = *VirtualFaderColGrid::getInstance();
    auto* fader = grid.columns[0]->fader.get();
    ASSERT_EQ (fader->getBounds(), Rectangle<int> (0, 300, 100, 260));
    ASSERT_TRUE (pumpUntil ([&] { return grid.columns[0]->columnLabel->getText() == "Main"; }, 10000));

    UserInputManager::getInstance()->processMessage (OSCMessageData ("/cuelist/1/go"), {});
    ASSERT_TRUE (waitFor ([&] { return frames.lastValue() == 255; }, 20000)) << frames.lastValue();

    auto channelBecomes = [&] (std::function<bool (int)> ok)
    {
        return pumpUntil ([&] { return ok (frames.lastValue()); }, 20000);
    };
    // The fader spans y 300 to 560: past its ends it stays at 0 or 1.
    window.drag ({ 50, 430 }, { 50, 620 });
    EXPECT_TRUE (channelBecomes ([] (int v) { return v == 0; })) << "at the bottom: " << frames.lastValue();
    window.drag ({ 50, 430 }, { 50, 250 });
    EXPECT_TRUE (channelBecomes ([] (int v) { return v == 255; })) << "at the top: " << frames.lastValue();
    window.drag ({ 50, 301 }, { 50, 430 });
    EXPECT_TRUE (channelBecomes ([] (int v) { return v == 127 || v == 128; })) << "half way: " << frames.lastValue();
    EXPECT_NEAR (fader->getValue(), 0.5, 0.01);

    window.click ({ 750, 50 });     // "Page +"
    EXPECT_EQ (grid.getCurrentPage(), 2);
    EXPECT_EQ (grid.pageDisplayButton.getButtonText(), "Page 2");
    EXPECT_EQ (grid.columns[0]->columnLabel->getText(), "");
    EXPECT_EQ (grid.columns[0]->faderLabel->getText(), "");
    EXPECT_EQ (grid.getElementShownOn (fader), nullptr);
    EXPECT_EQ (fader->getValue(), 0.0);
    EXPECT_TRUE (waitFor ([&] { return fb.sink.lines().contains ("/virtfaders/page i2"); }, 10000))
        << fb.sink.lines().joinIntoString ("\n");
    window.removeChildComponent (panel.contentComponent);
}
