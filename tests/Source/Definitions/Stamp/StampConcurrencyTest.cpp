#include "helpers/MessageLoop.h"
#include "StampWorld.h"

#include <atomic>
#include <thread>

using namespace lumivar::test;

// The engine computes stamps on its jobs while frames of changing sizes
// arrive on a receive thread, another thread starts, stops, flashes and
// swops them as actions do, and the message thread moves them, edits their
// mappings, deletes and recreates their fixtures and deletes a running stamp.
TEST (StampConcurrency, FramesStartsStopsAndDeletedFixturesWhileTheEngineComputes)
{
    StampWorld world (4);
    for (int id = 1; id <= 4; ++id)
        world.place (id, { -0.8f + 0.4f * (float) id, 0.0f });

    auto* brain = world.brain;
    auto* manager = StampManager::getInstance();
    auto* fed = world.addStamp();
    fed->clock = [] { return juce::Time::getMillisecondCounterHiRes(); };
    StampWorld::addMapping (fed, "Intensity", "Luma");
    StampWorld::addMapping (fed, "Red", "Red", "attracted");

    brain->setMultiThreadJobs (3);
    brain->setMinWorkPerJob (1);
    brain->startEngine();

    const auto waitCycles = [brain] (int n)
    {
        const auto target = brain->cycleCount.load() + n;
        return waitFor ([&] { return brain->cycleCount.load() >= target; }, 20000);
    };

    std::atomic<bool> done { false };
    std::atomic<int> frames { 0 }, remoteCalls { 0 };
    std::thread receiver ([&]
    {
        const StampTestFrame small (4, 2, 200, 100, 50, 128), large (6, 3, 10, 250, 90, 255, 32);
        while (! done)
        {
            fed->videoFrameReceived (((frames++ & 1) == 0 ? small : large).frame());
            std::this_thread::yield();
        }
    });

    std::thread remote ([&]
    {
        // What an action does: look the stamp up and use it under the structure lock.
        while (! done)
        {
            {
                const BrainStructureLock structure;
                for (int id = 1; id <= 2; ++id)
                    if (auto* s = brain->getStampById (id))
                    {
                        const int k = remoteCalls.load();
                        if ((k & 3) == 0)
                            s->userStart (0);
                        s->flash ((k & 1) == 0, (k & 2) == 0);
                        if ((k & 7) == 5)
                            s->stop (0.02f);
                    }
            }
            ++remoteCalls;
            std::this_thread::yield();
        }
    });

    auto* type = world.addTypeWith ("Again", { "Intensity", "Red" });
    for (int round = 0; round < 10; ++round)
    {
        auto* other = world.addStamp();
        StampWorld::addMapping (other, "Intensity", "Green");
        other->start (0);
        fed->userStart (0);
        EXPECT_TRUE (waitCycles (2));

        fed->videoPosition->setPoint (0.1f * (float) (round % 3), 0.0f);
        StampWorld::addMapping (fed, "Intensity", "Blue");
        EXPECT_TRUE (waitCycles (1));
        fed->mappings.removeItem (fed->mappings.items.getLast(), false);

        // A fixture goes under the running stamps, then comes back on its path.
        auto* fixtures = FixtureManager::getInstance();
        fixtures->removeItem (brain->getFixtureById (1 + round % 4), false);
        EXPECT_TRUE (waitCycles (1));
        world.addFixtureWithId (type, 1 + round % 4);
        world.layout->computeData (true);
        EXPECT_TRUE (waitCycles (1));

        manager->removeItem (other, false);
        EXPECT_TRUE (waitCycles (1));
        if (round % 2 == 1)
            fed->stop (0);
        drainMessages();
    }

    EXPECT_TRUE (waitFor ([&] { return frames.load() > 20 && remoteCalls.load() > 20; }, 20000));
    done = true;
    receiver.join();
    remote.join();
    EXPECT_TRUE (waitCycles (2));
    brain->stopEngine();
    brain->setMultiThreadJobs (0);
    brain->setMinWorkPerJob (Brain::defaultMinWorkPerJob);

    // Whatever the last calls left, no flash holds it and its stop leaves every channel.
    fed->flash (false);
    fed->kill();
    EXPECT_FALSE (brain->swopActive.load()) << "no stamp stays in the swop list";
    for (int id = 1; id <= 4; ++id)
        for (auto* typeName : { "Intensity", "Red" })
        {
            auto* ch = world.channel (id, typeName);
            ASSERT_NE (ch, nullptr);
            const juce::ScopedLock sl (ch->lock);
            EXPECT_TRUE (ch->stamps.isEmpty()) << "fixture " << id << " " << typeName;
        }
}
