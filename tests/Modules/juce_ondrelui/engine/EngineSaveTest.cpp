/*
 * Saves documents through the engine and compares what lands on disk, what listeners hear and how
 * the changed flag stands afterwards. Helpers read a saved file back as top-level JSON keys or as
 * raw bytes, and UnwritableFolder makes a folder refuse new files so that a save there fails. The
 * failure test relies on scopes: each obstacle lasts only for its own block, so the final save
 * runs with both gone. Events are cleared before the steps whose notices are examined.
 */
#include <gtest/gtest.h>
#include "EngineFixture.h"
#include "helpers/FileSizeLimit.h"
#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace juce;
using lumivar::test::EngineWorld;
using lumivar::test::FileSizeLimit;

namespace
{
// Returns the keys in the order the file holds them, which the order checks depend on. A file that
// does not parse to an object gives an empty list.
StringArray topLevelKeys (const File& f)
{
    StringArray keys;
    const var parsed = JSON::parse (f);
    if (auto* o = parsed.getDynamicObject())
        for (auto& p : o->getProperties())
            keys.add (p.name.toString());
    return keys;
}

MemoryBlock bytesOf (const File& f)
{
    MemoryBlock m;
    f.loadFileAsData (m);
    return m;
}

/** Makes a folder refuse new files for its lifetime: the immutable flag when
    running as root (who ignores permissions), read-only permissions otherwise. */
struct UnwritableFolder
{
    explicit UnwritableFolder (const File& f) : folder (f)
    {
        if (geteuid() == 0)
            active = setImmutable (true);
        else
            active = folder.setReadOnly (true, false);

        // Only trust it when a file really cannot be made there.
        active = active && ! folder.getChildFile ("probe").create().wasOk();
    }

    // Has to run before the EngineWorld is destroyed, because that deletes the scratch folder
    // recursively and could not empty a folder that is still locked.
    ~UnwritableFolder()
    {
        if (geteuid() == 0)
            setImmutable (false);
        else
            folder.setReadOnly (false, false);
    }

