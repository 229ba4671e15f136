/*
 * Tests the application from two sides. The first tests call its static helpers for start-up
 * flags, the multiple-instance rule and the preferences location. The rest start the real program
 * headless with a private home and runtime folder, wait for known lines in its output, send it a
 * signal and then examine its exit code, preferences and files. Those waits set the order: a
 * signal is sent only after the program has reported the state under test, and preferences are
 * read once the program that writes them has ended.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>

#include "../../../helpers/ProcessRunner.h"

#include <csignal>
#include <fstream>
#include "helpers/TestPaths.h"

using namespace juce;
using lumivar::test::ProcessRunner;

TEST (OndrelApplication, CommandLineFlagsFollowTheArgumentRule)
{
    using Flags = OndrelApplication::StartupFlags;
    struct Case { const char* line; bool headless, forceGL, forceNoGL, afterCrash, reset; };
    // An option takes the words after it as arguments until a new option starts, but its first
    // word is taken whatever it looks like. In "-forceGL -forceNoGL" the second word is thus an
    // argument and sets no flag, while "-forceNoGL x -forceGL y" gives both options a word of
    // their own and sets both.
    const Case cases[] = {
        { "-headless", true, false, false, false, false },
        // An option swallows the next word, even another option.
        { "-headless -forceGL", true, false, false, false, false },
        { "-forceGL -forceNoGL", false, true, false, false, false },
        { "-forceNoGL x -forceGL y", false, true, true, false, false },
        { "-c \"/a b/show.vesk\" -headless", true, false, false, true, false },
        { "-r x -c /a/show.vesk", false, false, false, true, true },
        { "-Headless", false, false, false, false, false },   // compared exactly
        { "/a/show.vesk", false, false, false, false, false },
    };

    for (auto& c : cases)
    {
        const Flags f = OndrelApplication::readStartupFlags (parseCommandLine (c.line));
        EXPECT_EQ (f.headless, c.headless) << c.line;
        EXPECT_EQ (f.forceGL, c.forceGL) << c.line;
        EXPECT_EQ (f.forceNoGL, c.forceNoGL) << c.line;
        EXPECT_EQ (f.afterCrash, c.afterCrash) << c.line;
        EXPECT_EQ (f.resetPreferences, c.reset) << c.line;
    }
}

TEST (OndrelApplication, MultipleInstancesFollowTheStoredSettingUnlessRestartedAfterACrash)
{
    const String allowed = R"({"containers":{"startupAndUpdate":{"parameters":[{"controlAddress":"/allowMultipleInstances","value":true}]}}})";
    const String refused = R"({"containers":{"startupAndUpdate":{"parameters":[{"controlAddress":"/allowMultipleInstances","value":false}]}}})";

    struct Case { const char* line; String stored; bool expected; };
    // Missing or unreadable settings count as "not allowed". A line with -c overrules even a
    // stored refusal, so a restart after a crash is not turned away.
    const Case cases[] = {
        { "-headless ", allowed, true },
        { "-headless ", refused, false },
        { "-headless ", "", false },
        { "-headless ", "{ broken", false },
        { "-c /a/show_recovered.vesk ", refused, true },
        { "-c /a/show_recovered.vesk ", "", true },
    };

    for (auto& c : cases)
        EXPECT_EQ (OndrelApplication::allowsMultipleInstances (c.line, c.stored), c.expected) << c.line << c.stored;
}

TEST (OndrelApplication, PreferencesLiveInTheUsersDotFolder)
{
    const auto options = OndrelApplication::makePreferencesOptions ("Lumivar");
    EXPECT_EQ (options.getDefaultFile(), File ("~/.Lumivar/Lumivar.settings"));
    EXPECT_EQ (options.storageFormat, PropertiesFile::storeAsXML);
    EXPECT_FALSE (options.ignoreCaseOfKeyNames);
    // Changes are written with a delay of 3 seconds, which is why the helper below that prepares a
    // preferences file calls save() itself.
    EXPECT_EQ (options.millisecondsBeforeSaving, 3000);
}

//==============================================================================
// The real program, run headless in a private home and runtime folder.
namespace
{
    // Private surroundings for the real program, created and removed with the object. Programs
    // started from one ConsoleRun share its preferences and runtime folder and so can find each
    // other, while separate objects keep runs apart.
    struct ConsoleRun
    {
        ConsoleRun()
        {
            home = File::createTempFile ("home");
            home.createDirectory();
            runtime = home.getChildFile ("run");
            runtime.createDirectory();
            showFolder = home.getChildFile ("shows");
            showFolder.createDirectory();
        }

        ~ConsoleRun()   { lumivar::test::removeFolder (home); }

        // Home, runtime and configuration all point into the private folder, and the empty display
        // variables leave the program no screen to connect to.
        StringArray env() const
        {
            return { "HOME=" + home.getFullPathName(), "XDG_RUNTIME_DIR=" + runtime.getFullPathName(),
                     "XDG_CONFIG_HOME=" + home.getChildFile ("config").getFullPathName(), "DISPLAY=", "WAYLAND_DISPLAY=" };
        }

        File preferences() const    { return home.getChildFile (".Lumivar/Lumivar.settings"); }

        File writeShow (const String& name)
        {
            const File f = showFolder.getChildFile (name);
            f.replaceWithText (R"({ "metaData": { "version": "1.0.1b99", "versionNumber": 65537 } })");
            return f;
        }

        // Must run before the program starts. The ASSERT inside ends only this helper, not the
        // calling test, and it is the reason the function returns void.
        void storeGlobalSettings (const String& json)
        {
            PropertiesFile prefs (preferences(), OndrelApplication::makePreferencesOptions ("Lumivar"));
            prefs.setValue ("globalSettings", json);
            ASSERT_TRUE (prefs.save());
        }

        // Opens the file anew on each call, so it sees what the program last wrote. Call it after
        // the program has ended, as saving is delayed.
        String storedValue (const String& key)
        {
            PropertiesFile prefs (preferences(), OndrelApplication::makePreferencesOptions ("Lumivar"));
            return prefs.getValue (key);
        }

        // Puts the program path in front as argument 0. The list is taken by value so that the
        // caller's copy stays as it was.
        bool start (ProcessRunner& p, StringArray args)
        {
            args.insert (0, LUMIVAR_APP_PATH);
            return p.start (args, env());
        }

        File home, runtime, showFolder;
    };

    const String allowMultiple = R"({"containers":{"startupAndUpdate":{"parameters":[{"controlAddress":"/allowMultipleInstances","value":true}]}}})";
}

TEST (OndrelApplicationRun, QuitSignalsSavePreferencesAndExitZero)
{
    for (int sig : { SIGINT, SIGTERM })
    {
        ConsoleRun run;
        // A font size of 21 differs from the default of 14, so finding it after the run shows that
        // the settings were both loaded and kept.
        run.storeGlobalSettings (R"({"containers":{"interface":{"parameters":[{"controlAddress":"/fontSize","value":21}]}}})");
        const File show = run.writeShow ("show.vesk");

        ProcessRunner app;
        ASSERT_TRUE (run.start (app, { "-f", show.getFullPathName(), "-headless" }));
        ASSERT_TRUE (app.waitForOutput ("started (headless)", 20000)) << app.getOutput();
        ASSERT_TRUE (app.sendSignal (sig));
        // Exit code 0 means the signal led to an orderly shutdown. Both signals are tried, each
        // with a fresh home.
        EXPECT_EQ (app.waitForExit (20000), 0) << sig << "\n" << app.getOutput();
        EXPECT_TRUE (app.getOutput().contains ("Shut down"));

        const var stored = JSON::parse (run.storedValue ("globalSettings"));
        ASSERT_TRUE (stored.isObject()) << run.storedValue ("globalSettings");
        EXPECT_TRUE (JSON::toString (stored).contains ("\"value\": 21")) << JSON::toString (stored);
        EXPECT_FALSE (stored["containers"].hasProperty ("launchArguments"));
        // Headless: no window keys.
        EXPECT_TRUE (run.storedValue ("windowX").isEmpty());
        // Both keys are read as empty when absent, so this checks that a headless run did not
        // write them.
        EXPECT_TRUE (run.storedValue ("lastVersion").isEmpty());
        // The opened show is remembered.
        EXPECT_TRUE (run.storedValue ("recentFiles").contains (show.getFullPathName()));
    }
}

TEST (OndrelApplicationRun, ASegfaultLeavesTheRecoveredProjectAndTheTrace)
{
    // A crash right after a load recovers the project as loaded; after a
    // refused file, the (empty) project that replaced it, never that file;
    // without a file, the new project.
    struct Case { const char* text; bool recoversTheFile; };
    // The second text is valid JSON but an array, so it can be parsed and still not be loaded as a
    // project. The null entry starts the program without a file.
    const Case cases[] = {
        { R"({ "metaData": { "version": "1.0.1b99", "versionNumber": 65537 } })", true },
        { R"([ "not", "a", "project" ])", false },
        { nullptr, false },
    };

    for (auto& c : cases)
    {
        ConsoleRun run;
        run.storeGlobalSettings (allowMultiple);
        const File show = run.showFolder.getChildFile ("show.vesk");
        if (c.text != nullptr)
        {
            ASSERT_TRUE (show.replaceWithText (c.text));
        }

        ProcessRunner app;
        ASSERT_TRUE (run.start (app, c.text != nullptr ? StringArray { "-f", show.getFullPathName(), "-headless" } : StringArray { "-headless" }));
        ASSERT_TRUE (app.waitForOutput ("started (headless)", 20000)) << app.getOutput();
        // The completed load published the project for a crash before logging this.
        ASSERT_TRUE (app.waitForOutput ("Session loaded", 20000)) << app.getOutput();
        ASSERT_TRUE (app.sendSignal (SIGSEGV));
        app.waitForExit (20000);
        EXPECT_TRUE (app.exitedFromSignal()) << app.getOutput();

        // With a loaded show the recovered file goes next to it, with "_recovered" added to the
        // name. Otherwise it goes to the documents folder of the private home. The trace is
        // expected in the same folder as the recovered file.
        const File recovered = c.recoversTheFile ? run.showFolder.getChildFile ("show_recovered.vesk")
                                                 : run.home.getChildFile ("Documents/Lumivar/recovered_session.vesk");
        const File trace = recovered.getParentDirectory().getChildFile ("crashlog.txt");
        const String text = c.text != nullptr ? c.text : "";
        ASSERT_TRUE (recovered.existsAsFile()) << text << "\n" << app.getOutput();
        EXPECT_TRUE (JSON::parse (recovered).hasProperty ("metaData")) << recovered.loadFileAsString();
        // Covers both directions: the recovered text must equal the show exactly in the first case
        // and must differ from it in the other two. Without a file the text is empty, and a
        // recovered project is not.
        EXPECT_EQ (recovered.loadFileAsString() == text, c.recoversTheFile) << recovered.loadFileAsString();
        ASSERT_TRUE (trace.existsAsFile());
        EXPECT_TRUE (trace.loadFileAsString().contains ("SIGSEGV"));
        // The show itself is untouched.
        if (c.text != nullptr)
        {
            EXPECT_EQ (show.loadFileAsString(), text);
        }
    }
}

TEST (OndrelApplicationRun, ASecondInstanceHandsItsFileToTheFirst)
{
    ConsoleRun run;
    const File show = run.writeShow ("second.vesk");

    ProcessRunner first;
    // Started without a file, so the entry found in the recent files at the end can come only from
    // the handover.
    ASSERT_TRUE (run.start (first, { "-headless" }));
    ASSERT_TRUE (first.waitForOutput ("started (headless)", 20000)) << first.getOutput();

    ProcessRunner second;
    ASSERT_TRUE (run.start (second, { "-f", show.getFullPathName(), "-headless" }));
    // Nothing signals the second program: it has to end by itself, and with success.
    EXPECT_EQ (second.waitForExit (20000), 0) << second.getOutput();
    EXPECT_TRUE (second.getOutput().contains ("Handed over to the running instance")) << second.getOutput();
    EXPECT_FALSE (second.getOutput().contains ("started (headless)"));

    EXPECT_TRUE (first.waitForOutput ("Another instance started with", 10000)) << first.getOutput();
    ASSERT_TRUE (first.sendSignal (SIGTERM));
    // The first instance must be finished before its preferences are read below.
    EXPECT_EQ (first.waitForExit (20000), 0) << first.getOutput();
    // The first one opened the handed file.
    EXPECT_TRUE (run.storedValue ("recentFiles").contains (show.getFullPathName())) << first.getOutput();
}

TEST (OndrelApplicationRun, AllowMultipleInstancesRunsTheSecondAlone)
{
    ConsoleRun run;
    run.storeGlobalSettings (allowMultiple);

    ProcessRunner first, second;
    ASSERT_TRUE (run.start (first, { "-headless" }));
    // The second program starts only once the first is up, otherwise the two could not meet and
    // the test would show nothing.
    ASSERT_TRUE (first.waitForOutput ("started (headless)", 20000)) << first.getOutput();
    ASSERT_TRUE (run.start (second, { "-headless" }));
    EXPECT_TRUE (second.waitForOutput ("started (headless)", 20000)) << second.getOutput();

    for (auto* p : { &first, &second })
    {
        ASSERT_TRUE (p->sendSignal (SIGINT));
        EXPECT_EQ (p->waitForExit (20000), 0) << p->getOutput();
    }
}

TEST (OndrelApplicationRun, HostileFilesAndPreferencesLogAnErrorAndTheConsoleRunsOn)
{
    // The default for the last member lets most of the rows leave it out.
    struct Case { const char* name; String show; String globalSettings; bool missing, folder; String expected; bool setAside; String preferencesText = {}; };
    const String deep = String::repeatedString ("[", 100000);
    // The columns follow from the limit of 400 levels. In the bare array the 401st bracket stands
    // in column 401. In the global settings the object is level 1 and its first 14 characters come
    // before the brackets, so the 400th bracket, in column 14 + 400 = 414, opens level 401.
    const Case cases[] = {
        { "100,000 nested arrays", deep, {}, false, false, "Line 1, column 401 : Nested deeper than 400 levels", false },
        { "20-digit integer", R"({"metaData":{"version":"1.0.0","versionNumber":12345678901234567890}})", {}, false, false, "Number too large", false },
        { "nonexistent file", {}, {}, true, false, " not found.", false },
        { "a folder", {}, {}, false, true, " not found.", false },
        { "deep global settings", {}, "{\"containers\":" + deep + "}", false, false, "The preferences file was damaged (globalSettings : Line 1, column 414", true },
        { "deep XML", {}, {}, false, false, "The preferences file was damaged (XML nested deeper than 400 levels)", true,
          "<?xml version=\"1.0\"?>\n<PROPERTIES>" + String::repeatedString ("<VALUE name=\"a/b\" val='x>y'>", 100000) },
        { "not XML", {}, {}, false, false, "The preferences file was damaged (not a readable XML file)", true, "{[[[[" },
    };

    for (auto& c : cases)
    {
        ConsoleRun run;
        // Two ways to damage the preferences: the first writes a proper file whose stored JSON
        // text is too deep, the second replaces the file itself with bad text.
        if (c.globalSettings.isNotEmpty())
            run.storeGlobalSettings (c.globalSettings);
        if (c.preferencesText.isNotEmpty())
        {
            run.preferences().getParentDirectory().createDirectory();
            ASSERT_TRUE (run.preferences().replaceWithText (c.preferencesText));
        }

        // An option without arguments comes last.
        StringArray args;
        // Not created here, so in the "missing" case the path is passed on without a file behind
        // it.
        File target = run.showFolder.getChildFile ("show.vesk");
        if (c.show.isNotEmpty())
            target.replaceWithText (c.show);
        if (c.folder)
            target = run.showFolder;
        if (c.show.isNotEmpty() || c.missing || c.folder)
            args.addArray ({ "-f", target.getFullPathName() });
        args.add ("-headless");

        ProcessRunner app;
        ASSERT_TRUE (run.start (app, args)) << c.name;
        // Starting up is required in each case, whatever the input. The error may be logged later
        // than this line, hence the separate wait below.
        ASSERT_TRUE (app.waitForOutput ("started (headless)", 30000)) << c.name << "\n" << app.getOutput();
        EXPECT_TRUE (app.waitForOutput (c.expected, 10000)) << c.name << "\n" << app.getOutput();
        if (c.missing || c.folder)
        {
            EXPECT_TRUE (app.getOutput().contains ("File : " + target.getFullPathName() + " not found.")) << c.name;
        }
        ASSERT_TRUE (app.sendSignal (SIGINT));
        EXPECT_EQ (app.waitForExit (20000), 0) << c.name << "\n" << app.getOutput();

        // A show that could not be loaded must still be on disk unchanged after the program has
        // shut down.
        if (c.show.isNotEmpty())
        {
            EXPECT_EQ (target.loadFileAsString(), c.show) << c.name;
        }

        // Checked in both directions: the copy has to exist after damage to the preferences, and
        // must not appear when just the show was bad.
        const File aside = run.preferences().getSiblingFile ("Lumivar.settings.damaged");
        EXPECT_EQ (aside.existsAsFile(), c.setAside) << c.name;
        if (c.setAside)
        {
            // The damaged file itself, kept for a look.
            const String marker = c.preferencesText.isNotEmpty() ? c.preferencesText.substring (0, 5) : String ("[[[[");
            EXPECT_TRUE (aside.loadFileAsString().contains (marker)) << c.name;
        }
    }
}

TEST (OndrelApplicationRun, AFilePathIsTakenAsTheSystemGaveIt)
{
    // These names would change if the arguments were joined into one line and split again at white
    // space and quotes: the tab, the line break, the quotes and the double space must arrive as
    // they are.
    for (const char* name : { "tab\there.vesk", "new\nline.vesk", "say \"cheese\".vesk", "two  spaces.vesk" })
    {
        ConsoleRun run;
        const File show = run.writeShow (name);

        ProcessRunner app;
        ASSERT_TRUE (run.start (app, { "-f", show.getFullPathName(), "-headless" }));
        ASSERT_TRUE (app.waitForOutput ("started (headless)", 30000)) << app.getOutput();
        EXPECT_TRUE (app.getOutput().contains ("Session loaded")) << name << "\n" << app.getOutput();
        EXPECT_FALSE (app.getOutput().contains ("not found")) << name << "\n" << app.getOutput();
        ASSERT_TRUE (app.sendSignal (SIGTERM));
        EXPECT_EQ (app.waitForExit (20000), 0) << app.getOutput();
        EXPECT_TRUE (run.storedValue ("recentFiles").contains (show.getFullPathName())) << name;
    }
}

TEST (OndrelApplicationRun, ACrashRestartKeepsTheExactPathAndHeadless)
{
    ConsoleRun run;
    // With "Recover" as the action the program starts itself again after the crash, in place of
    // ending with the recovered file alone.
    run.storeGlobalSettings (R"({"containers":{"saveAndLoad":{"parameters":[{"controlAddress":"/actionOnCrash","value":"Recover"}]}}})");
    const File show = run.writeShow ("odd\tname.vesk");

    ProcessRunner app;
    ASSERT_TRUE (run.start (app, { "-f", show.getFullPathName(), "-headless" }));
    ASSERT_TRUE (app.waitForOutput ("started (headless)", 20000)) << app.getOutput();
    // The recovery state is published before the load says it is done.
    ASSERT_TRUE (app.waitForOutput ("Session loaded", 20000)) << app.getOutput();
    ASSERT_TRUE (app.sendSignal (SIGSEGV));
    ASSERT_TRUE (app.waitForOutput ("CrashHandler: restarting", 20000)) << app.getOutput();

    // The restart is a new process, found by its arguments in /proc.
    const File recovered = run.showFolder.getChildFile ("odd\tname_recovered.vesk");
    // Reads the arguments of a running process as a list. Splitting at NUL keeps a tab or space
    // inside one argument, and a process that has gone gives an empty list.
    auto argumentsOf = [] (const File& procEntry)
    {
        // NUL-separated, as the system holds them; /proc files tell no size.
        std::ifstream in (procEntry.getChildFile ("cmdline").getFullPathName().toStdString(), std::ios::binary);
        StringArray argv;
        for (std::string word; std::getline (in, word, '\0');)
            argv.add (String::fromUTF8 (word.c_str()));
        return argv;
    };

    StringArray argv;
    pid_t restarted = -1;
    // Up to 500 rounds with pauses of 20 ms, so about 10 seconds at least before giving up.
    for (int tries = 0; tries < 500 && restarted < 0; ++tries)
    {
        for (auto& entry : File ("/proc").findChildFiles (File::findDirectories, false))
        {
            const auto a = argumentsOf (entry);
            // The first program was started with -f, so -c singles out the restarted one, and the
            // private folder in its arguments rules out other runs of the same program. The size
            // check comes first, as there must be a program, an option and a path.
            if (a.size() > 2 && a[0] == String (LUMIVAR_APP_PATH) && a.contains ("-c") && a.joinIntoString (" ").contains (run.showFolder.getFullPathName()))
            {
                argv = a;
                // Process folders in /proc are named after their process id.
                restarted = (pid_t) entry.getFileName().getIntValue();
            }
        }
        if (restarted < 0)
            Thread::sleep (20);
    }
    ASSERT_GT (restarted, 0) << app.getOutput();
    // Joined with a bar so that the borders between arguments show: exactly four, with the tab
    // still inside the path and -headless carried over.
    EXPECT_EQ (argv.joinIntoString ("|"), String (LUMIVAR_APP_PATH) + "|-c|" + recovered.getFullPathName() + "|-headless");

    ::kill (restarted, SIGTERM);
    // The runner was given the first process, so the end of the restarted one is watched through
    // /proc, for about 20 seconds at least. A process that has ended but is not yet reaped still
    // has its folder, with an empty argument list, so that counts as finished too. The wait comes
    // before the private home is removed.
    for (int tries = 0; tries < 1000 && File ("/proc/" + String (restarted) + "/cmdline").exists() && argumentsOf (File ("/proc/" + String (restarted))).size() > 0; ++tries)
        Thread::sleep (20);
    app.waitForExit (20000);
}
