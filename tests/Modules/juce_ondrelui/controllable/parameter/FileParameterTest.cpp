/*
 * Pins down how a FileParameter turns a chosen path into stored text, resolves that text back to a
 * file, and signals changes of the file on disk. The fixture builds a small project in a unique
 * temporary folder and makes it the main engine's file, so relative paths have a base to start
 * from. Most tests set a value, then compare the stored text, the resolved file and the
 * notifications a listener recorded. The watcher tests move file timestamps by hand and run the
 * timer callback directly or pump messages. The last two tests build their own engine or run with
 * none, to cover the watcher's lifetime and unresolved relative paths.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/MessageLoop.h"
#include "helpers/ObjectModelFixtures.h"

#include <thread>
#include <vector>
#include "helpers/TempFolder.h"

using namespace juce;
using lumivar::test::pumpMessagesFor;
using lumivar::test::pumpUntil;

namespace
{
// Keeps the text of each value notification in order, so a test can check both how often listeners
// were told and with which form of the path. Tests declare it after the parameter, so it is
// destroyed first and has to be removed as a listener before the scope ends.
struct ValueRecorder : public ParameterListener
{
    void onParameterValueChangedWithValue (Parameter*, var v) override   { values.add (v.toString()); }
    StringArray values;
};

/** A saved project in <root>/project with media/a.png inside it and
    outside/b.png beside it, the project being the main engine's file. */
struct FileParameterTest : public ::testing::Test
{
    FileParameterTest()
    {
        // Tests run in parallel processes: each needs a folder of its own.
        root = lumivar::test::uniqueTempFolder ("lumivar-fileparam");
        project = root.getChildFile ("project");
        inside = project.getChildFile ("media/a.png");
        outside = root.getChildFile ("outside/b.png");

        // File::create also makes the missing parent folders, so this line creates project/media,
        // and with it the project folder that the next files are written to.
        inside.create();
        outside.create();
        projectFile = project.getChildFile ("show.test");
        // The project file has to exist on disk before the tests rely on its folder: a project
        // file that was never saved does not serve as a base, as the base folder test shows.
        projectFile.replaceWithText ("{}");
        main.engine.setFile (projectFile);
    }

    ~FileParameterTest() override
    {
        // The destructor body runs before the members are destroyed, so the engine is still alive
        // while the folder is removed.
        root.deleteRecursively();
    }

    // A vector, so braced texts and numbers become arguments, not a raw array.
    var callScript (FileParameter& p, const char* name, std::vector<var> args = {})
    {
        auto obj = p.getScriptObject();
        // NativeFunctionArgs only refers to the object and the argument array, so both obj and
        // args must stay alive until invokeMethod has returned.
        var::NativeFunctionArgs a (obj, args.data(), (int) args.size());
        return obj.getDynamicObject()->invokeMethod (name, a);
    }

    // Declared first, so it is constructed before the paths and destroyed after them.
    lumivar::test::ScopedMainEngine main;
    File root, project, inside, outside, projectFile;
};
} // namespace

TEST_F (FileParameterTest, IsATextParameterWithTheFileWidget)
{
    FileParameter p ("Media", "", "");

    EXPECT_EQ (p.getTypeString(), "File");
    EXPECT_EQ (p.type, Controllable::STRING);
    EXPECT_EQ (p.valueHint, "string");
    EXPECT_EQ (p.widgetKind, (int) StringParameter::FILE);
    EXPECT_EQ (p.getBaseFolder(), project);

    auto names = p.getValidAttributes();
    ASSERT_GE (names.size(), 3);
    // Only the names after "suffix" are compared, which leaves the inherited attributes free to
    // change. If "suffix" were absent, fromLastOccurrenceOf would return the whole list and the
    // comparison would fail.
    EXPECT_EQ (names.joinIntoString (",").fromLastOccurrenceOf ("suffix,", false, false), "directoryMode,saveMode,autoReload");

    auto* d = p.getScriptObject().getDynamicObject();
    // Presence is checked rather than behaviour; launchFile is not called by these tests, since it
    // reaches outside the test process.
    for (auto* f : { "readFile", "writeFile", "writeBytes", "getAbsolutePath", "launchFile", "listFiles" })
        EXPECT_TRUE (d->hasMethod (f)) << f;
}

