#include <gtest/gtest.h>
#include "Brain.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cue/Cue.h"
#include "Definitions/Effect/Effect.h"
#include "Definitions/Programmer/Programmer.h"
#include "Definitions/Stamp/Stamp.h"
#include "Definitions/Carousel/Carousel.h"
#include "Definitions/Mapper/Mapper.h"
#include "Definitions/Tracker/Tracker.h"
#include "Definitions/SelectionMaster/SelectionMaster.h"
#include "Definitions/Group/Group.h"
#include "Definitions/ChannelValue/SubFixtureChannel.h"
#include "Definitions/ChannelValue/SubFixturePhysicalChannel.h"
#include "helpers/MessageLoop.h"
#include "helpers/ObjectModelFixtures.h"
#include "helpers/ProcessThreads.h"

using namespace juce;

/** Reaches the Brain's pending lists for the checks that need them. */
class BrainTestAccess
{
public:
    static int numQueuedEffects (Brain& b)     { return b.pendingList (Brain::PendingKind::effect).getNumQueued(); }
    static int numQueuedCuelists (Brain& b)    { return b.pendingList (Brain::PendingKind::cuelist).getNumQueued(); }
    static int numQueuedInAllLists (Brain& b)
    {
        int n = 0;
        for (auto& list : b.pending)
            n += list.getNumQueued();
        return n;
    }
};

namespace
{
    /** Ends the process's Brain with the test, before static objects it
        reaches (the Art-Net socket) are destroyed at exit. */
    struct BrainSession
    {
        ~BrainSession()     { Brain::deleteInstance(); }
    };

    /** The Brain of this test process, its thread stopped so the test runs
        cycles itself. */
    struct StoppedBrain : public ::testing::Test
    {
        void SetUp() override
        {
            brain = Brain::getInstance();
            ASSERT_NE (brain, nullptr);
            brain->stopEngine();
        }

        void TearDown() override
        {
            brain->setMultiThreadJobs (0);
            channels.clear();
            physical.clear();
            Brain::deleteInstance();
        }

        SubFixtureChannel* makeDirtyChannel()
        {
            auto* c = channels.add (new SubFixtureChannel());
            c->isDirty = true;
            return c;
        }

        Brain* brain = nullptr;
        OwnedArray<SubFixtureChannel> channels;
        OwnedArray<SubFixturePhysicalChannel> physical;
    };
}

TEST (Brain, OneEngineThreadAndEightPoolThreads)
{
    BrainSession session;
    auto* brain = Brain::getInstance();
    ASSERT_NE (brain, nullptr);
    // The threads name themselves once they run (until then a new one bears
    // the name of the thread that made it).
    // Threads the engine starts later (the shared DMX sender) bear its name
    // for a moment too, so the counts are taken when they first hold.
    int engine = 0, pool = 0;
    lumivar::test::waitFor ([&]
    {
        engine = lumivar::test::countThreadsNamed ("ZIRovuz");
        pool = lumivar::test::countThreadsNamed ("Pool");
        return engine == 1 && pool == 8;
    }, 30000);   // a loaded machine may take long to schedule nine new threads

    EXPECT_EQ (engine, 1);
    EXPECT_EQ (pool, 8);
    EXPECT_TRUE (brain->isThreadRunning());
}

