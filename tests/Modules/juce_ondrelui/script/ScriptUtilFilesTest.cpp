/*
 * Runs script code against the file functions of "util" and checks three things: the value
 * returned, the files on disk and the lines logged. Before each test the fixture makes a folder
 * with a project file in it and gives that file to the engine, and relative paths in the scripts
 * start from there. Statements go through exec and single expressions through run; both turn a
 * script error into a test failure. Results are then compared in C++ with what the folder really
 * holds.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/LogCapture.h"
#include "helpers/ObjectModelFixtures.h"
#include "helpers/TempFolder.h"

using namespace juce;
using lumivar::test::LogCapture;
using lumivar::test::ScopedMainEngine;

namespace
{
    /** "util" in an engine of its own, with a project saved in a folder P. */
    struct UtilFilesWorld : public ::testing::Test
    {
        // The order matters: the folder has to exist before the project can be written into it,
        // and the file is written before the engine is told of it.
        void SetUp() override
        {
            ASSERT_TRUE (folder.createDirectory().wasOk());
            ASSERT_TRUE (project.replaceWithText ("{}"));
            main.engine.setFile (project);
            js.registerNativeObject ("util", ScriptUtil::getInstance()->getScriptObject().getDynamicObject());
        }

        // The engine lets go of the project before its folder is deleted.
        void TearDown() override
        {
            main.engine.setFile ({});
            folder.deleteRecursively();
        }

        // For statements whose value is of no interest. A script error fails the test but does not
        // end it, so later checks still run.
        void exec (const String& code)
        {
            const Result r = js.execute (code);
            EXPECT_TRUE (r.wasOk()) << r.getErrorMessage() << " in " << code;
        }

        // Checks r as well as returning the value, because many functions here answer void on
        // purpose and a script error must not pass for that.
        var run (const String& code)
        {
            Result r = Result::ok();
            const var v = js.evaluate (code, &r);
            EXPECT_TRUE (r.wasOk()) << r.getErrorMessage() << " in " << code;
            return v;
        }

        // Gives the raw bytes in hex with a space between them, so line ends and values that are
        // not text can be compared exactly.
        String bytesOf (const File& f)
        {
            MemoryBlock m;
            f.loadFileAsData (m);
            return String::toHexString (m.getData(), (int) m.getSize());
        }

        // Members are built in this order and destroyed in reverse: main outlives the log and the
        // script engine, and folder has to stand before project, which is made from it.
        ScopedMainEngine main;
        LogCapture log;
        JavascriptEngine js;
        File folder = lumivar::test::uniqueTempFolder ("lumivar-util-files");
        File project = folder.getChildFile ("show.test");
    };
}