TEST_F (FileParameterTest, PathsAreStoredRelativeInsideTheProjectFolderOnly)
{
    const String outsidePath = outside.getFullPathName();
    const File missing = project.getChildFile ("missing.png");

    // One chosen text with the two force flags, the text expected in the parameter, and the file
    // that text must resolve to.
    struct Case { String chosen; bool forceAbsolute, forceRelative; String stored; File file; };
    // With project as the base, <root>/project/media/a.png becomes media/a.png, while
    // <root>/outside/b.png stays absolute unless relative is forced, which gives ../outside/b.png.
    // Backslashes are stored as forward slashes.
    const Case cases[] = {
        { inside.getFullPathName(),                false, false, "media/a.png",                inside },
        { outsidePath,                             false, false, outsidePath,                  outside },
        { outsidePath,                             false, true,  "../outside/b.png",           outside },
        { inside.getFullPathName(),                true,  false, inside.getFullPathName(),     inside },
        { "media/a.png",                           false, false, "media/a.png",                inside },
        { "media\\a.png",                          false, false, "media/a.png",                inside },
        // A missing entry is kept as chosen: there is nothing to be relative to yet.
        { missing.getFullPathName(),               false, false, missing.getFullPathName(),    missing },
        { "missing.png",                           false, false, "missing.png",                missing },
    };

    for (auto& c : cases)
    {
        FileParameter p ("Media", "", "");
        // The flags are written directly before the value is set, so the derivation happens once,
        // inside setValue, and not through the setters that re-derive an existing value.
        p.forceAbsolutePath = c.forceAbsolute;
        p.forceRelativePath = c.forceRelative;
        p.setValue (c.chosen);

        EXPECT_EQ (p.stringValue(), c.stored) << c.chosen;
        // Whatever form is stored, the resolved file must be the same one the user chose.
        EXPECT_EQ (p.getFile(), c.file) << c.chosen;
        EXPECT_EQ (p.getAbsolutePath(), c.file.getFullPathName()) << c.chosen;
        EXPECT_EQ (p.absolutePath, c.file.getFullPathName()) << c.chosen;
    }
}

TEST_F (FileParameterTest, EmptyValueGivesNoFile)
{
    FileParameter p ("Media", "", "");
    // A real path is set first so that clearing has something to forget; a stale absolute path
    // would show up in the checks below.
    p.setValue (inside.getFullPathName());
    p.setValue ("");

    EXPECT_EQ (p.getAbsolutePath(), "");
    EXPECT_EQ (p.getFile(), File());

    // Re-deriving an empty value does not bring back the earlier path.
    p.setForceRelativePath (true);
    EXPECT_EQ (p.stringValue(), "");
}

TEST_F (FileParameterTest, BaseFolderFallsBackFromCustomToProjectToWorkingDirectory)
{
    FileParameter p ("Media", "", "");

    // An existing custom folder wins over the project folder, so <root>/outside/b.png is stored as
    // plain b.png and resolves against that same folder.
    p.customBasePath = root.getChildFile ("outside").getFullPathName();
    EXPECT_EQ (p.getBaseFolder(), root.getChildFile ("outside"));
    p.setValue (outside.getFullPathName());
    EXPECT_EQ (p.stringValue(), "b.png");
    EXPECT_EQ (p.getFile(), outside);

    // A custom folder that does not exist is passed over, and the project folder is used again.
    p.customBasePath = root.getChildFile ("nowhere").getFullPathName();
    EXPECT_EQ (p.getBaseFolder(), project);

    main.engine.setFile ({});
    EXPECT_EQ (p.getBaseFolder(), File::getCurrentWorkingDirectory());

    // The folder of this project file exists but the file itself does not, and that is enough to
    // fall back to the working directory.
    main.engine.setFile (project.getChildFile ("never-saved.test"));
    EXPECT_EQ (p.getBaseFolder(), File::getCurrentWorkingDirectory());
}

