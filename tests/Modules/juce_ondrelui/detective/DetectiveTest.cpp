/*
 * Tests which controls can be watched, how their watchers record and forget values, and how the
 * context menus start a watch. Tests with a WatchedEngine go through the Detective's list, where
 * watchers run a real thread; tests with a ClockedWatcher set the time themselves and call the
 * pruning directly, so their results do not depend on timing. In both, a value change adds a
 * sample with its time, and pruning drops samples older than the window while keeping the last
 * dropped value as the value before the window.
 */
#include <gtest/gtest.h>
#include "DetectiveFixtures.h"
#include "helpers/MenuDescription.h"
#include "helpers/MessageLoop.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** A watcher of a lone parameter on a clock the test moves; disabled,
        so no thread prunes behind the test's back. */
    struct ClockedWatcher
    {
        // The clock is replaced and the thread disabled before the target is set, so the history
        // starts on test time. A disabled watcher still records changes; it just has no thread to
        // prune them.
        ClockedWatcher()
        {
            watcher.clock = [this] { return now.load(); };
            watcher.enabled->setValue (false);
            watcher.setControllable (&level);
        }

        void setAt (double time, double value)
        {
            // Time moves first, because the sample is stamped while setValue runs.
            now = time;
            level.setValue (value);
        }

        Array<double> times()
        {
            Array<double> result;
            for (auto& s : watcher.getHistory().samples)
                result.add (s.time);
            return result;
        }

        // The watcher is declared last and so destroyed first, while the parameter it listens to
        // and the time its clock reads still exist.
        FloatParameter level { "Level", "", 0.0, 0.0, 1.0 };
        std::atomic<double> now { 100.0 };
        ParameterDetectiveWatcher watcher;
    };
}

TEST (Detective, IsTheEnginesUnaddableUnselectableList)
{
    ScopedMainEngine main;
    // Asking without creating proves that the engine made the instance, not this call.
    auto* d = Detective::getInstanceWithoutCreating();
    ASSERT_NE (d, nullptr);
    EXPECT_EQ (d->niceName, "The Detective");
    EXPECT_FALSE (d->userCanAdd);
    EXPECT_FALSE (d->isSelectable);
    EXPECT_EQ (d->parentContainer.get(), nullptr) << "watchers are not saved with the project";
}

TEST (Detective, WatchingTheSameControlTwiceMakesOneWatcher)
{
    WatchedEngine e;
    auto& d = e.detective();

    d.watchControllable (e.level);
    d.watchControllable (e.level);

    ASSERT_EQ (d.getNumItems(), 1);
    auto* w = dynamic_cast<ParameterDetectiveWatcher*> (d.getWatcherFor (e.level));
    ASSERT_NE (w, nullptr);
    EXPECT_EQ (w->parameter.get(), e.level);
    EXPECT_EQ (w->target->getLinkedTarget(), e.level);
    EXPECT_EQ (w->niceName, "Level");
    EXPECT_EQ ((int) w->listSize->floatValue(), 100);
    EXPECT_FALSE (w->isSelectable);
    EXPECT_FALSE (w->duplicableByUser);
    EXPECT_TRUE (w->isThreadRunning());

    auto* undo = UndoMaster::getInstance();
    ASSERT_NE (undo, nullptr);
    // Undo takes the watcher out of the list, so w is not used past this point; after redo the
    // watcher is looked up again by its control.
    undo->undo();
    EXPECT_EQ (d.getNumItems(), 0) << "adding a watcher is one undo step";

    undo->redo();
    auto* again = dynamic_cast<ParameterDetectiveWatcher*> (d.getWatcherFor (e.level));
    ASSERT_NE (again, nullptr) << "redo makes the parameter's kind of watcher again";
    // The value goes from 0.2 to 0.75, and the one sample shows that the watcher made by redo
    // listens to the control, not merely that it is listed.
    e.level->setValue (0.75);
    EXPECT_EQ (again->getHistory().samples.size(), 1);
}

