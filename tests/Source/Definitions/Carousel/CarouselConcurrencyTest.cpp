#include "helpers/MessageLoop.h"
#include "CarouselWorld.h"
#include "Definitions/Interface/InterfaceManager.h"

#include <atomic>
#include <thread>

using namespace lumivar::test;

// The engine thread plays carousels while the message thread edits, deletes
// and recreates them, their rows and steps, and another thread sends MIDI
// clock, flashes, swops, taps and stops.
TEST (CarouselConcurrency, CarouselsRowsAndStepsDeletedWhileTheEngineComputes)
{
    CarouselWorld world (6);
    auto* mi = dynamic_cast<MIDIInterface*> (InterfaceManager::getInstance()->addItem (new MIDIInterface(), juce::var(), false));
    ASSERT_NE (mi, nullptr);

    auto* brain = world.brain;
    auto* manager = CarouselManager::getInstance();
    brain->setMultiThreadJobs (3);
    brain->setMinWorkPerJob (1);
    brain->startEngine();

    const auto waitCycles = [brain] (int n)
    {
        const auto target = brain->cycleCount.load() + n;
        return lumivar::test::waitFor ([&] { return brain->cycleCount.load() >= target; }, 20000);
    };

    std::atomic<bool> done { false };
    std::atomic<int> remoteCalls { 0 };
    std::thread remote ([&]
    {
        // What a MIDI or OSC action does: look the carousel up and use it under the structure lock.
        while (! done)
        {
            {
                const BrainStructureLock structure;
                if (auto* c = brain->getCarouselById (1))
                {
                    c->tapTempo();
                    c->flash ((remoteCalls & 1) == 0, (remoteCalls & 2) == 0);
                    if ((remoteCalls & 7) == 5)
                        c->stop (0.05f);
                }
            }
            mi->handleClock();
            ++remoteCalls;
            std::this_thread::yield();
        }
    });

    for (int round = 0; round < 12; ++round)
    {
        auto* a = manager->addItem (nullptr, juce::var(), false);
        CarouselWorld::aim (a->rows.items[0], 1, 6);
        CarouselWorld::setSteps (a->rows.items[0], { 0.0f, 1.0f, 0.5f }, 0.5f);
        a->clockInterface->setTargetContainer (mi);
        a->speed->setValue (600);
        a->userStart (0.2f);

        auto* b = manager->addItem (nullptr, juce::var(), false);
        CarouselWorld::aim (b->rows.items[0], 2, 5);
        CarouselWorld::setSteps (b->rows.items[0], { 1.0f, 0.0f }, 0.0f);
        b->rows.items[0]->speedShift->setValue (-2.0f);
        b->start (0);

        // A second row with steps, edited and removed while running.
        auto* row = a->rows.addItem (nullptr, juce::var(), false);
        CarouselWorld::aim (row, 3, 6);
        CarouselWorld::setSteps (row, { 0.2f, 0.9f }, 1.0f);
        EXPECT_TRUE (waitCycles (2));
        row->wings->setValue (2);
        row->steps.items[0]->duration->setValue (3.0f);
        EXPECT_TRUE (waitCycles (2));
        row->steps.removeItem (row->steps.items[1], false);
        EXPECT_TRUE (waitCycles (1));
        a->rows.removeItem (row, false);
        EXPECT_TRUE (waitCycles (1));

        b->stop (0.1f);
        manager->removeItem (round % 2 == 0 ? a : b, false);
        EXPECT_TRUE (waitCycles (2));
        manager->clear();
    }

    done = true;
    remote.join();
    brain->stopEngine();
    brain->setMultiThreadJobs (0);
    brain->setMinWorkPerJob (Brain::defaultMinWorkPerJob);

    EXPECT_GT (remoteCalls.load(), 0);
    EXPECT_FALSE (brain->swopActive.load()) << "no deleted carousel stays in the swop list";
    for (int id = 1; id <= 6; ++id)
    {
        auto* ch = world.intensity (id);
        const juce::ScopedLock sl (ch->lock);
        EXPECT_TRUE (ch->getCarousels().isEmpty()) << "fixture " << id;
    }
}
