/*
 * Checks the methods a container offers to scripts by running JavaScript against a live container
 * and then looking at the C++ objects. In the fixture, run() refreshes the engine's script object,
 * evaluates the code and returns its value, while member() fetches the resulting parameter by
 * type. Bad arguments are mostly reported in the log or by an undefined result rather than as a
 * script error, so the tests read the captured log too.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/ObjectModelFixtures.h"

using namespace juce;
using lumivar::test::LogCapture;
using lumivar::test::ScopedMainEngine;

namespace
{
    /** A container "show" under the main engine, seen by a script as root.show. */
    struct ContainerScriptWorld : public ::testing::Test
    {
        // show is a member of the fixture, so TearDown() has to take it out of the engine before
        // the members are destroyed.
        void SetUp() override
        {
            main.engine.addChildContainer (&show);
            js.registerNativeObject ("root", main.engine.getScriptObject().getDynamicObject());
        }

        void TearDown() override
        {
            show.clear();
            main.engine.removeChildContainer (&show);
        }

        var run (const String& code)
        {
            // Refreshing before each evaluation lets the script see what earlier calls or C++ code
            // added, removed or renamed.
            main.engine.updateScriptObject();
            Result r = Result::ok();
            const var v = js.evaluate (code, &r);
            // The function returns a value, so a fatal ASSERT cannot be used here. A script error
            // marks the test as failed and the test goes on.
            EXPECT_TRUE (r.wasOk()) << r.getErrorMessage() << " in " << code;
            return v;
        }

        // Gives nullptr both when the name is absent and when the parameter is of another type, so
        // a test for nullptr covers either case.
        template <typename T>
        T* member (const String& name)     { return dynamic_cast<T*> (show.getControllableByName (name, true)); }

        // Members are destroyed in reverse order: the script engine goes first, then the
        // container, and the main engine last, so the script engine lets go of its objects while
        // they still exist.
        ScopedMainEngine main;
        LogCapture log;
        ControllableContainer show { "Show" };
        JavascriptEngine js;
    };
}

TEST (ContainerScriptInterface, MethodsInTheirOrder)
{
    ControllableContainer cc ("Any");
    const StringArray expected { "getChild", "getParent", "setName", "setCollapsed", "select", "addTrigger", "addBoolParameter",
                                 "addIntParameter", "addFloatParameter", "addStringParameter", "addEnumParameter", "addTargetParameter",
                                 "addPoint2DParameter", "addPoint3DParameter", "addColorParameter", "addFileParameter", "addContainer",
                                 "addAutomation", "removeContainer", "removeParameter", "clear", "getContainers", "getControllables",
                                 "getControlAddress", "getScriptControlAdress", "getJSONData", "loadJSONData" };
    StringArray methods;
    // Properties keep the order in which they were set, so the comparison fixes the order of the
    // methods as well as their names. The identity test "is" is left out of the list.
    for (auto& p : cc.getScriptObject().getDynamicObject()->getProperties())
        if (p.value.isMethod() && p.name.toString() != "is")
            methods.add (p.name.toString());
    EXPECT_EQ (methods, expected);
}