// The loop's own arithmetic on a clock the test drives: a cycle of d ms is
// followed by a wait of 20 - d (so cycles start every 20 ms, 50 Hz), or by
// 5 ms once the cycle took 20 ms or more. The real rate is measured by
// LoopRateBenchmark.
TEST (Brain, LoopTurnsAtFiftyHertzOnItsClock)
{
    struct Row { double cycleMs; int expectedWait; double expectedPeriod; };
    for (auto row : { Row { 0, 20, 20 }, Row { 3, 17, 20 }, Row { 12.25, 8, 20.25 }, Row { 19, 1, 20 },
                      Row { 20, 5, 25 }, Row { 31, 5, 36 } })
    {
        double now = 1000.0;
        Array<int> waits;
        Array<double> starts;
        for (int turn = 0; turn < 3; ++turn)
            Brain::runLoopTurn ([&] { return now; },
                                [&] { starts.add (now); now += row.cycleMs; },
                                [&] (int ms) { waits.add (ms); now += ms; });

        EXPECT_EQ (waits, Array<int> ({ row.expectedWait, row.expectedWait, row.expectedWait })) << "cycle of " << row.cycleMs << " ms";
        EXPECT_DOUBLE_EQ (starts[2] - starts[1], row.expectedPeriod) << "cycle of " << row.cycleMs << " ms";
        EXPECT_DOUBLE_EQ (starts[1] - starts[0], row.expectedPeriod) << "cycle of " << row.cycleMs << " ms";
    }
}

// Waits that end late (a busy machine wakes the thread after its time)
// and the rounding of waits to whole milliseconds shorten or lengthen the
// next wait, so the loop keeps 50 Hz on average; an overrun still pauses
// its 5 ms.
TEST (Brain, LateWakeUpsDoNotSlowTheLoop)
{
    struct Row { double cycleMs, lateMs, expectedPeriod; };
    for (auto row : { Row { 3, 1, 20 }, Row { 3, 0.4, 20 }, Row { 12.25, 0.7, 20 }, Row { 25, 1, 31 } })
    {
        constexpr int turns = 200;
        double now = 1000.0, late = 0.0;
        Array<double> starts;
        for (int turn = 0; turn < turns; ++turn)
            Brain::runLoopTurn ([&] { return now; },
                                [&] { starts.add (now); now += row.cycleMs; },
                                [&] (int ms) { now += ms + row.lateMs; },
                                late);

        EXPECT_NEAR ((starts.getLast() - starts.getFirst()) / (turns - 1), row.expectedPeriod, 0.02)
            << "cycle of " << row.cycleMs << " ms, waits " << row.lateMs << " ms late";
    }
}

TEST (Brain, RunningEngineCycles)
{
    BrainSession session;
    auto* brain = Brain::getInstance();
    ASSERT_NE (brain, nullptr);

    // Only that cycles happen: the bound is generous, the rate is not asserted.
    const auto c0 = brain->cycleCount.load();
    EXPECT_TRUE (lumivar::test::waitFor ([&] { return brain->cycleCount.load() >= c0 + 5; }, 20000));
}

TEST (Brain, WaitAfterCycle)
{
    struct Row { double duration, wait; };
    for (auto row : { Row { 0, 20 }, Row { 3.5, 16.5 }, Row { 19.9, 0.1 }, Row { 20, 5 }, Row { 25, 5 }, Row { 400, 5 } })
        EXPECT_NEAR (Brain::getWaitAfterCycle (row.duration), row.wait, 1e-9) << "cycle of " << row.duration << " ms";
}

TEST (Brain, GetInstanceAfterDeletionIsNull)
{
    ASSERT_NE (Brain::getInstance(), nullptr);
    Brain::deleteInstance();
    EXPECT_EQ (Brain::getInstance(), nullptr);
    EXPECT_EQ (Brain::getInstanceWithoutCreating(), nullptr);
    // Its thread is told to stop and has left its loop; the system lists it
    // until it has ended, and so a thread it started that bears its name
    // until that one names itself.
    EXPECT_TRUE (lumivar::test::waitFor ([] { return lumivar::test::countThreadsNamed ("ZIRovuz") == 0; }, 20000))
        << lumivar::test::countThreadsNamed ("ZIRovuz") << " threads named as the engine's";
}

