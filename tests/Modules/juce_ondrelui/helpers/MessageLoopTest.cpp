#include <gtest/gtest.h>
#include <atomic>

#include "helpers/MessageLoop.h"

// The helpers every asynchronous test relies on: a call posted from another
// thread is delivered by pumping, and pumping ends when its condition holds.
TEST (MessageLoopHelpers, PumpDeliversCallsPostedFromOtherThreads)
{
    std::atomic<int> delivered { 0 };
    std::thread worker ([&] {
        for (int i = 0; i < 10; ++i)
            juce::MessageManager::callAsync ([&] { ++delivered; });
    });
    worker.join();

    EXPECT_TRUE (lumivar::test::pumpUntil ([&] { return delivered.load() == 10; }, 2000));
    EXPECT_FALSE (lumivar::test::pumpUntil ([] { return false; }, 50));
}
