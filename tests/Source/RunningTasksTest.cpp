/*
 * Checks how a task becomes timed records in the Brain and how those records then act on cuelists,
 * effects, trackers, bundles and generic actions. A test builds a task by parameter names and
 * hands it to the Brain with a start time; the records hold start and end values and times, and
 * stepping them moves a level, or fires an action when its time has come. Time here is just the
 * number passed to run and step, in milliseconds from t0, so fades are checked at exact points
 * without waiting. The last two tests go in from further out, through a cue's own task lists and
 * through a whole engine cycle.
 */
#include "Definitions/Cue/CueWorld.h"
#include "Definitions/Task/Task.h"
#include "Definitions/Effect/Effect.h"
#include "Definitions/Effect/EffectManager.h"
#include "Definitions/Tracker/Tracker.h"
#include "Definitions/Bundle/Bundle.h"
#include "RunningTasks.h"

using namespace lumivar::test;

namespace
{
    /** Counts the values the task hands its generic actions. */
    struct CountingAction : public Action
    {
        CountingAction() : Action (juce::var()) {}
        void setValueInternal (const juce::var&, const juce::String&, int, bool) override     { ++count; }
        int count = 0;
    };

    /** CueWorld's cuelist 1 and cuelists 2..5, one cue each lighting
        fixture 1; the engine thread is not running: the test steps the
        running tasks on its own clock. */
    struct RunningTasksTest : public ::testing::Test, public CueWorld
    {
        // Relies on a newly added cuelist already holding one cue, since items[0] is used without
        // adding any. Cuelist 1 comes from CueWorld, so the registered IDs are 1 to 5.
        RunningTasksTest()
        {
            for (int id = 2; id <= 5; ++id)
            {
                auto* cl = CuelistManager::getInstance()->addItem (nullptr, juce::var(), false);
                cl->id->setValue (id);
                setCommands (cl->cues.items[0], { { 1, 1.0f } });
            }
        }

        // The tasks must go while the Brain is still there: the body runs before the CueWorld base
        // is destroyed. Clearing them here rather than leaving it to the member's destructor lets
        // the step after it sweep up their records.
        ~RunningTasksTest() override
        {
            tasks.clear();
            brain->getRunningTasks().step (t0);   // sweeps what the tasks left
        }

        Cuelist* list (int id)      { return brain->getCuelistById (id); }

        /** A free task (no cue holds it), set up by name: value or option key. */
        Task* task (const std::vector<std::pair<const char*, juce::var>>& settings)
        {
            // The array owns the task, so the returned pointer is valid until a test removes it or
            // the fixture ends.
            auto* t = tasks.add (new Task());
            for (auto& [name, v] : settings)
            {
                auto* c = t->getControllableByName (name, true);
                // A wrong name is reported but does not stop the test: both casts below then give
                // null and the setting is skipped.
                EXPECT_NE (c, nullptr) << name;
                // Enums are tried first because they are set by option key, as in "HTP Level";
                // other parameters take the value as it is.
                if (auto* e = dynamic_cast<juce::EnumParameter*> (c))
                    EXPECT_TRUE (e->setValueWithKey (v.toString())) << name;
                else if (auto* p = dynamic_cast<juce::Parameter*> (c))
                    p->setValue (v);
            }
            return t;
        }

        // The forced times are in milliseconds, while a task's own Delay and Fade are in seconds.
        // -1 keeps the task's own time; 0 is a real forced time and means at once. cuelistId is
        // the cuelist whose cue starts the task, not the task's target.
        void run (Task* t, double now, int cuelistId = 1, float forcedDelay = -1, float forcedFade = -1)
        {
            brain->runTask (t, now, cuelistId, forcedDelay, forcedFade);
        }

        void step (double now)      { brain->getRunningTasks().step (now); }
        // Returns a copy, so call it again after a run or a step to see the change.
        std::vector<RunningTask> records()  { return brain->getRunningTasks().getRecords(); }

        juce::OwnedArray<Task> tasks;
    };
}

