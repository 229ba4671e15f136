/*
 * Runs the driver program as a separate process to import an MVR archive and judges it from
 * outside, by its exit code, its printed output and the project file it saves. Both tests make a
 * scratch folder that holds the archives and projects and gives the driver its HOME. The saved
 * JSON is then walked from a manager's key to its items and their parameters. A saved file is read
 * only after the run that writes it has returned.
 */
#include <gtest/gtest.h>
#include <map>

#include "helpers/ProcessRunner.h"
#include "helpers/TempFolder.h"
#include "helpers/TestData.h"
#include "helpers/TestPaths.h"

using namespace juce;
using lumivar::test::ProcessRunner;

namespace
{
    // Owns one test's folder. The destructor removes it even when an ASSERT leaves the test early,
    // so files must not be used after the scratch goes out of scope.
    struct MVRDriverScratch
    {
        File folder { lumivar::test::uniqueTempFolder ("lumivar-mvr-driver") };
        MVRDriverScratch()      { folder.getChildFile ("home").createDirectory(); }
        ~MVRDriverScratch()     { lumivar::test::removeFolder (folder); }
        File home() const                       { return folder.getChildFile ("home"); }
        File file (const String& n) const       { return folder.getChildFile (n); }
    };

    /** Runs the driver; its exit code, and its output in output. */
    int runMVRDriver (const StringArray& steps, const File& home, String& output)
    {
        // The program path comes first, then the steps in the caller's order. A driver that can't
        // start gives -1 and leaves output as it was.
        StringArray args { LUMIVAR_TEST_DRIVER_PATH };
        args.addArray (steps);
        ProcessRunner driver;
        if (! driver.start (args, { "HOME=" + home.getFullPathName() }))
            return -1;
        const int code = driver.waitForExit (120000);
        output = driver.getOutput();
        return code;
    }

    // Returns a reference into container, so container has to outlive it. A missing "items" gives
    // a void var, whose size() is 0.
    const var& mvrItemsOf (const var& container)
    {
        return container["items"];
    }

    /** The saved value of an item's parameter, void when it was not saved (at its default). */
    var mvrSavedParameter (const var& item, const String& controlAddress)
    {
        if (auto* list = item["parameters"].getArray())
            for (auto& p : *list)
                if (p["controlAddress"].toString() == controlAddress)
                    return p["value"];
        return {};
    }

    /** The saved "items" of the project's manager under key whose niceName starts with prefix. */
    Array<var> mvrSavedItems (const var& project, const char* key, const String& prefix = {})
    {
        Array<var> out;
        const var& items = mvrItemsOf (project[key]);
        // An empty prefix keeps every item, since every string starts with the empty one.
        for (int i = 0; i < items.size(); ++i)
            if (items[i]["niceName"].toString().startsWith (prefix))
                out.add (items[i]);
        return out;
    }
}

TEST (MVRImportDriver, TheRealShowSavedByTheDriverHoldsWhatTheSceneCounts)
{
    LUMIVAR_TESTDATA_OR_SKIP (show, "mvr/capture_demo_show_76fixtures_5types.mvr");

    MVRDriverScratch scratch;
    const File empty = scratch.file ("empty.vesk");
    const File out = scratch.file ("out.vesk");
    String output;
    // A project saved without an import is the baseline: a new project may hold fixture types
    // already, so only the difference counts.
    ASSERT_EQ (runMVRDriver ({ "--new", "--save", empty.getFullPathName() }, scratch.home(), output), 0) << output;
    ASSERT_EQ (runMVRDriver ({ "--new", "--import", show.getFullPathName(), "--save", out.getFullPathName() }, scratch.home(), output), 0) << output;

    const var before = JSON::parse (empty.loadFileAsString());
    const var saved = JSON::parse (out.loadFileAsString());

    // The test data's README: 76 fixtures of 5 types on universes 1 to 6.
    const auto fixtures = mvrSavedItems (saved, "fixture");
    EXPECT_EQ (fixtures.size(), 76);
    EXPECT_EQ (mvrSavedItems (saved, "fixtureType").size(), mvrSavedItems (before, "fixtureType").size() + 5);

    const auto universes = mvrSavedItems (saved, "interfaces", "MVR universe ");
    ASSERT_EQ (universes.size(), 6);
    for (int k = 1; k <= 6; ++k)
    {
        const var& u = universes[k - 1];
        EXPECT_EQ (u["niceName"].toString(), "MVR universe " + String (k));
        EXPECT_EQ (mvrSavedParameter (u, "/dmxType").toString(), "sACN");
        // The sACN device's "Universe" is saved unless it is its default, 1.
        const var universe = mvrSavedParameter (u["containers"]["sACN"], "/universe");
        // For k = 1 nothing is saved and the void reads as 1; for k = 2 to 6 the saved number
        // itself must match.
        EXPECT_EQ (universe.isVoid() ? 1 : (int) universe, k);
    }

    std::map<String, int> perUniverse;
    for (auto& f : fixtures)
    {
        const var& patches = mvrItemsOf (f["containers"]["patch"]);
        ASSERT_EQ (patches.size(), 1) << f["niceName"].toString();
        const String target = mvrSavedParameter (patches[0], "/interface").toString();
        // Keeps what follows "/mvrUniverse", so a target ending in "/mvrUniverse2" counts under
        // "2". A target without that text counts under an empty key and fails the comparison
        // below.
        ++perUniverse[target.fromFirstOccurrenceOf ("/mvrUniverse", false, false)];
    }
    EXPECT_EQ (perUniverse, (std::map<String, int> { { "1", 18 }, { "2", 10 }, { "3", 12 }, { "4", 12 }, { "5", 12 }, { "6", 12 } }));

    const auto layouts = mvrSavedItems (saved, "2dPlans");
    ASSERT_EQ (layouts.size(), 3);
    for (auto& l : layouts)
        EXPECT_EQ (mvrItemsOf (l["containers"]["paths"]).size(), 76) << l["niceName"].toString();
}

TEST (MVRImportDriver, AnArchiveWithoutASceneFailsTheDriverWithTheError)
{
    MVRDriverScratch scratch;
    ZipFile::Builder builder;
    builder.addEntry (new MemoryInputStream (MemoryBlock ("x", 1), true), 0, "readme.txt", Time (2024, 0, 1, 0, 0));
    const File zip = scratch.file ("noscene.mvr");
    {
        // The inner scope closes the stream, so the archive is completely written before the
        // driver opens it.
        FileOutputStream os (zip);
        ASSERT_TRUE (os.openedOk());
        builder.writeToStream (os, nullptr);
    }

    String output;
    // Exit code 1 is the driver's own failure; -1 would mean that it never started.
    EXPECT_EQ (runMVRDriver ({ "--new", "--import", zip.getFullPathName() }, scratch.home(), output), 1) << output;
    EXPECT_TRUE (output.contains ("the file noscene.mvr is not a valid MVVR File (no GeneralSceneDescription.xml in the archive)")) << output;
    EXPECT_FALSE (output.contains ("Import done !")) << output;
}
