#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/LogCapture.h"
#include "helpers/MessageLoop.h"

#include <thread>

using namespace juce;
using lumivar::test::LogCapture;
using lumivar::test::pumpUntil;

namespace
{
    void spinQueueJobFor (double ms)
    {
        const auto end = Time::getMillisecondCounterHiRes() + ms;
        while (Time::getMillisecondCounterHiRes() < end) {}
    }
}

// A receiver thread floods the queue while the message thread is busy: only
// the newest jobs wait, the rest are counted and the count is logged.
TEST (RemoteMessageQueue, KeepsTheNewestJobsBeyondItsLimitAndLogsTheDrops)
{
    LogCapture log;
    RemoteMessageQueue queue ("Test", "the test receiver", 16);
    std::vector<int> ran;   // message thread only

    std::thread receiver ([&]
    {
        for (int i = 0; i < 1000; ++i)
            queue.post ([&ran, i] { ran.push_back (i); });
    });
    receiver.join();

    EXPECT_EQ (queue.getNumWaiting(), 16);
    EXPECT_EQ (queue.getNumDropped(), 1000 - 16);
    ASSERT_TRUE (pumpUntil ([&] { return ran.size() == 16; }, 10000));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (ran[(size_t) i], 1000 - 16 + i);
    // The first drop is logged at once, the rest when the queue runs empty:
    // every drop is in some line.
    int logged = 0;
    for (auto& line : log.getLines())
        if (line.contains (" from the test receiver dropped"))
            logged += line.upToFirstOccurrenceOf (" message", false, false).getTrailingIntValue();
    EXPECT_EQ (logged, 1000 - 16) << log.getLines().joinIntoString ("\n");
}

TEST (RemoteMessageQueue, AKeyedJobReplacesTheWaitingOneOfItsKeyInItsPlace)
{
    RemoteMessageQueue queue ("Test", "the test receiver");
    StringArray ran;
    std::thread receiver ([&]
    {
        queue.post ([&] { ran.add ("go 1"); });
        for (int v = 0; v < 100; ++v)
            queue.post ([&ran, v] { ran.add ("level " + String (v)); }, "level");
        queue.post ([&] { ran.add ("go 2"); });
        queue.post ([&] { ran.add ("other 7"); }, "other");
    });
    receiver.join();

    EXPECT_EQ (queue.getNumWaiting(), 4);
    ASSERT_TRUE (pumpUntil ([&] { return ran.size() == 4; }, 10000));
    EXPECT_EQ (ran.joinIntoString (", "), "go 1, level 99, go 2, other 7");
    EXPECT_EQ (queue.getNumDropped(), 0);
}

// Jobs weigh what they cost: a heavy one pushes out as many light ones as it
// weighs, at most limit / heavyCost heavy ones wait, and of keyed ones (the
// project loads) only the last.
TEST (RemoteMessageQueue, HeavyJobsWeighTheirCostAgainstTheLimit)
{
    RemoteMessageQueue queue ("Test", "the test receiver");
    const RemoteMessageQueue::Weight heavy { {}, RemoteMessageQueue::heavyCost };
    StringArray ran;
    for (int i = 0; i < 200; ++i)
        queue.post ([&ran, i] { ran.add ("light " + String (i)); });
    queue.post ([&ran] { ran.add ("heavy 0"); }, heavy);
    EXPECT_EQ (queue.getNumWaiting(), 200 - 8 + 1);
    for (int i = 1; i < 10; ++i)
        queue.post ([&ran, i] { ran.add ("heavy " + String (i)); }, heavy);
    EXPECT_EQ (queue.getNumWaiting(), RemoteMessageQueue::defaultLimit / RemoteMessageQueue::heavyCost);
    EXPECT_EQ (queue.getNumDropped(), 200 + 6);
    ASSERT_TRUE (pumpUntil ([&] { return ran.size() == 4; }, 10000));
    EXPECT_EQ (ran.joinIntoString (", "), "heavy 6, heavy 7, heavy 8, heavy 9");

    ran.clear();
    for (int i = 0; i < 10; ++i)
        queue.post ([&ran, i] { ran.add ("load " + String (i)); }, RemoteMessageQueue::Weight { "project", RemoteMessageQueue::heavyCost });
    queue.post ([&ran] { ran.add ("go"); });
    EXPECT_EQ (queue.getNumWaiting(), 2);
    ASSERT_TRUE (pumpUntil ([&] { return ran.size() == 2; }, 10000));
    EXPECT_EQ (ran.joinIntoString (", "), "load 9, go");
}

// Each job here takes longer than a slice: a message posted after them all
// still runs after the first job, not after the last.
TEST (RemoteMessageQueue, RunsInSlicesSoOtherMessagesGetThrough)
{
    RemoteMessageQueue queue ("Test", "the test receiver", 256, 2);
    std::atomic<int> ran { 0 };
    std::thread receiver ([&]
    {
        for (int i = 0; i < 50; ++i)
            queue.post ([&] { spinQueueJobFor (3.0); ++ran; });
    });
    receiver.join();

    int ranWhenOtherCame = -1;
    MessageManager::callAsync ([&] { ranWhenOtherCame = ran; });
    ASSERT_TRUE (pumpUntil ([&] { return ran == 50 && ranWhenOtherCame >= 0; }, 20000));
    EXPECT_EQ (ranWhenOtherCame, 1);
}

TEST (RemoteMessageQueue, WhatWaitsIsDroppedWithTheQueue)
{
    std::atomic<int> ran { 0 };
    {
        RemoteMessageQueue queue ("Test", "the test receiver");
        std::thread receiver ([&] { queue.post ([&] { ++ran; }); });
        receiver.join();
        queue.post ([&] { ++ran; });
        queue.clear();
        EXPECT_EQ (queue.getNumWaiting(), 0);
        queue.post ([&] { ++ran; });
    }
    // The slice posted for it comes up and finds nothing.
    bool later = false;
    MessageManager::callAsync ([&] { later = true; });
    ASSERT_TRUE (pumpUntil ([&] { return later; }, 10000));
    EXPECT_EQ (ran, 0);
}