TEST (Detective, WatchesControlsOutsideTheProject)
{
    // The preferences are not under the engine: the watcher still reaches them.
    WatchedEngine e;
    auto* settings = GlobalSettings::getInstance();
    ASSERT_NE (settings, nullptr);
    auto* scale = settings->altScaleFactor;

    e.detective().watchControllable (scale);
    e.detective().watchControllable (scale);

    ASSERT_EQ (e.detective().getNumItems(), 1);
    auto* w = dynamic_cast<ParameterDetectiveWatcher*> (e.detective().getWatcherFor (scale));
    ASSERT_NE (w, nullptr);
    EXPECT_EQ (w->niceName, "Alt Scale factor");
    scale->setValue (0.25);
    EXPECT_EQ (w->getHistory().samples.size(), 1);
}

TEST (Detective, ControlsChooseTheirWatcher)
{
    FloatParameter level ("Level", "", 0.0);
    Trigger go ("Go", "");

    // The caller owns the new watcher, hence the unique_ptr. It comes without a target, which is
    // why its name is still "No target" below.
    std::unique_ptr<ControllableDetectiveWatcher> forParameter (level.createDetectiveWatcher());
    std::unique_ptr<ControllableDetectiveWatcher> forTrigger (go.createDetectiveWatcher());

    EXPECT_NE (dynamic_cast<ParameterDetectiveWatcher*> (forParameter.get()), nullptr);
    ASSERT_NE (forTrigger, nullptr);
    EXPECT_EQ (dynamic_cast<ParameterDetectiveWatcher*> (forTrigger.get()), nullptr);
    EXPECT_EQ (forTrigger->niceName, "No target");
    EXPECT_TRUE (forTrigger->target->excludedTypes.contains ("Trigger"));
}

TEST (Detective, RemovingTheTargetEndsTheWatch)
{
    WatchedEngine e;
    auto* w = e.watchLevel();
    ASSERT_NE (w, nullptr);
    ASSERT_TRUE (w->isThreadRunning());

    e.box.removeControllable (e.level);

    // The thread's end and the new name are awaited separately, as neither has to be in place when
    // removeControllable returns. The pointer checks follow once both have settled.
    EXPECT_TRUE (waitFor ([w] { return ! w->isThreadRunning(); }));
    EXPECT_TRUE (pumpUntil ([w] { return w->niceName == "No target"; }));
    EXPECT_EQ (w->controllable.get(), nullptr);
    EXPECT_FALSE (w->isTargetAlive());
}

TEST (Detective, DisablingStopsTheThreadAndEnablingRestartsIt)
{
    WatchedEngine e;
    auto* w = e.watchLevel();
    ASSERT_NE (w, nullptr);

    w->enabled->setValue (false);
    // No waiting here: the thread has stopped, or started again, by the time setValue returns.
    EXPECT_FALSE (w->isThreadRunning());
    w->enabled->setValue (true);
    EXPECT_TRUE (w->isThreadRunning());
}

TEST (Detective, TheThreadForgetsValuesOlderThanTheWindow)
{
    WatchedEngine e;
    auto* w = e.watchLevel();
    ASSERT_NE (w, nullptr);
    // 0.1 s is the shortest window the parameter accepts, which keeps the wait for the real thread
    // short.
    w->timeWindow->setValue (0.1);

    e.level->setValue (0.9);
    ASSERT_EQ (w->getHistory().samples.size(), 1) << "recorded as the change is delivered";

    EXPECT_TRUE (waitFor ([w] { return w->getHistory().samples.isEmpty(); }));
    // Checked after the samples are gone, since the value moves here from the sample as it is
    // dropped. Before that it was 0.2, the value when watching began.
    EXPECT_EQ ((double) w->getHistory().valueBeforeWindow, 0.9);
}

