#pragma once

#include "helpers/MessageLoop.h"
#include "Brain.h"

namespace lumivar::test
{

/** The engine's cycle running on its pool while a concurrency test edits the
    object tree: jobs of one channel each, so that they race over the
    channels. Stopped, and the pool set back to its defaults, when it goes. */
class RunningEngine
{
public:
    explicit RunningEngine (Brain& b, int jobs = 3) : brain (b)
    {
        brain.setMultiThreadJobs (jobs);
        brain.setMinWorkPerJob (1);
        brain.startEngine();
    }

    ~RunningEngine()    { stop(); }

    /** True once n more cycles have run; false after 20 s without them. */
    bool waitCycles (int n)
    {
        const auto target = brain.cycleCount.load() + n;
        return waitFor ([&] { return brain.cycleCount.load() >= target; }, 20000);
    }

    void stop()
    {
        if (stopped)
            return;
        stopped = true;
        brain.stopEngine();
        brain.setMultiThreadJobs (0);
        brain.setMinWorkPerJob (Brain::defaultMinWorkPerJob);
    }

private:
    Brain& brain;
    bool stopped = false;
};

} // namespace lumivar::test
