#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <atomic>
#include <functional>

/** Splits one phase of the channel computation into jobs on a thread pool:
    job j handles the indices j, j + t, j + 2t ... below n, and the caller
    waits until every job has ended (one barrier per phase). The jobs take no
    lock: they work on disjoint indices and each writes only its own slot. */
class BrainPhaseRunner
{
public:
    static constexpr int maxJobs = 8;

    /** work (jobIndex, index) for every index below n; on the pool when
        jobs > 1 and a pool is given, else on the calling thread in index
        order. Returns when all of it has run. */
    void run (juce::ThreadPool* pool, int jobs, int n, const std::function<void (int, int)>& work)
    {
        if (n <= 0)
            return;

        if (pool == nullptr || jobs <= 1)
        {
            for (int i = 0; i < n; ++i)
                work (0, i);
            return;
        }

        jobs = juce::jlimit (2, maxJobs, jobs);
        remaining = jobs;

        for (int j = 0; j < jobs; ++j)
        {
            pool->addJob ([this, j, jobs, n, &work]
            {
                for (int i = j; i < n; i += jobs)
                    work (j, i);

                if (--remaining == 0)
                    done.signal();
            });
        }

        done.wait (-1);
    }

private:
    std::atomic<int> remaining { 0 };
    juce::WaitableEvent done;   // auto-reset
};
