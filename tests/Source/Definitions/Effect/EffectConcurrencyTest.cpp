#include "helpers/MessageLoop.h"
#include "EffectWorld.h"
#include "Definitions/Interface/InterfaceManager.h"

#include <atomic>
#include <thread>

using namespace lumivar::test;

// The engine thread plays effects while the message thread edits, deletes and
// recreates them, their rows and parameters, and another thread sends MIDI
// clock, flashes and taps.
TEST (EffectConcurrency, EffectsRowsAndParametersDeletedWhileTheEngineComputes)
{
    EffectWorld world (6);
    auto* mi = dynamic_cast<MIDIInterface*> (InterfaceManager::getInstance()->addItem (new MIDIInterface(), juce::var(), false));
    ASSERT_NE (mi, nullptr);

    auto* brain = world.brain;
    auto* manager = EffectManager::getInstance();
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
        // What a MIDI or OSC action does: look the effect up and use it under the structure lock.
        while (! done)
        {
            {
                const BrainStructureLock structure;
                if (auto* e = brain->getEffectById (1))
                {
                    e->tapTempo();
                    e->flash ((remoteCalls & 1) == 0, (remoteCalls & 2) == 0);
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
        EffectWorld::aim (a->rows.items[0], 1, 6);
        a->clockInterface->setTargetContainer (mi);
        a->speed->setValue (600);
        a->userStart (0.2f);

        auto* b = manager->addItem (nullptr, juce::var(), false);
        EffectWorld::aim (b->rows.items[0], 2, 5);
        b->rows.items[0]->curveType->setValueWithData (round % 2 == 0 ? "chaser" : "perlin");
        b->start (0);

        // A second row and parameter, edited and removed while running.
        auto* row = a->rows.addItem (nullptr, juce::var(), false);
        EffectWorld::aim (row, 3, 6);
        auto* extra = row->paramContainer.addItem (nullptr, juce::var(), false);
        extra->channelType->setTargetContainer (EffectWorld::channelType ("Intensity"));
        EXPECT_TRUE (waitCycles (2));
        extra->wings->setValue (2);
        row->paramContainer.items[0]->elementsSpread->setValue (0.5f);
        EXPECT_TRUE (waitCycles (2));
        row->paramContainer.removeItem (extra, false);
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
    for (int id = 1; id <= 6; ++id)
    {
        auto* c = world.intensity (id);
        const juce::ScopedLock sl (c->lock);
        EXPECT_TRUE (c->getEffects().isEmpty()) << "fixture " << id;
    }
}
