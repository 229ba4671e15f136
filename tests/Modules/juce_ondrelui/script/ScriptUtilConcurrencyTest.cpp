#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/LogCapture.h"
#include "helpers/MessageLoop.h"
#include "helpers/ObjectModelFixtures.h"

#include <thread>

using namespace juce;
using lumivar::test::pumpUntil;
using lumivar::test::ScopedMainEngine;

// No bound here is a measure: a delay of ten minutes only ends so soon
// because the stop woke it.
namespace
{
    constexpr int scriptUtilConcurrencyLongDelayMs = 600000;
    constexpr int scriptUtilConcurrencyBoundMs = 60000;
}

// A bare exit signal (no notify) ends the wait of a delaying thread.
TEST (ScriptUtilConcurrency, AnExitSignalEndsADelay)
{
    struct Sleeper : public Thread
    {
        Sleeper() : Thread ("Sleeper") {}
        void run() override
        {
            entered.signal();
            ScriptUtil::sleepUnlessStopped (scriptUtilConcurrencyLongDelayMs);
            left.signal();
        }
        WaitableEvent entered, left;
    } sleeper;

    sleeper.startThread();
    ASSERT_TRUE (sleeper.entered.wait (scriptUtilConcurrencyBoundMs));
    sleeper.signalThreadShouldExit();
    EXPECT_TRUE (sleeper.left.wait (scriptUtilConcurrencyBoundMs));
    EXPECT_TRUE (sleeper.waitForThreadToExit (scriptUtilConcurrencyBoundMs));
}

// An expression waiting in "delayThreadMS" is stopped by a new (empty) text:
// the stop returns at once instead of after the delay.
TEST (ScriptUtilConcurrency, StoppingAnExpressionWakesItsDelay)
{
    ScopedMainEngine main;
    lumivar::test::LogCapture log;
    ControllableContainer layer ("Layer");
    main.engine.addChildContainer (&layer);
    auto* entered = new BoolParameter ("Entered", "", false);
    auto* out = new FloatParameter ("Out", "", 0.0, -10.0, 10.0);
    layer.addControllable (entered);
    layer.addControllable (out);

    ScriptExpression expression (out);
    expression.setExpression ("(function(){ root.layer.entered.set(true); util.delayThreadMS("
                              + String (scriptUtilConcurrencyLongDelayMs) + "); return 1; })()");
    ASSERT_TRUE (pumpUntil ([&] { return entered->boolValue(); }, scriptUtilConcurrencyBoundMs));

    WaitableEvent stopped;
    std::thread stopper ([&] { expression.setExpression ({}); stopped.signal(); });
    const bool wokeUp = stopped.wait (scriptUtilConcurrencyBoundMs);
    stopper.join();
    EXPECT_TRUE (wokeUp);
    EXPECT_FALSE (expression.isThreadRunning());

    layer.clear();
    main.engine.removeChildContainer (&layer);
}