// A cycle blocked inside itself (here: an effect's update that waits) is
// waited for past the time-out, never cut off.
TEST (Brain, StopWaitsForTheRunningCycle)
{
    struct BlockingEffect : public Effect
    {
        void updateFromCycle (double) override
        {
            entered = true;
            lumivar::test::waitFor ([this] { return release.load(); }, 60000);
        }
        std::atomic<bool> entered { false }, release { false };
    };

    BrainSession session;
    auto* brain = Brain::getInstance();
    ASSERT_NE (brain, nullptr);
    lumivar::test::LogCapture log;
    BlockingEffect effect;

    brain->queueEffectUpdate (&effect);
    ASSERT_TRUE (lumivar::test::waitFor ([&] { return effect.entered.load(); }));

    // The cycle goes on only once the stop has said it waits past its time-out.
    std::thread releaser ([&]
    {
        lumivar::test::waitFor ([&] { return log.anyLineContains ("outlasts 40 ms"); }, 60000);
        effect.release = true;
    });

    const auto cyclesBefore = brain->cycleCount.load();
    brain->stopEngine (40);
    const bool returnedAfterTheCycle = effect.release.load();
    releaser.join();

    EXPECT_FALSE (brain->isThreadRunning());
    EXPECT_TRUE (returnedAfterTheCycle) << "the stop returned while the cycle was blocked";
    EXPECT_EQ (brain->cycleCount.load(), cyclesBefore + 1) << "the blocked cycle ran to its end";
    EXPECT_TRUE (log.anyLineContains ("outlasts 40 ms"));

    brain->startEngine();
    EXPECT_TRUE (brain->isThreadRunning());

    // The effect's own destructor runs before Effect's takes it out of the
    // cycle: no cycle may run while it does.
    brain->stopEngine (1000);
}

TEST_F (StoppedBrain, SuspendedCycleTakesNothing)
{
    Effect effect;
    brain->queueEffectUpdate (&effect);
    auto* c = makeDirtyChannel();
    brain->addLogicalTypeChannel (c);

    brain->now = 1234.0;
    brain->suspendCycle = true;
    brain->runCycle();
    brain->suspendCycle = false;

    EXPECT_EQ (brain->now.load(), 1234.0);
    EXPECT_EQ (BrainTestAccess::numQueuedEffects (*brain), 1);
    EXPECT_TRUE (c->isDirty);

    brain->runCycle();
    EXPECT_GT (brain->now.load(), 1234.0);
    EXPECT_EQ (BrainTestAccess::numQueuedEffects (*brain), 0);
    EXPECT_FALSE (c->isDirty);
    brain->removeFromPendingLists (&effect);
}

TEST_F (StoppedBrain, QueueingTheSameObjectTwiceKeepsOneEntry)
{
    Effect effect;
    Cuelist cuelist;
    for (int i = 0; i < 3; ++i)
    {
        brain->queueEffectUpdate (&effect);
        brain->queueCuelistUpdate (&cuelist);
    }
    brain->queueEffectUpdate (nullptr);
    EXPECT_EQ (BrainTestAccess::numQueuedEffects (*brain), 1);
    EXPECT_EQ (BrainTestAccess::numQueuedCuelists (*brain), 1);

    brain->removeFromPendingLists (&effect);
    brain->removeFromPendingLists (&cuelist);
    EXPECT_EQ (BrainTestAccess::numQueuedEffects (*brain), 0);
    EXPECT_EQ (BrainTestAccess::numQueuedCuelists (*brain), 0);
}

// Virtual channels first, then the others, each list in its order: with
// "MultiThread" the jobs take contiguous chunks and the result list still
// comes out in list order, so it does not depend on the threading. Enough
// virtual channels for several chunks, and a dirty bit in each word.
TEST_F (StoppedBrain, RecomputedChannelsSingleAndMultiThreaded)
{
    Array<SubFixtureChannel*> virtuals, logicals;
    for (int i = 0; i < 2500; ++i)
    {
        virtuals.add (makeDirtyChannel());
        brain->addVirtualTypeChannel (virtuals.getLast());
    }
    for (int i = 0; i < 2; ++i)
    {
        logicals.add (makeDirtyChannel());
        brain->addLogicalTypeChannel (logicals.getLast());
    }

    Array<SubFixtureChannel*> expected;
    for (int i = 0; i < virtuals.size(); ++i)
        if (i % 7 != 4)
            expected.add (virtuals[i]);
    expected.addArray (logicals);

    for (int jobs : { 0, 3, 8 })
    {
        SCOPED_TRACE (jobs);
        for (int i = 0; i < virtuals.size(); ++i)
            virtuals[i]->isDirty = i % 7 != 4;
        for (auto* c : logicals)
            c->isDirty = true;

        brain->setMultiThreadJobs (jobs);
        brain->runCycle();

        EXPECT_EQ (brain->getLastRecomputedChannels(), expected);
        for (auto* c : channels)
            EXPECT_FALSE (c->isDirty);
    }

    brain->runCycle();
    EXPECT_TRUE (brain->getLastRecomputedChannels().isEmpty()) << "clean channels are not visited again";
}

