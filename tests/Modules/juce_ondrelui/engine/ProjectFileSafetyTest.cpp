/*
 * Drives the engine through loads, saves and autosave ticks on real files, then judges by what is
 * left on disk: text, permissions, links, temporaries and backups. Each test, or each row of a
 * table, makes its own EngineWorld, so no open project, option or log line carries over. A refused
 * load still returns ok, so the tests look at getFile() and the log instead. Links, modes and
 * locks are set up with POSIX calls, as another program would leave them.
 */
#include <gtest/gtest.h>
#include "EngineFixture.h"
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace juce;
using lumivar::test::EngineWorld;

namespace
{
// Holds version data alone, so the text of a real save differs from it: a file still equal to this
// was not written over.
const char* const safetyValidProject = R"({"metaData":{"version":"1.0.0","versionNumber":65536}})";

// Follows links, as stat does, so it gives the mode of the file at the end. The mask drops the
// file type bits, and a file that can't be read for its mode gives 0, which no check here expects.
mode_t modeOf (const File& f)
{
    struct stat st {};
    return ::stat (f.getFullPathName().toRawUTF8(), &st) == 0 ? (st.st_mode & 07777) : (mode_t) 0;
}
} // namespace

TEST (ProjectFileSafety, HostileJSONIsRefusedWithItsLineAndTheFileKept)
{
    struct Case { const char* name; String content; const char* error; };
    // The columns follow from the text. The 401st bracket of the first row opens level 401. In the
    // second the root is level 1 and "x": takes 4 columns, so level 401 is the 400th group of 5
    // characters: 4 + 399 * 5 + 1 = 2000. In the third the number starts after 17 characters, and
    // its 20 digits exceed a 64-bit integer.
    const Case cases[] = {
        { "100,000 nested arrays", String::repeatedString ("[", 100000), "Line 1, column 401 : Nested deeper than 400 levels" },
        { "deep value inside a project", "{\"metaData\":{\"version\":\"1.0.0\"},\n\"x\":" + String::repeatedString ("{\"a\":", 500) + "1" + String::repeatedString ("}", 501),
          "Line 2, column 2000 : Nested deeper than 400 levels" },
        { "20-digit integer", "{\"metaData\":{\"version\":\"1.0.0\",\n \"versionNumber\":99999999999999999999}}", "Line 2, column 18 : Number too large" },
    };

    for (auto& c : cases)
    {
        EngineWorld world;
        const File f = world.writeFile ("hostile.vesk", c.content);
        const String before = f.loadFileAsString();

        // The result is ok even though the content is refused: the error is reported in the log
        // only.
        EXPECT_TRUE (world.engine.loadDocumentNoCheck (f).wasOk()) << c.name;
        EXPECT_TRUE (world.log.anyLineContains (String ("Engine::!!!Error reading file :\n") + c.error))
            << c.name << ": " << lumivar::test::joined (world.log.getLines());
        // The refused file does not become the current document, and the loading flag is down
        // again, so the engine is not left in the middle of a load.
        EXPECT_EQ (world.engine.getFile(), File()) << c.name;
        EXPECT_FALSE (world.engine.isLoadingFile.load()) << c.name;
        EXPECT_EQ (f.loadFileAsString(), before) << c.name;

        // The engine goes on: a sound file loads after it.
        const File good = world.writeFile ("good.vesk", safetyValidProject);
        world.engine.loadDocumentNoCheck (good);
        EXPECT_EQ (world.engine.getFile(), good) << c.name;
    }
}