// What a task schedules: targets in order, each with its values and times.
TEST_F (RunningTasksTest, SchedulesOneRecordPerRegisteredTarget)
{
    // Leaves a gap in the IDs for the range case below.
    CuelistManager::getInstance()->removeItem (list (4), false);

    auto* effect = EffectManager::getInstance()->addItem (nullptr, juce::var(), false);
    effect->id->setValue (2);
    // The start value that the "Set Size" case expects in its record.
    effect->sizeValue->setValue (1.0f);

    Tracker tracker;
    brain->registerTracker (&tracker, 7);

    struct Case
    {
        const char* what;
        std::vector<std::pair<const char*, juce::var>> settings;
        // Delay and fade are expected in milliseconds: a Fade of 4 gives 4000, a Delay of 1.5
        // gives 1500.
        std::vector<std::tuple<juce::String, int, juce::String, double, double, float, float>> expected;   // type, id, action, start, end, delay, fade
    };
    const Case cases[] = {
        { "a reversed range walks up, skipping the unregistered 4",
          { { "Target ID", 5 }, { "target Thru", true }, { "Target ID To", 3 } },
          { { "cuelist", 3, "go", 0, 1, 0, 0 }, { "cuelist", 5, "go", 0, 1, 0, 0 } } },
        { "a level starts where the cuelist stands",
          { { "Target ID", 2 }, { "Cuelist action", "HTP Level" }, { "Target Value", 0.2 }, { "Fade", 4 } },
          { { "cuelist", 2, "htplevel", 1, 0.2f, 0, 4000 } } },
        { "effect size from its Size over the fade",
          { { "Target type", "Effect" }, { "Target ID", 2 }, { "Effect action", "Set Size" }, { "Target Value", 0.5 }, { "Fade", 2 } },
          { { "effect", 2, "size", 1, 0.5, 0, 2000 } } },
        { "a one-shot runs from 0 to 1 after its delay",
          { { "Target type", "Tracker" }, { "Target ID", 7 }, { "Tracker Action", "Stop" }, { "Delay", 1.5 } },
          { { "tracker", 7, "stop", 0, 1, 1500, 0 } } },
        { "an unregistered target makes no record",
          { { "Target type", "Effect" }, { "Target ID", 9 } }, {} },
        { "generic actions need no target",
          { { "Target type", "Generic actions" }, { "Delay", 1 } },
          { { "action", 0, "", 0, 1, 1000, 0 } } },
    };

    for (auto& c : cases)
    {
        // Clearing and then stepping leaves no record of the case before, so the sizes and indexes
        // compared below belong to this case alone.
        brain->getRunningTasks().clear();
        step (t0);
        run (task (c.settings), t0);
        const auto got = records();
        ASSERT_EQ (got.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i)
        {
            auto& [type, id, action, start, end, delay, fade] = c.expected[i];
            const auto& r = got[i];
            EXPECT_EQ (r.targetType, type) << c.what;
            EXPECT_EQ (r.targetId, id) << c.what;
            EXPECT_EQ (r.action, action) << c.what;
            EXPECT_NEAR (r.startValue, start, 1e-6) << c.what;
            EXPECT_NEAR (r.endValue, end, 1e-6) << c.what;
            EXPECT_EQ (r.delay, delay) << c.what;
            EXPECT_EQ (r.fade, fade) << c.what;
            EXPECT_EQ (r.cuelistId, 1) << c.what;
            EXPECT_EQ (r.createdTime, (juce::int64) t0) << c.what;
            // The fade begins when the delay is over. For the tracker case, delay 1500 and fade 0
            // put both start and end at t0 + 1500.
            EXPECT_EQ (r.startTime, (juce::int64) (t0 + delay)) << c.what;
            EXPECT_EQ (r.endTime, (juce::int64) (t0 + delay + fade)) << c.what;
            EXPECT_FALSE (r.finished) << c.what;
            // IDs grow in the order of the targets, also within one run.
            if (i > 0)
            {
                EXPECT_GT (r.id, got[i - 1].id) << c.what;
            }
        }
    }

    brain->getRunningTasks().clear();
    step (t0);
    // The tracker is a local variable, so it has to leave the registry before the test returns;
    // its records were cleared just before.
    brain->unregisterTracker (&tracker);
    EffectManager::getInstance()->clear();
}

// The widest range costs what is registered: it must not walk two billion IDs.
TEST_F (RunningTasksTest, WidestRangeWalksRegisteredIdsOnly)
{
    // The upper bound is the largest int, and nothing is registered under 0, the lower one. The
    // expected IDs come back in ascending order.
    run (task ({ { "Target ID", 0 }, { "target Thru", true }, { "Target ID To", 2147483647 } }), t0);
    std::vector<int> ids;
    for (auto& r : records())
        ids.push_back (r.targetId);
    EXPECT_EQ (ids, (std::vector<int> { 1, 2, 3, 4, 5 }));
}

