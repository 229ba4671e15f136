/*
 * Checks that a batch sends its datagrams in order, goes on after one that fails, and holds the
 * lock given with each datagram until it is sent, cleared or destroyed. The locks are probed from
 * a second thread through isFreeForAnotherThread, and a loopback receiver shows what was really
 * sent.
 */
#include <gtest/gtest.h>

#include <thread>

#include "Common/DMX/device/DatagramBatch.h"
#include "LoopbackReceiver.h"

using namespace lumivar::test;

namespace
{
    // A juce::CriticalSection is re-entrant, so tryEnter on the thread that holds it would succeed
    // and prove nothing. A lock obtained here is given back at once, leaving its state unchanged.
    bool isFreeForAnotherThread (juce::CriticalSection& lock)
    {
        bool free = false;
        std::thread other ([&] {
            free = lock.tryEnter();
            if (free)
                lock.exit();
        });
        other.join();
        return free;
    }
}

TEST (DatagramBatch, SendsInOrderSkipsAFailedOneAndReleasesTheSendersLocks)
{
    LoopbackReceiver receiver;
    juce::DatagramSocket sender (false); // no broadcast allowed: the limited broadcast address fails
    const UDPDestination toReceiver ("127.0.0.1", receiver.getPort());
    const UDPDestination refused ("255.255.255.255", receiver.getPort());
    const Bytes first { 1, 1 }, failing { 2 }, last { 3, 3, 3 };

    // Declared before the batch, so they outlive it: its destructor may still have locks to
    // release.
    juce::CriticalSection a, b, c;
    DatagramBatch batch;
    ASSERT_TRUE (batch.add (toReceiver, first.data(), (int) first.size(), a));
    ASSERT_TRUE (batch.add (refused, failing.data(), (int) failing.size(), b));
    ASSERT_TRUE (batch.add (toReceiver, last.data(), (int) last.size(), c));
    EXPECT_FALSE (batch.add (UDPDestination ("localhost", 1), last.data(), 1, c)) << "a name is not batched";
    EXPECT_EQ (batch.getSize(), 3);
    EXPECT_FALSE (isFreeForAnotherThread (a)) << "held until the batch has gone";

    // Returns the number that went out, 2 of 3; the refused one in the middle does not stop the
    // last.
    EXPECT_EQ (batch.sendFrom (sender.getRawSocketHandle()), 2);
    EXPECT_TRUE (batch.isEmpty());
    for (auto* lock : { &a, &b, &c })
        EXPECT_TRUE (isFreeForAnotherThread (*lock));

    Bytes got;
    ASSERT_TRUE (receiver.receive (got));
    EXPECT_EQ (got, first);
    ASSERT_TRUE (receiver.receive (got));
    EXPECT_EQ (got, last);
    EXPECT_TRUE (receiver.receiveFor (50).empty());
}

TEST (DatagramBatch, TakesNoMoreThanItsCapacityAndClearingReleases)
{
    const UDPDestination to ("127.0.0.1", 9);
    const juce::uint8 byte = 0;
    juce::CriticalSection lock;
    {
        DatagramBatch batch;
        // The same lock goes in with every entry. As it is re-entrant, it becomes free for others
        // only when it has been released as often as it was entered.
        for (int i = 0; i < DatagramBatch::capacity; ++i)
            ASSERT_TRUE (batch.add (to, &byte, 1, lock));
        EXPECT_TRUE (batch.isFull());
        EXPECT_FALSE (batch.add (to, &byte, 1, lock));

        batch.clear();
        EXPECT_TRUE (batch.isEmpty());
        EXPECT_TRUE (isFreeForAnotherThread (lock));

        // Left in the batch on purpose, so that the end of the scope has a lock to release.
        ASSERT_TRUE (batch.add (to, &byte, 1, lock));
    }
    EXPECT_TRUE (isFreeForAnotherThread (lock)) << "a batch dropped unsent leaves its locks";
}