    bool setImmutable (bool on)
    {
        const int fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        // The set call replaces the whole flag word, so the present flags are read first and only
        // the immutable bit is altered. If reading fails, ok is false and the && below skips the
        // write, so flags that were never read are not stored.
        bool ok = ::ioctl (fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ok && ::ioctl (fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close (fd);
        return ok;
    }

    File folder;
    // Tells the test whether the lock really took hold; a failure to save proves something only
    // when this is true.
    bool active = false;
};

} // namespace

TEST (EngineSave, SavedProjectLoadsBackToTheSameJSON)
{
    EngineWorld world;
    auto* level = static_cast<FloatParameter*> (world.engine.addControllable (new FloatParameter ("Level", "", 0.0, 0.0, 1.0)));
    auto* label = static_cast<StringParameter*> (world.engine.addControllable (new StringParameter ("Label", "", "")));
    level->setValue (0.25f);
    label->setValue ("Front \"wash\"\nline two");
    ProjectSettings::getInstance()->fullScreenOnStartup->setValue (true);

    const File first = world.file ("show.vesk");
    ASSERT_TRUE (world.engine.saveDocument (first).wasOk());
    EXPECT_FALSE (world.engine.hasChangedSinceSaved());

    // Both values are moved away from what was saved, so the matches after the load can come only
    // from the file.
    level->setValue (0.9f);
    label->setValue ("changed");
    ASSERT_TRUE (world.engine.loadDocumentNoCheck (first).wasOk());
    EXPECT_FLOAT_EQ (level->floatValue(), 0.25f);
    EXPECT_EQ (label->stringValue(), "Front \"wash\"\nline two");
    EXPECT_TRUE (ProjectSettings::getInstance()->fullScreenOnStartup->boolValue());

    const File second = world.file ("again.vesk");
    ASSERT_TRUE (world.engine.saveDocument (second).wasOk());
    // Saving the reloaded state must give the same text, which also catches values that load but
    // are written differently the second time.
    EXPECT_EQ (first.loadFileAsString(), second.loadFileAsString());

    // Framework keys in their order; empty managers write nothing.
    const auto keys = topLevelKeys (first);
    EXPECT_EQ (keys[0], "metaData");
    EXPECT_TRUE (keys.contains ("projectSettings"));
    EXPECT_LT (keys.indexOf ("metaData"), keys.indexOf ("projectSettings"));
    EXPECT_FALSE (keys.contains ("dashboardManager"));
    EXPECT_FALSE (keys.contains ("parrots"));
    EXPECT_FALSE (keys.contains ("layout"));

    const var meta = JSON::parse (first)["metaData"];
    EXPECT_EQ (meta["version"].toString(), "1.0.1b99");
    // For 1.0.1 this is 1 * 65536 + 0 * 256 + 1 = 65537; the "b99" suffix adds nothing to the
    // number.
    EXPECT_EQ ((int) meta["versionNumber"], 65537);

    // Compressed by default: one line.
    EXPECT_FALSE (first.loadFileAsString().trim().containsChar ('\n'));
    world.engine.options.compressFile = false;
    world.engine.saveDocument (second);
    EXPECT_TRUE (second.loadFileAsString().trim().containsChar ('\n'));
    // Both files are parsed and printed again in one form, so line breaks and spacing drop out and
    // only the content is compared.
    EXPECT_EQ (JSON::toString (JSON::parse (first)), JSON::toString (JSON::parse (second)));
}

TEST (EngineSave, LayoutOnlyWhenTheProjectAsksForIt)
{
    EngineWorld world;
    var layout (new DynamicObject());
    layout.getDynamicObject()->setProperty ("mainLayout", "panels");
    // Puts a known layout on screen first, so the save has one to write.
    ShapeShifterManager::getInstance()->loadLayout (layout);

    const File f = world.file ("show.vesk");
    world.engine.saveDocument (f);
    EXPECT_EQ (topLevelKeys (f).strings.getLast(), "layout");

    ProjectSettings::getInstance()->saveLayoutInFile->setValue (false);
    world.engine.saveDocument (f);
    EXPECT_FALSE (topLevelKeys (f).contains ("layout"));

    // A file without a layout keeps the one on screen.
    world.engine.loadDocumentNoCheck (f);
    // The comparison is made on JSON text, because two separate objects with equal content would
    // not compare equal as vars.
    EXPECT_EQ (JSON::toString (ShapeShifterManager::getInstance()->getCurrentLayout()), JSON::toString (layout));
}

TEST (EngineSave, SaveAsNewFileFlagAndRecentFiles)
{
    EngineWorld world;
    const File a = world.file ("a.vesk");

    world.events.clear();
    world.engine.saveDocument (a);
    world.engine.saveDocument (a);
    world.engine.saveDocument (world.file ("b.vesk"));
    // A save counts as new when the target differs from the current file: a is new, a again is
    // not, b is new.
    EXPECT_EQ (lumivar::test::joined (world.events), "saved new | saved | saved new");

    for (int i = 0; i < 12; ++i)
        world.engine.saveDocument (world.file ("p" + String (i) + ".vesk"));
    // p5 is already among the files saved by the loop. Saving it again must move it to the front,
    // ahead of p11, instead of listing it twice.
    world.engine.saveDocument (world.file ("p5.vesk"));

    StringArray recent;
    // The preference holds one path per line, newest first.
    recent.addLines (world.prefs.getValue ("recentFiles"));
    recent.removeEmptyStrings();
    EXPECT_EQ (recent.size(), Engine::maxRecentFiles);
    EXPECT_EQ (recent[0], world.file ("p5.vesk").getFullPathName());
    EXPECT_EQ (recent[1], world.file ("p11.vesk").getFullPathName());
    StringArray unique (recent);
    unique.removeDuplicates (false);
    EXPECT_EQ (unique.size(), recent.size());
    EXPECT_EQ (world.engine.getLastDocumentOpened(), world.file ("p5.vesk"));
}

TEST (EngineSave, FailedSavesKeepTheOldFileByteForByte)
{
    EngineWorld world;
    auto* label = static_cast<StringParameter*> (world.engine.addControllable (new StringParameter ("Label", "", "")));
    label->setValue ("old");

    // The project gets a subfolder of its own, so that locking it leaves the rest of the scratch
    // folder alone and the file count taken after a failure covers nothing else.
    const File project = world.file ("show/show.vesk");
    ASSERT_TRUE (world.engine.saveDocument (project).wasOk());
    const MemoryBlock oldBytes = bytesOf (project);

    // The new content is larger than the size limit below.
    label->setValue (String::repeatedString ("new content ", 2000));
    // Raises the changed flag at once instead of waiting for the watch to notice the new value.
    world.engine.changed();
    ASSERT_TRUE (world.engine.hasChangedSinceSaved());

    // Checks shared by both failures: the old bytes stay, the document still counts as changed,
    // and no "saved" event is sent. The count of one file shows that no partly written or
    // temporary file is left beside the project.
    auto expectFailureKeptOldFile = [&] (const Result& r, const char* what)
    {
        EXPECT_TRUE (r.failed()) << what;
        EXPECT_EQ (bytesOf (project), oldBytes) << what;
        EXPECT_TRUE (world.engine.hasChangedSinceSaved()) << what;
        EXPECT_FALSE (world.events.contains ("saved")) << what;
        EXPECT_TRUE (world.log.anyLineContains ("Engine::!!!Error saving document, please try again")) << what;
        EXPECT_FALSE (world.log.anyLineContains ("File saved.")) << what;
        EXPECT_EQ (project.getParentDirectory().findChildFiles (File::findFiles, false, "*", File::FollowSymlinks::no).size(), 1) << what;
    };

    {
        UnwritableFolder readOnly (project.getParentDirectory());
        if (readOnly.active)
        {
            world.events.clear();
            expectFailureKeptOldFile (world.engine.saveDocument (project), "read-only folder");
        }
        else
        {
            // A machine where the folder cannot be locked fails the test, so the case is never
            // skipped unnoticed.
            ADD_FAILURE() << "could not make a folder unwritable here";
        }
    }

    {
        // The label alone is 12 * 2000 = 24000 characters, far over 4096, so the write breaks off
        // partway, unlike in the locked folder, where no new file can be made.
        FileSizeLimit fullDisk (4096);
        world.events.clear();
        const auto r = world.engine.saveDocument (project);
        expectFailureKeptOldFile (r, "full disk");
        EXPECT_TRUE (r.getErrorMessage().startsWith ("Could not save the file : ")) << r.getErrorMessage();
    }

    // With room again the same save goes through.
    EXPECT_TRUE (world.engine.saveDocument (project).wasOk());
    EXPECT_TRUE (project.loadFileAsString().contains ("new content"));
    EXPECT_FALSE (world.engine.hasChangedSinceSaved());
}

TEST (EngineSave, ClearMakesAnUnsavedChangedSession)
{
    EngineWorld world;
    world.engine.saveDocument (world.file ("show.vesk"));
    world.engine.clear();
    world.engine.setFile (File());
    EXPECT_EQ (world.engine.getDocumentTitle(), "New unsaved session");
    // Clearing by hand leaves the session marked as changed, whereas createNewSession below ends
    // with the mark down.
    EXPECT_TRUE (world.engine.hasChangedSinceSaved());
    EXPECT_TRUE (world.engine.lastFileAbsolutePath.isEmpty());

    world.events.clear();
    world.engine.createNewSession();
    // Here the clear comes before "start" and happens once; loading a file sends "start" first.
    EXPECT_EQ (lumivar::test::joined (world.events), "cleared | start | end | loaded");
    EXPECT_FALSE (world.engine.hasChangedSinceSaved());
    EXPECT_FALSE (world.engine.isLoadingFile.load());
}
