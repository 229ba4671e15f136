/*
 * Covers layouts as files: which one is opened at start, when the session is written, how saving
 * and loading deal with failures, and how the files in the folder become menu items and commands.
 * LayoutWorld points the manager at a temporary folder, and the tests put small layouts there
 * whose only tab tells which file was loaded. The files have to be in place before the manager is
 * asked to start or load, and what it shows or wrote is read back afterwards. Deleting the manager
 * is itself a step under test, since that is when the session is saved.
 */
#include <gtest/gtest.h>
#include "Modules/juce_ondrelui/ui/shapeshifter/ShapeShifterTestContent.h"
#include "helpers/LogCapture.h"
#include "helpers/TempFolder.h"

using namespace juce;
using lumivar::test::LogCapture;
using lumivar::test::PanelWorld;

namespace
{
    // A root column with one panel and one tab. The name is pasted into the JSON as it is, so it
    // must hold no quote or backslash.
    String layoutWith (const String& tab)
    {
        return R"({ "mainLayout": { "type": 1, "width": 800, "height": 600, "direction": 2, "shifters": [
            { "type": 0, "width": 800, "height": 600, "currentContent": ")" + tab + R"(", "tabs": [ { "name": ")" + tab + R"(" } ] } ] },
            "windows": null })";
    }

    /** A panel world whose layouts live in a temporary folder. */
    struct LayoutWorld : public PanelWorld
    {
        // The base class has already made the manager and the member initialiser the folder's
        // path. Names, folder and extension are set before a test loads anything, since layouts
        // refer to contents by name.
        LayoutWorld()
        {
            folder.createDirectory();
            for (auto* n : { "Builtin", "UserDefault", "Session", "Other" })
                registerContent (n);
            manager->layoutExtension = "lumivarlayout";
            manager->layoutFolder = folder;
            manager->defaultLayoutText = layoutWith ("Builtin");
            manager->rootContainer.setSize (800, 600);
        }

        // Runs before the base class is destroyed, so the files are gone before the panel world is
        // taken down.
        ~LayoutWorld()      { folder.deleteRecursively(); }

        File file (const String& name) const    { return folder.getChildFile (name + ".lumivarlayout"); }

        /** The current content of the first panel, or "" with none. */
        String shown() const
        {
            // A panel without a current content also gives "", so this alone does not tell the two
            // apart.
            auto* first = manager->openPanels.getFirst();
            return first != nullptr && first->currentContent != nullptr ? first->currentContent->contentName : String();
        }

        // Only a path until the constructor creates the directory.
        File folder { lumivar::test::uniqueTempFolder ("lumivar-layouts") };
    };
}

