/*
 * Checks how a Trigger reaches two kinds of listener: direct ones run inside trigger() on the
 * calling thread, async ones get an event that is queued when a worker fires. FireCounter takes
 * both roles, so the tests compare its two counts before and after messages are pumped.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/MessageLoop.h"

using namespace juce;

namespace
{
struct FireCounter : public Trigger::TriggerListener,
                     public Trigger::AsyncListener
{
    void onTriggerFired (Trigger* t) override
    {
        ++fired;
        if (refire)
            t->trigger();
    }
    void newMessage (const Trigger::TriggerEvent&) override { ++events; }

    // Atomic because the worker thread increments it, while events changes only where messages are
    // delivered.
    std::atomic<int> fired { 0 };
    int events = 0;
    bool refire = false;
};
} // namespace

TEST (Trigger, FiresListenersAndItsEventOnce)
{
    Trigger t ("Go", "");
    FireCounter c;
    t.addTriggerListener (&c);
    // Registering twice must not double the count, so fired is 1 and not 2.
    t.addTriggerListener (&c);
    t.addAsyncTriggerListener (&c);
    c.refire = true; // a re-entrant firing is ignored

    t.trigger (true);
    EXPECT_EQ (c.fired.load(), 1);
    EXPECT_EQ (c.events, 1);
    EXPECT_EQ (t.getTypeString(), "Trigger");
    EXPECT_EQ (t.type, Controllable::TRIGGER);

    t.setEnabled (false);
    t.trigger (true);
    EXPECT_EQ (c.fired.load(), 1);
    EXPECT_EQ (c.events, 1);
}

TEST (Trigger, FiringFromAWorkerQueuesTheEventForTheMessageThread)
{
    Trigger t ("Go", "");
    FireCounter c;
    t.addTriggerListener (&c);
    t.addAsyncTriggerListener (&c);

    std::thread worker ([&] { for (int i = 0; i < 10; ++i) t.trigger(); });
    worker.join();
    EXPECT_EQ (c.fired.load(), 10);
    EXPECT_EQ (c.events, 0);

    // Capacity 5: four wait, the rest are dropped.
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return c.events > 0; }));
    // Keeps pumping after the first delivery, so that a surplus event would arrive before the
    // exact count is checked.
    lumivar::test::pumpMessagesFor (20);
    EXPECT_EQ (c.events, 4);
}

TEST (Trigger, DestroyedWithQueuedEventsDeliversNone)
{
    FireCounter c;
    WeakReference<Trigger> ref;
    {
        Trigger t ("Go", "");
        ref = &t;
        // c outlives t, so a late delivery would still be counted.
        t.addAsyncTriggerListener (&c);
        std::thread worker ([&] { t.trigger(); });
        worker.join();
    }
    EXPECT_EQ (ref.get(), nullptr);
    lumivar::test::pumpMessagesFor (20);
    EXPECT_EQ (c.events, 0);
}