TEST (DetectiveWatcher, PruningFollowsTheWindow)
{
    ClockedWatcher c;
    EXPECT_EQ ((double) c.watcher.getHistory().valueBeforeWindow, 0.0) << "the value when watching began";

    c.setAt (100.0, 0.2);
    c.setAt (101.0, 0.5);
    c.setAt (102.0, 0.7);

    // A 3 s window at 103.5 starts at 100.5: the sample at 100.0 goes and leaves its 0.2 as the
    // value before the window, while 101.0 and 102.0 stay.
    c.watcher.pruneOlderThanWindow (103.5);
    EXPECT_EQ (c.times(), (Array<double> { 101.0, 102.0 }));
    EXPECT_EQ ((double) c.watcher.getHistory().valueBeforeWindow, 0.2);

    // A shorter window takes effect at the next pass; a longer one brings nothing back.
    c.watcher.timeWindow->setValue (1.0);
    // The window now starts at 102.5, so both remaining samples go. The newer one's 0.7 is kept,
    // not the 0.5 dropped with it.
    c.watcher.pruneOlderThanWindow (103.5);
    EXPECT_TRUE (c.times().isEmpty());
    EXPECT_EQ ((double) c.watcher.getHistory().valueBeforeWindow, 0.7);

    c.watcher.timeWindow->setValue (100.0);
    c.watcher.pruneOlderThanWindow (103.5);
    EXPECT_TRUE (c.times().isEmpty());
    EXPECT_EQ ((double) c.watcher.getHistory().valueBeforeWindow, 0.7);
}

TEST (DetectiveWatcher, TimeWindowDefaultsToThreeSecondsShownAsATime)
{
    ParameterDetectiveWatcher w;
    EXPECT_EQ (w.timeWindow->doubleValue(), 3.0);
    EXPECT_EQ (w.timeWindow->defaultUI, FloatParameter::TIME);

    // Values below the minimum are raised to it: 0.01 becomes 0.1, so a window can never be zero
    // or negative.
    w.timeWindow->setValue (0.01);
    EXPECT_DOUBLE_EQ (w.timeWindow->doubleValue(), 0.1);
}

TEST (DetectiveWatcher, NewTargetStartsAFreshHistory)
{
    ClockedWatcher c;
    c.setAt (100.0, 0.4);
    FloatParameter other ("Other", "", 0.25, 0.0, 1.0);

    c.watcher.setControllable (&other);
    EXPECT_TRUE (c.times().isEmpty());
    EXPECT_EQ ((double) c.watcher.getHistory().valueBeforeWindow, 0.25);
    EXPECT_EQ (c.watcher.niceName, "Other");

    c.level.setValue (0.9);
    EXPECT_TRUE (c.times().isEmpty()) << "the old target is no longer heard";

    // Also lets go of other, which is declared after c and therefore destroyed before the watcher.
    c.watcher.setControllable (nullptr);
    EXPECT_EQ (c.watcher.niceName, "No target");
}

TEST (DetectiveWatcher, SamplesAreCappedKeepingTheNewest)
{
    // The three cases are a window holding far more changes than the cap, a window longer than the
    // whole run, and a short window with a larger cap.
    struct Case { double window; int cap; };
    for (auto test : { Case { 1.0, 8 }, Case { 1000.0, 8 }, Case { 0.5, 64 } })
    {
        SCOPED_TRACE (String (test.window) + " s, cap " + String (test.cap));
        ClockedWatcher c;
        c.watcher.maxSamples = test.cap;
        c.watcher.timeWindow->setValue (test.window);

        int largest = 0;
        // One change per millisecond from 100.001 to 103.000. Neighbouring values always differ,
        // even at the wrap from 0.99 to 0.0, so each setValue is a real change; the last one is
        // 3000 % 100 = 0.
        for (int i = 1; i <= 3000; ++i)
        {
            c.setAt (100.0 + i * 0.001, (i % 100) / 100.0);
            // Measured after each change, so the cap has to hold throughout the run and not just
            // at its end.
            largest = jmax (largest, c.watcher.getHistory().samples.size());
        }

        const auto history = c.watcher.getHistory();
        EXPECT_LE (largest, test.cap);
        ASSERT_FALSE (history.samples.isEmpty());
        EXPECT_DOUBLE_EQ (history.samples.getLast().time, 103.0) << "the newest value is always kept";
        EXPECT_DOUBLE_EQ ((double) history.samples.getLast().value, 0.0);
        EXPECT_GE (history.samples.getFirst().time, 103.0 - test.window - 0.1) << "little beyond the window";
        // Thinning must spread the kept samples over the window instead of keeping the last few
        // milliseconds. For a 1 s window the first sample has to lie between 101.9 and 102.5. The
        // 1000 s window is left out, as 3 s of changes cannot fill half of it.
        if (test.window < 3.0)
        {
            EXPECT_LE (history.samples.getFirst().time, 103.0 - test.window * 0.5) << "the window stays covered";
        }
    }
}

