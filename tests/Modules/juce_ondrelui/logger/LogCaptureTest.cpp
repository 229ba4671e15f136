#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>

#include <atomic>
#include <thread>
#include <vector>

#include "../../../helpers/LogCapture.h"

using namespace juce;
using lumivar::test::LogCapture;

// Device and receiver threads log while tests begin and end captures: a
// capture must never be reached once gone, and the logger is not swapped
// under them (ASan and TSan see either).
TEST (LogCapture, ThreadsLogWhileCapturesBeginAndEnd)
{
    std::atomic<bool> stop { false };
    std::vector<std::thread> loggers;
    for (int t = 0; t < 4; ++t)
        loggers.emplace_back ([&stop, t]
        {
            while (! stop)
                Logger::writeToLog ("line of " + String (t));
        });

    int capturesThatHeard = 0;
    {
        LogCapture outer;
        for (int round = 0; round < 200; ++round)
        {
            LogCapture inner;
            const auto giveUp = Time::getMillisecondCounter() + 10000;
            while (inner.getLines().isEmpty() && Time::getMillisecondCounter() < giveUp)
                Thread::yield();
            capturesThatHeard += inner.getLines().isEmpty() ? 0 : 1;
        }

        const int outerBefore = outer.getLines().size();
        const auto giveUp = Time::getMillisecondCounter() + 10000;
        while (outer.getLines().size() == outerBefore && Time::getMillisecondCounter() < giveUp)
            Thread::yield();
        EXPECT_GT (outer.getLines().size(), outerBefore) << "the outer capture hears again once the inner ones end";
    }

    stop = true;
    for (auto& t : loggers)
        t.join();

    EXPECT_EQ (capturesThatHeard, 200);
}