TEST_F (FileParameterTest, SavingUnderAnotherFileRederivesTheRelativePath)
{
    FileParameter p ("Media", "", "");
    FileParameter absolute ("Fixed", "", "");
    // This second parameter is the control: its text must survive each change of project file
    // untouched.
    absolute.setForceAbsolutePath (true);

    p.setValue (inside.getFullPathName());
    absolute.setValue (inside.getFullPathName());
    ASSERT_EQ (p.stringValue(), "media/a.png");

    // Saved again under the same file: nothing to do.
    main.engine.notifyProjectSaved (false);
    EXPECT_EQ (p.stringValue(), "media/a.png");

    const File newProjectFile = root.getChildFile ("moved.test");
    newProjectFile.replaceWithText ("{}");
    main.engine.setFile (newProjectFile);

    // The recorder is attached after setFile, so what it holds comes from the save notification
    // alone.
    ValueRecorder recorder;
    p.addParameterListener (&recorder);
    // The base moved from <root>/project to <root>, so the same file changes from media/a.png to
    // project/media/a.png, and listeners hear that once.
    main.engine.notifyProjectSaved (true);

    EXPECT_EQ (p.stringValue(), "project/media/a.png");
    EXPECT_EQ (recorder.values, StringArray { "project/media/a.png" });
    EXPECT_EQ (p.getFile(), inside);
    EXPECT_EQ (absolute.stringValue(), inside.getFullPathName());
    p.removeParameterListener (&recorder);

    // A project folder elsewhere: the file now lies outside it.
    const File elsewhere = root.getChildFile ("elsewhere/show.test");
    elsewhere.create();
    main.engine.setFile (elsewhere);
    main.engine.notifyProjectSaved (true);
    // The base is now <root>/elsewhere, which does not contain the file. Relative is not forced
    // here, so the text becomes absolute instead of climbing with "..".
    EXPECT_EQ (p.stringValue(), inside.getFullPathName());
}

TEST_F (FileParameterTest, ForcingRederivesTheStoredForm)
{
    FileParameter p ("Media", "", "");
    p.setValue (inside.getFullPathName());
    ASSERT_EQ (p.stringValue(), "media/a.png");

    // The setter rewrites the stored text at once, without another setValue.
    p.setForceAbsolutePath (true);
    EXPECT_TRUE (p.forceAbsolutePath);
    EXPECT_FALSE (p.forceRelativePath);
    EXPECT_EQ (p.stringValue(), inside.getFullPathName());

    // The two flags exclude each other: turning one on through its setter turns the other off.
    p.setForceRelativePath (true);
    EXPECT_TRUE (p.forceRelativePath);
    EXPECT_FALSE (p.forceAbsolutePath);
    EXPECT_EQ (p.stringValue(), "media/a.png");

    p.setValue (outside.getFullPathName());
    EXPECT_EQ (p.stringValue(), "../outside/b.png");
    EXPECT_EQ (p.getFile(), outside);
}

TEST_F (FileParameterTest, ValueSetOnAnotherThreadIsResolvedOnTheMessageThread)
{
    FileParameter p ("Media", "", "");
    ValueRecorder recorder;
    p.addParameterListener (&recorder);

    std::thread worker ([&] { p.setValue (inside.getFullPathName()); });
    // Joining before any message is pumped means setValue must not wait for the message thread,
    // which is blocked here; if it did, the test would hang.
    worker.join();

    ASSERT_TRUE (pumpUntil ([&] { return recorder.values.size() > 0; }, 2000));
    EXPECT_EQ (p.stringValue(), "media/a.png");
    // Listeners hear the derived form, never the raw absolute text.
    EXPECT_EQ (recorder.values, StringArray { "media/a.png" });
    EXPECT_EQ (p.absolutePath, inside.getFullPathName());
    // Resolving also records the file's modification time, the reference that later change checks
    // compare with.
    EXPECT_EQ (p.lastModificationTime, inside.getLastModificationTime().toMilliseconds());

    p.removeParameterListener (&recorder);
}

