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
        int updates = 0;
    };

    /** One cycle's step: take the incoming list and update each object. */
    template <typename F>
    void cycle (PendingList<Queued>& list, F&& update)
    {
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
        if (q == &a)
            list.remove (&b);   // b is deleted while the walk is at a
    });

    EXPECT_EQ (seen, Array<Queued*> ({ &a, &c }));
}

// Job j of t computes the indices j, j + t, j + 2t ...; every index exactly once.
TEST (BrainPhaseRunner, InterleavedSplitOverThePool)
{
    ThreadPool pool (8);
    BrainPhaseRunner runner;

    struct Row { int jobs, n; };
    for (auto row : { Row { 3, 10 }, Row { 2, 1 }, Row { 8, 5 }, Row { 8, 1000 }, Row { 1, 4 } })
    {
        SCOPED_TRACE ("jobs " + std::to_string (row.jobs) + " n " + std::to_string (row.n));
        std::vector<std::atomic<int>> jobOf ((size_t) row.n);
        std::vector<std::atomic<int>> runs ((size_t) row.n);
        for (int i = 0; i < row.n; ++i)
            jobOf[(size_t) i] = -1;

        runner.run (&pool, row.jobs, row.n, [&] (int job, int index)
        {
            jobOf[(size_t) index] = job;
            ++runs[(size_t) index];
        });

        for (int i = 0; i < row.n; ++i)
        {
            EXPECT_EQ (runs[(size_t) i].load(), 1) << "index " << i;
            EXPECT_EQ (jobOf[(size_t) i].load(), row.jobs > 1 ? i % row.jobs : 0) << "index " << i;
        }
    }
}
