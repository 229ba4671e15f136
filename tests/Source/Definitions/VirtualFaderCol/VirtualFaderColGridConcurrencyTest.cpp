/*
 * Drives the fader grid from threads other than the message thread and checks both ways across.
 * Grid calls made elsewhere have to wait for the message loop, while reads of a fader action's
 * value are answered on the calling thread. The fixture places a column on the grid. One test then
 * queues calls and pumps the loop; the other keeps a reader thread running while the message
 * thread changes the level and the page.
 */
#include "Source/LVEngineFixture.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/VirtualFaderCol/VirtualFaderAction.h"
#include "Definitions/VirtualFaderCol/VirtualFaderColGrid.h"
#include "Definitions/VirtualFaderCol/VirtualFaderColManager.h"

#include <atomic>
#include <thread>

using namespace juce;
using namespace lumivar::test;

namespace
{
    struct VirtualFaderColGridConcurrencyTest : public ConsoleEngineTest
    {
        VirtualFaderColGrid& grid = *VirtualFaderColGrid::getInstance();

        // The fader's own target is "column", so it plays what the column targets. That is how the
        // cuelist's level gets to the fader.
        static VirtualFaderCol* addColumn (int page, int col, int cuelistId)
        {
            auto* c = VirtualFaderColManager::getInstance()->addItem (nullptr, var(), false);
            c->pageNumber->setValue (page);
            c->colNumber->setValue (col);
            c->targetType->setValueWithData ("cuelist");
            c->targetId->setValue (cuelistId);
            c->fader.targetType->setValueWithData ("column");
            return c;
        }
    };
}

// The widgets live on the message thread: a call from elsewhere is posted
// there, in order, and runs when the loop turns.
TEST_F (VirtualFaderColGridConcurrencyTest, CallsFromOtherThreadsArePostedToTheMessageThread)
{
    addColumn (3, 1, 0);
    std::thread caller ([this]
    {
        grid.rebuildPage();
        grid.updateFaders (false);
        grid.updateButtons (true);
        grid.goToPage (3);
        grid.initCells();
    });
    caller.join();
    // The loop has not turned since the calls were made, so goToPage is still queued.
    EXPECT_EQ (grid.getCurrentPage(), 1) << "nothing ran on the caller's thread";
    ASSERT_TRUE (pumpUntil ([&] { return grid.getCurrentPage() == 3 && grid.getShownColumn (1) != nullptr; }, 10000));
    EXPECT_EQ (grid.pageDisplayButton.getButtonText(), "Page 3");
}

// A mapping thread asks the fader action for its value while the message
// thread moves the cuelist's level and rebuilds the page: it reads the value
// the widget last took, never a widget or an element.
TEST_F (VirtualFaderColGridConcurrencyTest, TheActionsValueIsReadFromAnotherThreadWhileThePageChanges)
{
    auto* cuelist = CuelistManager::getInstance()->addItem (nullptr, var(), false);
    cuelist->id->setValue (1);
    addColumn (1, 1, 1);
    cuelist->htpLevel->setValue (0.25f);
    grid.updateFaders (true);

    auto action = std::make_unique<VirtualFaderAction> (JSON::parse ("{ \"type\": \"VirtualFader\", \"actionType\": 0 }"));
    std::atomic<bool> stop { false };
    std::atomic<int> reads { 0 }, odd { 0 };
    std::thread reader ([&]
    {
        while (! stop)
        {
            const var v = action->getValue();
            // Void is accepted, as a read may find no value while the page is rebuilt. A number
            // outside 0 to 1 counts as odd.
            if (! v.isVoid() && ((float) v < 0.0f || (float) v > 1.0f))
                ++odd;
            ++reads;
        }
    });

    for (int i = 0; i < 50; ++i)
    {
        cuelist->htpLevel->setValue ((float) (i % 10) / 10.0f);
        grid.updateFaders (false);
        if (i % 10 == 0)
            grid.rebuildPage();
    }
    cuelist->htpLevel->setValue (0.25f);
    grid.updateFaders (false);
    ASSERT_TRUE (waitFor ([&] { return reads.load() > 0; }, 10000));
    // A count above this one proves that a read finished after the level settled.
    const int before = reads.load();
    ASSERT_TRUE (waitFor ([&] { return reads.load() > before; }, 10000));
    stop = true;
    reader.join();
    EXPECT_EQ (odd.load(), 0);

    var elsewhere;
    std::thread last ([&] { elsewhere = action->getValue(); });
    last.join();
    // 0.25 is exact in both float and double, so plain equality works.
    EXPECT_EQ (elsewhere, var (0.25f));
}