namespace
{
    /** A running source that can stop within a computation, and mark the
        channel dirty at that moment as a setter on another thread would. */
    struct StoppingSource : public RunningChannelSource
    {
        int getLayer() override         { return 1; }
        bool isRunning() override       { return running; }
        float applyToChannel (SubFixtureChannel* c, float v, double) override
        {
            if (stopNow)
            {
                running = false;
                if (markWhenStopping)
                    c->isDirty = true;
            }
            return v;
        }
        bool running = true, stopNow = false, markWhenStopping = false;
    };
}

// The cycle keeps a running source's channel dirty without clearing its
// flag: once the source stops the channel is left alone, but a mark made
// during its last computation (which finds the flag set and leaves the bit
// to the cycle) still gets it computed.
TEST_F (StoppedBrain, ChannelKeptDirtyStopsWithItsSourceAndKeepsAMarkMadeMeanwhile)
{
    for (const bool markWhenStopping : { false, true })
    {
        SCOPED_TRACE (markWhenStopping);
        StoppingSource source;
        auto* c = makeDirtyChannel();
        brain->addLogicalTypeChannel (c);
        c->addEffect (&source, 0);
        const Array<SubFixtureChannel*> justC ({ c });

        for (int i = 0; i < 3; ++i)
        {
            brain->runCycle();
            EXPECT_EQ (brain->getLastRecomputedChannels(), justC) << "cycle " << i;
            EXPECT_TRUE (c->isDirty);
        }

        source.stopNow = true;
        source.markWhenStopping = markWhenStopping;
        brain->runCycle();
        EXPECT_EQ (brain->getLastRecomputedChannels(), justC);
        EXPECT_EQ ((bool) c->isDirty, markWhenStopping);

        source.stopNow = false;
        brain->runCycle();
        EXPECT_EQ (brain->getLastRecomputedChannels(), markWhenStopping ? justC : Array<SubFixtureChannel*>());
        EXPECT_FALSE (c->isDirty);
        brain->runCycle();
        EXPECT_TRUE (brain->getLastRecomputedChannels().isEmpty());

        c->removeEffect (&source);
        channels.removeObject (c);
    }
}

TEST_F (StoppedBrain, DeletedChannelLeavesEveryList)
{
    auto* c = makeDirtyChannel();
    brain->addVirtualTypeChannel (c);
    brain->addGrandMasterChannel (c);
    brain->addSwopKilledChannel (c);
    channels.removeObject (c);

    EXPECT_TRUE (brain->getVirtualTypeChannels().isEmpty());
    EXPECT_TRUE (brain->getGrandMasterChannels().isEmpty());
    EXPECT_TRUE (brain->getSwopKilledChannels().isEmpty());
    brain->runCycle();   // nothing left to reach the deleted channel
    EXPECT_TRUE (brain->getLastRecomputedChannels().isEmpty());
}

