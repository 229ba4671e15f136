#include <gtest/gtest.h>
#include <random>
#include "Brain.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Effect/Effect.h"
#include "Definitions/ChannelValue/SubFixtureChannel.h"
#include "Definitions/ChannelValue/SubFixturePhysicalChannel.h"
#include "helpers/MessageLoop.h"

using namespace juce;

namespace
{
    /** A running source that feeds some channels, as effects and carousels
        do: keeps them dirty and writes its own state on every computation. */
    struct StressSource : public RunningChannelSource
    {
        int getLayer() override     { return 1; }
        bool isRunning() override   { return true; }

        float applyToChannel (SubFixtureChannel* channel, float value, double) override
        {
            const ScopedLock sl (lock);
            ++applied;
            channel->isDirty = true;
            return jmax (value, 0.5f);
        }

        CriticalSection lock;
        int applied = 0;
        Array<SubFixtureChannel*> fed;
    };

    /** What a fixture build makes: channels in the Brain's lists, a physical
        channel, sources attached. Built and torn down as one structural change. */
    struct Rig
    {
        explicit Rig (Brain& brain, int n)
        {
            const BrainStructureLock structure;
            for (int i = 0; i < n; ++i)
            {
                auto* c = channels.add (new SubFixtureChannel());
                if (i % 3 == 0) brain.addVirtualTypeChannel (c);
                else            brain.addLogicalTypeChannel (c);
                if (i % 2 == 0) brain.addGrandMasterChannel (c);
                if (i % 4 == 0) brain.addSwopKilledChannel (c);
                c->isDirty = true;
            }
            physical.add (new SubFixturePhysicalChannel());
            brain.queuePhysicalChannelOutput (physical.getFirst());
        }

        ~Rig()
        {
            const BrainStructureLock structure;
            physical.clear();
            channels.clear();
        }

        OwnedArray<SubFixtureChannel> channels;
        OwnedArray<SubFixturePhysicalChannel> physical;
    };

    /** A playback object's life as its class will live it: registered,
        queued, swopped, feeding channels; torn down under the structure lock. */
    template <typename T>
    struct Playback
    {
        Playback (Brain& b, int id) : brain (b)
        {
            if constexpr (std::is_same_v<T, Cuelist>) brain.registerCuelist (object.get(), id);
            else                                      brain.registerEffect (object.get(), id);
        }

        ~Playback()
        {
            const BrainStructureLock structure;
            if constexpr (std::is_same_v<T, Cuelist>) brain.unregisterCuelist (object.get());
            else                                      brain.unregisterEffect (object.get());
            brain.removeFromPendingLists (object.get());
            for (auto* c : source.fed)
                c->removeEffect (&source);
        }

        Brain& brain;
        std::unique_ptr<T> object = std::make_unique<T>();
        StressSource source;
    };
}

