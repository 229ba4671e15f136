#pragma once

#include <gtest/gtest.h>
#include "Definitions/Command/Command.h"
#include "helpers/MessageLoop.h"
#include <atomic>
#include <functional>
#include <thread>

namespace lumivar::test
{

/** A thread standing for the engine: computes the command over and over
    until stopped, and counts the records that isBad rejects (read under the
    record's lock) or whose curve gives no number. */
class ComputingThread
{
public:
    using Check = std::function<bool (SubFixtureChannel* channel, const ChannelValue& record)>;

    ComputingThread (Command& c, Check check)
        : command (c), isBad (std::move (check)), thread ([this] { run(); })
    {
        waitForComputations (1);
    }

    ~ComputingThread()      { stop(); }

    /** Waits (generously) until at least n computations have ended. */
    void waitForComputations (int n)
    {
        EXPECT_TRUE (waitFor ([this, n] { return computations.load() >= n; }, 20000)) << "the computing thread stalled before computation " << n;
    }

    /** At least one whole computation after the caller's last edit, then the end. */
    void stop()
    {
        if (! thread.joinable())
            return;
        waitForComputations (computations.load() + 2);
        stopping = true;
        thread.join();
    }

    std::atomic<int> computations { 0 }, badRecords { 0 };

private:
    void run()
    {
        while (! stopping)
        {
            command.computeValues();
            for (const auto& [channel, record] : command.getChannelValues())
            {
                const juce::ScopedLock sl (record->lock);
                if (isBad (channel, *record))
                    ++badRecords;
                if (record->curve != nullptr && ! std::isfinite (record->curve->getValueAtPosition (0.5)))
                    ++badRecords;
            }
            ++computations;
        }
    }

    Command& command;
    Check isBad;
    std::atomic<bool> stopping { false };
    std::thread thread;
};

} // namespace lumivar::test
