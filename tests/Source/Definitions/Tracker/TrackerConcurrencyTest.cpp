#include "helpers/MessageLoop.h"
#include "TrackerWorld.h"
#include "Definitions/Tracker/TrackerAction.h"
#include "Definitions/Fixture/FixtureManager.h"

#include <atomic>
#include <thread>

using namespace lumivar::test;

// The engine computes running trackers' channels while the message thread
// moves fixtures and deletes trackers and a fixture, and another thread
// toggles trackers and moves their target through actions.
TEST (TrackerConcurrency, TrackersRemovedWhileTheEngineComputes)
{
    TrackerWorld world (6);
    auto* brain = world.brain;
    auto* manager = TrackerManager::getInstance();

    brain->setMultiThreadJobs (3);
    brain->setMinWorkPerJob (1);
    brain->startEngine();

    const auto waitCycles = [brain] (int n)
    {
        const auto target = brain->cycleCount.load() + n;
        return waitFor ([&] { return brain->cycleCount.load() >= target; }, 20000);
    };

    const auto makeAction = [] (int type)
    {
        juce::var params (new juce::DynamicObject());
        params.getDynamicObject()->setProperty ("actionType", type);
        auto a = std::make_unique<TrackerAction> (params);
        a->param ("Tracker ID")->setValue (1);
        return a;
    };
    auto toggle = makeAction (TrackerAction::TOGGLE);
    auto axis = makeAction (TrackerAction::AXIS);
    axis->param ("Range")->setValue (juce::var (juce::Array<juce::var> { -5.0, 5.0 }));

    std::atomic<bool> done { false };
    std::atomic<int> remoteCalls { 0 };
    std::thread remote ([&]
    {
        for (int i = 0; ! done; ++i)
        {
            toggle->setValue (1, "osc", 0, false);
            axis->setValue ((i % 10) / 10.0, "osc", 0, false);
            ++remoteCalls;
            std::this_thread::yield();
        }
    });

    for (int round = 0; round < 12; ++round)
    {
        auto* a = world.addTracker (1, 6, { 0, 1, 0 });
        auto* b = world.addTracker (2, 5, { 1, 0, 0 });
        a->start();
        b->start();
        EXPECT_TRUE (waitCycles (2));
        brain->getFixtureById (2)->position->setVector ((float) round, 0, 1);
        EXPECT_TRUE (waitCycles (1));
        if (round == 6)
            FixtureManager::getInstance()->removeItem (brain->getFixtureById (6), false);
        manager->removeItem (round % 2 == 0 ? a : b, false);
        EXPECT_TRUE (waitCycles (1));
        manager->clear();
    }

    done = true;
    remote.join();
    brain->stopEngine();
    brain->setMultiThreadJobs (0);
    brain->setMinWorkPerJob (Brain::defaultMinWorkPerJob);

    EXPECT_GT (remoteCalls.load(), 0);
    for (int id = 1; id <= 5; ++id)
    {
        auto* c = world.channel (id, "Pan");
        const juce::ScopedLock sl (c->lock);
        EXPECT_TRUE (c->getTrackers().isEmpty()) << "fixture " << id;
    }
}