// Each case sets up the files a previous run could have left, starts once, and checks three
// things: the layout shown, the default file afterwards, and whether a warning was logged.
TEST (ShapeShifterLayoutFiles, StartRuleByVersionAndFilesPresent)
{
    struct Case
    {
        const char* what;
        bool sameVersion, withWindow;
        // An empty string is not the same as null: the file then exists with nothing in it, like
        // one cut off while being written.
        const char* lastSession;   // null: no file
        const char* userDefault;
        const char* shown;
        const char* defaultAfter;  // the content of default afterwards; null: no file
        bool warns;
    };
    // A changed version shows the built-in layout even when a session exists, but leaves an
    // existing default alone. With the same version the order is session, default, built-in. Where
    // no default exists, one is written from the built-in layout, except without a window.
    const Case cases[] = {
        { "first start", false, true, nullptr, nullptr, "Builtin", "Builtin", false },
        { "new version keeps the user's default", false, true, "Session", "UserDefault", "Builtin", "UserDefault", false },
        { "same version restores the session", true, true, "Session", "UserDefault", "Session", "UserDefault", false },
        { "same version without a session: the default", true, true, nullptr, "UserDefault", "UserDefault", "UserDefault", false },
        { "same version, nothing: the built-in one", true, true, nullptr, nullptr, "Builtin", "Builtin", false },
        { "a truncated session falls back on the default", true, true, "", "UserDefault", "UserDefault", "UserDefault", true },
        { "an empty session and no default: the built-in one", true, true, "", nullptr, "Builtin", "Builtin", true },
        { "headless opens and writes nothing", false, false, nullptr, nullptr, "", nullptr, false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        LayoutWorld world;
        world.withWindow = c.withWindow;
        // layoutWith would turn an empty name into a valid layout with an unnamed tab, so the
        // empty file is written separately.
        if (c.lastSession != nullptr)
            world.file ("_lastSession").replaceWithText (String (c.lastSession).isEmpty() ? String() : layoutWith (c.lastSession));
        if (c.userDefault != nullptr)
            world.file ("default").replaceWithText (layoutWith (c.userDefault));

        LogCapture logs;
        // The version of the last run comes first, the present one second.
        world.manager->restoreLayoutAtStart ("1.0.0", c.sameVersion ? "1.0.0" : "1.1.0");
        EXPECT_EQ (world.shown(), String (c.shown));
        // Compared both ways: a case that should not warn fails if the line appears.
        EXPECT_EQ (logs.anyLineContains ("opened no panel"), c.warns);

        const auto def = world.file ("default");
        EXPECT_EQ (def.existsAsFile(), c.defaultAfter != nullptr);
        if (c.defaultAfter != nullptr)
        {
            EXPECT_TRUE (def.loadFileAsString().contains (c.defaultAfter)) << def.loadFileAsString();
        }
    }
}

// Two worlds, one after the other, each in its own scope because the manager is a single instance.
// The first shows panels in a window and must write its session; the second has no window and must
// not.
TEST (ShapeShifterLayoutFiles, ShutdownWritesTheSessionOnlyAfterPanelsWereShown)
{
    {
        LayoutWorld world;
        // "0" differs from the present version, so the built-in layout is shown.
        world.manager->restoreLayoutAtStart ("0", "1.0.0");
        // Deleting the manager writes the session. After this only the world's folder may be used,
        // not world.manager.
        ShapeShifterManager::deleteInstance();

        const auto text = world.file ("_lastSession").loadFileAsString();
        // The multi-line form, CR LF, with the built-in tree in a root column.
        EXPECT_TRUE (text.contains ("\r\n  \"mainLayout\": {")) << text;
        const var parsed = JSON::parse (text);
        EXPECT_EQ ((int) parsed["mainLayout"]["direction"], 2);
        EXPECT_EQ (parsed["mainLayout"]["shifters"][0]["tabs"][0]["name"].toString(), "Builtin");
        EXPECT_FALSE (world.folder.findChildFiles (File::findFiles, false, "*.tmp").size() > 0);
    }
    {
        LayoutWorld world;
        world.withWindow = false;
        // Known text that is no layout, so that any write at shutdown would show.
        world.file ("_lastSession").replaceWithText ("kept");
        world.manager->loadLayout (JSON::parse (layoutWith ("Session")));
        ShapeShifterManager::deleteInstance();
        EXPECT_EQ (world.file ("_lastSession").loadFileAsString(), "kept");
    }
}

// A save must either replace the whole file or leave the target untouched.
TEST (ShapeShifterLayoutFiles, SaveReplacesThroughATemporaryAndAFailureKeepsWhatWasThere)
{
    LayoutWorld world;
    world.manager->loadLayout (JSON::parse (layoutWith ("Other")));
    const auto target = world.file ("show");
    target.replaceWithText ("old");
    EXPECT_TRUE (world.manager->saveCurrentLayoutToFile (target));
    EXPECT_TRUE (target.loadFileAsString().contains ("\"Other\""));
    // Just the target remains, so the temporary file did not stay behind.
    EXPECT_EQ (world.folder.findChildFiles (File::findFiles, false).size(), 1);

    // A target that cannot be replaced (a folder holding a file) stays as it was.
    const auto blocked = world.file ("blocked");
    // create also makes the parent folders, so "blocked" becomes a folder that is not empty, and a
    // file cannot take its place.
    blocked.getChildFile ("inside").create();
    LogCapture logs;
    EXPECT_FALSE (world.manager->saveCurrentLayoutToFile (blocked));
    EXPECT_TRUE (logs.anyLineContains ("Error saving the layout file " + blocked.getFullPathName()));
    EXPECT_TRUE (blocked.getChildFile ("inside").existsAsFile());
}

// The full view removes contents from the panels, so saving what is on show would lose Session.
// The file has to come from the arrangement kept from before.
TEST (ShapeShifterLayoutFiles, SavingDuringAFullViewWritesTheArrangementFromBefore)
{
    LayoutWorld world;
    world.manager->loadLayout (JSON::parse (R"({ "mainLayout": { "type": 1, "shifters": [
        { "type": 0, "tabs": [ { "name": "Session" }, { "name": "Other" } ] } ] } })"));
    world.manager->toggleTemporaryFullContent (world.manager->openPanels[0]->getContentForName ("Other"));
    // Makes sure that the full view is on; without it the check on the saved file would prove
    // nothing.
    ASSERT_EQ (world.manager->openPanels[0]->contents.size(), 1);

    ASSERT_TRUE (world.manager->saveCurrentLayoutToFile (world.file ("saved")));
    EXPECT_TRUE (world.file ("saved").loadFileAsString().contains ("\"Session\""));
}

