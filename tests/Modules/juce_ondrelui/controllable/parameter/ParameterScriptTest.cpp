#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/ObjectModelFixtures.h"

using namespace juce;
using lumivar::test::LogCapture;
using lumivar::test::ScopedMainEngine;

namespace
{
    /** Members of a container "fx" under the main engine, reached by a script. */
    struct ParameterScriptWorld : public ::testing::Test
    {
        void SetUp() override
        {
            main.engine.addChildContainer (&fx);
            js.registerNativeObject ("root", main.engine.getScriptObject().getDynamicObject());
        }

        void TearDown() override
        {
            fx.clear();
            main.engine.removeChildContainer (&fx);
        }

        template <typename T>
        T* add (T* c)
        {
            fx.addControllable (c);
            return c;
        }

        var run (const String& code)
        {
            main.engine.updateScriptObject();
            fx.updateScriptObject();
            Result r = Result::ok();
            const var v = js.evaluate (code, &r);
            EXPECT_TRUE (r.wasOk()) << r.getErrorMessage() << " in " << code;
            return v;
        }

        ScopedMainEngine main;
        LogCapture log;
        ControllableContainer fx { "Fx" };
        JavascriptEngine js;
    };

    StringArray parameterScriptMethods (const var& object)
    {
        StringArray names;
        for (auto& p : object.getDynamicObject()->getProperties())
            if (p.value.isMethod() && p.name.toString() != "is")
                names.add (p.name.toString());
        return names;
    }
}

TEST_F (ParameterScriptWorld, MethodsInTheirOrder)
{
    auto* e = add (new EnumParameter ("Mode", ""));
    auto* t = add (new Trigger ("Go", ""));
    const StringArray controllable { "isParameter", "getParent", "setName", "setAttribute", "getAttribute", "getControlAddress",
                                     "getScriptControlAdress", "getJSONData", "loadJSONData" };
    StringArray enumMethods (controllable);
    enumMethods.addArray ({ "get", "set", "resetValue", "getRange", "setRange", "hasRange", "getKey", "setData", "setNext",
                            "setPrevious", "addOption", "setOptions", "removeOptions", "getAllOptions", "getOptionAt", "getIndex" });
    StringArray triggerMethods (controllable);
    triggerMethods.add ("trigger");
    EXPECT_EQ (parameterScriptMethods (e->getScriptObject()), enumMethods);
    EXPECT_EQ (parameterScriptMethods (t->getScriptObject()), triggerMethods);
}

TEST_F (ParameterScriptWorld, ControllableMethods)
{
    auto* speed = add (new FloatParameter ("Speed", "", 0.5, 0.0, 1.0));
    auto* go = add (new Trigger ("Go", ""));
    ignoreUnused (go);

    EXPECT_TRUE ((bool) run ("root.fx.speed.isParameter()"));
    EXPECT_FALSE ((bool) run ("root.fx.go.isParameter()"));
    EXPECT_TRUE ((bool) run ("root.fx.speed.getParent().is(root.fx)"));
    EXPECT_TRUE ((bool) run ("root.fx.speed.getParent(0).is(root.fx)"));
    EXPECT_TRUE ((bool) run ("root.fx.speed.getParent(2).is(root)"));
    EXPECT_TRUE (run ("root.fx.speed.getParent(5)").isVoid());
    EXPECT_EQ (run ("root.fx.speed.getScriptControlAdress()").toString(), "root.fx.speed");
    EXPECT_EQ (run ("root.fx.speed.getControlAddress(root.fx)").toString(), "/speed");
    EXPECT_EQ (run ("root.fx.speed.getControlAddress(root.fx.go)").toString(), "/fx/speed");

    speed->setCustomShortName ("sp");
    EXPECT_EQ (speed->shortName, "sp");
    run ("root.fx.sp.setName('Rate')");
    EXPECT_EQ (speed->niceName, "Rate");
    EXPECT_EQ (speed->shortName, "rate");

    EXPECT_TRUE ((bool) run ("root.fx.rate.loadJSONData({ value: 0.75 })"));
    EXPECT_FLOAT_EQ (speed->floatValue(), 0.75f);
    EXPECT_FALSE ((bool) run ("root.fx.rate.loadJSONData()"));
    EXPECT_EQ (run ("root.fx.rate.getJSONData().value"), var (0.75));
}

