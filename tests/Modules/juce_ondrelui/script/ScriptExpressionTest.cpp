/*
 * Drives float parameters by script expressions and checks the value, state, followed parameters
 * and thread that result. The fixture hangs a layer with two source parameters under the main
 * engine, so a text reaches them through root.layer or through parent. Tests add an output to that
 * layer and give it a text with drive. Evaluation runs on the expression's own thread, so the
 * tests pump messages with settle or pumpUntil between a change and the check of its result. The
 * bracket counter is tested at the end without any of this.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/MessageLoop.h"
#include "helpers/ObjectModelFixtures.h"
#include "helpers/ProcessThreads.h"
#include "Modules/juce_ondrelui/manager/ManagerFixtures.h"

using namespace juce;
using lumivar::test::LogCapture;
using lumivar::test::pumpMessagesFor;
using lumivar::test::pumpUntil;
using lumivar::test::ScopedMainEngine;

namespace
{
    /** A layer with two parameters an expression can read, under the main engine. */
    struct ExpressionWorld : public ::testing::Test
    {
        void SetUp() override
        {
            main.engine.addChildContainer (&layer);
            opacity = new FloatParameter ("Opacity", "", 0.25, 0.0, 1.0);
            speed = new FloatParameter ("Speed", "", 3.0, 0.0, 100.0);
            layer.addControllable (opacity);
            layer.addControllable (speed);
        }

        // The layer is declared after main and so is destroyed before it; taking it out here means
        // the engine no longer lists it by then.
        void TearDown() override
        {
            layer.clear();
            main.engine.removeChildContainer (&layer);
        }

        // The start value 7.0 is a marker: a check for 7.0 means that no result was written. The
        // wide range keeps the results used here from being clipped.
        FloatParameter* addOutput (const String& name = "Out")
        {
            auto* p = new FloatParameter (name, "", 7.0, -1000.0, 1000.0);
            layer.addControllable (p);
            return p;
        }

        // Gives false when the wait runs out, also when the parameter has no expression at all.
        static bool settle (Parameter* p)
        {
            return pumpUntil ([p] { return p->getExpression() != nullptr && p->getExpression()->isSettled(); });
        }

        // ASSERT_TRUE leaves just this function: after a failed wait the calling test is marked as
        // failed but goes on with its next line.
        static void drive (Parameter* p, const String& text)
        {
            p->setControlMode (Parameter::EXPRESSION);
            p->setControlExpression (text);
            ASSERT_TRUE (settle (p)) << text;
        }

        ScopedMainEngine main;
        LogCapture log;
        ControllableContainer layer { "Layer" };
        FloatParameter* opacity = nullptr;
        FloatParameter* speed = nullptr;
    };
}

