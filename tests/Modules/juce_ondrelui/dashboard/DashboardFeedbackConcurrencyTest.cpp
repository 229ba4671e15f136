#include "DashboardFixtures.h"

using namespace juce;
using namespace lumivar::test;

// A Brain-like thread changes a float and fires a trigger at 50 Hz while the
// message thread keeps adding and removing (and undoing the removal of) the
// items that show them: the chain runs on the changing thread and must never
// reach an item that is gone.
TEST (DashboardFeedbackConcurrency, ChangesAt50HzWhileTheirItemsComeAndGo)
{
    DashboardWorld w;
    auto& list = w.dashboard->itemManager;

    // The main thread paces the changes: one cycle for each tick it gives.
    std::atomic<bool> running { true };
    std::atomic<int> cycles { 0 };
    WaitableEvent tick;
    std::thread brain ([&]
    {
        double v = 0.0;
        while (running)
        {
            if (! tick.wait (1000) || ! running)
                continue;
            v = v >= 1.0 ? 0.0 : v + 0.05;
            w.level->setValue (v);
            w.go->trigger();
            ++cycles;
        }
    });

    for (int round = 0; round < 40; ++round)
    {
        auto* levelItem = list.addItem (w.level->makeDashboardItem(), var(), true);
        auto* goItem = list.addItem (w.go->makeDashboardItem(), var(), true);
        ASSERT_NE (levelItem, nullptr);
        ASSERT_NE (goItem, nullptr);
        tick.signal();
        pumpMessagesFor (5);

        list.removeItem (goItem, true);
        w.undo().undo();
        tick.signal();
        pumpMessagesFor (5);
        list.removeItems (list.getItemsArray(), round % 2 == 0);
    }

    // With an item left in place, the thread's firings reach the clients.
    list.addItem (w.go->makeDashboardItem(), var(), false);
    const bool shown = pumpUntil ([&] { tick.signal(); return w.clients.count ("\"type\": \"Trigger\"") > 0; }, 10000);
    running = false;
    tick.signal();
    brain.join();
    EXPECT_TRUE (shown);
    EXPECT_GT (cycles.load(), 0);
    list.clear();

    pumpMessagesFor (30);
    EXPECT_EQ (list.getNumItems(), 0);
}