TEST_F (FileParameterTest, WatchedFileSignalsEachModification)
{
    // JUCE counts months from 0, so this is 1 January 2020, 12:00; the last argument selects UTC,
    // which keeps the value independent of the local time zone.
    const Time t0 (2020, 0, 1, 12, 0, 0, 0, false);
    ASSERT_TRUE (inside.setLastModificationTime (t0));

    FileParameter p ("Media", "", "");
    p.setValue (inside.getFullPathName());
    EXPECT_EQ (p.lastModificationTime, t0.toMilliseconds());

    ValueRecorder recorder;
    // Attached after setValue, so the initial assignment is not among the recorded values.
    p.addParameterListener (&recorder);
    p.setAttribute ("autoReload", true);

    // Fetched without creating, so a non-null result shows that turning on autoReload made the
    // watcher.
    auto* watcher = FileCheckTimer::getInstanceWithoutCreating();
    ASSERT_NE (watcher, nullptr);
    EXPECT_TRUE (watcher->isWatching (&p));
    EXPECT_TRUE (watcher->isTimerRunning());
    EXPECT_TRUE ((bool) p.getAttribute ("autoReload"));

    // Setting the path was not itself a change: a check, made here rather
    // than waited for, finds none.
    watcher->timerCallback();
    ASSERT_TRUE (lumivar::test::drainMessages());
    EXPECT_EQ (recorder.values.size(), 0);

    // The file moves to t0 + 10 s, then t0 + 20 s, and this time the running timer has to notice.
    // The path text stays the same, yet listeners are told each time, so the i-th change leaves i
    // entries.
    for (int i = 1; i <= 2; ++i)
    {
        ASSERT_TRUE (inside.setLastModificationTime (t0 + RelativeTime::seconds (10 * i)));
        ASSERT_TRUE (pumpUntil ([&] { return recorder.values.size() == i; }, 3000)) << "change " << i;
        EXPECT_EQ (recorder.values[i - 1], "media/a.png");
        EXPECT_EQ (p.lastModificationTime, (t0 + RelativeTime::seconds (10 * i)).toMilliseconds());
    }

    // Each change is told once.
    watcher->timerCallback();
    ASSERT_TRUE (lumivar::test::drainMessages());
    EXPECT_EQ (recorder.values.size(), 2);

    // Once unwatched, the jump to t0 + 100 s goes unnoticed and the count stays at 2.
    p.setAutoReload (false);
    EXPECT_FALSE (watcher->isWatching (&p));
    ASSERT_TRUE (inside.setLastModificationTime (t0 + RelativeTime::seconds (100)));
    watcher->timerCallback();
    ASSERT_TRUE (lumivar::test::drainMessages());
    EXPECT_EQ (recorder.values.size(), 2);

    p.removeParameterListener (&recorder);
}

TEST_F (FileParameterTest, UnwatchableParametersSignalNothing)
{
    const Time t0 (2020, 0, 1, 12, 0, 0, 0, false);
    inside.setLastModificationTime (t0);

    struct Case { const char* name; std::function<void (FileParameter&)> setup; };
    // Each setup leaves the parameter in a state where a change on disk must not be signalled: a
    // file meant for saving, a disabled parameter, a folder, a path with nothing behind it, or no
    // path.
    const Case cases[] = {
        { "save mode", [&] (FileParameter& p) { p.setValue (inside.getFullPathName()); p.saveMode = true; } },
        { "disabled",  [&] (FileParameter& p) { p.setValue (inside.getFullPathName()); p.setEnabled (false); } },
        { "folder",    [&] (FileParameter& p) { p.setValue (project.getChildFile ("media").getFullPathName()); } },
        { "missing",   [&] (FileParameter& p) { p.setValue (project.getChildFile ("gone.png").getFullPathName()); } },
        { "empty",     [&] (FileParameter&)   {} },
    };

    for (auto& c : cases)
    {
        FileParameter p ("Media", "", "");
        c.setup (p);

        ValueRecorder recorder;
        p.addParameterListener (&recorder);
        inside.setLastModificationTime (t0 + RelativeTime::seconds (30));
        project.getChildFile ("media").setLastModificationTime (t0 + RelativeTime::seconds (30));
        // Calling the check directly needs neither autoReload nor the timer, so silence here comes
        // from the parameter's own conditions.
        p.checkForChange();
        EXPECT_EQ (recorder.values.size(), 0) << c.name;
        p.removeParameterListener (&recorder);
        // Back to t0, so that the next case starts from the old time and + 30 s is a real change
        // again.
        inside.setLastModificationTime (t0);
    }

    // The direct check signals a change of a plain watched file.
    FileParameter p ("Media", "", "");
    p.setValue (inside.getFullPathName());
    ValueRecorder recorder;
    p.addParameterListener (&recorder);
    // setValue already took t0 as the reference, so the first check finds no difference.
    p.checkForChange();
    EXPECT_EQ (recorder.values.size(), 0);
    inside.setLastModificationTime (t0 + RelativeTime::seconds (30));
    p.checkForChange();
    // No messages are pumped in between: on the message thread the direct check tells its
    // listeners before it returns.
    EXPECT_EQ (recorder.values, StringArray { "media/a.png" });
    p.removeParameterListener (&recorder);
}