// Deleting from the front of a list and from the last cycle's results keeps
// every other channel listed, computed and reported.
TEST_F (StoppedBrain, ChannelsDeletedAfterACycleLeaveTheOthersInPlace)
{
    Array<SubFixtureChannel*> made;
    for (int i = 0; i < 4; ++i)
    {
        made.add (makeDirtyChannel());
        brain->addLogicalTypeChannel (made.getLast());
    }
    brain->runCycle();

    channels.removeObject (made[0]);
    channels.removeObject (made[2]);
    EXPECT_EQ (brain->getLastRecomputedChannels(), Array<SubFixtureChannel*> ({ made[1], made[3] }));

    const auto listed = brain->getLogicalTypeChannels();
    EXPECT_EQ (listed.size(), 2);
    EXPECT_TRUE (listed.contains (made[1]) && listed.contains (made[3]));

    made[1]->isDirty = true;
    made[3]->isDirty = true;
    brain->runCycle();
    const auto computed = brain->getLastRecomputedChannels();
    EXPECT_EQ (computed.size(), 2);
    EXPECT_TRUE (computed.contains (made[1]) && computed.contains (made[3]));
}

// Enough deletions from the front of a plain list to have it compacted:
// the channels left keep their order and can still leave it one by one.
TEST_F (StoppedBrain, ChannelsLeftAfterACompactionStayListedAndCanLeave)
{
    Array<SubFixtureChannel*> made;
    for (int i = 0; i < 3000; ++i)
    {
        made.add (makeDirtyChannel());
        brain->addGrandMasterChannel (made.getLast());
    }

    for (int i = 0; i < 2000; ++i)
        channels.removeObject (made[i]);
    const Array<SubFixtureChannel*> left (made.begin() + 2000, 1000);
    EXPECT_EQ (brain->getGrandMasterChannels(), left);

    for (int i = 0; i < left.size(); i += 2)
        channels.removeObject (left[i]);
    const auto afterwards = brain->getGrandMasterChannels();
    ASSERT_EQ (afterwards.size(), 500);
    for (int i = 0; i < afterwards.size(); ++i)
        EXPECT_EQ (afterwards[i], left[2 * i + 1]) << "at " << i;
}

TEST_F (StoppedBrain, PhysicalChannelQueuedOnceAndEmptiedByTheCycle)
{
    auto* p = physical.add (new SubFixturePhysicalChannel());
    brain->queuePhysicalChannelOutput (p);
    brain->queuePhysicalChannelOutput (p);
    brain->queuePhysicalChannelOutput (nullptr);
    EXPECT_EQ (brain->getNumQueuedPhysicalChannels(), 1);
    EXPECT_TRUE (p->queuedForOutput);

    brain->setMultiThreadJobs (2);
    brain->runCycle();
    EXPECT_EQ (brain->getNumQueuedPhysicalChannels(), 0);
    EXPECT_FALSE (p->queuedForOutput);

    brain->queuePhysicalChannelOutput (p);
    physical.removeObject (p);
    EXPECT_EQ (brain->getNumQueuedPhysicalChannels(), 0) << "a deleted physical channel leaves the queue";
}

TEST_F (StoppedBrain, SwopActiveFollowsTheFourListsAndMarksKilledChannels)
{
    auto* killed = makeDirtyChannel();
    auto* other = makeDirtyChannel();
    brain->addSwopKilledChannel (killed);
    Effect effect;
    Cuelist cuelist;

    auto clean = [&] { killed->isDirty = false; other->isDirty = false; };

    clean();
    brain->addSwoppedEffect (&effect);
    brain->addSwoppedCuelist (&cuelist);
    EXPECT_TRUE (brain->swopActive);
    EXPECT_TRUE (killed->isDirty);
    EXPECT_FALSE (other->isDirty);

    clean();
    brain->removeSwoppedEffect (&effect);
    EXPECT_TRUE (brain->swopActive) << "the cuelist still swops";
    EXPECT_TRUE (killed->isDirty);

    clean();
    brain->removeSwoppedCuelist (&cuelist);
    EXPECT_FALSE (brain->swopActive);
    EXPECT_TRUE (killed->isDirty);
    EXPECT_FALSE (brain->isSwopped (&cuelist));
}

