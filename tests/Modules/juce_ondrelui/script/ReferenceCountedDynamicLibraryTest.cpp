/*
 * Calls a real native library through the script-side util object and checks what calls, unloads
 * and refused arguments give back to the script. SetUp registers "util" and "paths" in a bare
 * JavascriptEngine, exec and run feed it script text, and the captured log is searched afterwards.
 * Variables declared by one exec stay in that engine, so later run calls of the same test can use
 * them. A refusal comes back as void or false with a "!!!" log line, not as a script error, which
 * is why run can expect an ok result for refused calls too.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/LogCapture.h"
#include "helpers/ObjectModelFixtures.h"

using namespace juce;
using lumivar::test::LogCapture;
using lumivar::test::ScopedMainEngine;

namespace
{
    /** "util" in an engine of its own, with the test tree's native library. */
    struct UtilLibraryWorld : public ::testing::Test
    {
        void SetUp() override
        {
            // A fatal failure in SetUp makes googletest skip the test body, so a library that was
            // not built shows up as this one line.
            ASSERT_TRUE (File (LUMIVAR_SCRIPT_TEST_LIBRARY).existsAsFile());
            js.registerNativeObject ("util", ScriptUtil::getInstance()->getScriptObject().getDynamicObject());
            // The engine holds the object by reference count, so there is no delete. Handing the
            // path over as a property spares quoting it inside script text.
            auto* paths = new DynamicObject();
            paths->setProperty ("library", String (LUMIVAR_SCRIPT_TEST_LIBRARY));
            js.registerNativeObject ("paths", paths);
        }

        void exec (const String& code)
        {
            const Result r = js.execute (code);
            EXPECT_TRUE (r.wasOk()) << r.getErrorMessage() << " in " << code;
        }

        var run (const String& code)
        {
            Result r = Result::ok();
            const var v = js.evaluate (code, &r);
            EXPECT_TRUE (r.wasOk()) << r.getErrorMessage() << " in " << code;
            return v;
        }

        // Members are destroyed in reverse order: the engine goes first and lets go of its script
        // values while the log and the main engine still exist.
        ScopedMainEngine main;
        LogCapture log;
        JavascriptEngine js;
    };

    const String libraryNotFound = "Make sure that your function is exported and enclosed in a extern\"C\" scope.";
}

TEST_F (UtilLibraryWorld, CallsExportedFunctionsWithTheScriptsValues)
{
    exec ("var lib = util.loadDynamicLibrary(paths.library);"
         "var describe = util.findFunctionInDynamicLibrary(lib, 'scriptUtilTestDescribe');"
         "var sum = util.findFunctionInDynamicLibrary(lib, 'scriptUtilTestSum');");
    EXPECT_TRUE (log.anyLineContains ("ScriptUtil::Dynamic library loaded: " + String (LUMIVAR_SCRIPT_TEST_LIBRARY)));

    // Five arguments of five kinds go over. Reading args[3].four back shows that the nested object
    // arrived with its content, not just as a count.
    EXPECT_EQ ((int) run ("describe(1, 'two', [3], { four: 4 }, 5.5).count"), 5);
    EXPECT_EQ (run ("describe(1, 'two', [3], { four: 4 }, 5.5).args[3].four"), var (4));
    EXPECT_EQ (run ("describe().text").toString(), "from native");
    EXPECT_TRUE ((bool) run ("describe().pooled"));
    EXPECT_TRUE (log.anyLineContains ("ScriptUtilTestLibrary::described 5"));
    EXPECT_EQ ((double) run ("sum(1, 2, 3.5)"), 6.5);

    // After the unload the found function refuses to run, as often as asked.
    EXPECT_TRUE (run ("util.unloadDynamicLibrary(lib)").isVoid());
    // The script variable sum outlives the library's code, so the call has to be stopped before it
    // reaches the old address.
    EXPECT_TRUE (run ("sum(1, 2)").isVoid());
    EXPECT_TRUE (log.anyLineContains ("ScriptUtil::!!!Call failed: dynamic library " + String (LUMIVAR_SCRIPT_TEST_LIBRARY) + " was unloaded."));
    // A closed library object is still accepted as an argument; the lookup in it fails with the
    // message an unknown name gets.
    EXPECT_TRUE (run ("util.findFunctionInDynamicLibrary(lib, 'scriptUtilTestSum')").isVoid());
    EXPECT_TRUE (log.anyLineContains ("ScriptUtil::!!!Find function in dynamic library failed: scriptUtilTestSum not found.\n" + libraryNotFound));

    run ("util.unloadDynamicLibrary(lib)");
    int unloads = 0;
    for (auto& l : log.getLines())
        unloads += l.contains ("Dynamic library unloaded: ") ? 1 : 0;
    // The log is counted per unload call, not per open library: the second call on the same closed
    // object logs again, so 1 + 1 = 2.
    EXPECT_EQ (unloads, 2);
}

TEST_F (UtilLibraryWorld, AFoundFunctionHoldsItsLibrary)
{
    // The script drops its library object: the function keeps it open.
    exec ("var sum = util.findFunctionInDynamicLibrary(util.loadDynamicLibrary(paths.library), 'scriptUtilTestSum');");
    // The library object was just a temporary argument here, so after the exec no script variable
    // refers to it.
    EXPECT_EQ ((double) run ("sum(2, 2)"), 4.0);

    // Two loads are two objects: one closed leaves the other working.
    exec ("var a = util.loadDynamicLibrary(paths.library), b = util.loadDynamicLibrary(paths.library);"
         "var sumB = util.findFunctionInDynamicLibrary(b, 'scriptUtilTestSum');"
         "util.unloadDynamicLibrary(a);");
    EXPECT_EQ ((double) run ("sumB(1, 1)"), 2.0);
}

TEST_F (UtilLibraryWorld, RefusesWrongArguments)
{
    // falseResult tells the two kinds of refusal apart: unloading answers false, loading and
    // finding answer void.
    struct Case { const char* code; const char* message; bool falseResult; };
    const Case cases[] {
        { "util.loadDynamicLibrary(3)", "Load dynamic library failed: it requires a string argument.", false },
        { "util.loadDynamicLibrary()", "Load dynamic library failed: it requires a string argument.", false },
        { "util.loadDynamicLibrary('/nowhere/libnothing.so')", "Load dynamic library failed: could not open /nowhere/libnothing.so", false },
        { "util.unloadDynamicLibrary('text')", "Unload dynamic library failed: it requires a library object argument.", true },
        { "util.unloadDynamicLibrary({})", "Unload dynamic library failed: it requires a library object argument.", true },
        { "util.findFunctionInDynamicLibrary(util.loadDynamicLibrary(paths.library), 3)",
          "Find function in dynamic library failed: it requires a library object and a function name arguments.", false },
        { "util.findFunctionInDynamicLibrary({}, 'f')",
          "Find function in dynamic library failed: it requires a library object and a function name arguments.", false },
        { "util.findFunctionInDynamicLibrary(util.loadDynamicLibrary(paths.library), 'noSuchFunction')",
          "Find function in dynamic library failed: noSuchFunction not found.", false },
    };
    for (auto& c : cases)
    {
        const var v = run (c.code);
        EXPECT_TRUE (c.falseResult ? v == var (false) : v.isVoid()) << c.code;
        EXPECT_TRUE (log.anyLineContains (String ("ScriptUtil::!!!") + c.message)) << c.code;
    }
    // The library object is no script object: no properties to list.
    EXPECT_TRUE (run ("util.getObjectProperties(util.loadDynamicLibrary(paths.library))").isVoid());
}