TEST_F (FileParameterTest, WatchListFollowsTheParametersLife)
{
    auto* watcher = FileCheckTimer::getInstance();
    {
        FileParameter p ("Media", "", "");
        p.setAutoReload (true);
        // Turning it on twice is deliberate; repeating the request must leave the parameter
        // watched.
        p.setAutoReload (true);
        EXPECT_TRUE (watcher->isWatching (&p));

        // A listener deleting another watched parameter during a tick.
        auto other = std::make_unique<FileParameter> ("Other", "", "");
        other->setValue (inside.getFullPathName());
        other->setAutoReload (true);

        // Destroys the other parameter from inside a notification. It holds a reference to the
        // test's unique_ptr, so the test can see afterwards that the pointer is null.
        struct Deleter : public ParameterListener
        {
            void onParameterValueChanged (Parameter*) override   { victim.reset(); }
            std::unique_ptr<FileParameter>& victim;
            explicit Deleter (std::unique_ptr<FileParameter>& v) : victim (v) {}
        };

        // The value is set before the deleter is attached; otherwise this notification would
        // delete the other parameter before the tick even starts.
        p.setValue (outside.getFullPathName());
        Deleter deleter (other);
        p.addParameterListener (&deleter);
        // Both files get a time different from the recorded one, so both parameters have a change
        // pending in the same tick. The watcher must then cope with an entry vanishing while it
        // goes through its list.
        outside.setLastModificationTime (Time::getCurrentTime() - RelativeTime::hours (1));
        inside.setLastModificationTime (Time::getCurrentTime() - RelativeTime::hours (1));
        watcher->timerCallback();
        EXPECT_EQ (other, nullptr);
        p.removeParameterListener (&deleter);
    }

    auto q = std::make_unique<FileParameter> ("Media", "", "");
    q->setAutoReload (true);
    // Kept only as an address to look up in the watch list; after the reset it must not be
    // dereferenced.
    auto* raw = q.get();
    ASSERT_TRUE (watcher->isWatching (raw));
    q.reset();
    EXPECT_FALSE (watcher->isWatching (raw));
}

TEST_F (FileParameterTest, SavedForm)
{
    FileParameter p ("Media", "", "");
    // Forced before the value is set, so the file outside the project is stored as
    // ../outside/b.png and the saved data carries the "relative" flag.
    p.setForceRelativePath (true);
    p.directoryMode = true;
    p.setValue (outside.getFullPathName());

    auto data = p.getJSONData();
    EXPECT_EQ (data.getProperty ("value", {}).toString(), "../outside/b.png");
    EXPECT_TRUE ((bool) data.getProperty ("relative", false));
    EXPECT_FALSE (data.hasProperty ("directoryMode"));      // only with the full definition

    // Turning this off adds the definition, such as type and directoryMode, to the saved value.
    p.saveValueOnly = false;
    data = p.getJSONData();
    EXPECT_TRUE ((bool) data.getProperty ("directoryMode", false));
    EXPECT_EQ (data.getProperty ("type", {}).toString(), "File");

    // Built with defaults, so the flag and directory mode found below can only come from the
    // loaded data.
    FileParameter loaded ("Media", "", "");
    loaded.loadJSONData (data);
    EXPECT_TRUE (loaded.forceRelativePath);
    EXPECT_TRUE (loaded.directoryMode);
    EXPECT_EQ (loaded.stringValue(), "../outside/b.png");
    EXPECT_EQ (loaded.getFile(), outside);

    // Without "relative" the parameter keeps its paths as chosen from then on.
    FileParameter plain ("Media", "", "");
    // DynamicObject is reference counted; the var built around it below takes over ownership, so
    // nothing deletes it by hand.
    auto* obj = new DynamicObject();
    obj->setProperty ("value", "media/a.png");
    plain.loadJSONData (var (obj));
    EXPECT_TRUE (plain.forceAbsolutePath);
    EXPECT_FALSE (plain.forceRelativePath);
    EXPECT_EQ (plain.getFile(), inside);
    // The loaded relative text still resolved against the project, but a newly chosen path is now
    // stored in its absolute form, even inside the project folder.
    plain.setValue (inside.getFullPathName());
    EXPECT_EQ (plain.stringValue(), inside.getFullPathName());
    EXPECT_FALSE (plain.getJSONData().hasProperty ("relative"));
}

