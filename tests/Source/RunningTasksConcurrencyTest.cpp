#include "Definitions/Command/CommandWorld.h"
#include "helpers/MessageLoop.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Cue/Cue.h"
#include "Definitions/Task/Task.h"
#include <thread>

using namespace juce;
using namespace lumivar::test;

// The engine steps running tasks (levels, gos, offs and cancels that start
// more tasks) while a remote thread goes cuelist 1 under the structure lock
// and clears the running tasks, and the message thread deletes cuelists whose
// cues hold running tasks and loads new ones from saved data. No record
// outlives its task, and none is left once the cues are gone.
TEST (RunningTasksConcurrency, CuesWithRunningTasksDeletedClearedAndLoaded)
{
    CommandWorld w (3, { "Intensity" });
    auto* brain = w.brain;

    auto addTask = [] (BaseManager<Task>& list, const char* actionKey, int target, float value, float delay, float fade)
    {
        auto* t = list.addItem (nullptr, var(), false);
        t->cuelistAction->setValueWithKey (actionKey);
        t->targetId->setValue (target);
        t->targetValue->setValue (value);
        t->delay->setValue (delay);
        t->fade->setValue (fade);
    };

    // Cuelist 2 is the target; cuelist 1 follows its cues at once, each cue
    // starting and ending tasks on cuelist 2 and on itself.
    auto* target = CuelistManager::getInstance()->addItem (nullptr, var(), false);
    target->id->setValue (2);
    auto build = [&] (Cuelist* cl)
    {
        while (cl->cues.items.size() < 3)
            cl->cues.addItem (nullptr, var(), false);
        for (int i = 0; i < 3; ++i)
        {
            auto* cue = cl->cues.items[i];
            cue->autoFollow->setValueWithData ("immediate");
            cue->autoFollowTiming->setValue (0.01f * (float) i);
            addTask (*cue->tasks, "HTP Level", 2, 0.1f * (float) i, 0, 0.05f);
            addTask (*cue->tasks, "Go", 2, 0, 0.02f, 0);
            addTask (*cue->tasks, "Cancel tasks", 1, 0, 0.01f, 0);
            addTask (*cue->tasksOff, "Off", 2, 0, 0, 0.01f);
            addTask (*cue->tasksOff, "LTP Level", 2, 0.5f, 0, 0.03f);
        }
    };

    var saved;
    {
        const BrainStructureLock structure;
        auto* first = CuelistManager::getInstance()->addItem (nullptr, var(), false);
        first->id->setValue (1);
        build (first);
        saved = first->getJSONData();
    }

    brain->startEngine();
    std::atomic<bool> stop { false };
    std::atomic<int> gos { 0 };
    std::thread remote ([&]
    {
        while (! stop)
        {
            {
                const BrainStructureLock structure;
                if (auto* c = brain->getCuelistById (1))
                    c->goNext (-1, -1);
                ++gos;
            }
            if (gos % 5 == 0)
                brain->getRunningTasks().clear();
            Thread::yield();
        }
    });

    for (int i = 0; i < 30; ++i)
    {
        const int before = gos.load();
        EXPECT_TRUE (pumpUntil ([&] { return gos.load() >= before + 5; }, 20000)) << "the GOs stopped, round " << i;
        pumpMessagesFor (5);

        // Deleted while its cues' tasks run, then loaded back from its saved form.
        CuelistManager::getInstance()->removeItem (brain->getCuelistById (1), false);
        for (auto& r : brain->getRunningTasks().getRecords())
            EXPECT_NE (r.cuelistId, 1) << "a record of a deleted cue's task survived";

        const BrainStructureLock structure;
        auto* loaded = CuelistManager::getInstance()->addItem (nullptr, var(), false);
        loaded->loadJSONData (saved);
        loaded->id->setValue (1);
    }

    stop = true;
    remote.join();
    EXPECT_GT (brain->getRunningTasks().getLastTaskId(), 0);

    CuelistManager::getInstance()->clear();
    const auto cycles = brain->cycleCount.load();
    EXPECT_TRUE (waitFor ([&] { return brain->cycleCount.load() > cycles + 1; }));
    brain->stopEngine();
    EXPECT_TRUE (brain->getRunningTasks().isEmpty());
    pumpMessagesFor (20);
}
