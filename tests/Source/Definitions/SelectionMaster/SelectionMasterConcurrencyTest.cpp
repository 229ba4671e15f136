#include "helpers/MessageLoop.h"
#include "SelectionMasterWorld.h"
#include "Definitions/SelectionMaster/SelectionMasterAction.h"
#include "Definitions/Fixture/FixtureManager.h"

#include <atomic>
#include <thread>

using namespace lumivar::test;

// The engine computes the channels of running masters (on its pool too) while
// the message thread edits their selections, deletes masters and a fixture,
// and another thread starts, stops and sizes them through their actions.
TEST (SelectionMasterConcurrency, MastersRemovedWhileTheEngineComputes)
{
    SelectionMasterWorld world (6);
    auto* brain = world.brain;
    auto* manager = SelectionMasterManager::getInstance();
    for (int id = 1; id <= 6; ++id)
        world.programmer.set (world.intensity (id), 0.8f);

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
        auto a = std::make_unique<SelectionMasterAction> (params);
        a->param ("SelectionMaster ID")->setValue (1);
        return a;
    };
    auto toggle = makeAction (SelectionMasterAction::TOGGLE);
    auto size = makeAction (SelectionMasterAction::SIZE);

    std::atomic<bool> done { false };
    std::atomic<int> remoteCalls { 0 };
    std::thread remote ([&]
    {
        for (int i = 0; ! done; ++i)
        {
            toggle->setValue (1, "osc", 0, false);
            size->setValue ((i % 10) / 10.0, "osc", 0, false);
            ++remoteCalls;
            std::this_thread::yield();
        }
    });

    for (int round = 0; round < 12; ++round)
    {
        auto* a = world.addMaster (1, 6, SelectionMasterChannelSource::SCALE, 0.5f);
        auto* b = world.addMaster (2, 5, SelectionMasterChannelSource::OFFSET, 0.1f);
        a->start();
        b->start();
        EXPECT_TRUE (waitCycles (2));
        b->selection.items[0]->valueTo->setValue (3 + round % 3);
        a->masterMode->setValueWithData (SelectionMasterChannelSource::INHIBIT);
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
        auto* c = world.intensity (id);
        const juce::ScopedLock sl (c->lock);
        EXPECT_TRUE (c->getSelectionMasters().isEmpty()) << "fixture " << id;
    }
}
