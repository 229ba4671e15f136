/*
 * Checks how the load window arranges and colours one button per cue. The fixture fills a cuelist
 * with twelve cues and takes the shared window; rows() rebuilds and lays out the buttons, and the
 * tests compare row counts, bounds and colours. Settings and break flags are changed before rows()
 * is called, so the positions read belong to the new values.
 */
#include "Source/LVEngineFixture.h"
#include "UI/CuelistLoadWindow.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Cue/Cue.h"

using namespace juce;
using namespace lumivar::test;

namespace
{

struct CuelistLoadLayoutTest : public ConsoleEngineTest
{
    void SetUp() override
    {
        ConsoleEngineTest::SetUp();
        cuelist = CuelistManager::getInstance()->addItem (nullptr, var(), false);
        while (cuelist->cues.items.size() < 12)
            cuelist->cues.addItem (nullptr, var(), false);
        window = CuelistLoadWindow::getInstance();
        ASSERT_NE (window, nullptr);
    }

    void TearDown() override
    {
        // The window is a shared instance, so it is given null before the manager drops the cues
        // its buttons were built from.
        window->rebuildButtons (nullptr);
        CuelistManager::getInstance()->clear();
        ConsoleEngineTest::TearDown();
    }

    /** The buttons' rows, as counts per row. */
    std::vector<int> rows()
    {
        window->rebuildButtons (cuelist);
        window->setSize (810, 610);
        // setSize does not call resized() when the size stays the same, as on a second call within
        // a test.
        window->resized();
        std::map<int, int> byY;
        for (auto* b : window->getButtons())
            ++byY[b->getY()];
        std::vector<int> counts;
        for (auto& [y, n] : byY)
            counts.push_back (n);
        return counts;
    }

    Cuelist* cuelist = nullptr;
    CuelistLoadWindow* window = nullptr;
};

TEST_F (CuelistLoadLayoutTest, ButtonsFillRowsOfTheSetWidthAndBreakWhereCuesAsk)
{
    // 810 px over 5 buttons gives 162 px each; button 6 is the second of the second row, so x is
    // 162 and y 40.
    EXPECT_EQ (rows(), (std::vector<int> { 5, 5, 2 }));
    EXPECT_EQ (window->getContent().getHeight(), 3 * 40);
    EXPECT_EQ (window->getButtons()[6]->getBounds(), Rectangle<int> (162, 40, 162, 40));

    engine.cuelistLoadButtonsPerLine->setValue (20);
    EXPECT_EQ (rows(), (std::vector<int> { 12 }));
    // 810 / 20 is 40.5, cut to 40; the eight empty places do not widen the buttons.
    EXPECT_EQ (window->getButtons()[0]->getBounds(), Rectangle<int> (0, 0, 40, 40));
    EXPECT_EQ (window->getButtons()[11]->getX(), 11 * 40);

    // A break on the first cue changes nothing; one on the fourth starts a row there.
    engine.cuelistLoadButtonsPerLine->setValue (5);
    engine.cuelistLoadButtonHeight->setValue (50);
    cuelist->cues.items[0]->loadWindowBreakLine->setValue (true);
    cuelist->cues.items[3]->loadWindowBreakLine->setValue (true);
    // The break restarts the count: cues 0 to 2, five from cue 3, then the last four.
    EXPECT_EQ (rows(), (std::vector<int> { 3, 5, 4 }));
    EXPECT_EQ (window->getButtons()[3]->getBounds(), Rectangle<int> (0, 50, 162, 50));
    EXPECT_EQ (window->getContent().getHeight(), 150);
}

TEST_F (CuelistLoadLayoutTest, TheCurrentCuesButtonIsGreyWithWhiteText)
{
    cuelist->userGoCue (cuelist->cues.items[2]);
    ASSERT_TRUE (pumpUntil ([this] { return cuelist->getCurrentCue() == cuelist->cues.items[2]; }));
    window->rebuildButtons (cuelist);
    ASSERT_EQ (window->getButtons().size(), 12);
    for (int i = 0; i < 12; ++i)
    {
        auto* b = window->getButtons()[i];
        EXPECT_EQ (b->getButtonText(), cuelist->cues.items[i]->niceName);
        EXPECT_EQ (b->isColourSpecified (TextButton::buttonColourId), i == 2) << i;
    }
    EXPECT_EQ (window->getButtons()[2]->findColour (TextButton::buttonColourId), Colour (128, 128, 128));
    EXPECT_EQ (window->getButtons()[2]->findColour (TextButton::textColourOffId), Colours::white);
}

}
