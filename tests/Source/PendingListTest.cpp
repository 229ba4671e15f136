/*
 * Checks a list that gathers objects for the next cycle and a runner that spreads numbered chunks
 * over threads. In the list tests, objects pass from queue() through takeIncoming() to
 * processWorking(), and what is queued during the walk waits for the following cycle. The runner
 * test notes the job, the count and the thread of each chunk, and judges them once run() has
 * returned.
 */
#include <numeric>
#include <gtest/gtest.h>
#include "PendingList.h"
#include "BrainPhaseRunner.h"

using namespace juce;

namespace
{
    struct Queued : public BrainCycleClient
    {
        explicit Queued (const char* tag = "Effect") : objectType (tag) {}
        String getCycleKind() const override        { return objectType; }
        void updateFromCycle (double) override      {}
        void lockForCycle() override                {}
        void unlockAfterCycle() override            {}

        String objectType;
        // Counted by the lambdas handed to the list, not by updateFromCycle(), which does nothing
        // here.
        int updates = 0;
    };

    /** One cycle's step: take the incoming list and update each object. */
    template <typename F>
    void cycle (PendingList<Queued>& list, F&& update)
    {
        // Must come before the walk, which only sees what has been taken over.
        list.takeIncoming();
        list.processWorking (update);
    }
}

TEST (PendingList, QueuedManyTimesUpdatedOnceAndForeignTagsIgnored)
{
    CriticalSection lock;
    PendingList<Queued> list (lock, "Effect");
    Queued effect, other ("Carousel");

    for (int i = 0; i < 3; ++i)
        list.queue (&effect);
    list.queue (&other);
    list.queue (nullptr);

    // Three requests for the same object make one entry; the "Carousel" object and the null
    // pointer are dropped without an error.
    EXPECT_EQ (list.getNumQueued(), 1);
    cycle (list, [] (Queued* q) { ++q->updates; });
    EXPECT_EQ (effect.updates, 1);
    EXPECT_EQ (other.updates, 0);

    cycle (list, [] (Queued* q) { ++q->updates; });
    EXPECT_EQ (effect.updates, 1) << "the working list is emptied by the cycle";
}

TEST (PendingList, RequeueDuringUpdateLandsInNextCycle)
{
    CriticalSection lock;
    PendingList<Queued> list (lock);
    Queued a, b;
    list.queue (&a);
    list.queue (&b);

    auto update = [&list] (Queued* q)
    {
        ++q->updates;
        list.queue (q);   // still running: asks for the next cycle
    };

    cycle (list, update);
    EXPECT_EQ (a.updates, 1);
    EXPECT_EQ (b.updates, 1);
    // The request made during the walk is already waiting, while the walk itself ended after one
    // update each.
    EXPECT_TRUE (list.isQueued (&a));

    cycle (list, update);
    EXPECT_EQ (a.updates, 2);
    EXPECT_EQ (b.updates, 2);
}

TEST (PendingList, ObjectRemovedDuringWalkIsSkippedWithoutShiftingOthers)
{
    CriticalSection lock;
    PendingList<Queued> list (lock);
    Queued a, b, c;
    for (auto* q : { &a, &b, &c })
        list.queue (q);

    list.takeIncoming();
    Array<Queued*> seen;
    list.processWorking ([&] (Queued* q)
    {
        seen.add (q);
        // b is still ahead of the walk, so it must be left out, and c must not slip past the
        // current position because of the removal.
        if (q == &a)
            list.remove (&b);   // b is deleted while the walk is at a
    });

    EXPECT_EQ (seen, Array<Queued*> ({ &a, &c }));
}

// Jobs take chunks until none is left: every chunk runs exactly once, on
// one of at most min (jobs, chunks) jobs; one job runs them in order on the
// caller. Repeated phases reuse the same workers.
TEST (BrainPhaseRunner, EveryChunkOnceOverTheWorkers)
{
    BrainPhaseRunner runner;

    struct Row { int jobs, n; };
    for (int round = 0; round < 3; ++round)
    for (auto row : { Row { 3, 10 }, Row { 2, 1 }, Row { 8, 5 }, Row { 8, 1000 }, Row { 1, 4 } })
    {
        SCOPED_TRACE ("jobs " + std::to_string (row.jobs) + " n " + std::to_string (row.n));
        // Sized once at construction, since atomics can be neither copied nor moved by a growing
        // vector.
        std::vector<std::atomic<int>> jobOf ((size_t) row.n);
        std::vector<std::atomic<int>> runs ((size_t) row.n);
        // Needs no lock: only the calling thread appends to it.
        std::vector<int> order;
        const auto caller = Thread::getCurrentThreadId();
        std::atomic<bool> onCaller { false };

        runner.run (row.jobs, row.n, [&] (int job, int chunk)
        {
            jobOf[(size_t) chunk] = job;
            ++runs[(size_t) chunk];
            if (Thread::getCurrentThreadId() == caller)
            {
                onCaller = true;
                order.push_back (chunk);
            }
        });

        // Eight jobs for 5 chunks leave jobs 0 to 4 in use; three jobs for 10 chunks use all
        // three.
        const int active = row.jobs > 1 ? std::min (row.jobs, row.n) : 1;
        for (int i = 0; i < row.n; ++i)
        {
            EXPECT_EQ (runs[(size_t) i].load(), 1) << "chunk " << i;
            EXPECT_GE (jobOf[(size_t) i].load(), 0);
            EXPECT_LT (jobOf[(size_t) i].load(), active) << "chunk " << i;
        }

        // A single chunk runs on the caller even when two jobs are allowed. In the other rows the
        // caller must run no chunk at all.
        const bool inline_ = row.jobs <= 1 || row.n == 1;
        EXPECT_EQ (onCaller.load(), inline_);
        if (inline_)
        {
            std::vector<int> expected ((size_t) row.n);
            std::iota (expected.begin(), expected.end(), 0);
            EXPECT_EQ (order, expected);
        }
    }
}