TEST_F (FileParameterTest, Attributes)
{
    FileParameter p ("Media", "", "");

    // A number is accepted for a switch but kept as a bool, which the isBool check below confirms.
    EXPECT_TRUE (p.setAttributeInternal ("directoryMode", 1));
    EXPECT_TRUE (p.setAttributeInternal ("saveMode", true));
    EXPECT_TRUE (p.directoryMode);
    EXPECT_TRUE (p.saveMode);
    EXPECT_TRUE (p.getAttribute ("directoryMode").isBool());
    EXPECT_TRUE ((bool) p.getAttribute ("saveMode"));
    EXPECT_FALSE ((bool) p.getAttribute ("autoReload"));

    // Not one of the file-specific attributes, yet still accepted, so the inherited ones have to
    // remain reachable.
    EXPECT_TRUE (p.setAttributeInternal ("prefix", "@"));
    EXPECT_EQ (p.prefix, "@");
}

TEST_F (FileParameterTest, ScriptWritesRefuseToOverwriteAndNeverLeaveHalfFiles)
{
    lumivar::test::LogCapture log;
    const File target = project.getChildFile ("notes.txt");
    target.replaceWithText ("old");

    FileParameter p ("Notes", "", "");
    p.setValue (target.getFullPathName());

    // Without any content the call fails too, but it does not count towards the two overwrite
    // messages expected below; those belong to the next two calls, with overwrite left out and
    // with 0.
    EXPECT_FALSE ((bool) callScript (p, "writeFile"));
    EXPECT_FALSE ((bool) callScript (p, "writeFile", { "new" }));
    EXPECT_FALSE ((bool) callScript (p, "writeFile", { "new", 0 }));
    EXPECT_EQ (target.loadFileAsString(), "old");
    EXPECT_EQ (log.count ("FileParameter::File already exists : notes.txt, you need to enable overwrite to replace its content."), 2)
        << lumivar::test::joined (log.getLines());

    // The second argument allows overwriting. Windows line endings are written as plain "\n".
    EXPECT_TRUE ((bool) callScript (p, "writeFile", { "line 1\r\nline 2\r\n", 1 }));
    EXPECT_EQ (target.loadFileAsString(), "line 1\nline 2\n");

    auto* obj = new DynamicObject();
    obj->setProperty ("a", 0.5);
    // An object is written as JSON text. Reading with 1 parses it back into an object, while
    // reading without an argument returns the text itself.
    EXPECT_TRUE ((bool) callScript (p, "writeFile", { var (obj), 1 }));
    EXPECT_EQ (JSON::parse (target).getProperty ("a", {}), var (0.5));
    EXPECT_EQ ((double) callScript (p, "readFile", { 1 }).getProperty ("a", {}), 0.5);
    EXPECT_TRUE (callScript (p, "readFile").toString().contains ("\"a\""));

    // A wrong kind of argument is refused before the existing file is touched.
    EXPECT_FALSE ((bool) callScript (p, "writeBytes", { "AB", 1 }));
    EXPECT_EQ (log.count ("FileParameter::!!Write bytes needs an array of bytes"), 1);
    EXPECT_EQ (JSON::parse (target).getProperty ("a", {}), var (0.5));

    // Values are cut to their low byte: 300 - 256 = 44, which is 0x2C.
    EXPECT_TRUE ((bool) callScript (p, "writeBytes", { Array<var> { 65, 66, 300 }, 1 }));
    MemoryBlock bytes;
    ASSERT_TRUE (target.loadFileAsData (bytes));
    ASSERT_EQ (bytes.getSize(), (size_t) 3);
    EXPECT_EQ ((uint8) bytes[0], 0x41);
    EXPECT_EQ ((uint8) bytes[1], 0x42);
    EXPECT_EQ ((uint8) bytes[2], 0x2C);

    // A new file needs no overwrite; no temporary file is left beside it.
    const File fresh = project.getChildFile ("fresh.txt");
    p.setValue (fresh.getFullPathName());
    EXPECT_TRUE ((bool) callScript (p, "writeFile", { "hi" }));
    EXPECT_EQ (fresh.loadFileAsString(), "hi");
    // The search does not go into subfolders, so media/a.png is not counted, and a leftover
    // temporary file would make this 4.
    EXPECT_EQ (project.getNumberOfChildFiles (File::findFiles), 3);     // show.test, notes.txt, fresh.txt
}

