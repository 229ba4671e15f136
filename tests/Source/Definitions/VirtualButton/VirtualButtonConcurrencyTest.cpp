#include "Source/LVEngineFixture.h"
#include "Source/Definitions/Actions/RecordingAction.h"
#include "Definitions/VirtualButton/VirtualButtonAction.h"
#include "Definitions/VirtualButton/VirtualButtonGrid.h"
#include "Definitions/VirtualButton/VirtualButtonManager.h"

#include <atomic>
#include <thread>

using namespace juce;
using namespace lumivar::test;

using VirtualButtonConcurrencyTest = ConsoleEngineTest;

// Receiver threads press by address while the message thread adds, moves and
// deletes buttons: every press runs on the message thread, in the order each
// thread sent it, and never reaches a deleted button.
TEST_F (VirtualButtonConcurrencyTest, ReceiverThreadPressesRunOnTheMessageThreadInOrder)
{
    auto* buttons = VirtualButtonManager::getInstance();
    auto* stable = buttons->addItem (nullptr, var(), false);
    stable->pageNumber->setValue (1);
    stable->colNumber->setValue (1);
    stable->rowNumber->setValue (1);
    stable->targetType->setValueWithData ("actions");
    auto* recorder = new RecordingAction();
    stable->actionManager.addItem (recorder, var(), false);

    constexpr int pressesPerThread = 300;
    std::atomic<int> finished { 0 };
    std::vector<std::thread> receivers;

    // One thread alternates press and release on the stable button.
    receivers.emplace_back ([&]
    {
        for (int i = 0; i < pressesPerThread; ++i)
            buttons->setButtonValue (1, 1, 1, i % 2 == 0 ? 1.0f : 0.0f, "");
        ++finished;
    });
    // Others press the places where buttons come and go, through actions as mappings would.
    OwnedArray<VirtualButtonAction> actions;
    for (int t = 0; t < 2; ++t)
    {
        auto* action = actions.add (new VirtualButtonAction (JSON::parse (R"({ "type": "VirtualButton", "actionType": 0 })")));
        action->param ("Page")->setValue (1);
        action->param ("Col")->setValue (2 + t);
    }
    for (auto* action : actions)
        receivers.emplace_back ([&, action]
        {
            for (int i = 0; i < pressesPerThread; ++i)
                action->setValueInternal (i % 2 == 0 ? 1.0f : 0.0f, "osc", 0, false);
            ++finished;
        });

    // Meanwhile the message thread makes and deletes buttons at those places.
    int round = 0;
    while (finished.load() < (int) receivers.size() || round < 20)
    {
        auto* b = buttons->addItem (nullptr, var(), false);
        b->pageNumber->setValue (1);
        b->colNumber->setValue (2 + round % 2);
        b->rowNumber->setValue (1);
        b->targetType->setValueWithData ("actions");
        b->actionManager.addItem (new RecordingAction(), var(), false);
        pumpMessagesFor (1);
        buttons->removeItem (b, false);
        ++round;
    }
    for (auto& t : receivers)
        t.join();

    ASSERT_TRUE (pumpUntil ([&] { return recorder->getCalls().size() == (size_t) pressesPerThread; }, 20000));
    const auto calls = recorder->getCalls();
    for (int i = 0; i < pressesPerThread; ++i)
        ASSERT_EQ ((int) calls[(size_t) i].value, i % 2 == 0 ? 1 : 0) << "in arrival order, at " << i;
    EXPECT_EQ (buttons->items.size(), 1);
}

// Page turns from a receiver thread reach the grid on the message thread.
TEST_F (VirtualButtonConcurrencyTest, ReceiverThreadPageTurnsReachTheGrid)
{
    auto* grid = VirtualButtonGrid::getInstance();
    VirtualButtonAction up (JSON::parse (R"({ "type": "VirtualButton", "actionType": 1 })"));
    std::thread receiver ([&up]
    {
        for (int i = 0; i < 5; ++i)
            up.setValueInternal (1.0f, "midi", 0, false);
        if (auto* g = VirtualButtonGrid::getInstanceWithoutCreating())
            g->updateButtons (true);      // posted, not run here
    });
    receiver.join();
    EXPECT_TRUE (pumpUntil ([grid] { return grid->getCurrentPage() == 6; }, 10000));
}
