#include "PresetFixtures.h"
#include <atomic>
#include <thread>

using namespace lumivar::test;
using namespace juce;

namespace
{
    struct PresetConcurrencyTest : public ::testing::Test, public PresetWorld
    {
        ~PresetConcurrencyTest() override     { brain->stopEngine (1000); }
    };
}

// The engine re-applies the default preset every cycle while the message
// thread deletes and adds its targets and values, and a third thread reads
// the preset as every off-engine user does (structure lock from lookup to use).
TEST_F (PresetConcurrencyTest, TargetsAndValuesDeletedWhileTheEngineAppliesTheDefaultPreset)
{
    auto* t = addTypeWith ("Dimmer", { "Intensity", "Red" });
    constexpr int numFixtures = 12;
    for (int id = 1; id <= numFixtures; ++id)
        addFixtureWithId (t, id);

    auto* p = addPreset (3);
    p->presetType->setValueWithData ((int) Preset::sameChannelsMode);
    for (int id = 1; id <= numFixtures; ++id)
    {
        auto* target = addTarget (p, id);
        addValue (target, "Intensity", 0.5f);
        addValue (target, "Red", 0.25f);
    }
    brain->setDefaultPresetId (3);

    std::atomic<bool> done { false };
    std::atomic<int> reads { 0 };
    std::thread reader ([&]
    {
        while (! done)
        {
            const BrainStructureLock structure;
            if (auto* preset = brain->getPresetById (3))
            {
                preset->computeValues();
                for (auto* sf : brain->getAllSubFixtures())
                    preset->getSubFixtureValues (sf);
                ++reads;
            }
        }
    });

    // A thread that only raises the flag, as edits on other threads do.
    std::thread raiser ([&] { while (! done) { brain->defaultPresetChanged = true; std::this_thread::yield(); } });

    brain->startEngine();
    const auto startCycles = brain->cycleCount.load();

    Random random (42);
    for (int round = 0; round < 300; ++round)
    {
        auto targets = p->getTargets();
        if (! targets.isEmpty())
        {
            auto* target = targets[random.nextInt (targets.size())];
            auto values = target->getValues();
            if (values.size() > 1 && random.nextBool())
                target->values.removeItem (values[random.nextInt (values.size())], false);
            else
                p->subFixtureValues.removeItem (target, false);
        }

        auto* added = addTarget (p, 1 + random.nextInt (numFixtures));
        addValue (added, random.nextBool() ? "Intensity" : "Red", random.nextFloat());
        if (round % 50 == 49)
            brain->defaultPresetChanged = true;
    }

    // The engine and the reader ran alongside (a generous bound, not a rate).
    EXPECT_TRUE (pumpUntil ([&] { return brain->cycleCount.load() > startCycles + 2 && reads.load() > 2; }, 20000));

    done = true;
    reader.join();
    raiser.join();
    brain->stopEngine (1000);

    // The preset as it now stands reaches the channels.
    brain->defaultPresetChanged = true;
    runCycle();
    auto* f1 = brain->getFixtureById (1);
    ASSERT_NE (nullptr, f1);
    auto* sf = f1->getSubFixture (0);
    p->computeValues();
    const auto expected = p->getSubFixtureValues (sf);
    for (auto* c : sf->channelsList)
    {
        const auto found = expected->find (c->channelType);
        EXPECT_EQ (found != expected->end() ? found->second : -1.0f, c->defaultPresetValue);
    }

    PresetManager::getInstance()->removeItem (p, false);
    runCycle();
    for (auto* c : sf->channelsList)
        EXPECT_EQ (-1.0f, c->defaultPresetValue);
}