TEST_F (UtilFilesWorld, WritesLandWholeAndNeverReplaceUnasked)
{
    // Line ends become single line feeds; a relative path lands beside the project.
    EXPECT_TRUE ((bool) run ("util.writeFile('out.txt', 'a\\r\\nb')"));
    EXPECT_EQ (bytesOf (folder.getChildFile ("out.txt")), "61 0a 62");

    // Without a third argument an existing file is kept: the answer is false, the log says why,
    // and the bytes are still those of the first write.
    EXPECT_FALSE ((bool) run ("util.writeFile('out.txt', 'other')"));
    EXPECT_TRUE (log.anyLineContains ("ScriptUtil::File already exists : out.txt, you need to enable overwrite to replace its content."));
    EXPECT_EQ (bytesOf (folder.getChildFile ("out.txt")), "61 0a 62");
    EXPECT_TRUE ((bool) run ("util.writeFile('out.txt', 'c', true)"));
    EXPECT_EQ (folder.getChildFile ("out.txt").loadFileAsString(), "c");

    // Objects as JSON, read back as JSON; the write's result is real.
    EXPECT_TRUE ((bool) run ("util.writeFile('data.json', { level: 0.5, list: [1, 2] })"));
    // The line feed shows that the JSON is written over several lines.
    EXPECT_TRUE (folder.getChildFile ("data.json").loadFileAsString().contains ("\n"));
    EXPECT_EQ ((double) run ("util.readFile('data.json', true).level"), 0.5);
    // The second argument asks for parsed JSON; 1 works as well as true.
    EXPECT_EQ (run ("util.readFile('data.json', 1).list.length"), var (2));

    // Each number keeps its low eight bits: 300 is 256 + 44 and gives 2c, and -1 gives ff.
    EXPECT_TRUE ((bool) run ("util.writeBytes('b.bin', [72, 105, 300, -1])"));
    EXPECT_EQ (bytesOf (folder.getChildFile ("b.bin")), "48 69 2c ff");
    EXPECT_FALSE ((bool) run ("util.writeBytes('c.bin', 'text')"));
    EXPECT_TRUE (log.anyLineContains ("ScriptUtil::!!Write bytes needs an array of bytes"));
    EXPECT_FALSE (folder.getChildFile ("c.bin").exists());

    // A path without any content is refused as well.
    EXPECT_FALSE ((bool) run ("util.writeFile('x.txt')"));
    EXPECT_FALSE ((bool) run ("util.writeBytes('x.bin')"));

    // An object that holds itself, or nests past what can be read back, has
    // no JSON text: JUCE's writer recursed on it until the stack overflowed.
    exec ("var loop = {a: 1}; loop.self = loop; var chain = {}; for (var i = 0; i < 30000; i++) chain = {c: chain};");
    EXPECT_FALSE ((bool) run ("util.writeFile('loop.json', loop)"));
    EXPECT_TRUE (log.anyLineContains ("ScriptUtil::!!Not written: the data holds itself"));
    // The chain has no cycle but is 30000 objects deep, far past the limit of 400, so it is
    // refused with a message of its own.
    EXPECT_FALSE ((bool) run ("util.writeFile('chain.json', chain)"));
    EXPECT_TRUE (log.anyLineContains ("ScriptUtil::!!Not written: the data nests deeper than 400 levels"));
    EXPECT_FALSE (folder.getChildFile ("loop.json").exists());
    EXPECT_FALSE (folder.getChildFile ("chain.json").exists());
    // Undone by the script: a cycle is never freed, a chain is freed by JUCE's recursion.
    exec ("loop.self = 0; while (chain.c) { var n = chain.c; chain.c = 0; chain = n; }");

    // A write that cannot happen leaves the old file and answers false: the
    // target's folder is read-only, so no temporary file can be made beside it.
    const File locked = folder.getChildFile ("locked");
    ASSERT_TRUE (locked.createDirectory().wasOk());
    ASSERT_TRUE (locked.getChildFile ("keep.txt").replaceWithText ("old"));
    ASSERT_TRUE (locked.setReadOnly (true, false));
    if (! locked.getChildFile ("probe").create().wasOk())    // root ignores permissions
    {
        // Both calls ask to overwrite, so the refusal cannot come from the check for an existing
        // file.
        EXPECT_FALSE ((bool) run ("util.writeFile('locked/keep.txt', 'new', true)"));
        EXPECT_FALSE ((bool) run ("util.writeBytes('locked/keep.txt', [1, 2], true)"));
        EXPECT_EQ (locked.getChildFile ("keep.txt").loadFileAsString(), "old");
    }
    // Makes the folder writable again, so that TearDown can delete what is in it.
    locked.setReadOnly (false, false);

    // No temporary file is left beside any target.
    EXPECT_EQ (folder.findChildFiles (File::findFiles, false, "*.tmp").size(), 0);
}

