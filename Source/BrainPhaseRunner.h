#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <array>
#include <atomic>
#include <memory>

/** Runs one phase of the channel computation as jobs on the engine's worker
    threads ("Pool"): the phase is cut into numbered chunks of contiguous
    channels, each job takes the next chunk not yet taken until none is
    left, and the caller waits until every job has ended (one barrier per
    phase). Each chunk writes only its own results, so the jobs share
    nothing but the chunk counter. Nothing is allocated per phase: the
    workers and their wake-up events live as long as the runner. */
class BrainPhaseRunner
{
public:
    static constexpr int maxJobs = 8;

    BrainPhaseRunner() = default;
    ~BrainPhaseRunner()     { stopWorkers(); }

    /** work (jobIndex, chunk) for every chunk below numChunks; on the workers
        when jobs > 1, else on the calling thread in chunk order. Returns when
        all of it has run. */
    template <typename Fn>
    void run (int jobs, int numChunks, Fn&& work)
    {
        if (numChunks <= 0)
            return;

        if (jobs <= 1 || numChunks == 1)
        {
            for (int k = 0; k < numChunks; ++k)
                work (0, k);
            return;
        }

        const int active = juce::jmin (juce::jlimit (2, maxJobs, jobs), numChunks);
        startWorkers();

        context = &work;
        call = [] (void* c, int job, int chunk) { (*static_cast<std::remove_reference_t<Fn>*> (c)) (job, chunk); };
        nextChunk = 0;
        totalChunks = numChunks;
        remaining = active;

        for (int j = 0; j < active; ++j)
            workers[(size_t) j]->wake.signal();

        done.wait (-1);
    }

    /** The calling thread is one of the workers. */
    static bool isJobThread() noexcept      { return onJobThread; }

    /** Ends the worker threads (they start again on the next threaded phase). */
    void stopWorkers()
    {
        for (auto& w : workers)
            if (w != nullptr)
                w->signalThreadShouldExit();
        for (auto& w : workers)
            if (w != nullptr)
            {
                w->wake.signal();
                w->waitForThreadToExit (-1);
            }
        for (auto& w : workers)
            w.reset();
    }

    /** Starts the worker threads when they are not running. */
    void startWorkers()
    {
        for (int j = 0; j < maxJobs; ++j)
        {
            auto& w = workers[(size_t) j];
            if (w == nullptr)
            {
                w = std::make_unique<Worker> (*this, j);
                w->startThread (juce::Thread::Priority::high);
            }
        }
    }

private:
    struct Worker : public juce::Thread
    {
        Worker (BrainPhaseRunner& o, int i) : juce::Thread ("Pool"), owner (o), index (i) {}

        void run() override
        {
            onJobThread = true;
            for (;;)
            {
                wake.wait (-1);
                if (threadShouldExit())
                    return;
                owner.work (index);
            }
        }

        BrainPhaseRunner& owner;
        const int index;
        juce::WaitableEvent wake;   // auto-reset
    };

    void work (int job)
    {
        for (;;)
        {
            const int k = nextChunk.fetch_add (1);
            if (k >= totalChunks)
                break;
            call (context, job, k);
        }

        if (--remaining == 0)
            done.signal();
    }

    static inline thread_local bool onJobThread = false;

    std::array<std::unique_ptr<Worker>, maxJobs> workers;
    void* context = nullptr;
    void (*call) (void*, int, int) = nullptr;
    std::atomic<int> nextChunk { 0 };
    int totalChunks = 0;
    std::atomic<int> remaining { 0 };
    juce::WaitableEvent done;   // auto-reset
};
