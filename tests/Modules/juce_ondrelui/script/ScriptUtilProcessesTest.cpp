/*
 * Starts and ends real processes through "util" and ScriptUtilProcesses, and checks which ones are
 * affected and how text given by a script reaches them. The programs are copies of /bin/sleep and
 * a small shell script, all in the fixture's scratch folder. Starting and ending take time, so the
 * tests wait for a condition with a limit instead of checking at once. Names and parameters full
 * of shell syntax are passed in, and a file called "pwned" would appear if a shell ever ran them.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/LogCapture.h"
#include "helpers/MessageLoop.h"
#include "helpers/ObjectModelFixtures.h"
#include "helpers/TempFolder.h"

using namespace juce;
using lumivar::test::LogCapture;
using lumivar::test::ScopedMainEngine;

namespace
{
    /** "util" in an engine of its own, with a scratch folder. Programs to
        end are copies of sleep under names of this test's own, so no other
        process of the machine is touched. */
    struct UtilProcessesWorld : public ::testing::Test
    {
        // No project is set here, so the tests give launchFile absolute paths.
        void SetUp() override
        {
            ASSERT_TRUE (folder.createDirectory().wasOk());
            js.registerNativeObject ("util", ScriptUtil::getInstance()->getScriptObject().getDynamicObject());
        }

        void TearDown() override    { folder.deleteRecursively(); }

        var run (const String& code)
        {
            Result r = Result::ok();
            const var v = js.evaluate (code, &r);
            EXPECT_TRUE (r.wasOk()) << r.getErrorMessage() << " in " << code;
            return v;
        }

        /** A copy of sleep named so; started with "sleep 1000" semantics. */
        File sleeperNamed (const String& name)
        {
            // A process goes by the file name of its executable, so a renamed copy counts as a
            // program of its own.
            const File copy = folder.getChildFile (name);
            EXPECT_TRUE (File ("/bin/sleep").copyFileTo (copy));
            EXPECT_TRUE (copy.setExecutePermission (true));
            return copy;
        }

        static bool pwnedAnywhere (const File& folder)
        {
            // Looks in both places: a full path lands in the scratch folder, a bare "touch pwned"
            // in the working directory.
            return folder.getChildFile ("pwned").exists() || File::getCurrentWorkingDirectory().getChildFile ("pwned").exists();
        }

        ScopedMainEngine main;
        LogCapture log;
        JavascriptEngine js;
        File folder = lumivar::test::uniqueTempFolder ("lumivar-util-proc");
    };
}

TEST_F (UtilProcessesWorld, KillAppEndsExactlyThatName)
{
    // At most nine characters, or ten with the "x", so both names fit whole into the kernel's 15.
    const String name = "lvs" + String (Random::getSystemRandom().nextInt (1000000));
    const File sleeper = sleeperNamed (name);
    const File other = sleeperNamed (name + "x");    // a longer name that starts the same

    ChildProcess a, b, keep;
    // The sleepers last 1000 seconds, so one that ends within the 10 second waits below was ended
    // by killApp.
    ASSERT_TRUE (a.start (StringArray { sleeper.getFullPathName(), "1000" }, 0));
    ASSERT_TRUE (b.start (StringArray { sleeper.getFullPathName(), "1000" }, 0));
    ASSERT_TRUE (keep.start (StringArray { other.getFullPathName(), "1000" }, 0));
    // A new process takes a moment to show under its name. Exactly two also means that the longer
    // name is not matched.
    ASSERT_TRUE (lumivar::test::waitFor ([&] { return ScriptUtilProcesses::findProcessesNamed (name).size() == 2; }, 10000));

    EXPECT_TRUE (run ("util.killApp('" + name + "', true)").isVoid());
    // Both ended (the wait reaps them), the other name runs on.
    EXPECT_TRUE (a.waitForProcessToFinish (10000));
    EXPECT_TRUE (b.waitForProcessToFinish (10000));
    // Has to come before the next killApp, which ends this one.
    EXPECT_TRUE (keep.isRunning());
    EXPECT_FALSE (log.anyLineContains ("Problem killing app"));

    // Unforced: SIGTERM, which sleep obeys.
    EXPECT_TRUE (run ("util.killApp('" + name + "x')").isVoid());
    EXPECT_TRUE (keep.waitForProcessToFinish (10000));

    // A missing name answers false, unlike the void of the calls above.
    EXPECT_TRUE (run ("util.killApp()") == var (false));
}