TEST_F (ExpressionWorld, TextsGiveValuesAndStates)
{
    // 300 brackets exceed the limit of 256 named in the expected message. Evaluated, the text
    // would give 1, so an output still at 7.0 shows that no result came through.
    const String deep = String::repeatedString ("(", 300) + "1" + String::repeatedString (")", 300);

    // The values follow from the fixture: speed 3 * 2 = 6 and opacity 0.25 + 1 = 1.25. The error
    // rows expect the untouched 7.0, and an empty logged means that no line is looked for.
    struct Case { String text; double value; ScriptExpression::ExpressionState state; String logged; };
    const Case cases[] {
        { "parent.speed.get() * 2", 6.0, ScriptExpression::EXPRESSION_OK, "Detected reference in expression to parameter : Speed" },
        { "root.layer.opacity.get() + 1", 1.25, ScriptExpression::EXPRESSION_OK, "Detected reference in expression to parameter : Opacity" },
        { "1 + 1", 2.0, ScriptExpression::EXPRESSION_OK, {} },
        { "(", 7.0, ScriptExpression::EXPRESSION_ERROR, "Expression error :\n" },
        { "(function(){ while (true) {} })()", 7.0, ScriptExpression::EXPRESSION_ERROR, "Execution timed-out" },
        { deep, 7.0, ScriptExpression::EXPRESSION_ERROR, "Expression error :\nExpression nested deeper than 256 brackets" },
    };

    int i = 0;
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text.substring (0, 60));
        // Each case gets a new output, so the 7.0 of an error row cannot be left over from an
        // earlier result.
        auto* out = addOutput ("Out " + String (++i));
        drive (out, c.text);
        EXPECT_NEAR (out->doubleValue(), c.value, 1e-6);
        EXPECT_EQ (out->getExpression()->getState(), c.state);
        if (c.logged.isNotEmpty())
        {
            EXPECT_TRUE (log.anyLineContains (c.logged)) << lumivar::test::joined (log.getLines());
        }
        layer.removeControllable (out);
    }

    // JSON.stringify of data that holds itself gives undefined and a line,
    // where the engine's own recursed until the stack overflowed.
    {
        // The result adds up two checks: 1 for the undefined of the cyclic object and 2 for the
        // "b" found in the plain one, so 3 means both held. Setting o.self to 0 breaks the cycle,
        // as reference-counted objects that hold each other would not be freed.
        auto* out = addOutput ("Stringified");
        drive (out, "(function() { var o = {a: 1}; o.self = o; var t = typeof JSON.stringify(o); o.self = 0;"
                    " return (t == 'undefined' ? 1 : 0) + (JSON.stringify({b: [2]}).indexOf('\"b\"') >= 0 ? 2 : 0); })()");
        EXPECT_NEAR (out->doubleValue(), 3.0, 1e-6);
        EXPECT_TRUE (log.anyLineContains ("JSON.stringify: the data holds itself")) << lumivar::test::joined (log.getLines());
        layer.removeControllable (out);
    }

    // Only the literal forms are followed; "util" is there, nothing else of ours.
    auto* out = addOutput();
    drive (out, "typeof util.getTime + ' ' + typeof util.getTimestamp + ' ' + typeof util.delayThreadMS");
    EXPECT_EQ (out->getExpression()->getState(), ScriptExpression::EXPRESSION_OK);
    // The result is a string, so it is read from the expression and not from the float output.
    EXPECT_TRUE (out->getExpression()->getCurrentValue().toString().startsWith ("function"));
}

// A linked change re-evaluates; a new text follows its own parameters only,
// and an unchanged result is not passed on again.
TEST_F (ExpressionWorld, LinkedChangesFollowTheCurrentText)
{
    auto* out = addOutput();
    drive (out, "root.layer.opacity.get() * 2");
    EXPECT_NEAR (out->doubleValue(), 0.5, 1e-6);

    // 0.4 * 2 = 0.8, which is also what the next text gives, so the output's value does not change
    // with the switch.
    opacity->setValue (0.4);
    ASSERT_TRUE (pumpUntil ([&] { return std::abs (out->doubleValue() - 0.8) < 1e-6; }));

    // Multiplying by 0 makes a text that follows speed but gives 0.8 whatever speed is.
    out->setControlExpression ("parent.speed.get() * 0 + 0.8");
    ASSERT_TRUE (settle (out));
    const auto followed = out->getExpression()->getFollowedParameters();
    ASSERT_EQ (followed.size(), 1);
    EXPECT_EQ (followed[0].get(), speed);

    // Set by hand, 1.0 differs from the expression's 0.8. Had the speed change below passed its
    // unchanged result on, the output would be back at 0.8.
    out->setValue (1.0);      // a later evaluation with the same result leaves it
    opacity->setValue (0.1);
    speed->setValue (5.0);
    ASSERT_TRUE (settle (out));
    EXPECT_NEAR (out->doubleValue(), 1.0, 1e-6);
}