// The registries as configured per kind: playbacks swap, groups slide; a
// removed cuelist asks for its grid, but not while the project clears.
TEST_F (StoppedBrain, KindsAreConfiguredAndUnregistrationRefreshes)
{
    Cuelist c1, c2;
    brain->registerCuelist (&c1, 3);
    brain->registerCuelist (&c2, 5);
    brain->registerCuelist (&c1, 5, true);
    EXPECT_EQ (brain->getCuelistById (5), &c1);
    EXPECT_EQ (brain->getCuelistById (3), &c2);
    EXPECT_EQ (c2.id->intValue(), 3);

    Group g1, g2;
    brain->registerGroup (&g1, 3);
    brain->registerGroup (&g2, 5);
    brain->registerGroup (&g1, 5);
    EXPECT_EQ (brain->getGroupById (6), &g1);
    EXPECT_EQ (brain->getGroupById (5), &g2);

    StringArray gridsTold;
    brain->gridCellsChanged = [&] (const String& kind) { gridsTold.add (kind); };
    const double before = brain->registryChangeTime;
    brain->virtualPagesChanged = false;
    brain->unregisterCuelist (&c2);
    brain->unregisterGroup (&g2);
    EXPECT_EQ (gridsTold, StringArray ({ "Cuelist", "Group" }));
    EXPECT_TRUE (brain->virtualPagesChanged);
    EXPECT_GT (brain->registryChangeTime.load(), before);
    EXPECT_EQ (brain->getCuelistById (3), nullptr);

    gridsTold.clear();
    brain->isClearing = true;
    brain->unregisterCuelist (&c1);
    brain->isClearing = false;
    EXPECT_TRUE (gridsTold.isEmpty()) << "clearing rebuilds no grid once per object";
    brain->gridCellsChanged = nullptr;

    brain->clear();
    EXPECT_EQ (brain->getGroupById (6), nullptr);
}

TEST_F (StoppedBrain, GrandMasterChangeMarksOnlyReactingChannels)
{
    auto* reacting = makeDirtyChannel();
    auto* plain = makeDirtyChannel();
    brain->addGrandMasterChannel (reacting);
    reacting->isDirty = false;
    plain->isDirty = false;
    brain->virtualFadersChanged = false;

    brain->grandMasterChanged();
    EXPECT_TRUE (reacting->isDirty);
    EXPECT_FALSE (plain->isDirty);
    EXPECT_TRUE (brain->virtualFadersChanged);
}

namespace
{
    /** What the cycle locked and unlocked, by kind, in order. */
    StringArray cycleLockLog;

    /** A playback object of kind T that records what the cycle asks of it. */
    template <typename T>
    struct Recording : public T
    {
        void updateFromCycle (double now) override  { updates.add (now); }
        void lockForCycle() override                { cycleLockLog.add ("lock " + this->getCycleKind()); }
        void unlockAfterCycle() override            { cycleLockLog.add ("unlock " + this->getCycleKind()); }

        Array<double> updates;
    };

    /** One object of every pending kind, each queued through its own call. */
    struct OneOfEachPendingKind
    {
        explicit OneOfEachPendingKind (Brain& b) : brain (b)
        {
            brain.queueCueUpdate (&cue);
            brain.queueCuelistUpdate (&cuelist);
            brain.queueEffectUpdate (&effect);
            brain.queueStampUpdate (&stamp);
            brain.queueCarouselUpdate (&carousel);
            brain.queueMapperUpdate (&mapper);
            brain.queueTrackerUpdate (&tracker);
            brain.queueProgrammerUpdate (&programmer);
        }

        ~OneOfEachPendingKind()
        {
            brain.removeFromPendingLists (&cue);
            brain.removeFromPendingLists (&cuelist);
            brain.removeFromPendingLists (&effect);
            brain.removeFromPendingLists (&stamp);
            brain.removeFromPendingLists (&carousel);
            brain.removeFromPendingLists (&mapper);
            brain.removeFromPendingLists (&tracker);
            brain.removeFromPendingLists (&programmer);
        }