TEST (DetectiveMenu, EntryForPlottableKindsOnly)
{
    WatchedEngine e;
    // The label followed by ":-10", in the same form as "Copy Script Control Address:-2" below.
    const String entry = String (Detective::watchEntryText) + ":-10";

    struct Case { Controllable* c; bool watchable; };
    auto* count = new IntParameter ("Count", "", 1, 0, 10);
    auto* on = new BoolParameter ("On", "", false);
    auto* pos = new Point2DParameter ("Pos", "");
    auto* pos3 = new Point3DParameter ("Pos3", "");
    auto* tint = new ColorParameter ("Tint", "");
    auto* text = new StringParameter ("Text", "", "a");
    auto* mode = new EnumParameter ("Mode", "");
    mode->addOption ("A", 1);
    auto* go = new Trigger ("Go", "");
    auto* link = new TargetParameter ("Link", "");
    for (Controllable* c : std::initializer_list<Controllable*> { count, on, pos, pos3, tint, text, mode, go, link })
        e.box.addControllable (c);

    const Case cases[] = { { e.level, true }, { count, true }, { on, true }, { pos, true }, { pos3, true },
                           { tint, true }, { text, false }, { mode, false }, { go, false }, { link, false } };

    for (auto& test : cases)
    {
        SCOPED_TRACE (test.c->niceName.toStdString());
        std::unique_ptr<ControllableUI> ui (test.c->createWidget());
        ASSERT_NE (ui, nullptr);
        const String menu = describe (ui->createContextMenu());
        EXPECT_EQ (menu.contains (entry), test.watchable) << menu;
        if (test.watchable)
        {
            EXPECT_TRUE (menu.contains ("Copy Script Control Address:-2 - " + entry)) << menu;
            // Passes the entry's id straight to the handler, as a click would, without showing a
            // menu.
            ui->handleContextMenuResult (ControllableUI::detectiveId);
            EXPECT_NE (e.detective().getWatcherFor (test.c), nullptr);
        }

        // The outliner's row of the same control offers the same entry.
        OutlinerItem node (WeakReference<Controllable> (test.c), false, false);
        OutlinerItemComponent row (&node);
        // Runs after the watchable control has been watched, so this also checks that the entry
        // stays on offer for a control that already has a watcher.
        EXPECT_EQ (describe (row.createContextMenu()).contains (entry), test.watchable);
    }
    // The watchable cases: level, count, on, pos, pos3 and tint. The outliner rows above only
    // build their menus and add nothing.
    EXPECT_EQ (e.detective().getNumItems(), 6);

    // A new control is needed, because the six above already have watchers and a lookup would
    // succeed whatever the row did.
    auto* fresh = new FloatParameter ("Fresh", "", 0.0, 0.0, 1.0);
    e.box.addControllable (fresh);
    OutlinerItem node (WeakReference<Controllable> (fresh), false, false);
    OutlinerItemComponent row (&node);
    row.handleContextMenuResult (OutlinerItemComponent::detectiveId);
    EXPECT_NE (e.detective().getWatcherFor (fresh), nullptr) << "chosen in the outliner";
}

TEST (DetectiveMenu, NoEntryWithoutTheDetective)
{
    {
        // An engine is made and destroyed first, so the checks below also catch a hook it left
        // behind in the outliner's static function.
        ScopedMainEngine main;
    }
    FloatParameter level ("Level", "", 0.5, 0.0, 1.0);
    std::unique_ptr<ControllableUI> ui (level.createWidget());
    EXPECT_FALSE (describe (ui->createContextMenu()).contains (Detective::watchEntryText));
    EXPECT_FALSE (OutlinerItemComponent::watchControllableFunc);
}
