/*
 * Sends fader, rotary and button moves from receiver threads while the message thread creates and
 * deletes the columns they are aimed at. Moves sent from another thread are posted, whether they
 * go by address or directly to a slider, and run only while the test pumps messages. Each must
 * find its element when it runs, not when it is sent, so a move whose column has gone does
 * nothing.
 */
#include "Source/LVEngineFixture.h"
#include "Source/Definitions/Actions/RecordingAction.h"
#include "Definitions/VirtualFaderCol/VirtualFaderAction.h"
#include "Definitions/VirtualFaderCol/VirtualFaderColManager.h"

#include <atomic>
#include <thread>

using namespace juce;
using namespace lumivar::test;

namespace
{
    struct VirtualFaderColConcurrencyTest : public ConsoleEngineTest
    {
        VirtualFaderColManager& columns = *VirtualFaderColManager::getInstance();

        // Gives each column on page 1 a fader, one button above it and one rotary, so that the
        // different kinds of move have something to reach. The fader has no action until the
        // caller adds one.
        VirtualFaderCol* addColumn (int col)
        {
            auto* c = columns.addItem (nullptr, var(), false);
            c->pageNumber->setValue (1);
            c->colNumber->setValue (col);
            c->fader.targetType->setValueWithData ("actions");
            c->aboveButtons.addItem (nullptr, var(), false)->targetType->setValueWithData ("actions");
            c->rotaries.addItem (nullptr, var(), false);
            return c;
        }
    };
}

// Receiver threads stream fader, rotary and button values by address while the
// message thread makes and deletes columns at those places: every move runs on
// the message thread in the order its thread sent it, and none reaches a
// deleted element.
TEST_F (VirtualFaderColConcurrencyTest, MovesByAddressSurviveColumnsComingAndGoing)
{
    auto* stable = addColumn (1);
    auto* recorder = new RecordingAction();
    stable->fader.actionManager.addItem (recorder, var(), false);

    constexpr int movesPerThread = 300;
    std::atomic<int> finished { 0 };
    std::vector<std::thread> receivers;
    receivers.emplace_back ([&]
    {
        // The value rises with each move, so the recorder's list shows both a lost move and a
        // swapped one.
        for (int i = 0; i < movesPerThread; ++i)
            columns.setFaderValue (1, 1, (float) i / movesPerThread, "", 0, false);
        ++finished;
    });

    OwnedArray<VirtualFaderAction> actions;
    // One action for each type from 0 to 2, all aimed at column 2, which comes and goes; column 1
    // is left to the first thread.
    for (int type = 0; type < 3; ++type)
    {
        auto* a = actions.add (new VirtualFaderAction (JSON::parse ("{ \"type\": \"VirtualFader\", \"actionType\": " + String (type) + " }")));
        a->param ("Column")->setValue (2);
    }
    for (auto* a : actions)
        receivers.emplace_back ([&, a]
        {
            for (int i = 0; i < movesPerThread; ++i)
                a->setValueInternal (i % 2 == 0 ? 1.0f : 0.5f, "osc", i, false);
            ++finished;
        });

    int round = 0;
    // Runs at least 20 rounds even if the senders finish early.
    while (finished.load() < (int) receivers.size() || round < 20)
    {
        auto* c = addColumn (2);
        c->fader.actionManager.addItem (new RecordingAction(), var(), false);
        // Lets some posted moves run while the column exists; those still queued run after its
        // removal.
        pumpMessagesFor (1);
        columns.removeItem (c, false);
        ++round;
    }
    for (auto& t : receivers)
        t.join();

    // Pumps the moves still waiting after the senders have ended.
    ASSERT_TRUE (pumpUntil ([&] { return recorder->getCalls().size() == (size_t) movesPerThread; }, 20000));
    const auto calls = recorder->getCalls();
    for (int i = 0; i < movesPerThread; ++i)
        ASSERT_FLOAT_EQ ((float) calls[(size_t) i].value, (float) i / movesPerThread) << "in arrival order, at " << i;
    EXPECT_EQ (columns.items.size(), 1);

    // A clear while moves are still arriving: those run after it find no element.
    std::atomic<int> sent { 0 };
    std::thread late ([&]
    {
        for (int i = 0; i < 2000; ++i, ++sent)
            columns.setFaderValue (1, 1, 0.5f, "", 0, false);
    });
    // Waits until the stream is under way, so that the clear falls in the middle of the 2000
    // moves.
    while (sent.load() < 200)
        Thread::yield();
    engine.clear();
    late.join();
    // Runs what was posted around the clear; these late moves must not bring any element key back.
    pumpMessagesFor (50);
    EXPECT_TRUE (columns.getElementKeys().isEmpty());
}

// Moves posted by a slider from another thread, the slider deleted before
// they run: the posts hold a weak reference and find nothing.
TEST_F (VirtualFaderColConcurrencyTest, PostedMovesOfADeletedSliderFindNothing)
{
    for (int round = 0; round < 20; ++round)
    {
        auto* c = addColumn (1);
        auto* recorder = new RecordingAction();
        c->fader.actionManager.addItem (recorder, var(), false);

        std::thread sender ([c]
        {
            for (int i = 0; i < 50; ++i)
                c->fader.applyValue (0.5f, "", 0, false);
        });
        // The thread uses the column pointer directly, so it must end before the column is
        // removed. Only the posted moves outlive it.
        sender.join();
        EXPECT_TRUE (recorder->getCalls().empty()) << "posted, not run on the sender";

        // Even rounds delete the column before its 50 moves run. Odd rounds run them first, which
        // shows that the same posts do arrive when the slider is still there.
        if (round % 2 == 0)
        {
            columns.removeItem (c, false);
            pumpMessagesFor (5);
        }
        else
        {
            EXPECT_TRUE (pumpUntil ([&] { return recorder->getCalls().size() == 50; }, 10000));
            columns.removeItem (c, false);
        }
    }
    EXPECT_TRUE (columns.items.isEmpty());
}
