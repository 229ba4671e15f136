#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/MessageLoop.h"
#include "helpers/ObjectModelFixtures.h"
#include "Modules/juce_ondrelui/manager/ManagerFixtures.h"

#include <unistd.h>

using namespace juce;
using lumivar::test::pumpMessagesFor;
using lumivar::test::pumpUntil;
using lumivar::test::ScopedMainEngine;
using lumivar::test::waitFor;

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

namespace
{
    /** Posts the quit from within the removal, while the removing expression's
        thread holds the message thread: as a quit handled just before that
        removal's turn leaves it. */
    struct QuitOnRemoval : public BaseManagerListener<lumivar::test::Thing>
    {
        void itemWasRemoved (lumivar::test::Thing*) override    { MessageManager::getInstance()->stopDispatchLoop(); }
    };

    /** 0 when an expression that removes its own item after the quit was
        posted leaves its thread to end and is deleted by the message thread
        as JUCE shuts down; else which step failed. */
    int releasedAfterTheQuitIsDeletedByTheMessageThread()
    {
        // A hang ends this child, not the run.
        ::alarm (60);
        ScriptCallbackQueue::Ptr queue;
        {
            ScopedMainEngine main;
            ControllableContainer layer ("Layer");
            main.engine.addChildContainer (&layer);
            auto* go = new FloatParameter ("Go", "", 0.0, 0.0, 1.0);
            layer.addControllable (go);
            lumivar::test::ThingManager things;
            layer.addChildContainer (&things);
            QuitOnRemoval quit;
            things.addManagerListener (&quit);

            auto* thing = things.addItem (nullptr, var(), false);
            thing->value->setControlMode (Parameter::EXPRESSION);
            thing->value->setControlExpression ("(function() { if (root.layer.go.get() > 0) root.layer.things.removeItem(parent); return 1; })()");
            auto* expression = thing->value->getExpression();
            if (! pumpUntil ([&] { return expression->isSettled(); }) || ! expression->isThreadRunning())
                return 1;
            // Kept by the expression until it is deleted.
            queue = expression->getCallbackQueue();

            go->setValue (1.0);
            if (! pumpUntil ([] { return MessageManager::getInstance()->hasStopMessageBeenSent(); }) || things.items.size() != 0)
                return 2;
            // Its thread ends, and the expression waits for another to delete it.
            if (! waitFor ([&] { return ! expression->isThreadRunning(); }, 20000))
                return 3;
            if (queue->getReferenceCount() != 2)
                return 4;

            things.removeManagerListener (&quit);
            layer.removeChildContainer (&things);
            main.engine.removeChildContainer (&layer);
        }

        // JUCE's shutdown, after the loop ended.
        DeletedAtShutdown::deleteAll();
        return queue->getReferenceCount() == 1 ? 0 : 5;
    }
}

// Once the quit was posted, the deletion that an expression which removed
// what holds it posts is refused: dropped on its own thread, it deleted the
// expression there, whose thread then waited for itself with the message
// thread held. Now its thread ends and the message thread deletes it.
TEST (ScriptExpressionConcurrency, ReleasedOnItsOwnThreadAfterTheQuitItIsDeletedByTheMessageThread)
{
    // In a fresh process of its own: a quit cannot be taken back. _Exit: the
    // child's other singletons are left to the process's end.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (std::_Exit (releasedAfterTheQuitIsDeletedByTheMessageThread()), ::testing::ExitedWithCode (0), "");
}