TEST (ProjectFileSafety, SavesKeepLinksPermissionsAndClearStaleTemporaries)
{
    EngineWorld world;
    const File real = world.file ("shows/real.vesk");
    ASSERT_TRUE (world.engine.saveDocument (real).wasOk());
    // Set after the first save, so the next one has a mode to preserve that differs from the usual
    // default.
    ASSERT_EQ (::chmod (real.getFullPathName().toRawUTF8(), 0600), 0);

    // A link to a link to the file, as some users keep their current show.
    const File hop = world.file ("hop.vesk");
    const File link = world.file ("current.vesk");
    // The first link holds an absolute path, the second a relative one, which counts from the
    // link's own folder. The save has to resolve both kinds.
    ASSERT_EQ (::symlink (real.getFullPathName().toRawUTF8(), hop.getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink ("hop.vesk", link.getFullPathName().toRawUTF8()), 0);

    // What killed saves left behind, next to files that only look alike.
    const File folder = real.getParentDirectory();
    // A temporary's name is a dot, the project's name, _temp, eight hex digits and the project's
    // extension. Each kept name breaks this: no hex digits, another project, no leading dot,
    // another extension.
    const StringArray stale { ".real_temp1a2b3c4d.vesk", ".real_tempFFFFFFFF.vesk" };
    const StringArray kept { ".real_tempxyz.vesk", ".other_temp1a2b3c4d.vesk", "real_temp1a2b3c4d.vesk", ".real_temp1a2b.txt" };
    for (auto& n : stale)
        folder.getChildFile (n).replaceWithText ("{");
    for (auto& n : kept)
        folder.getChildFile (n).replaceWithText ("{");
    // Dated five minutes back, so they look like the remains of earlier saves, not of one still
    // going.
    for (auto& n : stale)
        folder.getChildFile (n).setLastModificationTime (Time::getCurrentTime() - RelativeTime::minutes (5));

    // A text that the first save could not hold: finding it in the real file proves that the save
    // through the links arrived there.
    auto* label = static_cast<StringParameter*> (world.engine.addControllable (new StringParameter ("Label", "", "")));
    label->setValue ("through the link");
    ASSERT_TRUE (world.engine.saveDocument (link).wasOk());

    // Renaming a temporary onto a link's path would replace the link with a plain file, so both
    // links are checked as well as the text.
    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_TRUE (hop.isSymbolicLink());
    EXPECT_TRUE (real.loadFileAsString().contains ("through the link"));
    EXPECT_EQ (modeOf (real), (mode_t) 0600);

    for (auto& n : stale)
        EXPECT_FALSE (folder.getChildFile (n).exists()) << n;
    // One of these, .real_tempxyz.vesk, also matches the pattern searched next, which is why one
    // match is expected there and not none.
    for (auto& n : kept)
        EXPECT_TRUE (folder.getChildFile (n).exists()) << n;
    // No temporary of this save remains either.
    EXPECT_EQ (folder.findChildFiles (File::findFiles, false, ".real_temp*.vesk").size(), 1);

    // A dangling link is saved through as well: its target is created.
    const File dangling = world.file ("dangling.vesk");
    // The relative target lies in the shows folder, which the first save has already created. Only
    // the file itself is missing.
    ASSERT_EQ (::symlink ("shows/new.vesk", dangling.getFullPathName().toRawUTF8()), 0);
    ASSERT_TRUE (world.engine.saveDocument (dangling).wasOk());
    EXPECT_TRUE (dangling.isSymbolicLink());
    EXPECT_TRUE (world.file ("shows/new.vesk").loadFileAsString().contains ("through the link"));
}

// What a save killed a moment ago left goes at the next load, however new;
// the temporary of a save running in another instance (which holds it
// locked until its rename) stays.
TEST (ProjectFileSafety, ALoadRemovesWhatAKilledSaveLeftButNotARunningSave)
{
    EngineWorld world;
    const File project = world.writeFile ("show.vesk", safetyValidProject);
    const File abandoned = world.file (".show_temp0badf00d.vesk");
    const File running = world.file (".show_temp1234abcd.vesk");
    ASSERT_TRUE (abandoned.replaceWithText ("{\"metaData\""));
    ASSERT_TRUE (running.replaceWithText ("{\"metaData\""));

    // A flock belongs to the open file, not to the process, so this descriptor shuts out the
    // engine's own attempts just as another instance would. O_CLOEXEC keeps a child process from
    // inheriting the descriptor and holding the lock longer.
    const int held = ::open (running.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE (held, 0);
    ASSERT_EQ (::flock (held, LOCK_EX), 0);

    ASSERT_TRUE (world.engine.loadDocumentNoCheck (project).wasOk());
    // Both files are equally new and have names of the same form: the lock alone decides which one
    // goes.
    EXPECT_FALSE (abandoned.exists());
    EXPECT_TRUE (running.exists());

    // A save of this instance leaves it too while the other holds it.
    ASSERT_TRUE (world.engine.saveDocument (project).wasOk());
    EXPECT_TRUE (running.exists());

    ::close (held);
    // Closing the only descriptor released the lock, so the same save as before now removes the
    // file.
    ASSERT_TRUE (world.engine.saveDocument (project).wasOk());
    EXPECT_FALSE (running.exists()) << "once nobody holds it, it is left over too";
}

TEST (ProjectFileSafety, ALoadWithNothingChangedWritesNoAutosave)
{
    EngineWorld world;
    const File project = world.writeFile ("show.vesk", safetyValidProject);
    const File backups = world.file ("show_autosave");

    world.engine.loadDocumentNoCheck (project);
    lumivar::test::autosaveTick (world);
    // Holds whether the backup folder is missing or merely empty.
    EXPECT_TRUE (backups.findChildFiles (File::findFiles, false).isEmpty());

    // Marks the project as changed without editing it, which is enough for the next tick to write
    // one backup.
    world.engine.changed();
    lumivar::test::autosaveTick (world);
    EXPECT_EQ (backups.findChildFiles (File::findFiles, false).size(), 1);
}

TEST (ProjectFileSafety, AFileThatLoadedWithLossesIsNeverSavedOverUnasked)
{
    // A null loss marks the row that loads whole. It is the control: the same steps must write to
    // that file.
    struct Case { const char* name; String content; const char* loss; };
    const Case cases[] = {
        { "newer version", R"({"metaData":{"version":"99.0.0"}})", "what version 99.0.0 added" },
        { "sound file", safetyValidProject, nullptr },
    };

    for (auto& c : cases)
    {
        EngineWorld world;
        // Makes a tick save to the project file itself. Without it the untouched file of the lossy
        // row would prove nothing.
        world.engine.options.autosaveCurrentFile = true;
        const File project = world.writeFile ("show.vesk", c.content);
        ASSERT_EQ (::chmod (project.getFullPathName().toRawUTF8(), 0600), 0);
        world.engine.loadDocumentNoCheck (project);
        ASSERT_EQ (world.engine.getFile(), project) << c.name;
        EXPECT_EQ (world.engine.isLossyLoad(), c.loss != nullptr) << c.name;

        // Two changes and two ticks: the lossy row must give two backups, yet log its warning only
        // once.
        world.engine.changed();
        lumivar::test::autosaveTick (world);
        world.engine.changed();
        lumivar::test::autosaveTick (world);

        // A sound file is saved at each tick, which leaves nothing to back up;
        // the backups of the other go on in their own folder.
        const auto backups = world.file ("show_autosave").findChildFiles (File::findFiles, false).size();
        if (c.loss == nullptr)
        {
            EXPECT_NE (project.loadFileAsString(), c.content) << c.name << ": autosaved as usual";
            EXPECT_EQ (backups, 0) << c.name;
            continue;
        }
        EXPECT_EQ (backups, 2) << c.name;

        // Still the very text that was loaded, after two ticks with autosave to the current file
        // switched on.
        EXPECT_EQ (project.loadFileAsString(), c.content) << c.name;
        EXPECT_EQ (world.log.count ("Engine::!!show.vesk loaded without " + String (c.loss)
                                    + ": Auto-save current file is suspended for it, and saving it first keeps the original as a _backup copy."), 1)
            << lumivar::test::joined (world.log.getLines());

        // Saved by the user: the original is kept beside it first, once.
        ASSERT_TRUE (world.engine.saveDocument (project).wasOk()) << c.name;
        // The copy holds the text from before this save, so it has to be made before the project
        // is replaced.
        EXPECT_EQ (world.file ("show_backup.vesk").loadFileAsString(), c.content) << c.name;
        EXPECT_EQ (modeOf (world.file ("show_backup.vesk")), (mode_t) 0600) << "the copy is as private as the original";
        EXPECT_EQ (modeOf (project), (mode_t) 0600);
        EXPECT_NE (project.loadFileAsString(), c.content) << c.name;
        // The file now holds what the engine holds, so nothing more can be lost by saving over it.
        // The second save therefore makes no second copy, and the count stays at one.
        EXPECT_FALSE (world.engine.isLossyLoad());
        ASSERT_TRUE (world.engine.saveDocument (project).wasOk()) << c.name;
        EXPECT_EQ (world.folder.findChildFiles (File::findFiles, false, "show_backup*").size(), 1);
    }
}

// The writer writes nothing its reader refuses: data nested past the reader's
// bound fails the write and leaves the file it would replace; data at the
// bound is written and reads back.
TEST (ProjectFileSafety, DataNestedPastTheReadersBoundIsNeverWritten)
{
    EngineWorld world;
    // Builds arrays inside one another: one level is an empty array, and each turn wraps it once
    // more, so nested (3) gives [[[]]]. The loop starts at 1 because the innermost array already
    // counts.
    auto nested = [] (int levels)
    {
        var v = Array<var>();
        for (int i = 1; i < levels; ++i)
            v = Array<var> { v };
        return v;
    };

    const File f = world.writeFile ("kept.vesk", safetyValidProject);
    // One level past the bound, 401, to test the limit exactly.
    const auto refused = ProjectFileWriter::writeJSON (f, nested (SafeJSON::maxDepth + 1), false);
    EXPECT_FALSE (refused.wasWritten());
    EXPECT_TRUE (refused.error.contains ("deeper than the 400 levels")) << refused.error;
    // The refusal comes before the file is replaced: its former text is intact.
    EXPECT_EQ (f.loadFileAsString(), safetyValidProject);

    // Exactly 400 levels pass, over the same file. Reading the text back and measuring its depth
    // shows that writer and reader count levels alike.
    ASSERT_TRUE (ProjectFileWriter::writeJSON (f, nested (SafeJSON::maxDepth), false).wasWritten());
    var back;
    EXPECT_TRUE (SafeJSON::parse (f.loadFileAsString(), back).wasOk());
    EXPECT_EQ (SafeJSON::depthOf (back), SafeJSON::maxDepth);
}
