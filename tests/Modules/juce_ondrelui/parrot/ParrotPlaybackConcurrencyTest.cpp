/*
 * Runs playback and recording on real threads and checks key times, pause, stop, looping, changes
 * to the record during playback, and deleting a target while it is being set. A playback test
 * gives the parrot targets and a record, starts it, advances the fake clock and pumps messages
 * until the expected value arrives. Checks made without pumping are on things that a call has
 * finished before it returns, such as stopping the thread.
 */
#include "ParrotFixtures.h"
#include <thread>

using namespace juce;
using namespace lumivar::test;

// The playback thread runs for real, on the world's fake clock: a step moves
// the position by exactly what the test advanced, whenever the step runs. A
// step holds the message thread's lock, so the tests wait with the loop running.

namespace
{
    struct ParrotFireCounter : public Trigger::TriggerListener
    {
        void onTriggerFired (Trigger*) override
        {
            // Stays true once any fire came from another thread, so a single check at the end
            // covers them all.
            offMessageThread = offMessageThread || ! MessageManager::existsAndIsCurrentThread();
            ++fires;
        }

        std::atomic<int> fires { 0 };
        std::atomic<bool> offMessageThread { false };
    };

    /** A current record of the parrot holding the keys, of the given length. */
    ParrotRecord& recordWith (Parrot& p, std::initializer_list<std::tuple<Controllable*, double, var>> keys, double length)
    {
        auto* r = p.records.addItem (nullptr, var(), false);
        for (auto& [c, time, value] : keys)
            r->addKey (c, time, value);
        // The length is given separately and may exceed the last key's time, so playback can run
        // on after the last key.
        r->setTotalTime (length);
        p.setCurrentRecord (r);
        return *r;
    }

    /** What a pausing parameter shares with its test; outlives the parameter. */
    struct ParrotPauseInSet
    {
        std::atomic<bool> entered { false };
        WaitableEvent deleted;
    };

    /** A level whose first value set off the message thread pauses inside the
        set, giving the message thread its chance to delete the parameter. */
    struct ParrotPausingParameter : public FloatParameter
    {
        explicit ParrotPausingParameter (ParrotPauseInSet& s) : FloatParameter ("Pausing", "", 0.0, 0.0, 1.0), state (s) {}

        void setValue (var v, bool silentSet, bool force, bool forceOverride) override
        {
            // Only the first set from the playback thread waits; exchange lets later ones through,
            // and sets on the message thread never wait. The wait ends after 200 ms at the latest,
            // because a removal that is itself held until this set is over could not signal in
            // time.
            if (! MessageManager::existsAndIsCurrentThread() && ! state.entered.exchange (true))
                state.deleted.wait (200);
            FloatParameter::setValue (v, silentSet, force, forceOverride);
        }

        ParrotPauseInSet& state;
    };

    // Compared exactly, because a key's value is set as it stands, without interpolation. The loop
    // has to run meanwhile, or a step could not get its lock.
    bool levelIs (ParrotWorld& w, double v)     { return pumpUntil ([&] { return w.level->doubleValue() == v; }, 10000); }
}

TEST (ParrotPlayback, KeysAtTheirTimesThenIdleAtTheEnd)
{
    ParrotWorld world;
    auto& p = *world.parrot;
    p.addTarget (world.level);
    recordWith (p, { { world.level, 0.0, 0.2 }, { world.level, 0.5, 0.8 }, { world.level, 1.0, 0.4 } }, 1.5);

    p.playTrigger->trigger();
    // The trigger states are updated by posted messages, so they are read only after these have
    // been handled.
    world.settle();
    EXPECT_EQ (p.getStatus(), Parrot::playing);
    // While playing, only pause and stop are enabled.
    EXPECT_EQ (triggerStates (p), "00011");
    EXPECT_TRUE (world.level->isPlayedByParrot);
    EXPECT_TRUE (levelIs (world, 0.2));

    world.advance (0.5);
    EXPECT_TRUE (levelIs (world, 0.8));
    world.advance (0.5);
    EXPECT_TRUE (levelIs (world, 0.4));

    // Past the end without "Loop": back to 0, where the first key applies again.
    world.advance (0.75);
    ASSERT_TRUE (pumpUntil ([&] { return ! p.isPlaybackThreadRunning(); }, 10000));
    // The clock stands at 1.75, past the length of 1.5. The value is 0.2 and not the last key's
    // 0.4, since going back to 0 applies the key there.
    EXPECT_EQ (world.level->doubleValue(), 0.2);
    EXPECT_EQ (p.playProgression->floatValue(), 0.0f);
    EXPECT_TRUE (pumpUntil ([&] { return triggerStates (p) == "10100" && ! world.level->isPlayedByParrot; }));
    EXPECT_EQ (p.status->getValueKey(), "Idle");
}

