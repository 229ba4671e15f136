#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/MessageLoop.h"
#include "helpers/ObjectModelFixtures.h"

using namespace juce;
using lumivar::test::pumpMessagesFor;
using lumivar::test::pumpUntil;
using lumivar::test::ScopedMainEngine;

namespace
{
    /** Sets a parameter at 50 Hz, as the engine's thread does. */
    class ExpressionFeeder : public Thread
    {
    public:
        explicit ExpressionFeeder (FloatParameter& p) : Thread ("Feeder"), target (p) {}

        void run() override
        {
            for (int i = 0; ! threadShouldExit(); ++i)
            {
                target.setValue ((i % 100) / 100.0);
                wait (20);
            }
        }

    private:
        FloatParameter& target;
    };
}

// The Brain-like thread sets the linked parameter while the message thread
// changes the text and at last deletes the parameter: evaluations stay on
// the expression's thread and nothing races.
TEST (ScriptExpressionConcurrency, LinkedChangesTextChangesAndDeletion)
{
    ScopedMainEngine main;
    lumivar::test::LogCapture log;
    ControllableContainer layer ("Layer");
    main.engine.addChildContainer (&layer);
    auto* level = new FloatParameter ("Level", "", 0.0, 0.0, 1.0);
    auto* out = new FloatParameter ("Out", "", 0.0, -10.0, 10.0);
    layer.addControllable (level);
    layer.addControllable (out);

    out->setControlMode (Parameter::EXPRESSION);
    out->setControlExpression ("root.layer.level.get() * 2");

    {
        ExpressionFeeder feeder (*level);
        feeder.startThread();

        // The last one survives the deletion of the level: reading a deleted
        // parameter gives no number.
        const char* texts[] { "root.layer.level.get() * 3", "parent.level.get() + 1",
                              "typeof root.layer.level.get() == 'number' ? root.layer.level.get() * 2 : -1" };
        for (auto* text : texts)
        {
            pumpMessagesFor (150);
            out->setControlExpression (text);
        }
        pumpMessagesFor (150);

        feeder.signalThreadShouldExit();
        feeder.notify();
        feeder.waitForThreadToExit (-1);
    }

    // Still followed: the output ends at twice the last level.
    ASSERT_TRUE (pumpUntil ([&] { return out->getExpression()->isSettled()
                                         && std::abs (out->doubleValue() - 2.0 * level->doubleValue()) < 1e-6; }));

    layer.removeControllable (level);
    ASSERT_TRUE (pumpUntil ([&] { return out->getExpression()->getState() == ScriptExpression::EXPRESSION_BUILDING
                                         && out->getExpression()->isSettled(); }));
    EXPECT_TRUE (out->getExpression()->getFollowedParameters().isEmpty());
    EXPECT_NEAR (out->doubleValue(), -1.0, 1e-6);

    layer.clear();
    main.engine.removeChildContainer (&layer);
}