        std::vector<const Array<double>*> allUpdates() const
        {
            return { &cue.updates, &cuelist.updates, &effect.updates, &stamp.updates,
                     &carousel.updates, &mapper.updates, &tracker.updates, &programmer.updates };
        }

        Brain& brain;
        Recording<Cue> cue;
        Recording<Cuelist> cuelist;
        Recording<Effect> effect;
        Recording<Stamp> stamp;
        Recording<Carousel> carousel;
        Recording<Mapper> mapper;
        Recording<Tracker> tracker;
        Recording<Programmer> programmer;
    };
}

// Both empties leave nothing of any of the eight kinds for the next cycle.
TEST_F (StoppedBrain, ClearAndClearPendingListsEmptyAllEightKinds)
{
    for (const bool fullClear : { true, false })
    {
        SCOPED_TRACE (fullClear ? "clear" : "clearPendingLists");
        OneOfEachPendingKind objects (*brain);
        ASSERT_EQ (BrainTestAccess::numQueuedInAllLists (*brain), 8);

        if (fullClear)
            brain->clear();
        else
            brain->clearPendingLists();
        EXPECT_EQ (BrainTestAccess::numQueuedInAllLists (*brain), 0);

        brain->runCycle();
        for (auto* updates : objects.allUpdates())
            EXPECT_TRUE (updates->isEmpty());
    }
}

// Every pending kind's own update runs once in the cycle, with the cycle's time.
TEST_F (StoppedBrain, CycleUpdatesEachQueuedKindOnce)
{
    OneOfEachPendingKind objects (*brain);
    brain->runCycle();
    const double cycleTime = brain->now.load();

    for (auto* updates : objects.allUpdates())
        EXPECT_EQ (*updates, Array<double> ({ cycleTime }));

    brain->runCycle();
    for (auto* updates : objects.allUpdates())
        EXPECT_EQ (updates->size(), 1) << "nothing was queued again";
}

// An object whose type is not its list's kind is refused; cuelists have no check.
TEST_F (StoppedBrain, QueueRefusesAnObjectOfAnotherKind)
{
    Recording<Effect> effect;
    effect.typeString = "Other";
    Recording<Cuelist> cuelist;
    cuelist.typeString = "Other";

    brain->queueEffectUpdate (&effect);
    brain->queueCuelistUpdate (&cuelist);
    brain->runCycle();

    EXPECT_TRUE (effect.updates.isEmpty());
    EXPECT_EQ (cuelist.updates.size(), 1);
    brain->removeFromPendingLists (&cuelist);
}

// The registered playback objects are locked once around each computation,
// kind by kind in the documented order, and released in the same order.
TEST_F (StoppedBrain, CycleLocksEveryRegisteredPlaybackObjectInKindOrder)
{
    Recording<SelectionMaster> master;
    Recording<Tracker> tracker;
    Recording<Mapper> mapper;
    Recording<Carousel> carousel;
    Recording<Effect> effect;
    Recording<Programmer> programmer;
    Recording<Cuelist> cuelist;
    Recording<Stamp> stamp;
    brain->registerSelectionMaster (&master, 1);
    brain->registerTracker (&tracker, 1);
    brain->registerMapper (&mapper, 1);
    brain->registerCarousel (&carousel, 1);
    brain->registerEffect (&effect, 1);
    brain->registerProgrammer (&programmer, 1);
    brain->registerCuelist (&cuelist, 1);
    brain->registerStamp (&stamp, 1);

    const StringArray kinds { "Stamp", "Cuelist", "Programmer", "Effect", "Carousel", "Mapper", "Tracker", "SelectionMaster" };
    StringArray expected;
    for (auto* step : { "lock ", "unlock " })
        for (auto& k : kinds)
            expected.add (step + k);

    for (int cycle = 0; cycle < 2; ++cycle)
    {
        cycleLockLog.clear();
        brain->runCycle();
        EXPECT_EQ (cycleLockLog, expected) << "cycle " << cycle;
    }

    brain->clear();
}