TEST_F (UtilProcessesWorld, KillAppMatchesNamesLongerThanTheKernelKeeps)
{
    // "comm" holds 15 characters: the executable's own name decides.
    const String name = "lumivarsleeper" + String (Random::getSystemRandom().nextInt (1000000));
    ASSERT_GT (name.length(), 15);
    const File sleeper = sleeperNamed (name);
    // Shares the first 15 characters, fourteen letters and a digit, and differs after them, so a
    // match on the shortened name would find both processes.
    const File twin = sleeperNamed (name.substring (0, 15) + "other");

    ChildProcess target, cousin;
    ASSERT_TRUE (target.start (StringArray { sleeper.getFullPathName(), "1000" }, 0));
    ASSERT_TRUE (cousin.start (StringArray { twin.getFullPathName(), "1000" }, 0));
    ASSERT_TRUE (lumivar::test::waitFor ([&] { return ScriptUtilProcesses::findProcessesNamed (name).size() == 1; }, 10000));

    run ("util.killApp('" + name + "', 1)");
    EXPECT_TRUE (target.waitForProcessToFinish (10000));
    EXPECT_TRUE (cousin.isRunning());
    // Nothing else ends this one, and it would sleep on long after the test.
    cousin.kill();
    EXPECT_TRUE (cousin.waitForProcessToFinish (10000));
}

TEST_F (UtilProcessesWorld, KillAppNeverRunsAShell)
{
    const String pwned = folder.getChildFile ("pwned").getFullPathName();
    // The quotes differ so that the text would break out of double quotes, single quotes or none,
    // or be expanded in place.
    const StringArray names {
        "lumivar-no-such-program",
        "x\" ; touch pwned ; \"",
        "x\" ; touch " + pwned + " ; \"",
        "x' ; touch " + pwned + " ; '",
        "$(touch " + pwned + ")",
        "`touch " + pwned + "`",
        "x; touch " + pwned,
    };
    for (auto& n : names)
    {
        // Calling the function directly passes the name exactly as it stands, with no script
        // quoting in between.
        var arg (n);
        var::NativeFunctionArgs a (var(), &arg, 1);
        EXPECT_TRUE (ScriptUtilProcesses::killApp (a).isVoid());
        // The failure shows in the log, not in the answer, and the message repeats the name
        // unchanged.
        EXPECT_TRUE (log.anyLineContains ("ScriptUtil::!!Problem killing app " + n)) << n;
    }
    run ("util.killApp('x\" ; touch pwned ; \"')");
    EXPECT_FALSE (pwnedAnywhere (folder));
}

TEST_F (UtilProcessesWorld, LaunchFileGivesParametersAsWords)
{
    // A program that writes each of its arguments on a line of its own.
    const File program = folder.getChildFile ("show args.sh");
    const File out = folder.getChildFile ("args.txt");
    // The script writes to a ".part" file and renames it at the end, so the result file is
    // complete as soon as it exists, which is what the wait below looks for. The last argument
    // keeps line ends as single line feeds, which the "#!" line needs.
    ASSERT_TRUE (program.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + out.getFullPathName() + ".part\"\n"
                                          "mv \"" + out.getFullPathName() + ".part\" \"" + out.getFullPathName() + "\"\n",
                                          false, false, "\n"));
    ASSERT_TRUE (program.setExecutePermission (true));

    const String pwned = folder.getChildFile ("pwned").getFullPathName();
    // Quotes group words and are dropped, while the rest is plain text split at spaces. This gives
    // seven words: "$(touch" and the path with its ")" are two of them, and so are ";touch" and
    // the path. The space in the program's own name does not split it.
    var args[] { program.getFullPathName(), "a \"b c\" 'd e' $(touch " + pwned + ") ;touch " + pwned };
    var::NativeFunctionArgs a (var(), args, 2);
    EXPECT_TRUE ((bool) ScriptUtilProcesses::launchFile (a));
    ASSERT_TRUE (lumivar::test::waitFor ([&] { return out.existsAsFile(); }, 20000));
    EXPECT_EQ (StringArray::fromLines (out.loadFileAsString().trimEnd()),
               (StringArray { "a", "b c", "d e", "$(touch", pwned + ")", ";touch", pwned }));
    EXPECT_FALSE (pwnedAnywhere (folder));

    EXPECT_FALSE ((bool) run ("util.launchFile('" + folder.getChildFile ("missing").getFullPathName() + "')"));
    EXPECT_FALSE ((bool) run ("util.launchFile('" + folder.getFullPathName() + "')"));
    EXPECT_FALSE ((bool) run ("util.launchFile()"));
    // The three refusals above answer false without logging anything.
    EXPECT_FALSE (log.anyLineContains ("ScriptUtil::"));
}

TEST (ScriptUtilProcesses, SplitParametersKeepsQuotedWordsWhole)
{
    struct Case { const char* text; StringArray words; };
    // Quotes may open inside a word and join it, so x"a b"y is the one word "xa by". An empty pair
    // gives an empty word, while spaces alone give none, and an unclosed quote runs to the end of
    // the text.
    const Case cases[] {
        { "", {} },
        { "  a   b ", { "a", "b" } },
        { "\"a b\" c", { "a b", "c" } },
        { "x\"a b\"y 'q' \"\"", { "xa by", "q", "" } },
        { "\"unclosed word", { "unclosed word" } },
    };
    for (auto& c : cases)
        EXPECT_EQ (ScriptUtilProcesses::splitParameters (c.text), c.words) << c.text;
}
