#include <gtest/gtest.h>
#include "ManagerFixtures.h"
#include "Modules/juce_ondrelui/engine/EngineFixture.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    const String deepRefusal = "it would nest the project deeper than the 400 levels a project file can be opened with";

    /** A show under the main engine with a list and a parameter, and a script
        engine that sees it as "root". */
    struct ScriptDataWorld : public ::testing::Test
    {
        void SetUp() override
        {
            world.engine.addChildContainer (&show);
            show.addChildContainer (&things);
            show.saveAndLoadRecursiveData = true;
            level = new FloatParameter ("Level", "", 0.0, 0.0, 1.0);
            show.addControllable (level);
            for (int i = 0; i < 2; ++i)
                things.addItem (nullptr, var(), false)->value->setValue (i + 1);
            js.registerNativeObject ("root", world.engine.getScriptObject().getDynamicObject());
        }

        void TearDown() override
        {
            show.clear();
            world.engine.removeChildContainer (&show);
            UndoMaster::getInstance()->clearUndoHistory();
        }

        var run (const String& code)
        {
            world.engine.updateScriptObject();
            Result r = Result::ok();
            const var v = js.evaluate (code, &r);
            EXPECT_TRUE (r.wasOk()) << r.getErrorMessage();
            return v;
        }

        void exec (const String& code)
        {
            world.engine.updateScriptObject();
            const auto r = js.execute (code);
            EXPECT_TRUE (r.wasOk()) << r.getErrorMessage();
        }

        String savedForm()     { return JSON::toString (show.getJSONData()); }

        EngineWorld world;
        ControllableContainer show { "Show" };
        ThingManager things;
        FloatParameter* level = nullptr;
        JavascriptEngine js;
    };
}

// Data a script makes can hold itself, or nest deeper than any stack: a walk
// of it that recursed overflowed the stack and killed the console. Each
// script entry that takes data refuses it first, with one line saying why,
// and changes nothing.
TEST_F (ScriptDataWorld, EveryEntryRefusesDataThatHoldsItselfOrNestsPastTheBound)
{
    // Each undone by the script afterwards: a cycle is never freed, and a
    // chain would be freed by JUCE's own recursion, link by link here.
    struct Shape { const char* what; const char* make; String why; const char* undo; };
    const Shape shapes[] = {
        { "an object holding itself", "var o = {}; o.items = []; o.self = o;", SavedDepth::holdsItself, "o.self = 0;" },
        { "a list holding its object", "var o = {}; o.items = [o];", SavedDepth::holdsItself, "o.items = 0;" },
        { "a chain 45,000 deep", "var o = {}; for (var i = 0; i < 45000; i++) o = {c: o};", deepRefusal,
          "while (o.c) { var n = o.c; o.c = 0; o = n; }" },
        { "forty levels each holding the next twice", "var o = {items: []}; for (var i = 0; i < 40; i++) o = {a: o, b: o};",
          SafeJSON::repeatsItsParts, "" },
    };
    struct Entry { const char* what; const char* call; const char* refusal; };
    const Entry entries[] = {
        { "a list's load", "root.show.things.loadJSONData(o)", "Things::!!Nothing loaded: " },
        { "a container's load", "root.show.loadJSONData(o)", "Show::!!Nothing loaded: " },
        { "a parameter's load", "root.show.level.loadJSONData(o)", "Level::!!Nothing loaded: " },
        { "a list's add", "root.show.things.addItem('Thing', o)", "Things::!!Not added: " },
    };

    const auto before = savedForm();
    for (auto& shape : shapes)
    {
        exec (shape.make);
        for (auto& entry : entries)
        {
            SCOPED_TRACE (String (shape.what) + ", " + entry.what);
            world.log.clear();
            const var result = run (entry.call);
            EXPECT_FALSE (result.isObject() || (bool) result);
            EXPECT_EQ (world.log.getLines().size(), 1) << joined (world.log.getLines());
            EXPECT_TRUE (world.log.anyLineContains (entry.refusal + shape.why)) << joined (world.log.getLines());
            EXPECT_EQ (savedForm(), before);
        }
        exec (String (shape.undo) + " o = 0;");
    }
}

// Data that shares its parts without holding itself is a tree like any
// other: each part is walked once, and it loads.
TEST_F (ScriptDataWorld, SharedPartsAreWalkedOnceAndLoad)
{
    // Ten levels of two references to one object: 1,024 paths, 11 objects.
    exec ("var v = {}; for (var i = 0; i < 10; i++) v = {a: v, b: v};");
    exec ("var form = {items: [{value: 1}, {value: 2}, {value: 3}], extra: v};");
    const auto shape = SafeJSON::shapeOf (js.getRootObjectProperties()["form"]);
    EXPECT_FALSE (shape.holdsItself);
    EXPECT_FALSE (shape.repeatsItsPartsTooOften());
    EXPECT_EQ (shape.depth, 12);
    EXPECT_EQ (shape.parts, 1 + 1 + 3 + 11);
    EXPECT_EQ (shape.written, 1 + 1 + 3 + 2047);

    world.log.clear();
    EXPECT_TRUE ((bool) run ("root.show.things.loadJSONData(form)")) << joined (world.log.getLines());
    EXPECT_EQ (things.items.size(), 3);
}

// The saved form's depth as the scan of written text counts it, also where
// one part is held twice.
TEST (SafeJSONShape, DepthAsTheTextCountsIt)
{
    struct Case { const char* json; int depth; };
    const Case cases[] = {
        { "1", 0 }, { "\"x\"", 0 }, { "{}", 1 }, { "[]", 1 }, { "[[], {}]", 2 },
        { "{\"a\": {\"b\": [1, [2]]}}", 4 }, { "[{\"a\": []}, [[[]]]]", 4 },
    };
    for (auto& c : cases)
    {
        const var v = JSON::parse (c.json);
        EXPECT_EQ (SafeJSON::shapeOf (v).depth, c.depth) << c.json;
        EXPECT_FALSE (SafeJSON::shapeOf (v).holdsItself) << c.json;
        EXPECT_EQ (SafeJSON::depthOf (v), c.depth) << c.json;
    }

    var inner = JSON::parse ("{\"x\": [[]]}");
    var twice (new DynamicObject());
    twice.getDynamicObject()->setProperty ("a", inner);
    twice.getDynamicObject()->setProperty ("b", Array<var> { inner, inner });
    const auto shared = SafeJSON::shapeOf (twice);
    EXPECT_EQ (shared.depth, 5);
    EXPECT_EQ (shared.parts, 5);
    EXPECT_EQ (shared.written, 11);

    // Past the bound the walk stops: one more than it looked at.
    var chain (new DynamicObject());
    for (int i = 0; i < 1000; ++i)
    {
        var next (new DynamicObject());
        next.getDynamicObject()->setProperty ("c", chain);
        chain = next;
    }
    EXPECT_EQ (SafeJSON::depthOf (chain, 50), 51);
    EXPECT_EQ (SafeJSON::depthOf (chain), SafeJSON::maxDepth + 1);
    // Freed a link at a time: the chain's own destructor would recurse.
    while (auto* o = chain.getDynamicObject())
    {
        var next = o->getProperty ("c");
        o->removeProperty ("c");
        chain = next;
    }

    var selfHolding (new DynamicObject());
    selfHolding.getDynamicObject()->setProperty ("self", selfHolding);
    EXPECT_TRUE (SafeJSON::shapeOf (selfHolding).holdsItself);
    EXPECT_EQ (SafeJSON::depthOf (selfHolding, 7), 8);
    selfHolding.getDynamicObject()->removeProperty ("self");
}
