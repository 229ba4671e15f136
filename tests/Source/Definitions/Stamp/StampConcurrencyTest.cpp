#include "helpers/LogCapture.h"
#include "helpers/MessageLoop.h"
#include "StampWorld.h"
#include "Common/NDI/NDITestPatternBackend.h"

#include <atomic>
#include <cmath>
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
            EXPECT_TRUE (ch->getStamps().isEmpty()) << "fixture " << id << " " << typeName;
        }
}

namespace
{
    /** The built-in test pattern, listed only while the test says so. */
    struct StampComingAndGoingPattern : public NDITestPatternBackend
    {
        std::vector<NDISourceDescription> getCurrentSources() override
        {
            if (! listed)
                return {};
            return NDITestPatternBackend::getCurrentSources();
        }

        std::unique_ptr<NDIReceiver> createReceiver (const NDISourceDescription& source) override
        {
            ++receivers;
            return NDITestPatternBackend::createReceiver (source);
        }

        std::atomic<bool> listed { true };
        std::atomic<int> receivers { 0 };
    };
}

// The stamp's source leaves the network and comes back, as a new device of
// the same name: the stamp lets go of the old device, takes up the new one
// by itself and samples its frames again.
TEST (StampConcurrency, ASourceThatLeavesAndComesBackIsTakenUpAgain)
{
    using Pattern = NDITestPatternBackend;
    const juce::String listening = juce::String ("Now listening to NDI Device : ") + Pattern::sourceName;
    LogCapture log;
    const auto linesListening = [&]
    {
        int n = 0;
        for (auto& line : log.getLines())
            n += line.contains (listening) ? 1 : 0;
        return n;
    };

    auto* pattern = new StampComingAndGoingPattern();
    std::vector<std::unique_ptr<NDIBackend>> backends;
    backends.emplace_back (pattern);
    NDIManager ndi (std::move (backends), 2);   // made first: outlives the world's stamps

    StampWorld world (1);
    world.place (1, { 0, 0 });
    auto* s = world.addStamp (new Stamp (juce::var(), &ndi));
    StampWorld::addMapping (s, "Intensity", "Red");
    s->start (0);

    // The centre of the 64 x 32 pattern: column 31, whose red is 124.
    const float red31 = 124.0f / 255.0f;
    const auto samplesThePattern = [&] { return std::abs (world.apply (s, 1, "Intensity") - red31) < 1e-5f; };

    ASSERT_TRUE (waitFor ([&] { return ndi.getDeviceWithName (Pattern::sourceName) != nullptr; }));
    s->ndiSource->setDevice (ndi.getDeviceWithName (Pattern::sourceName));
    ASSERT_TRUE (pumpUntil ([&] { return s->getCurrentDevice() != nullptr; }, 10000));
    EXPECT_EQ (linesListening(), 1);
    EXPECT_TRUE (waitFor (samplesThePattern)) << world.apply (s, 1, "Intensity");

    // Gone: the stamp has left the device before the manager destroys it.
    pattern->listed = false;
    ASSERT_TRUE (pumpUntil ([&] { return s->getCurrentDevice() == nullptr && s->ndiSource->getDevice() == nullptr; }, 10000));
    EXPECT_EQ (s->ndiSource->getRememberedSourceName(), Pattern::sourceName);
    // A black picture now, so only frames of the device to come can bring the red back.
    s->videoFrameReceived (StampTestFrame (Pattern::width, Pattern::height, 0, 0, 0).frame());
    EXPECT_FLOAT_EQ (world.apply (s, 1, "Intensity"), 0.0f);

    // Back: taken up without the user (the parameter's change reaches the
    // stamp on the message thread), logged again, sampled again.
    pattern->listed = true;
    ASSERT_TRUE (pumpUntil ([&] { return s->getCurrentDevice() != nullptr; }, 10000));
    auto* current = s->getCurrentDevice();
    EXPECT_EQ (s->ndiSource->getDevice(), current);
    EXPECT_EQ (ndi.getDeviceWithName (Pattern::sourceName), current);
    EXPECT_TRUE (waitFor (samplesThePattern)) << world.apply (s, 1, "Intensity");
    EXPECT_EQ (linesListening(), 2);
    EXPECT_EQ (pattern->receivers.load(), 2);

    // Listed as long as the test says: the pointer stays valid.
    auto* device = ndi.getDeviceWithName (Pattern::sourceName);
    ASSERT_NE (device, nullptr);
    StampManager::getInstance()->removeItem (s, false);
    EXPECT_TRUE (waitFor ([&] { return ! device->isConnected(); })) << "the last listener gone, the receiver is closed";
    drainMessages();
}