TEST_F (ContainerScriptWorld, AddingParametersAndTriggers)
{
    run ("root.show.addFloatParameter('Speed', '', 0.5, 0, 1.5)");
    auto* speed = member<FloatParameter> ("Speed");
    ASSERT_NE (speed, nullptr);
    EXPECT_FLOAT_EQ (speed->floatValue(), 0.5f);
    // 1.5 has an exact float form, so it can be compared without a tolerance.
    EXPECT_EQ (speed->getRangeVar()[1], var (1.5));
    EXPECT_EQ (speed->valueHint, "float");
    EXPECT_TRUE (speed->customizable);

    // The same name gives back what is there, whatever the kind asked.
    EXPECT_TRUE ((bool) run ("root.show.addBoolParameter('Speed', '', true).is(root.show.speed)"));
    // The Boolean request returned the existing float parameter and added nothing beside it.
    EXPECT_EQ (show.controllables.size(), 1);

    run ("root.show.addIntParameter('Count', '', 3)");
    // Without limits in the call, the range is the pair of markers for no minimum and no maximum.
    EXPECT_EQ (member<IntParameter> ("Count")->getRangeVar(), var (Array<var> { Parameter::noMinimum, Parameter::noMaximum }));

    run ("root.show.addEnumParameter('Mode', '', 'A', 1, 'B', 2, 'C')");
    auto* mode = member<EnumParameter> ("Mode");
    ASSERT_NE (mode, nullptr);
    // Options are read as pairs of key and value. 'C' has no value and is dropped, and the first
    // key becomes the current one.
    EXPECT_EQ (mode->getAllKeys(), StringArray ({ "A", "B" }));
    EXPECT_EQ (mode->getValueKey(), "A");

    run ("root.show.addTargetParameter('Link', '', 1)");
    EXPECT_EQ (member<TargetParameter> ("Link")->targetType, (int) TargetParameter::CONTAINER);
    run ("root.show.addFileParameter('Folder', '', 1)");
    EXPECT_TRUE (member<FileParameter> ("Folder")->directoryMode);

    run ("root.show.addTrigger('Go')");
    // One argument is too few, so no trigger is made. The script itself still runs without error;
    // the refusal appears only in the log.
    EXPECT_EQ (member<Trigger> ("Go"), nullptr);
    EXPECT_TRUE (log.anyLineContains ("Error, function takes at least 2 arguments, got 1"));
    EXPECT_TRUE (log.anyLineContains (" > When trying to add : Go"));
}

TEST_F (ContainerScriptWorld, ColoursOfAddColorParameter)
{
    struct Case { String call; std::array<float, 4> rgba; };
    // The integer 16711935 is 0x00FF00FF, read as red, green, blue, alpha: 0, 1, 0, 1. An array or
    // list that is too short gets 0 for missing colours and 1 for alpha. Components are limited to
    // 0..1, so 2 becomes 1 and -1 becomes 0.
    const Case cases[] {
        { "'C1', '', 16711935", { 0.0f, 1.0f, 0.0f, 1.0f } },
        { "'C2', '', [0.2]", { 0.2f, 0.0f, 0.0f, 1.0f } },
        { "'C3', '', 2, 0.5, -1", { 1.0f, 0.5f, 0.0f, 1.0f } },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.call);
        run ("root.show.addColorParameter(" + c.call + ")");
        // The parameter's name is the text between the first pair of quotes in the call, such as
        // C1.
        auto* p = member<ColorParameter> (c.call.fromFirstOccurrenceOf ("'", false, false).upToFirstOccurrenceOf ("'", false, false));
        ASSERT_NE (p, nullptr);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR ((float) p->value[i], c.rgba[(size_t) i], 1e-3) << i;
    }

    run ("root.show.addColorParameter('Bad', '', 'red')");
    EXPECT_EQ (member<ColorParameter> ("Bad"), nullptr);
    EXPECT_TRUE (log.anyLineContains ("addColorParameter needs a colour"));
}

TEST_F (ContainerScriptWorld, WalkingAndNaming)
{
    auto* a = new ControllableContainer ("A");
    auto* b = new ControllableContainer ("B");
    show.addChildContainer (a, true);
    a->addChildContainer (b, true);
    // run() updates the engine's script object only; a is updated here after b was put under it,
    // before scripts walk to root.show.a.b.
    a->updateScriptObject();

    EXPECT_TRUE ((bool) run ("root.show.getChild('a/b').is(root.show.a.b)"));
    EXPECT_TRUE (run ("root.show.getChild('nowhere')").isVoid());
    EXPECT_TRUE (log.anyLineContains ("Child not found from script nowhere"));

    // 0 and no argument both mean one level up, and 2 means two levels. Going above the root gives
    // an undefined value.
    EXPECT_TRUE ((bool) run ("root.show.a.b.getParent(0).is(root.show.a)"));
    EXPECT_TRUE ((bool) run ("root.show.a.b.getParent().is(root.show.a)"));
    EXPECT_TRUE ((bool) run ("root.show.a.b.getParent(2).is(root.show)"));
    EXPECT_TRUE (run ("root.getParent()").isVoid());

    // The script address starts at root and uses dots. The control address uses slashes and leaves
    // out the container it is relative to; with no argument it starts below the engine.
    EXPECT_EQ (run ("root.show.a.b.getScriptControlAdress()").toString(), "root.show.a.b");
    EXPECT_EQ (run ("root.show.a.b.getControlAddress(root.show)").toString(), "/a/b");
    EXPECT_EQ (run ("root.show.a.b.getControlAddress()").toString(), "/show/a/b");

    run ("root.show.a.setName('Alpha', 'al')");
    EXPECT_EQ (a->niceName, "Alpha");
    EXPECT_EQ (a->shortName, "al");
    // Leaving out the second argument does not keep the earlier short name "al"; it is made again
    // from the full name.
    run ("root.show.a.setName('Alpha')");
    EXPECT_EQ (a->shortName, "alpha");

    run ("root.show.setCollapsed(1)");
    EXPECT_TRUE (show.editorIsCollapsed);

    // Only direct children are listed: a counts, b inside it does not.
    EXPECT_EQ (run ("root.show.getContainers().length"), var (1));
}

