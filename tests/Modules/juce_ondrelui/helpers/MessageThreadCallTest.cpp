/*
 * Checks that callOnMessageThread runs its function before returning when it is called on the
 * message thread, and posts it for later delivery when it is called from another thread. A posted
 * call is tied to a weak reference, so deleting the target before the queue is pumped drops the
 * call. Each worker is joined before pumping starts, which fixes the order of the posts.
 */
#include <gtest/gtest.h>
#include <thread>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/MessageLoop.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    struct Counted : public ControllableContainer
    {
        Counted() : ControllableContainer ("Counted") {}
        std::atomic<int> calls { 0 };
    };
}

TEST (MessageThreadCall, RunsAtOnceHereAndPostedFromAnotherThread)
{
    ASSERT_TRUE (MessageManager::getInstance()->isThisTheMessageThread());

    Counted target;
    callOnMessageThread (WeakReference<ControllableContainer> (&target), [&target] { ++target.calls; });
    EXPECT_EQ (target.calls.load(), 1);

    std::atomic<bool> ranOnMessageThread { false };
    std::thread other ([&]
    {
        callOnMessageThread (WeakReference<ControllableContainer> (&target), [&]
        {
            ranOnMessageThread = MessageManager::getInstance()->isThisTheMessageThread();
            ++target.calls;
        });
    });
    other.join();

    EXPECT_EQ (target.calls.load(), 1);    // posted, not run on the other thread
    EXPECT_TRUE (pumpUntil ([&] { return target.calls.load() == 2; }));
    EXPECT_TRUE (ranOnMessageThread.load());
}

TEST (MessageThreadCall, APostedCallForAnObjectDeletedMeanwhileIsDropped)
{
    auto target = std::make_unique<Counted>();
    std::atomic<bool> ran { false };

    std::thread other ([&]
    {
        callOnMessageThread (WeakReference<ControllableContainer> (target.get()), [&] { ran = true; });
    });
    other.join();
    // Runs after the join and before any pumping, so the call is already queued when its target
    // goes away.
    target.reset();

    // A later post from the same thread arrives after the dropped one.
    std::atomic<bool> marker { false };
    std::thread next ([&] { callOnMessageThread ([&] { marker = true; }); });
    next.join();

    // Once the marker is set the queue has moved past the earlier post, so a false ran means
    // dropped, not still waiting.
    EXPECT_TRUE (pumpUntil ([&] { return marker.load(); }));
    EXPECT_FALSE (ran.load());
}
