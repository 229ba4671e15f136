#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>

#include <atomic>
#include <thread>
#include <vector>

#include "../../../helpers/LogCapture.h"
#include "helpers/ObjectModelFixtures.h"

using namespace juce;
using lumivar::test::LogCapture;

// Device and receiver threads log while tests begin and end captures: a
// capture must never be reached once gone, and after the process's first
// capture the logger is never swapped under them (ASan and TSan see either).
TEST (LogCapture, ThreadsLogWhileCapturesBeginAndEnd)
{
    { LogCapture first; }

    std::atomic<bool> stop { false };
    std::vector<std::thread> loggers;
    for (int t = 0; t < 4; ++t)
        loggers.emplace_back ([&stop, t]
        {
            while (! stop)
                Logger::writeToLog ("line of " + String (t));
        });

    const auto hears = [] (const LogCapture& c, int linesBefore)
    {
        const auto giveUp = Time::getMillisecondCounter() + 10000;
        while (c.getLines().size() <= linesBefore && Time::getMillisecondCounter() < giveUp)
            Thread::yield();
        return c.getLines().size() > linesBefore;
    };

    int capturesThatHeard = 0;
    {
        LogCapture outer;
        for (int round = 0; round < 200; ++round)
        {
            LogCapture inner;
            capturesThatHeard += hears (inner, 0) ? 1 : 0;
        }
        EXPECT_TRUE (hears (outer, outer.getLines().size())) << "the outer capture hears again once the inner ones end";
    }

    // Without a capture lines are dropped; a new one hears again.
    {
        LogCapture later;
        EXPECT_TRUE (hears (later, 0));
    }

    stop = true;
    for (auto& t : loggers)
        t.join();

    EXPECT_EQ (capturesThatHeard, 200);
}

// An engine installs its own logger only where none is: made while a capture
// listens (or after one ended) it leaves the router in place, so captures hear
// the lines of its life, of its threads and after it is gone.
TEST (LogCapture, HearsAnEngineMadeAfterItWasInstalled)
{
    { LogCapture earlier; }

    for (const bool captureFirst : { true, false })
    {
        std::unique_ptr<LogCapture> capture;
        if (captureFirst)
            capture = std::make_unique<LogCapture>();
        {
            lumivar::test::ScopedMainEngine engine;
            if (! captureFirst)
                capture = std::make_unique<LogCapture>();
            NLOG ("Test", "with the engine");
            std::thread device ([] { NLOGWARNING ("Test", "from a device thread"); });
            device.join();
        }
        NLOG ("Test", "after the engine");

        StringArray ours;
        for (auto& line : capture->getLines())
            if (line.startsWith ("Test::"))
                ours.add (line);
        EXPECT_EQ (lumivar::test::joined (ours), "Test::with the engine | Test::!!from a device thread | Test::after the engine")
            << (captureFirst ? "capture first" : "engine first");
    }
}