TEST_F (RunningTasksTest, ForcedTimesReplaceTheTasksOwn)
{
    auto* t = task ({ { "Target ID", 2 }, { "Cuelist action", "HTP Level" }, { "Delay", 3 }, { "Fade", 4 } });
    // Forced 500 ms and 0 replace the task's 3 s and 4 s, so the record ends at t0 + 500 instead
    // of t0 + 7000.
    run (t, t0, 1, 500, 0);
    ASSERT_EQ (records().size(), 1u);
    EXPECT_EQ (records()[0].delay, 500.0f);
    EXPECT_EQ (records()[0].fade, 0.0f);
    EXPECT_EQ (records()[0].endTime, (juce::int64) t0 + 500);

    // The same task on the same target replaces the record above, which would otherwise still be
    // waiting at t0. No Target Value was set, and the level is expected to end at 0.
    run (t, t0, 1, 0, 0);
    step (t0);
    EXPECT_TRUE (records().empty()) << "forced 0 and 0 act in the next cycle";
    EXPECT_EQ (list (2)->htpLevel->floatValue(), 0.0f);
}

// A level follows the fade linearly, gets its exact end value once, and a
// second start takes over from the level reached.
TEST_F (RunningTasksTest, LevelFadesLinearlyAndEndsExactly)
{
    auto* t = task ({ { "Target ID", 2 }, { "Cuelist action", "HTP Level" }, { "Target Value", 0.2 }, { "Fade", 4 } });
    run (t, t0);

    struct Point { double at; float level; };
    // From 1 to 0.2 in 4000 ms the level loses 0.2 a second: at 1000 it is 1 - 0.8 * 0.25 = 0.8.
    for (auto p : { Point { 0, 1.0f }, Point { 1000, 0.8f }, Point { 2000, 0.6f }, Point { 3000, 0.4f } })
    {
        step (t0 + p.at);
        EXPECT_NEAR (list (2)->htpLevel->floatValue(), p.level, 1e-5) << p.at;
    }

    // Started again at 3 s: the first record goes, the new fade starts at 0.4.
    run (t, t0 + 3000);
    ASSERT_EQ (records().size(), 1u);
    EXPECT_NEAR (records()[0].startValue, 0.4, 1e-5);
    // The second fade runs from t0 + 3000 to t0 + 7000, so this is its middle: 0.4 + (0.2 - 0.4) *
    // 0.5 = 0.3. The first fade would have been over at t0 + 4000.
    step (t0 + 5000);
    EXPECT_NEAR (list (2)->htpLevel->floatValue(), 0.3f, 1e-5) << "halfway through the second fade";
    step (t0 + 7000);
    EXPECT_EQ (list (2)->htpLevel->floatValue(), 0.2f) << "exactly the target at the end";
    EXPECT_TRUE (records().empty());
    step (t0 + 8000);
    EXPECT_EQ (list (2)->htpLevel->floatValue(), 0.2f);
}

// A one-shot acts once, only when the value reaches exactly 1.
TEST_F (RunningTasksTest, GoActsOnceAfterDelayAndFade)
{
    auto* t = task ({ { "Target ID", 3 }, { "Delay", 2 }, { "Fade", 3 } });
    run (t, t0);
    // The value stays 0 until 2000 and then climbs to 1 at 5000. At 3500 it is 0.5 and at 4999
    // about 0.9997, which must not yet count as 1.
    for (double at : { 0.0, 2000.0, 3500.0, 4999.0 })
    {
        step (t0 + at);
        EXPECT_EQ (list (3)->getCurrentCue(), nullptr) << at;
    }
    step (t0 + 5000);
    auto* first = list (3)->getCurrentCue();
    EXPECT_NE (first, nullptr);
    EXPECT_TRUE (records().empty());
    step (t0 + 6000);
    EXPECT_EQ (list (3)->getCurrentCue(), first);
}

TEST_F (RunningTasksTest, RunningTheSameCueTwiceReplacesItsRecords)
{
    auto* go = task ({ { "Target ID", 3 }, { "Delay", 2 } });
    auto* level = task ({ { "Target ID", 2 }, { "Cuelist action", "LTP Level" }, { "Fade", 2 } });
    run (go, t0);
    run (level, t0);
    // Marks the end of the first round: a record with a higher ID can only come from the second,
    // which shows that the old records were replaced and not kept.
    const int firstLast = brain->getRunningTasks().getLastTaskId();
    run (go, t0 + 1000);
    run (level, t0 + 1000);

    const auto got = records();
    ASSERT_EQ (got.size(), 2u);
    for (auto& r : got)
        EXPECT_GT (r.id, firstLast);
}