TEST_F (UtilFilesWorld, PathsAndFolders)
{
    ASSERT_TRUE (folder.getChildFile ("data.txt").replaceWithText ("hello"));
    ASSERT_TRUE (folder.getChildFile ("b.tar.gz").replaceWithText ("z"));
    ASSERT_TRUE (folder.getChildFile ("log.txt").replaceWithText ("1"));
    ASSERT_TRUE (folder.getChildFile ("take1.txt").replaceWithText ("1"));
    ASSERT_TRUE (folder.getChildFile ("sub/deep").createDirectory().wasOk());
    ASSERT_TRUE (folder.getChildFile ("sub/inner.txt").replaceWithText ("i"));
    ASSERT_TRUE (folder.getChildFile ("empty").createDirectory().wasOk());
    const String p = folder.getFullPathName();

    struct Case { String code; var expected; };
    // Some rows show finer rules. A free name is found by adding a number, log.txt giving
    // log2.txt, but a name that already ends in a digit gets an underscore first: take1.txt gives
    // take1_2.txt. Leaving out the extension drops just the last one, so b.tar.gz gives b.tar. A
    // path through "sub/.." comes back resolved.
    const Case cases[] {
        { "util.readFile('data.txt')", "hello" },
        { "util.readFile('" + p + "/data.txt')", "hello" },
        { "util.getCurrentFileDirectory()", p },
        { "util.getCurrentFilePath()", project.getFullPathName() },
        { "util.getParentDirectory('sub/inner.txt')", p + "/sub" },
        { "util.fileExists('data.txt')", true },
        { "util.fileExists('sub')", false },
        { "util.fileExists('missing.txt')", false },
        { "util.directoryExists('sub')", true },
        { "util.directoryExists('data.txt')", false },
        { "util.directoryExists()", false },
        { "util.getFileName('b.tar.gz')", "b.tar.gz" },
        { "util.getFileName('b.tar.gz', false)", "b.tar" },
        { "util.getFilePath('sub/../data.txt')", p + "/data.txt" },
        { "util.getNonExistentFile('" + p + "', 'log.txt')", p + "/log2.txt" },
        { "util.getNonExistentFile('" + p + "', 'take1.txt')", p + "/take1_2.txt" },
        { "util.getNonExistentFile('" + p + "', 'new.txt')", p + "/new.txt" },
        { "util.getNonExistentFile('" + p + "')", "" },
        { "util.listFiles('sub', false, true).join(',')", "inner.txt" },
        { "util.listDirectories('sub').join(',')", p + "/sub/deep" },
        { "util.getDocumentsDirectory()", File::getSpecialLocation (File::userDocumentsDirectory).getFullPathName() },
        { "util.getDesktopDirectory()", File::getSpecialLocation (File::userDesktopDirectory).getFullPathName() },
    };
    for (auto& c : cases)
    {
        const var v = run (c.code);
        // Comparing a var with a bool goes by truth, so another kind of value could pass for true;
        // asking isBool on both sides rules that out.
        EXPECT_TRUE (v == c.expected && v.isBool() == c.expected.isBool()) << c.code << " gave " << v.toString();
    }

    StringArray names;
    // The second argument looks into subfolders, which is how "deep" is found, and the third gives
    // bare names instead of full paths.
    const var folders = run ("util.listDirectories('.', true, true)");
    // Has to stop the test on failure, because getArray() gives null for anything but an array and
    // is dereferenced next.
    ASSERT_TRUE (folders.isArray());
    for (auto& n : *folders.getArray())
        names.add (n.toString());
    // The order in which a folder is searched is not fixed, so the names are sorted before
    // comparing.
    names.sort (false);
    EXPECT_EQ (names.joinIntoString (","), "deep,empty,sub");

    // All of these answer void, not an empty text or array, so a script has to test the result
    // before it uses it. An empty folder gives the same answer as a path that is no folder.
    for (auto* none : { "util.readFile('sub')", "util.readFile('missing.txt')", "util.getFileName('missing.txt')",
                        "util.getFilePath('missing.txt')", "util.getParentDirectory('missing.txt')", "util.getParentDirectory()",
                        "util.listFiles('empty')", "util.listFiles('data.txt')", "util.listDirectories('empty')" })
        EXPECT_TRUE (run (none).isVoid()) << none;
    // "sub" exists, but as a folder, and readFile reports that as not found. The message holds the
    // resolved path, unlike the one for createDirectory below, which repeats the text given.
    EXPECT_TRUE (log.anyLineContains ("ScriptUtil::!!File not found : " + p + "/sub"));

    // Folders: a real result, a message for what exists.
    EXPECT_TRUE ((bool) run ("util.createDirectory('made/inner')"));
    // "made" did not exist either: one call creates the missing parents too.
    EXPECT_TRUE (folder.getChildFile ("made/inner").isDirectory());
    EXPECT_FALSE ((bool) run ("util.createDirectory('sub')"));
    EXPECT_TRUE (log.anyLineContains ("ScriptUtil::Directory or file already exists : sub"));
    // The parent is a file, so no folder can be made in it.
    EXPECT_FALSE ((bool) run ("util.createDirectory('data.txt/child')"));
    EXPECT_FALSE ((bool) run ("util.createDirectory()"));
}

TEST_F (UtilFilesWorld, RelativePathsNeedASavedProject)
{
    // Takes back the project that SetUp gave, leaving the engine as if nothing had been saved.
    main.engine.setFile ({});
    // A relative path resolved by the system itself would land here, so this is where a stray file
    // would show up.
    const File cwd = File::getCurrentWorkingDirectory();

    for (auto* code : { "util.writeFile('stray.txt', 'x')", "util.writeBytes('stray.txt', [1])", "util.fileExists('stray.txt')",
                        "util.createDirectory('stray.txt')", "util.launchFile('stray.txt')" })
        EXPECT_FALSE ((bool) run (code)) << code;
    EXPECT_TRUE (run ("util.readFile('stray.txt')").isVoid());
    // toString() turns void into an empty text too, so these two lines accept either answer.
    EXPECT_EQ (run ("util.getCurrentFilePath()").toString(), "");
    EXPECT_EQ (run ("util.getCurrentFileDirectory()").toString(), "");
    EXPECT_TRUE (log.anyLineContains ("ScriptUtil::!!Relative path needs a saved project : stray.txt"));
    EXPECT_FALSE (cwd.getChildFile ("stray.txt").exists());

    // An absolute path still works, and so does an expression's own "scriptPath".
    EXPECT_TRUE ((bool) run ("util.writeFile('" + folder.getChildFile ("abs.txt").getFullPathName() + "', 'x')"));
    // Calling write as a method of holder makes holder the "this" object, and its scriptPath then
    // replaces the project as the starting point: "rel.txt" beside sub/s.js becomes sub/rel.txt.
    // Neither "sub" nor s.js exists beforehand, so the write also has to make the folder.
    exec ("var holder = { scriptPath: '" + folder.getChildFile ("sub/s.js").getFullPathName() + "', write: util.writeFile };");
    EXPECT_TRUE ((bool) run ("holder.write('rel.txt', 'y')"));
    EXPECT_EQ (folder.getChildFile ("sub/rel.txt").loadFileAsString(), "y");
}