TEST_F (FileParameterTest, ScriptReadsAndLists)
{
    FileParameter p ("Folder", "", "");

    // With no path set, script calls give undefined rather than an empty text or array.
    EXPECT_TRUE (callScript (p, "readFile").isUndefined());
    EXPECT_TRUE (callScript (p, "listFiles").isUndefined());

    p.setValue (project.getFullPathName());
    EXPECT_EQ (callScript (p, "getAbsolutePath").toString(), project.getFullPathName());
    EXPECT_TRUE (callScript (p, "readFile").isUndefined());      // a folder is not read

    project.getChildFile (".hidden").replaceWithText ("x");

    // Without arguments the listing holds files only, hidden ones included, and does not descend
    // into media.
    EXPECT_EQ (callScript (p, "listFiles"),
               var (Array<var> { project.getChildFile (".hidden").getFullPathName(), projectFile.getFullPathName() }));
    // The first argument asks for files and the second for folders, so this returns media alone.
    EXPECT_EQ (callScript (p, "listFiles", { false, true }),
               var (Array<var> { project.getChildFile ("media").getFullPathName() }));
    // The third argument makes the search descend and the fourth is a name pattern; together they
    // find media/a.png.
    EXPECT_EQ (callScript (p, "listFiles", { true, false, true, "*.png" }),
               var (Array<var> { inside.getFullPathName() }));
    // Asking for neither files nor folders, or matching nothing, gives undefined, so a script
    // cannot count on getting an empty array.
    EXPECT_TRUE (callScript (p, "listFiles", { false, false }).isUndefined());
    EXPECT_TRUE (callScript (p, "listFiles", { true, false, false, "*.none" }).isUndefined());

    p.setValue (inside.getFullPathName());
    EXPECT_TRUE (callScript (p, "listFiles").isUndefined());
}

// The inner scope ends the parameter first and the engine after it, in reverse order of
// declaration. The watcher has to outlast the parameter's removal and be gone once the engine is.
TEST (FileParameterEngine, EngineDeletesTheWatcher)
{
    {
        lumivar::test::ScopedMainEngine main;
        FileParameter p ("Media", "", "");
        p.setAutoReload (true);
        EXPECT_NE (FileCheckTimer::getInstanceWithoutCreating(), nullptr);
    }
    EXPECT_EQ (FileCheckTimer::getInstanceWithoutCreating(), nullptr);
}

TEST (FileParameterEngine, WithoutEngineARelativePathNamesNoFile)
{
    // A precondition: an engine left over from another test would supply a base folder and change
    // the results below.
    ASSERT_EQ (Engine::mainEngine, nullptr);
    FileParameter p ("Media", "", "");

    p.setValue ("some/relative.png");
    // The text is handed back unchanged, but with no base folder it cannot name a file, so getFile
    // returns an empty File.
    EXPECT_EQ (p.getAbsolutePath(), "some/relative.png");
    EXPECT_EQ (p.getFile(), File());

    // An absolute path needs no base, so it resolves without an engine.
    p.setValue ("/tmp/x.png");
    EXPECT_EQ (p.getFile(), File ("/tmp/x.png"));
}