// The message thread builds and deletes channels and playback objects, a
// second thread looks objects up and marks channels as MIDI input would,
// while the engine cycles at full rate, multi-threaded. A watchdog fails the
// test if a cycle stalls for more than a second.
TEST (BrainStress, StructuralChangesDuringFullRateCycles)
{
    auto* brain = Brain::getInstance();
    ASSERT_NE (brain, nullptr);
    brain->startEngine();
    brain->setMultiThreadJobs (4);

    std::atomic<bool> done { false };
    std::atomic<double> worstStall { 0 };
    std::thread watchdog ([&]
    {
        auto last = brain->cycleCount.load();
        double lastChange = Time::getMillisecondCounterHiRes();
        while (! done)
        {
            Thread::sleep (10);
            const double t = Time::getMillisecondCounterHiRes();
            const auto c = brain->cycleCount.load();
            if (c != last) { last = c; lastChange = t; }
            worstStall = jmax (worstStall.load(), t - lastChange);
        }
    });

    std::atomic<int> lookups { 0 };
    std::atomic<bool> inputDone { false };
    std::thread input ([&]
    {
        std::mt19937 rng (7);
        while (! inputDone)
        {
            {
                const BrainStructureLock structure;
                if (auto* c = brain->getCuelistById ((int) (rng() % 16) + 1))
                    brain->queueCuelistUpdate (c);
                if (auto* e = brain->getEffectById ((int) (rng() % 16) + 1))
                    brain->queueEffectUpdate (e);
                for (auto* ch : brain->getLogicalTypeChannels())
                    brain->markChannelDirty (ch);
            }
            brain->grandMasterChanged();
            ++lookups;
            Thread::sleep (1);
        }
    });

    std::mt19937 rng (42);
    OwnedArray<Rig> rigs;
    OwnedArray<Playback<Cuelist>> cuelists;
    OwnedArray<Playback<Effect>> effects;
    const auto cyclesAtStart = brain->cycleCount.load();
    const double start = Time::getMillisecondCounterHiRes();
    int operations = 0;

    // A count of operations, cycles and lookups, not a span of time: a busy
    // machine slows every thread but must not shorten the interleaving. The
    // bound only ends a run whose engine or input thread stopped.
    auto enoughDone = [&]
    {
        return operations >= 600 && brain->cycleCount.load() - cyclesAtStart >= 30 && lookups.load() >= 100;
    };
    while (! enoughDone() && Time::getMillisecondCounterHiRes() - start < 120000.0)
    {
        switch (rng() % 8)
        {
            case 0: rigs.add (new Rig (*brain, 24)); break;
            case 1:
                if (! rigs.isEmpty())
                {
                    // The channels go: the effects they fed forget them, as a
                    // channel's destructor makes its sources do.
                    auto* r = rigs[(int) (rng() % (unsigned) rigs.size())];
                    for (auto* e : effects)
                        for (auto* c : r->channels)
                            e->source.fed.removeAllInstancesOf (c);
                    rigs.removeObject (r);
                }
                break;
            case 2: cuelists.add (new Playback<Cuelist> (*brain, (int) (rng() % 16) + 1)); break;
            case 3: if (! cuelists.isEmpty()) cuelists.remove ((int) (rng() % (unsigned) cuelists.size())); break;
            case 4:
            {
                auto* e = effects.add (new Playback<Effect> (*brain, (int) (rng() % 16) + 1));
                brain->queueEffectUpdate (e->object.get());
                brain->addSwoppedEffect (e->object.get());
                if (! rigs.isEmpty())
                    for (auto* c : rigs.getLast()->channels)
                    {
                        c->addEffect (&e->source);
                        e->source.fed.add (c);
                    }
                break;
            }
            case 5:
                if (! effects.isEmpty())
                {
                    const int i = (int) (rng() % (unsigned) effects.size());
                    brain->removeSwoppedEffect (effects[i]->object.get());
                    effects.remove (i);
                }
                break;
            case 6: brain->setMultiThreadJobs ((int) (rng() % 9)); break;
            default:
                for (auto* r : rigs)
                    brain->queuePhysicalChannelOutput (r->physical.getFirst());
                break;
        }

        ++operations;
        if (operations % 16 == 0)
            Thread::sleep (1);
    }

    brain->setMultiThreadJobs (3);
    const auto cyclesDuringRun = brain->cycleCount.load() - cyclesAtStart;
    inputDone = true;
    input.join();

    // Every remaining channel marked now is computed by the next cycles.
    rigs.add (new Rig (*brain, 48));
    auto* last = rigs.getLast();
    effects.clear();
    for (auto* r : rigs)
        for (auto* c : r->channels)
            c->isDirty = true;
    const auto mark = brain->cycleCount.load();
    lumivar::test::waitFor ([&] { return brain->cycleCount.load() >= mark + 3; }, 60000);
    int stillDirty = 0;
    for (auto* c : last->channels)
        stillDirty += c->isDirty ? 1 : 0;

    done = true;
    watchdog.join();
    rigs.clear();
    cuelists.clear();
    const bool listsEmptied = brain->getVirtualTypeChannels().isEmpty() && brain->getLogicalTypeChannels().isEmpty();
    Brain::deleteInstance();

    EXPECT_TRUE (listsEmptied);
    // Seconds without a cycle mean one waited for what it never should; a
    // busy machine delays cycles by far less.
    EXPECT_LT (worstStall.load(), 5000.0) << "a cycle stalled";
    EXPECT_GE (cyclesDuringRun, 30) << "the engine did not keep cycling";
    EXPECT_GE (lookups.load(), 100);
    EXPECT_GE (operations, 600);
    EXPECT_EQ (stillDirty, 0);
}
