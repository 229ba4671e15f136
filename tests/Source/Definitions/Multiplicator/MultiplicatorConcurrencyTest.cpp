/*
 * Puts multiplicator links under contention from three sides: the engine's cycles, the test's own
 * edits and a remote thread that writes values without pause. Each round links two multiplicators
 * to a running effect, removes them in one of two orders and empties everything, so the next round
 * starts afresh. After the threads have ended, the emptied list must again give the neutral factor
 * 1.
 */
#include "helpers/MessageLoop.h"
#include "../Effect/EffectWorld.h"
#include "Definitions/Multiplicator/Multiplicator.h"
#include "Definitions/Multiplicator/MultiplicatorAction.h"
#include "Definitions/Multiplicator/MultiplicatorManager.h"

#include <atomic>
#include <thread>

using namespace lumivar::test;

// The engine reads effects' multiplicator lists every cycle while the message
// thread adds and removes links and multiplicators, and another thread sets a
// multiplicator through its action, as a MIDI mapping does.
TEST (MultiplicatorConcurrency, LinksAndMultiplicatorsRemovedWhileTheEngineReadsThem)
{
    EffectWorld world (2);
    auto* brain = world.brain;
    auto* multiplicators = MultiplicatorManager::getInstance();
    auto* effect = world.addEffect (1, 2);
    effect->speed->setValue (600);
    brain->startEngine();
    effect->start (0);

    const auto waitCycles = [brain] (int n)
    {
        // The target is relative to the count at the call, so earlier cycles do not satisfy the
        // wait; a stalled engine makes it return false rather than hang.
        const auto target = brain->cycleCount.load() + n;
        return waitFor ([&] { return brain->cycleCount.load() >= target; }, 20000);
    };

    MultiplicatorAction action;
    std::atomic<bool> done { false };
    std::atomic<int> remoteCalls { 0 };
    std::thread remote ([&]
    {
        for (int i = 0; ! done; ++i)
        {
            action.setValue ((i % 10) / 10.0, "midi", 0, false);
            ++remoteCalls;
            std::this_thread::yield();
        }
    });

    for (int round = 0; round < 20; ++round)
    {
        auto* a = multiplicators->addItem (nullptr, juce::var(), false);
        auto* b = multiplicators->addItem (nullptr, juce::var(), false);
        b->multValue->setValue (2.0f);
        // Even rounds aim the action at a and odd rounds at b, the same one that the round removes
        // below, so the remote thread is writing to the multiplicator being deleted.
        action.target->setTargetContainer (round % 2 == 0 ? a : b);

        // Linking a twice makes a duplicate in each list, so deleting a has to deal with two links
        // per list.
        for (auto* list : { &effect->speedMultiplicators, &effect->sizeMultiplicators })
            for (auto* m : { a, b, a })
                list->addItem (nullptr, juce::var(), false)->multiplicator->setTargetContainer (m);
        EXPECT_TRUE (waitCycles (2));

        // Links and targets go in both orders.
        if (round % 2 == 0)
        {
            // The link at index 1 is b's; both links to a are still in the list when a itself is
            // deleted next.
            effect->speedMultiplicators.removeItem (effect->speedMultiplicators.items[1], false);
            multiplicators->removeItem (a, false);
        }
        else
        {
            multiplicators->removeItem (b, false);
            effect->sizeMultiplicators.removeItem (effect->sizeMultiplicators.items[0], false);
        }
        EXPECT_TRUE (waitCycles (1));
        effect->speedMultiplicators.clear();
        effect->sizeMultiplicators.clear();
        multiplicators->clear();
        EXPECT_TRUE (waitCycles (1));
    }

    // The flag must be set before the join, or the loop would never end; the join must come before
    // the action goes out of scope, as the thread uses it by reference.
    done = true;
    remote.join();
    brain->stopEngine();
    EXPECT_GT (remoteCalls.load(), 0);
    EXPECT_FLOAT_EQ (effect->speedMultiplicators.getValue(), 1.0f);
}