TEST (ParrotPlayback, PauseKeepsThePlaceAndStopStartsOver)
{
    ParrotWorld world;
    auto& p = *world.parrot;
    ParrotFireCounter counter;
    world.go->addTriggerListener (&counter);
    p.addTarget (world.level);
    p.addTarget (world.go);
    // A trigger key carries no value, only its time.
    recordWith (p, { { world.level, 0.0, 0.2 }, { world.go, 0.25, var() }, { world.level, 0.5, 0.8 } }, 1.0);

    p.startPlaying();
    world.advance (0.5);
    EXPECT_TRUE (levelIs (world, 0.8));
    // The fire is posted to the message thread, so it may come after the level of a later key.
    EXPECT_TRUE (pumpUntil ([&] { return counter.fires == 1; }));

    p.pausePlaying();
    EXPECT_FALSE (p.isPlaybackThreadRunning());
    EXPECT_EQ (p.getStatus(), Parrot::idle);
    // The times in these tests are sums of halves and quarters, which a float holds exactly, so
    // they can be compared with ==.
    EXPECT_EQ (p.playProgression->floatValue(), 0.5f);
    world.settle();
    EXPECT_FALSE (world.level->isPlayedByParrot);
    EXPECT_FALSE (world.go->isPlayedByParrot);

    // Play goes on from 0.5: the keys before it are not applied twice.
    world.level->setValue (0.1);
    p.startPlaying();
    world.advance (0.25);
    // Progress at 0.75 proves that a step has run since the pause. Only then does an unchanged 0.1
    // mean that the keys at 0 and 0.5 were not applied again.
    ASSERT_TRUE (pumpUntil ([&] { return p.playProgression->floatValue() == 0.75f; }, 10000));
    world.settle();
    EXPECT_EQ (world.level->doubleValue(), 0.1);
    EXPECT_EQ (counter.fires, 1);

    p.stopPlaying();
    EXPECT_FALSE (p.isPlaybackThreadRunning());
    EXPECT_EQ (p.playProgression->floatValue(), 0.0f);
    // Stopping sets the position to 0 without applying the key there, unlike reaching the end of
    // the record.
    EXPECT_EQ (world.level->doubleValue(), 0.1);

    // After Stop every key plays again.
    p.startPlaying();
    EXPECT_TRUE (levelIs (world, 0.2));
    world.advance (0.5);
    EXPECT_TRUE (levelIs (world, 0.8));
    EXPECT_TRUE (pumpUntil ([&] { return counter.fires == 2; }));
    p.stopPlaying();
    EXPECT_FALSE (counter.offMessageThread) << "trigger keys fire on the message thread";
    // The counter is destroyed before the world, so the trigger must let go of it here.
    world.go->removeTriggerListener (&counter);
}

TEST (ParrotPlayback, LoopWrapsAndPlaysFromTheStartAgain)
{
    ParrotWorld world;
    auto& p = *world.parrot;
    p.addTarget (world.level);
    p.loop->setValue (true);
    recordWith (p, { { world.level, 0.0, 0.2 }, { world.level, 0.5, 0.8 } }, 1.0);

    p.startPlaying();
    world.advance (0.5);
    EXPECT_TRUE (levelIs (world, 0.8));

    world.advance (0.75);   // 1.25 wraps to 0.25
    // The key at 0 is applied again after the wrap, while the one at 0.5 is not due yet.
    EXPECT_TRUE (levelIs (world, 0.2));
    EXPECT_TRUE (pumpUntil ([&] { return p.playProgression->floatValue() == 0.25f; }, 10000));
    EXPECT_TRUE (p.isPlaybackThreadRunning());

    world.advance (0.25);
    // 0.25 plus 0.25 reaches the key at 0.5 for the second time.
    EXPECT_TRUE (levelIs (world, 0.8));
    p.stopPlaying();
    EXPECT_EQ (p.getStatus(), Parrot::idle);
}

TEST (ParrotPlayback, RecordOfNoLengthPlaysOnceEvenInALoop)
{
    ParrotWorld world;
    auto& p = *world.parrot;
    p.addTarget (world.level);
    p.loop->setValue (true);
    recordWith (p, { { world.level, 0.0, 0.3 } }, 0.0);

    p.startPlaying();
    EXPECT_TRUE (levelIs (world, 0.3));
    world.advance (0.1);
    // A record of length 0 has nothing to wrap into, so playback ends although "Loop" is on.
    EXPECT_TRUE (pumpUntil ([&] { return ! p.isPlaybackThreadRunning(); }, 10000));
    EXPECT_TRUE (pumpUntil ([&] { return triggerStates (p) == "10100"; }));
}

