/*
 * Builds small task trees and timer targets, then pumps the message loop or calls the timers
 * directly to see which calls come out. Task starts, ends and progress reach the recorder as
 * messages, so nothing is seen until the loop is pumped. The timer tests share the one
 * OndrelUITimers instance, so a test that changes the rate puts it back to 30 before it ends.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/MessageLoop.h"

#include <atomic>
#include <thread>

using namespace juce;

namespace
{
// Keeps starts and ends as text in the order they came, so one string comparison checks both the
// calls and their order. The name is read from the task during the call, while the task still
// exists.
struct Recorder : public ProgressNotifier::ProgressListener
{
    using ProgressNotifier::ProgressListener::ProgressListener;

    void progressStarted (ProgressTask* t) override           { calls.add ("start " + t->name); }
    void progressEnded (ProgressTask* t) override             { calls.add ("end " + t->name); }
    void progressUpdated (ProgressTask*, float p) override    { last = p; ++updates; }

    StringArray calls;
    // Below any real progress, so a test can tell that no update came.
    float last = -1.0f;
    int updates = 0;
};
} // namespace

TEST (ProgressTask, LeavesPathsAndOverallProgress)
{
    ProgressNotifier root;
    auto* a = root.addTask ("A");
    auto* a1 = a->addTask ("A1");
    auto* a2 = a->addTask ("A2");
    auto* b = root.addTask ("B");

    // The leaves are A1, A2 and B. A has children, so it is not counted itself.
    EXPECT_EQ (root.getNumLeafTasks(), 3);
    EXPECT_EQ (root.getFirstLeaf(), a1);
    EXPECT_EQ (a1->getNextLeaf(), a2);
    EXPECT_EQ (a2->getNextLeaf(), b);
    EXPECT_EQ (b->getNextLeaf(), nullptr);
    // B is third among the leaves (index 2) but second under the root (index 1). A, which is no
    // leaf, gives 0, the place of its first leaf A1.
    EXPECT_EQ (b->getLeafIndex(), 2);
    EXPECT_EQ (a->getLeafIndex(), 0);
    EXPECT_EQ (b->getIndexInParent(), 1);
    EXPECT_EQ (root.getIndexInParent(), 0);
    EXPECT_EQ (a2->getTaskPath().joinIntoString (" / "), "mainTask / A / A2");

    // A2 has leaf index 1, so one leaf counts as done before it, although A1's own progress was
    // never set.
    a2->progress = 0.5f;
    EXPECT_FLOAT_EQ (a2->getNormalizedProgress(), 0.5f);   // (1 + 0.5) / 3
}

TEST (ProgressTask, NotifierPostsStartsAndEndsOnTheMessageThread)
{
    ProgressNotifier root;
    Recorder recorder (&root);
    auto* a = root.addTask ("A");
    auto* b = root.addTask ("B");

    a->start();
    b->start();          // ends A first
    b->setProgress (0.25f);
    b->end();            // posts nothing
    EXPECT_TRUE (recorder.calls.isEmpty());

    lumivar::test::pumpMessagesFor (30);
    // A's end is there because B's start caused it. B's own end() adds no entry.
    EXPECT_EQ (recorder.calls.joinIntoString (" | "), "start A | end A | start B");
    EXPECT_FLOAT_EQ (recorder.last, 0.25f);

    // A task deleted before its message arrives causes no call.
    auto* c = root.addTask ("C");
    // The start message is now waiting. clearTasks() deletes the task before the loop can deliver
    // it, so c must not be used from there on.
    c->start();
    root.clearTasks();
    lumivar::test::pumpMessagesFor (30);
    EXPECT_FALSE (recorder.calls.contains ("start C"));
}

TEST (ProgressTask, FakeProgressFillsALongStep)
{
    ProgressNotifier root;
    Recorder recorder (&root);
    auto* step = root.addTask ("Step");

    step->start();
    // Nothing here sets the progress: it grows by itself once the step has started, and only while
    // the loop is pumped.
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return step->progress.load() >= 1.0f; }, 8000));
    lumivar::test::pumpMessagesFor (250);
    EXPECT_FLOAT_EQ (step->progress.load(), 1.0f);    // capped, never beyond
    // Many updates show that the step filled gradually, not in one jump to 1.
    EXPECT_GE (recorder.updates, 50);

    step->end();
    // Counted after end(). The check below leaves room for one further update, no more.
    const int updates = recorder.updates;
    lumivar::test::pumpMessagesFor (250);
    EXPECT_LE (recorder.updates, updates + 1);         // the fake progress stopped with the step
}

// The timers run only while some widget is there, at periods that follow
// the refresh rate.
TEST (UITimers, PeriodsFollowTheRefreshRateWhileAWidgetIsThere)
{
    struct Target : public UITimerTarget
    {
        using UITimerTarget::UITimerTarget;
        // Nothing to draw: this test reads only whether the timers run and at what interval.
        void repaintTarget() override {}
    };

    auto* timers = OndrelUITimers::getInstance();
    ASSERT_NE (timers, nullptr);
    timers->restart (30);
    EXPECT_FALSE (timers->isTimerRunning (0)) << "no widget, no tick";
    EXPECT_FALSE (timers->isTimerRunning (1));

    {
        // The inner block sets how long the widgets live: leaving it destroys both, which the last
        // two checks rely on.
        Target fast (0, "fast"), slow (1, "slow");
        // The fast period is 1000 / rate and the slow one 1.5 times that: at 30, 1000 / 30 gives
        // 33 and 1500 / 30 gives 50. A rate of 500 would give 2 ms, but the periods stay at 10 and
        // 15, as for 100.
        const struct { int rate, fast, slow; } cases[] = { { 30, 33, 50 }, { 100, 10, 15 }, { 1, 1000, 1500 }, { 500, 10, 15 } };
        for (auto& c : cases)
        {
            timers->restart (c.rate);
            EXPECT_EQ (timers->getTimerInterval (0), c.fast) << c.rate;
            EXPECT_EQ (timers->getTimerInterval (1), c.slow) << c.rate;
        }
        // Done while the widgets still exist, so the timers are running when the block ends and
        // have to be stopped by the widgets' going.
        timers->restart (30);
    }

    EXPECT_FALSE (timers->isTimerRunning (0)) << "the last widget gone, the ticks stop";
    EXPECT_FALSE (timers->isTimerRunning (1));
}

TEST (UITimers, MarkedTargetsRepaintOnceAndThrottledOnesWait)
{
    struct Target : public UITimerTarget
    {
        using UITimerTarget::UITimerTarget;
        void repaintTarget() override   { ++repaints; markPainted(); }
        int repaints = 0;
    };

    auto* timers = OndrelUITimers::getInstance();
    Target plain (0, "plain"), outside (-1, "outside"), throttled (1, "throttled", true);

    // A request is a flag, not a count: two before a tick make one repaint, and the second tick
    // finds nothing left to do.
    plain.repaintRequested = true;
    plain.repaintRequested = true;
    outside.repaintRequested = true;
    timers->timerCallback (0);
    timers->timerCallback (0);
    EXPECT_EQ (plain.repaints, 1);
    // A target made with -1 belongs to neither timer, and even a callback with that very number
    // leaves it alone.
    timers->timerCallback (-1);
    EXPECT_EQ (outside.repaints, 0);

    // Painted just now: a tick of its 50 ms timer within 25 ms skips it.
    throttled.lastPaintTime = Time::getMillisecondCounter();
    throttled.repaintRequested = true;
    timers->timerCallback (1);
    EXPECT_EQ (throttled.repaints, 0);
    // Painted 30 ms ago, past the 25 ms limit. The request is not made again: the one the skipped
    // tick left standing is served now.
    throttled.lastPaintTime = Time::getMillisecondCounter() - 30;
    timers->timerCallback (1);
    EXPECT_EQ (throttled.repaints, 1);
}

// Widgets exist headless too (the console's input panel makes some): a timer
// ticks only while one of its widgets has asked for a repaint.
TEST (UITimers, ATimerRestsUntilAWidgetAsksFromAnyThread)
{
    struct Target : public UITimerTarget
    {
        using UITimerTarget::UITimerTarget;
        void repaintTarget() override   { ++repaints; markPainted(); }
        std::atomic<int> repaints { 0 };
    };

    auto* timers = OndrelUITimers::getInstance();
    Target widget (0, "widget");
    timers->restart (30);
    EXPECT_TRUE (lumivar::test::pumpUntil ([&] { return ! timers->isTimerRunning (0) && ! timers->isTimerRunning (1); }))
        << "a tick with nothing asked stops the timer";

    // The thread has ended before the loop is pumped, so the request has to last until the message
    // thread takes it up and starts the resting timer.
    std::thread ([&] { widget.requestRepaint(); }).join();
    EXPECT_TRUE (lumivar::test::pumpUntil ([&] { return widget.repaints == 1 && ! timers->isTimerRunning (0); }))
        << "asked once: repainted once, then at rest";
    EXPECT_FALSE (timers->isTimerRunning (1)) << "the other timer has nothing to do";

    // Asked on the message thread: it ticks again at once.
    widget.requestRepaint();
    // Checked without pumping: a request made on this thread starts the timer directly.
    EXPECT_TRUE (timers->isTimerRunning (0));
    EXPECT_TRUE (lumivar::test::pumpUntil ([&] { return widget.repaints == 2 && ! timers->isTimerRunning (0); }));
    timers->restart (30);
}