TEST_F (ExpressionWorld, DeletingALinkedParameterRebuildsAndGoesOn)
{
    auto* out = addOutput();
    // Both parameters count as followed although only one branch runs, since the references are
    // taken from the text. The typeof test lets the same text fall back to speed once opacity is
    // gone.
    drive (out, "typeof root.layer.opacity.get() == 'number' ? root.layer.opacity.get() : parent.speed.get()");
    ASSERT_EQ (out->getExpression()->getFollowedParameters().size(), 2);
    EXPECT_NEAR (out->doubleValue(), 0.25, 1e-6);

    layer.removeControllable (opacity);
    // The layer has deleted the parameter, so the fixture's pointer must not be used again.
    opacity = nullptr;
    // Both conditions are needed: settled alone may still hold from before the deletion was
    // noticed, and the state alone may show while the evaluation is still to come.
    ASSERT_TRUE (pumpUntil ([&] { return out->getExpression()->getState() == ScriptExpression::EXPRESSION_BUILDING
                                         && out->getExpression()->isSettled(); }))
        << out->getExpression()->getState() << " " << out->getExpression()->isSettled() << " " << lumivar::test::joined (log.getLines());
    const auto followed = out->getExpression()->getFollowedParameters();
    ASSERT_EQ (followed.size(), 1);
    EXPECT_EQ (followed[0].get(), speed);

    // It goes on evaluating, on the parameter that is left.
    EXPECT_NEAR (out->doubleValue(), 3.0, 1e-6);
    speed->setValue (5.0);
    ASSERT_TRUE (pumpUntil ([&] { return std::abs (out->doubleValue() - 5.0) < 1e-6; }));
    // The state stays at building after a successful evaluation too, so waiting for EXPRESSION_OK
    // here would time out.
    EXPECT_EQ (out->getExpression()->getState(), ScriptExpression::EXPRESSION_BUILDING);
}

TEST_F (ExpressionWorld, ErrorsKeepTheValueAndAnEmptyTextStops)
{
    auto* out = addOutput();
    drive (out, "5");
    EXPECT_NEAR (out->doubleValue(), 5.0, 1e-6);

    out->setControlExpression ("root.nothing.here.get()");
    ASSERT_TRUE (settle (out));
    EXPECT_EQ (out->getExpression()->getState(), ScriptExpression::EXPRESSION_ERROR);
    EXPECT_NEAR (out->doubleValue(), 5.0, 1e-6);

    // Clearing the text takes effect within the call: the state and the ended thread are checked
    // without pumping messages.
    out->setControlExpression ({});
    EXPECT_EQ (out->getExpression()->getState(), ScriptExpression::EXPRESSION_EMPTY);
    EXPECT_FALSE (out->getExpression()->isThreadRunning());
    EXPECT_NEAR (out->doubleValue(), 5.0, 1e-6);

    // Leaving the mode removes the expression itself, so a pointer to it must not be kept across a
    // mode change.
    out->setControlMode (Parameter::MANUAL);
    EXPECT_EQ (out->getExpression(), nullptr);
}

TEST_F (ExpressionWorld, TimeTextsAreEvaluatedOnTheirOwnThread)
{
    auto* out = addOutput();
    // A clock reading could exceed the helper's limit of 1000, and a clipped value could not grow
    // any more.
    out->setRange (-1.0e9, 1.0e9);
    drive (out, "util.getTime()");
    const double first = out->doubleValue();
    // The text refers to no parameter, so a growing value must come from the expression evaluating
    // again by itself. The second wait rules out that one late evaluation was enough.
    ASSERT_TRUE (pumpUntil ([&] { return out->doubleValue() > first; }));
    const double second = out->doubleValue();
    ASSERT_TRUE (pumpUntil ([&] { return out->doubleValue() > second; }));
}

// A text set while a project loads is evaluated once the load is over, as
// it comes back from the saved form.
TEST_F (ExpressionWorld, TextsOfALoadWaitForItsEnd)
{
    auto* saved = addOutput ("Saved");
    drive (saved, "parent.speed.get() + 1");
    const var data = saved->getJSONData();
    // Without its saved value of 4.0 the loaded parameter keeps 7.0 until its expression has run.
    // The var shares the object, so the removal changes data although it is const.
    data.getDynamicObject()->removeProperty ("value");
    EXPECT_EQ ((int) data["controlMode"], (int) Parameter::EXPRESSION);
    EXPECT_EQ (data["expression"].toString(), "parent.speed.get() + 1");

    auto* loaded = addOutput ("Loaded");
    main.engine.isLoadingFile = true;
    loaded->loadJSONData (data);
    // That nothing happens gives no condition to wait for, so messages are pumped for a fixed
    // time.
    pumpMessagesFor (100);
    EXPECT_NEAR (loaded->doubleValue(), 7.0, 1e-6);
    EXPECT_EQ (loaded->getExpression()->getState(), ScriptExpression::EXPRESSION_EMPTY);

    main.engine.isLoadingFile = false;
    // No real project load runs here, so the test makes the end-of-load call itself. After it,
    // speed 3 + 1 gives 4.
    loaded->getExpression()->fileLoaded();
    ASSERT_TRUE (settle (loaded));
    EXPECT_NEAR (loaded->doubleValue(), 4.0, 1e-6);
    EXPECT_EQ (loaded->getExpression()->getState(), ScriptExpression::EXPRESSION_OK);
}

