/*
 * Checks that a linked multiplicator scales an effect's speed, first by exact arithmetic and then
 * in the output of the real program. The first test steps an injected clock by hand and compares
 * the elapsed cycles. The second saves the same kind of setup as a project, has a separate driver
 * process play it, and counts how often the ramp falls in the captured Art-Net frames.
 */
#include <iostream>
#include "../Effect/EffectWorld.h"
#include "helpers/ProcessRunner.h"
#include "helpers/TempFolder.h"
#include "helpers/TestPaths.h"
#include "Source/Common/DMX/device/LoopbackReceiver.h"
#include "../Fixture/RigProjectFile.h"
#include "Definitions/Multiplicator/Multiplicator.h"
#include "Definitions/Multiplicator/MultiplicatorManager.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace juce;
using namespace lumivar::test;

// An effect at "Speed" 60 whose "Speed multiplicators" link a multiplicator.
namespace
{
    struct MultiplicatorEffectTest : public ::testing::Test, public EffectWorld
    {
        ~MultiplicatorEffectTest() override
        {
            // The effects hold links to the multiplicators, so they are cleared first.
            EffectManager::getInstance()->clear();
            MultiplicatorManager::getInstance()->clear();
            folder.deleteRecursively();
        }

        Effect* addLinkedEffect (float multValue)
        {
            // The new multiplicator is kept in the member so that a test can change it after the
            // effect has been linked.
            multiplicator = MultiplicatorManager::getInstance()->addItem (nullptr, var(), false);
            multiplicator->multValue->setValue (multValue);
            auto* e = addEffect (1, 1);
            e->speed->setValue (60);
            e->speedMultiplicators.addItem (nullptr, var(), false)->multiplicator->setTargetContainer (multiplicator);
            return e;
        }

        /** The times (s) at which dimmer 1's ramp wraps while the driver runs the steps after the start. */
        std::vector<double> wraps (Effect* e, const StringArray& steps)
        {
            LoopbackReceiver receiver;
            auto* di = addLoopbackArtNetInterface (receiver.getPort());
            if (di == nullptr)
                return {};
            // Patched at address 1, the dimmer is the first data byte of an Art-Net DMX packet, at
            // offset 18 after the header; hence the reader's minimum size of 19.
            patch (brain->getFixtureById (1), di, 1);
            auto parts = rigParts();
            parts.push_back ({ "effect", EffectManager::getInstance()->getJSONData() });
            parts.push_back ({ "multiplicators", MultiplicatorManager::getInstance()->getJSONData() });
            const auto project = writeProjectFile (folder, "mult.vesk", mainEngine.engine.getJSONData()["metaData"], parts, di);

            std::vector<std::pair<double, int>> frames;
            std::atomic<bool> stop { false };
            const auto start = std::chrono::steady_clock::now();
            // Only this thread touches the frames until it is joined, so they need no lock; the
            // wraps are worked out after the join.
            std::thread reader ([&]
            {
                Bytes d;
                while (! stop)
                    if (receiver.receive (d, 100) && d.size() >= 19 && String ((const char*) d.data(), 7) == "Art-Net")
                        frames.push_back ({ std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count(), d[18] });
            });

            ProcessRunner driver;
            StringArray args { LUMIVAR_TEST_DRIVER_PATH, "--load", project.getFullPathName() };
            args.addArray (steps);
            // The caller's steps come before the trigger, so a changed value is in place when the
            // ramp starts. Speed 60 is one cycle a second, so 4300 ms holds about 4 wraps at 1 and
            // about 8 at 2.
            args.addArray ({ "--wait", "300", "--trigger", "/effect/" + e->shortName + "/" + e->startBtn->shortName, "--wait", "4300" });
            EXPECT_TRUE (driver.start (args));
            EXPECT_EQ (driver.waitForExit (60000), 0) << driver.getOutput();
            stop = true;
            reader.join();

            // A ramp falls only where it wraps.
            std::vector<double> w;
            for (size_t i = 1; i < frames.size(); ++i)
                if (frames[i].second < frames[i - 1].second)
                    w.push_back (frames[i].first);
            return w;
        }

        static double period (const std::vector<double>& w)
        {
            // The mean gap between wraps: 8 wraps from 0.5 s to 4.0 s enclose 7 periods, 3.5 / 7 =
            // 0.5 s. Fewer than two wraps enclose none, which gives 0 and avoids dividing by zero.
            return w.size() < 2 ? 0.0 : (w.back() - w.front()) / (double) (w.size() - 1);
        }

        Multiplicator* multiplicator = nullptr;
        File folder = uniqueTempFolder ("multiplicator-effect");
    };
}

// On the effect's own clock: at 2 a cycle takes 0.5 s, at 1 one second.
TEST_F (MultiplicatorEffectTest, SpeedFollowsTheLinkedValue)
{
    auto* e = addLinkedEffect (2.0f);
    e->start (0);
    // The first update only sets the time base; the cycles counted below come from the 500 ms
    // steps after it.
    e->update (clockMs);
    clockMs += 500;
    e->update (clockMs);
    EXPECT_NEAR (e->totalElapsed.load(), 1.0, 1e-6) << "one cycle in 0.5 s";

    // The new factor applies only to time still to come: 1.0 + 0.5 s x 1 = 1.5. Rescaling the
    // whole second since the start would give 1.0.
    multiplicator->multValue->setValue (1.0f);
    clockMs += 500;
    e->update (clockMs);
    EXPECT_NEAR (e->totalElapsed.load(), 1.5, 1e-6) << "half a cycle in 0.5 s";

    multiplicator->multValue->setValue (0.0f);
    clockMs += 500;
    e->update (clockMs);
    EXPECT_NEAR (e->totalElapsed.load(), 1.5, 1e-6) << "0 freezes";

    // The value was 0 when it was deleted, so moving on from 1.5 to 2.0 shows that the factor is
    // back to 1 and not stuck at the last value.
    MultiplicatorManager::getInstance()->removeItem (multiplicator, false);
    clockMs += 500;
    e->update (clockMs);
    EXPECT_NEAR (e->totalElapsed.load(), 2.0, 1e-6) << "a deleted multiplicator counts no more";
}

// The real program: the ramp wraps about twice as often at 2 as at 1. The
// periods come from the wall clock and are printed; the exact ones are the
// injected clock's above.
TEST_F (MultiplicatorEffectTest, CapturedRampRepeatsFasterAtTwo)
{
    auto* e = addLinkedEffect (2.0f);
    const auto atTwo = wraps (e, {});
    // The value is set to 1 inside the driver process only; the project written here still holds
    // 2.
    const auto atOne = wraps (e, { "--set", "/multiplicators/" + multiplicator->shortName + "/multValue", "1" });
    std::cout << "ramp period at 2: " << period (atTwo) << " s over " << atTwo.size() << " wraps; at 1: "
              << period (atOne) << " s over " << atOne.size() << " wraps" << std::endl;

    // Without this, a capture with no wraps at 1 could let the comparison below pass for the wrong
    // reason.
    ASSERT_GE (atOne.size(), 2u) << "the ramp wraps at 1";
    EXPECT_GT (atTwo.size(), atOne.size() + 1) << "at 2 it wraps about twice as often";
}
