#include "helpers/MessageLoop.h"
#include "MapperWorld.h"
#include "Definitions/Mapper/MapperAction.h"
#include "Definitions/Fixture/FixtureManager.h"

#include <atomic>
#include <thread>

using namespace lumivar::test;

// The engine computes the channels of running mappers (on its pool too)
// while the message thread edits their steps, deletes rows, mappers and a
// fixture, and another thread toggles and sizes them through their actions.
TEST (MapperConcurrency, MappersRowsAndStepsRemovedWhileTheEngineComputes)
{
    MapperWorld world (6);
    auto* brain = world.brain;
    auto* manager = MapperManager::getInstance();
    for (int id = 1; id <= 6; ++id)
        world.programmer.set (world.channel (id, "Intensity"), 0.1f * (float) id);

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
        auto a = std::make_unique<MapperAction> (params);
        a->param ("Mapper ID")->setValue (1);
        return a;
    };
    auto toggle = makeAction (MapperAction::TOGGLE);
    auto size = makeAction (MapperAction::SIZE);

    std::atomic<bool> done { false };
    std::atomic<int> remoteCalls { 0 };
    std::thread remote ([&]
    {
        for (int i = 0; ! done; ++i)
        {
            toggle->setValue (1, "osc", 0, false);
            size->setValue ((i % 10) / 10.0, "osc", 0, true);
            ++remoteCalls;
            std::this_thread::yield();
        }
    });

    for (int round = 0; round < 12; ++round)
    {
        Mapper* a = nullptr;
        Mapper* b = nullptr;
        auto* rowA = world.addMapper (1, 6, &a);
        MapperWorld::addStep (rowA, 0.5f, "Red", 1.0f);
        auto* stepA = MapperWorld::addStep (rowA, 1.0f, "Red", 0.0f);
        auto* rowB = world.addMapper (2, 5, &b);
        MapperWorld::addStep (rowB, 1.0f, "Red", 0.5f);
        auto* extraRow = b->rows.addItem (nullptr, juce::var(), false);
        MapperWorld::aim (extraRow, 1, 3);
        a->start();
        b->start();
        EXPECT_TRUE (waitCycles (2));
        stepA->stepValue->setValue (0.8f);
        rowA->steps.removeItem (stepA, false);
        b->rows.removeItem (extraRow, false);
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
        auto* c = world.channel (id, "Red");
        const juce::ScopedLock sl (c->lock);
        EXPECT_TRUE (c->getMappers().isEmpty()) << "fixture " << id;
    }
}