// An expression whose script removed what holds it (its own item, or the
// list above it) deleted itself on its own thread, which then waited for
// itself to end: the console hung and no longer quit on a signal. Now it lets
// go: what it removed is gone, its thread ends, and expressions go on.
TEST_F (ExpressionWorld, AnExpressionThatRemovesWhatHoldsItLetsGoAndItsThreadEnds)
{
    lumivar::test::ThingManager things;
    layer.addChildContainer (&things);
    // Within the 15 characters a thread's name may have: /proc shows it.
    const String threadName = "Expression";
    // Taken before the first case, so the later comparison holds whatever threads of that name
    // already run.
    const int threadsBefore = lumivar::test::countThreadsNamed (threadName);

    struct Case { const char* what; const char* text; };
    // The first two texts delete the item that owns the expression; the third keeps the item and
    // sets mode 0, which is checked as MANUAL below. The closing 1 makes the script go on after
    // the removal and still give a value.
    const Case cases[] = {
        { "clears its list", "root.layer.things.loadJSONData({items: []}); 1" },
        { "removes its own item", "root.layer.things.removeItem(parent); 1" },
        { "ends its own mode", "parent.value.loadJSONData({controlMode: 0}); 1" },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto* thing = things.addItem (nullptr, var(), false);
        things.addItem (nullptr, var(), false);
        // The script may delete the item as soon as the text is set, so its end is watched through
        // a weak reference. For the same reason drive is not used: its wait would read the
        // parameter of a deleted item.
        WeakReference<Inspectable> held (thing);
        thing->value->setControlMode (Parameter::EXPRESSION);
        thing->value->setControlExpression (c.text);

        if (String (c.what) == "ends its own mode")
        {
            EXPECT_TRUE (pumpUntil ([&] { return thing->value->getExpression() == nullptr; }));
            EXPECT_EQ (thing->value->controlMode, Parameter::MANUAL);
        }
        else
        {
            EXPECT_TRUE (pumpUntil ([&] { return held.get() == nullptr; }));
        }
        // The thread may outlive the item for a moment, so its end gets a wait of its own.
        EXPECT_TRUE (pumpUntil ([&] { return lumivar::test::countThreadsNamed (threadName) == threadsBefore; }));

        // The message thread was never held up: another expression runs.
        auto* out = addOutput ("After " + String (c.what));
        drive (out, "2 + 3");
        EXPECT_NEAR (out->doubleValue(), 5.0, 1e-6);
        layer.removeControllable (out);
        // Removes what the case left, such as the second item, so that the next one starts with an
        // empty list.
        things.clear();
    }

    layer.removeChildContainer (&things);
}

// The depth is the deepest nesting, not the number of brackets: (, [ and { inside each other give
// 3. In the second text the escaped quote does not end the string, so just the (1) counts. In the
// third, closing brackets without an opening one do not go below zero; otherwise the three that
// follow would only get back to 0.
TEST (ScriptExpressionNesting, CountsBracketsOutsideQuotes)
{
    EXPECT_EQ (ScriptExpression::getNestingDepth ("a(b[c{d}])"), 3);
    EXPECT_EQ (ScriptExpression::getNestingDepth ("'((((' + \"[[\\\"[\" + (1)"), 1);
    EXPECT_EQ (ScriptExpression::getNestingDepth (")))((("), 3);
}