// "canceltasks" ends what its cuelist's cues started before it, not what
// came after, nor its own record, nor other cuelists' records.
TEST_F (RunningTasksTest, CancelTasksEndsOnlyEarlierRecordsOfItsCuelist)
{
    auto* earlier = task ({ { "Target ID", 3 }, { "Delay", 10 } });
    auto* otherList = task ({ { "Target ID", 4 }, { "Delay", 10 } });
    // Due at t0 + 1000, while the other three wait 10 s and are still pending then. It targets
    // cuelist 2 and is also started by it, so its own record is among those of the cuelist it
    // cancels.
    auto* cancel = task ({ { "Target ID", 2 }, { "Cuelist action", "Cancel tasks" }, { "Delay", 1 } });
    auto* later = task ({ { "Target ID", 5 }, { "Delay", 10 } });

    run (earlier, t0, 2);
    run (otherList, t0, 1);
    run (cancel, t0, 2);
    run (later, t0, 2);
    step (t0 + 1000);

    std::vector<int> left;
    for (auto& r : records())
        left.push_back (r.targetId);
    // Target 3 was started by cuelist 2 before the cancel and is gone. Target 4 belongs to cuelist
    // 1, and target 5 was started after the cancel.
    EXPECT_EQ (left, (std::vector<int> { 4, 5 }));
}

TEST_F (RunningTasksTest, BundleExpandsToItsMembersAndReplacesTheirRecords)
{
    Bundle bundle;
    brain->registerBundle (&bundle, 1);
    Tracker tracker;
    brain->registerTracker (&tracker, 7);
    // Drops whatever selections a new bundle may hold, so that its members are just the two lines
    // added below.
    bundle.selections.clear();
    auto line = [&bundle] (const char* type, int first, int last)
    {
        auto* s = bundle.selections.addItem (nullptr, juce::var(), false);
        s->targetType->setValueWithKey (type);
        s->firstId->setValue (first);
        // A single ID leaves thru off: (2, 3) selects a range, (7, 7) only tracker 7.
        s->thru->setValue (last != first);
        s->lastId->setValue (last);
    };
    line ("Cuelist", 2, 3);
    line ("Tracker", 7, 7);

    // One bundle action becomes a different action for each kind of member: an HTP level for the
    // cuelists, a size for the tracker.
    auto* size = task ({ { "Target type", "Bundle" }, { "Target ID", 1 }, { "Bundle Action", "Set Size" },
                         { "Move HTP", true }, { "Move Size", true }, { "Target Value", 0.5 }, { "Fade", 2 } });
    run (size, t0);

    std::vector<std::pair<juce::String, int>> got;
    for (auto& r : records())
        got.push_back ({ r.targetType + " " + r.action, r.targetId });
    const std::vector<std::pair<juce::String, int>> expected { { "cuelist htplevel", 2 }, { "cuelist htplevel", 3 }, { "tracker size", 7 } };
    EXPECT_EQ (got, expected);

    // A second bundle start takes over its members' fades.
    run (size, t0 + 1000);
    // Three records and not six: the second start replaced the first. Its fades end at t0 + 3000,
    // where the next step gives the exact end value.
    EXPECT_EQ (records().size(), 3u);
    step (t0 + 3000);
    EXPECT_EQ (list (2)->htpLevel->floatValue(), 0.5f);
    EXPECT_EQ (list (3)->htpLevel->floatValue(), 0.5f);

    run (task ({ { "Target type", "Bundle" }, { "Target ID", 9 } }), t0);
    EXPECT_TRUE (records().empty()) << "a missing bundle schedules nothing";

    brain->unregisterTracker (&tracker);
    brain->unregisterBundle (&bundle);
}

// Generic actions: fired once without a fade; with one, at every step of
// the fade and once more at the end.
TEST_F (RunningTasksTest, GenericActionsFireAlongTheFade)
{
    auto* once = task ({ { "Target type", "Generic actions" } });
    auto* a = new CountingAction();
    once->actionManager.addItem (a, juce::var(), false);
    run (once, t0);
    // Without delay or fade the record is due at its own start time. It fires in this step and is
    // gone, so the next step adds nothing.
    step (t0);
    step (t0 + 20);
    EXPECT_EQ (a->count, 1);

    auto* faded = task ({ { "Target type", "Generic actions" }, { "Fade", 1 } });
    auto* b = new CountingAction();
    faded->actionManager.addItem (b, juce::var(), false);
    run (faded, t0);
    for (int ms = 0; ms <= 1000; ms += 250)
        step (t0 + ms);
    // The steps fall at 0, 250, 500, 750 and 1000: four during the fade and one at its end.
    EXPECT_EQ (b->count, 5);
    step (t0 + 1250);
    EXPECT_EQ (b->count, 5);
}