// The shared setter, by kind.
TEST_F (ParameterScriptWorld, TheSharedSetter)
{
    auto* flag = add (new BoolParameter ("Flag", "", false));
    auto* go = add (new Trigger ("Go", ""));
    auto* colour = add (new ColorParameter ("Col", ""));
    auto* point = add (new Point2DParameter ("Pos", ""));
    auto* text = add (new StringParameter ("Text", "", "a"));
    int fired = 0;
    struct Counter : public Trigger::TriggerListener
    {
        explicit Counter (int& n) : count (n) {}
        void onTriggerFired (Trigger*) override   { ++count; }
        int& count;
    } counter (fired);
    go->addTriggerListener (&counter);

    struct Case { String call; std::function<bool()> holds; };
    const Case cases[] {
        { "root.fx.flag.set(0.7)", [&] { return flag->boolValue(); } },
        { "root.fx.flag.set(0.5)", [&] { return ! flag->boolValue(); } },
        { "root.fx.flag.set(true)", [&] { return flag->boolValue(); } },
        { "root.fx.flag.set('false')", [&] { return flag->boolValue(); } },
        { "root.fx.go.trigger(1)", [&] { return fired == 1; } },
        { "root.fx.go.trigger(0.99)", [&] { return fired == 1; } },
        { "root.fx.go.trigger()", [&] { return fired == 2; } },
        { "root.fx.go.trigger(true)", [&] { return fired == 3; } },
        { "root.fx.col.set(16711680)", [&] { return colour->getColor() == Colour::fromFloatRGBA (1.0f, 0.0f, 0.0f, 0.0f); } },
        { "root.fx.col.set(2, -1, 0.5)", [&] { return std::abs ((float) colour->value[2] - 0.5f) < 1e-3f && (float) colour->value[0] == 1.0f
                                                      && (float) colour->value[1] == 0.0f && (float) colour->value[3] == 1.0f; } },
        { "root.fx.pos.set(3, 4)", [&] { return point->x == 3.0f && point->y == 4.0f; } },
        { "root.fx.pos.set([5, 6], 7, 8)", [&] { return point->x == 5.0f && point->y == 6.0f; } },
        { "root.fx.text.set(12)", [&] { return text->stringValue() == "a"; } },
        { "root.fx.text.set('b')", [&] { return text->stringValue() == "b"; } },
    };
    for (auto& c : cases)
    {
        EXPECT_TRUE ((bool) run (c.call)) << c.call;
        EXPECT_TRUE (c.holds()) << c.call;
    }

    run ("root.fx.flag.set()");
    EXPECT_TRUE (log.anyLineContains ("setValue needs 1 argument for parameters"));
    go->removeTriggerListener (&counter);
}

TEST_F (ParameterScriptWorld, ValueAndRange)
{
    auto* level = add (new FloatParameter ("Level", "", 0.5, 0.0, 1.0));
    auto* fixed = add (new FloatParameter ("Fixed", "", 0.5, 0.0, 1.0));
    level->customizable = true;

    EXPECT_EQ (run ("root.fx.level.get()"), var (0.5));
    run ("root.fx.level.setRange(0, 10)");
    EXPECT_EQ (level->getRangeVar(), var (Array<var> { 0, 10 }));
    EXPECT_TRUE ((bool) run ("root.fx.level.hasRange()"));

    run ("root.fx.fixed.setRange(0)");
    EXPECT_FALSE (log.anyLineContains ("This parameter's range can not be changed."));
    run ("root.fx.fixed.setRange(0, 10)");
    EXPECT_TRUE (log.anyLineContains ("This parameter's range can not be changed."));
    EXPECT_EQ (fixed->getRangeVar(), var (Array<var> { 0.0, 1.0 }));

    level->setValue (3.0);
    run ("root.fx.level.resetValue()");
    EXPECT_FLOAT_EQ (level->floatValue(), 0.5f);
    EXPECT_FALSE (level->valueOverridden);
}

TEST_F (ParameterScriptWorld, EnumMethods)
{
    auto* mode = add (new EnumParameter ("Mode", ""));
    EXPECT_EQ (run ("root.fx.mode.getKey()").toString(), "");
    EXPECT_EQ (run ("root.fx.mode.getIndex()"), var (-1));
    EXPECT_TRUE (run ("root.fx.mode.getAllOptions()").isVoid());

    run ("root.fx.mode.addOption('A', 1)");
    run ("root.fx.mode.addOption('B', 2)");
    EXPECT_EQ (run ("root.fx.mode.get()"), var (1));
    EXPECT_EQ (run ("root.fx.mode.getKey()").toString(), "A");

    struct Step { String call; String key; };
    const Step steps[] {
        { "root.fx.mode.setData(2)", "B" },
        { "root.fx.mode.setNext()", "B" },
        { "root.fx.mode.setNext(true)", "A" },
        { "root.fx.mode.setPrevious(1)", "B" },
        { "root.fx.mode.set('A')", "A" },
    };
    for (auto& s : steps)
    {
        run (s.call);
        EXPECT_EQ (mode->getValueKey(), s.key) << s.call;
    }

    EXPECT_EQ (run ("root.fx.mode.getOptionAt(1).key").toString(), "B");
    EXPECT_TRUE (run ("root.fx.mode.getOptionAt(2)").isVoid());
    EXPECT_TRUE (log.anyLineContains ("getOptionAt, index  2 out of range. (2 values)"));
    EXPECT_EQ (run ("root.fx.mode.getAllOptions().length"), var (2));

    run ("root.fx.mode.setOptions({ A: 1, C: 3 })");
    EXPECT_EQ (mode->getAllKeys(), StringArray ({ "A", "C" }));
    run ("root.fx.mode.setOptions(3)");
    EXPECT_TRUE (log.anyLineContains ("EnumParameter setOption should have an object as first argument"));
    run ("root.fx.mode.addOption('D')");
    EXPECT_TRUE (log.anyLineContains ("EnumParameter addOption should at least have 2 arguments"));
    run ("root.fx.mode.removeOptions()");
    EXPECT_TRUE (mode->getAllKeys().isEmpty());
}
