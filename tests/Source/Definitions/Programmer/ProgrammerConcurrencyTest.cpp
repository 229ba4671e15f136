#include "ProgrammerWorld.h"
#include "helpers/MessageLoop.h"
#include <thread>

using namespace juce;
using namespace lumivar::test;

// The engine runs on its own thread, computing on two pool jobs, while the
// message thread re-creates fixtures under the programmer, fires GO, Release
// and Clear All, and deletes whole programmers that hold channels. The cycle
// never meets a freed programmer, channel or command.
TEST (ProgrammerConcurrency, ProgrammersAndFixturesDeletedUnderARunningEngine)
{
    ProgrammerWorld w (4);
    w.brain->setMultiThreadJobs (2);
    w.brain->setMinWorkPerJob (1);
    ProgrammerWorld::value (w.command, "Intensity", 1.0f);
    ProgrammerWorld::value (w.command, "Pan", 0.5f);
    w.programmer->releaseTime->setValue (0.05f);
    w.programmer->editionMode->setValueWithData ("timed");
    w.setTiming (0, 0.04f);

    w.brain->startEngine();
    auto waitCycles = [&] (int n)
    {
        const auto target = w.brain->cycleCount.load() + n;
        return waitFor ([&] { return w.brain->cycleCount.load() >= target; }, 20000);
    };
    ASSERT_TRUE (waitCycles (1));

    for (int i = 0; i < 40; ++i)
    {
        w.programmer->goBtn->trigger();
        auto* second = ProgrammerManager::getInstance()->addItem (nullptr, var(), false);
        ProgrammerWorld::select (second->commands.items.getFirst(), 1, 4);
        ProgrammerWorld::value (second->commands.items.getFirst(), "Intensity", 0.3f);
        second->layer->setValue (2);
        second->goBtn->trigger();
        waitCycles (1);

        // A fixture goes and comes back under both programmers.
        w.brain->isLoading = true;   // removal would clear the main programmer
        FixtureManager::getInstance()->removeItem (w.brain->getFixtureById (1 + i % 4), false);
        w.brain->isLoading = false;
        w.addFixtureWithId (w.type, 1 + i % 4);
        w.programmer->goBtn->trigger();

        if (i % 3 == 0)
            w.programmer->releaseBtn->trigger();
        waitCycles (1);
        ProgrammerManager::getInstance()->removeItem (second, false);
        if (i % 5 == 0)
        {
            w.programmer->clearAll();
            w.command = w.addCommand (1, 4);
            ProgrammerWorld::value (w.command, "Intensity", 1.0f);
        }
        pumpMessagesFor (1);
    }

    w.programmer->editionMode->setValueWithData ("notTimed");
    w.programmer->goBtn->trigger();
    ASSERT_TRUE (waitCycles (3));
    w.brain->stopEngine();
    w.brain->setMultiThreadJobs (0);
    w.brain->setMinWorkPerJob (Brain::defaultMinWorkPerJob);

    for (int id = 1; id <= 4; ++id)
        EXPECT_FLOAT_EQ (w.channel (id)->outputValue.load(), 1.0f) << id;
}