TEST (ParrotPlayback, ChangingOrRemovingTheRecordWhilePlayingStopsTheThread)
{
    ParrotWorld world;
    auto& p = *world.parrot;
    p.addTarget (world.level);
    // The clock stands still here, so the key at 5.0 is never reached and the playback cannot end
    // by itself.
    auto& first = recordWith (p, { { world.level, 0.0, 0.2 }, { world.level, 5.0, 0.9 } }, 10.0);
    p.records.addItem (nullptr, var(), false);

    p.startPlaying();
    EXPECT_TRUE (levelIs (world, 0.2));
    p.currentRecordParam->setValueWithKey ("Record 1");
    // Checked without pumping: the thread has to be stopped by the time the new record is chosen.
    EXPECT_FALSE (p.isPlaybackThreadRunning());
    EXPECT_EQ (p.getStatus(), Parrot::idle);

    p.setCurrentRecord (&first);
    p.startPlaying();
    p.records.removeItem (&first, false);
    EXPECT_FALSE (p.isPlaybackThreadRunning());
    // Another record is still in the list, but it does not take the place of the removed one.
    EXPECT_EQ (p.getCurrentRecord(), nullptr);

    // A parrot deleted while it plays stops its thread first.
    recordWith (p, { { world.level, 0.0, 0.5 } }, 10.0);
    p.startPlaying();
    EXPECT_TRUE (levelIs (world, 0.5));
    world.parrots().removeItem (&p, false);
    // The parrot is deleted, so neither this pointer nor p may be used from here on.
    world.parrot = nullptr;
    // Handles whatever was still posted for the parrot, which must not touch it any more.
    world.settle();
}

TEST (ParrotRecording, TwoThreadsRecordWhileTheMessageThreadSaves)
{
    ParrotWorld world;
    auto& p = *world.parrot;
    auto* other = world.add (new Trigger ("Other", ""));
    p.addTarget (world.go);
    p.addTarget (other);
    p.addTarget (world.level);
    p.startRecording();

    constexpr int firesPerThread = 400;
    std::atomic<int> running { 2 };
    auto fire = [&] (Trigger* t)
    {
        for (int i = 0; i < firesPerThread; ++i)
            t->trigger();
        --running;
    };

    std::thread a (fire, world.go), b (fire, other);
    int saves = 0;
    // Saves at least once, even if both threads are done before the first pass.
    while (running > 0 || saves == 0)
    {
        const var saved = p.getJSONData();
        EXPECT_TRUE (saved["records"]["items"].isArray());
        // Only this thread moves the clock. Advancing is a load followed by a store, so two
        // threads doing it could lose a step.
        world.advance (0.001);
        ++saves;
    }
    // Both threads are joined before the recording stops, so no fire comes too late to be
    // recorded.
    a.join();
    b.join();
    p.stopRecording();

    auto* r = p.getCurrentRecord();
    for (auto* t : { world.go, other })
    {
        const auto keys = r->getKeys (t);
        // Exactly one key per fire: none lost to the other thread or to a save, and none added at
        // the start.
        ASSERT_EQ (keys.size(), firesPerThread) << t->niceName;
        // Many fires share one clock value, so the times may be equal but must never go back.
        for (int i = 1; i < keys.size(); ++i)
            EXPECT_LE (keys[i - 1].time, keys[i].time) << t->niceName;
    }
    const var data = p.getJSONData()["records"]["items"][0]["data"];
    EXPECT_EQ (data["/box/go"].size(), firesPerThread);
    EXPECT_EQ (data["/box/other"].size(), firesPerThread);
    // Nothing sets the level during the recording, so its single key does not come from a change.
    EXPECT_EQ (data["/box/level"].size(), 1);
}

TEST (ParrotPlayback, ATargetIsNotDeletedWhileThePlaybackSetsIt)
{
    ParrotWorld world;
    auto& p = *world.parrot;
    ParrotPauseInSet state;
    auto* pausing = world.add (new ParrotPausingParameter (state));
    p.addTarget (pausing);
    recordWith (p, { { pausing, 0.0, 0.5 } }, 10.0);

    p.startPlaying();
    // From here the playback thread is inside the parameter's setValue, so the removal below falls
    // in the middle of a set.
    ASSERT_TRUE (pumpUntil ([&] { return state.entered.load(); }, 10000));
    world.box.removeControllable (pausing);
    // Signalled only after the removal has returned, so the paused set cannot be released early by
    // the test.
    state.deleted.signal();

    EXPECT_TRUE (p.getTargets().isEmpty());
    world.advance (1.0);
    // The position still follows the clock, so the thread survived losing its only target.
    EXPECT_TRUE (pumpUntil ([&] { return p.playProgression->floatValue() == 1.0f; }, 10000)) << "the playback goes on without it";
    p.stopPlaying();
}