// A deleted task and a cleared Brain leave nothing that could act later.
TEST_F (RunningTasksTest, DeletedTaskAndClearDropTheirRecords)
{
    auto* doomed = task ({ { "Target ID", 3 }, { "Delay", 1 } });
    auto* kept = task ({ { "Target ID", 2 }, { "Cuelist action", "HTP Level" }, { "Fade", 2 } });
    run (doomed, t0);
    run (kept, t0);
    // Deletes the task, so doomed must not be used after this. Its record has to be gone at once,
    // with no step in between.
    tasks.removeObject (doomed);
    ASSERT_EQ (records().size(), 1u);
    EXPECT_EQ (records()[0].task, kept);
    // The moment the deleted task's go would have acted. The kept fade is only halfway, so there
    // is still a record for the clear below to end.
    step (t0 + 1000);
    EXPECT_EQ (list (3)->getCurrentCue(), nullptr);

    brain->clear();   // the registries go too: the clear ends every record
    EXPECT_TRUE (brain->getRunningTasks().isEmpty());
}

//==============================================================================
// The cue's lists: "Tasks" on its start, "Tasks off" when its cuelist leaves
// it, "Use cue commands" first, forced times passed on.
TEST_F (RunningTasksTest, CueRunsItsTasksOnGoAndItsOffTasksOnLeaving)
{
    cuelist->id->setValue (1);
    auto* used = cue (3);
    used->tasks->addItem (nullptr, juce::var(), false)->targetId->setValue (5);
    cue (1)->reuseCue->setTargetContainer (used);
    // Cue 1 uses cue 3 and cue 3 uses cue 1: collecting has to stop when it comes back to a cue it
    // has already visited.
    used->reuseCue->setTargetContainer (cue (1));   // a loop ends

    auto* on = cue (1)->tasks->addItem (nullptr, juce::var(), false);
    on->targetId->setValue (3);
    on->delay->setValue (5);
    auto* disabled = cue (1)->tasks->addItem (nullptr, juce::var(), false);
    disabled->targetId->setValue (4);
    disabled->enabled->setValue (false);
    auto* off = cue (1)->tasksOff->addItem (nullptr, juce::var(), false);
    off->targetId->setValue (2);
    off->delay->setValue (5);

    // The used cue's tasks come before the cue's own. A disabled task is still collected; it is
    // only when the cue starts that it gets no record, so target 4 is missing below.
    EXPECT_EQ (cue (1)->collectTasks(), (juce::Array<Task*> { used->tasks->items[0], on, disabled }));

    cuelist->userGoCue (cue (1));
    std::vector<int> ids;
    for (auto& r : records())
        ids.push_back (r.targetId);
    EXPECT_EQ (ids, (std::vector<int> { 5, 3 }));
    EXPECT_EQ (records()[0].cuelistId, 1);

    // Going to cue 2 leaves cue 1, which starts its off task with the forced 250 ms instead of its
    // own 5 s. The records for 5 and 3 are still there because nothing has stepped them.
    cuelist->userGoCueTimed (cue (2), 250, 0);
    ids.clear();
    for (auto& r : records())
        ids.push_back (r.targetId);
    EXPECT_EQ (ids, (std::vector<int> { 5, 3, 2 }));
    EXPECT_EQ (records().back().delay, 250.0f) << "the go's forced delay";

    CuelistManager::getInstance()->removeItem (cuelist, false);
    // The cuelist is gone with its cues, so the fixture must not keep a pointer to it.
    cuelist = nullptr;
    EXPECT_TRUE (brain->getRunningTasks().isEmpty()) << "deleted cues take their tasks' records with them";
}

// The engine cycle runs the step: a record that is due gets its end value in
// the first cycle, and is gone after it.
TEST_F (RunningTasksTest, EngineCycleStepsTheRunningTasks)
{
    // runCycle takes no time from the test, so the task starts at 0 rather than t0: without delay
    // or fade it is then already due on the engine's own clock.
    run (task ({ { "Target ID", 2 }, { "Cuelist action", "Flash Level" }, { "Target Value", 0.3 } }), 0);
    brain->runCycle();
    EXPECT_EQ (list (2)->flashLevel->floatValue(), 0.3f);
    EXPECT_TRUE (records().empty());
}