TEST (ShapeShifterLayoutFiles, FilesSortedByCodeDriveTheMenuAndTheTenCommands)
{
    LayoutWorld world;
    // Eleven layouts, one more than there are commands. Only "a" shows Other, so loading it can be
    // told from loading another.
    for (auto* n : { "a", "B", "default", "_lastSession", "c", "d", "e", "f", "g", "h", "i" })
        world.file (n).replaceWithText (layoutWith (String (n) == "a" ? "Other" : "Session"));
    world.folder.getChildFile ("notes.txt").replaceWithText ("x");

    StringArray names;
    for (auto& f : world.manager->getLayoutFiles())
        names.add (f.getFileNameWithoutExtension());
    // Ordered by character code: capital B is 66, the underscore 95 and small a 97. The text file
    // is left out by its extension.
    EXPECT_EQ (names.joinIntoString (" "), "B _lastSession a c d default e f g h i");

    // The distance from loadLayoutCommandFirst is the index into the sorted files, so the first
    // command stands for B.
    ApplicationCommandInfo first (ShapeShifterManager::loadLayoutCommandFirst);
    world.manager->getLayoutCommandInfo (first.commandID, first);
    EXPECT_EQ (first.shortName, "Load Layout 1 (B)");
    EXPECT_EQ (first.categoryName, "View");
    ASSERT_EQ (first.defaultKeypresses.size(), 2);
    EXPECT_EQ (first.defaultKeypresses[0], KeyPress ('1', ModifierKeys::commandModifier, 0));
    EXPECT_EQ (first.defaultKeypresses[1], KeyPress ('&', ModifierKeys::commandModifier | ModifierKeys::shiftModifier, 0));

    // Index 9 is h, and its digit key is 0 because 1 to 9 are used up. The eleventh file, i, has
    // no command.
    ApplicationCommandInfo tenth (ShapeShifterManager::loadLayoutCommandFirst + 9);
    world.manager->getLayoutCommandInfo (tenth.commandID, tenth);
    EXPECT_EQ (tenth.shortName, "Load Layout 10 (h)");
    EXPECT_EQ (tenth.defaultKeypresses[0], KeyPress ('0', ModifierKeys::commandModifier, 0));
    EXPECT_EQ (tenth.defaultKeypresses[1].getKeyCode(), 0xE0);

    // The "Layout" submenu: its three items, then the first ten files only.
    StringArray items;
    const PopupMenu view = world.manager->createViewMenu();
    for (PopupMenu::MenuItemIterator it (view); it.next();)
    {
        if (it.getItem().text != "Layout")
            continue;
        // Separators are skipped because they would only add empty names to the list.
        for (PopupMenu::MenuItemIterator sub (*it.getItem().subMenu); sub.next();)
            if (! sub.getItem().isSeparator)
                items.add (sub.getItem().text);
    }
    EXPECT_EQ (items.joinIntoString ("|"), "Save Current layout|Load Default Layout|Load Layout...|B|_lastSession|a|c|d|default|e|f|g|h");

    // Layout 3 is "a"; a command past the files does nothing and one outside the range is not ours.
    EXPECT_TRUE (world.manager->handleLayoutMenuResult (ShapeShifterManager::loadLayoutCommandFirst + 2));
    EXPECT_EQ (world.shown(), "Other");
    // The offsets 0 to 9 are the ten commands, so 10 is the first number that is turned down.
    EXPECT_FALSE (world.manager->handleLayoutMenuResult (ShapeShifterManager::loadLayoutCommandFirst + 10));

    // The files vanish without the manager being told, so the names below are right only if it
    // reads the folder again.
    world.folder.deleteRecursively();
    world.folder.createDirectory();
    ApplicationCommandInfo empty (ShapeShifterManager::loadLayoutCommandFirst + 4);
    world.manager->getLayoutCommandInfo (empty.commandID, empty);
    EXPECT_EQ (empty.shortName, "Load Layout 5 (empty)");
    // True means the number is one of the ten commands, even with no file behind it. The layout on
    // show stays.
    EXPECT_TRUE (world.manager->handleLayoutMenuResult (empty.commandID));
    EXPECT_EQ (world.shown(), "Other");
}

// Other is loaded first, so a broken file that cleared or replaced the panels would be noticed.
TEST (ShapeShifterLayoutFiles, BrokenFilesChangeNothingAndTheFolderIsMadeOrReported)
{
    LayoutWorld world;
    world.manager->loadLayout (JSON::parse (layoutWith ("Other")));
    // Valid JSON that is not an object, an object cut off in the middle, and an empty file.
    for (auto* text : { "[]", "{ \"mainLayout\": ", "" })
    {
        world.file ("broken").replaceWithText (text);
        world.manager->loadLayoutFromFile (world.file ("broken"));
        EXPECT_EQ (world.shown(), "Other") << text;
    }
    world.manager->loadLayoutFromFile (world.file ("missing"));
    world.manager->loadLayoutFromFile (world.folder);
    EXPECT_EQ (world.shown(), "Other");

    // The documents folder under a home whose "Documents" is a file cannot be made.
    const auto home = world.folder.getChildFile ("home");
    // create makes a plain file of that name, so no folder can be made below it.
    home.getChildFile ("Documents").create();
    const auto oldHome = SystemStats::getEnvironmentVariable ("HOME", {});
    // HOME is changed only around the one call that looks it up, and put back before the checks so
    // that a failed one cannot leave it changed.
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    LogCapture logs;
    world.manager->setLayoutFolderAndExtension ("lumivarlayout", "Lumivar/layouts");
    setenv ("HOME", oldHome.toRawUTF8(), 1);
    // The path is kept although the folder could not be made, and listing its files then gives
    // none.
    EXPECT_EQ (world.manager->layoutFolder, home.getChildFile ("Documents/Lumivar/layouts"));
    EXPECT_TRUE (logs.anyLineContains ("Could not create layout folder in " + world.manager->layoutFolder.getFullPathName() + ", is it accessible ?"));
    EXPECT_TRUE (world.manager->getLayoutFiles().isEmpty());
}