TEST_F (ContainerScriptWorld, RemovingAndClearing)
{
    run ("root.show.addContainer('Group')");
    // As with parameters, asking for an existing name returns the container already there.
    EXPECT_TRUE ((bool) run ("root.show.addContainer('Group').is(root.show.group)"));
    EXPECT_EQ (show.controllableContainers.size(), 1);
    EXPECT_TRUE (show.saveAndLoadRecursiveData);
    run ("root.show.addTrigger('Go', '')");
    run ("root.show.addBoolParameter('On', '', false)");

    EXPECT_EQ (run ("root.show.getControllables().length"), var (2));
    // The first flag asks for parameters, the second for triggers. (0, 1) therefore finds Go
    // alone, and (1, 0) starts with On.
    EXPECT_EQ (run ("root.show.getControllables(0, 1).length"), var (1));
    EXPECT_EQ (run ("root.show.getControllables(1, 0)[0].name").toString(), "on");

    // The first flag of clear() covers containers, the second parameters and triggers. With 0
    // alone the second stays on, so Group survives while Go and On are removed.
    run ("root.show.clear(0)");
    EXPECT_EQ (show.controllables.size(), 0);
    EXPECT_EQ (show.controllableContainers.size(), 1);
    run ("root.show.clear(1, 0)");
    EXPECT_EQ (show.controllableContainers.size(), 0);

    run ("root.show.addFloatParameter('Level', '', 0.5, 0, 1)");
    run ("root.show.removeParameter('Level')");
    EXPECT_EQ (show.controllables.size(), 0);
    run ("root.show.addContainer('Group')");
    run ("root.show.removeContainer('Group')");
    EXPECT_EQ (show.controllableContainers.size(), 0);
}

TEST_F (ContainerScriptWorld, SavedForm)
{
    run ("root.show.addFloatParameter('Level', '', 0.5, 0, 1)");
    member<FloatParameter> ("Level")->setValue (0.7);
    const var data = run ("root.show.getJSONData()");
    EXPECT_TRUE (data.isObject());
    // The value is changed after saving, so that reading 0.7 below proves the load restored it.
    member<FloatParameter> ("Level")->setValue (0.9);
    // The saved data is written into the script as an object literal, on one line.
    EXPECT_TRUE ((bool) run ("root.show.loadJSONData(" + JSON::toString (data, true) + ")"));
    EXPECT_FLOAT_EQ (member<FloatParameter> ("Level")->floatValue(), 0.7f);
    EXPECT_FALSE ((bool) run ("root.show.loadJSONData()"));
}

// A script object of the wrong class names nothing.
TEST_F (ContainerScriptWorld, ObjectsOfTheWrongClassAreRefused)
{
    run ("root.show.addFloatParameter('Level', '', 0.5, 0, 1)");
    // A parameter is no container to be relative to, so the argument is ignored and the full
    // address comes back.
    EXPECT_EQ (run ("root.show.getControlAddress(root.show.level)").toString(), "/show");
    // Calling the borrowed method through o makes o its "this": here a parameter's object, and
    // next a plain object whose _ptr is just a number.
    EXPECT_TRUE (run ("(function(){ var o = root.show.level; o.gc = root.show.getChild; return o.gc('x'); })()").isVoid());
    EXPECT_TRUE (run ("(function(){ var o = { _ptr: 123 }; o.gc = root.show.getChild; return o.gc('x'); })()").isVoid());
    // A real container logs this message for an unknown child, so its absence shows that both
    // calls stopped before any lookup.
    EXPECT_FALSE (log.anyLineContains ("Child not found from script x"));
}
