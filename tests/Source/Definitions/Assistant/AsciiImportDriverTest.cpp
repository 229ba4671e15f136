/*
 * Runs the test driver as a separate process on a small ASCII show and checks the project it
 * saves. Each test writes the show into a temporary folder, sets two Assistant parameters by
 * address, imports and saves, then parses the saved JSON. The nested JSON is flattened into pairs
 * of path and value, so a check can name a parameter by its full path. The second test also bounds
 * the memory the driver may use for a file with huge sizes.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include "helpers/ProcessRunner.h"
#include "helpers/TempFolder.h"
#include "helpers/TestPaths.h"

using namespace juce;
using namespace lumivar::test;

// The ASCII import run by the test driver on a file, with the Assistant's
// section set by address first, the result read back from the saved project.
namespace
{
    const String asciiDriverSection = "/assistant/asciiImport_export/";

    /** Every (address, value) of the parameters below node, with the path of containers. */
    void asciiDriverWalk (const var& node, const String& path, StringPairArray& out)
    {
        // The key is the container path followed by the parameter's own address, such as
        // "/containers/commands/items[0]/containers/selections/items[0]/id". The index in brackets
        // keeps siblings apart; without it a later item would overwrite an earlier one, since set
        // replaces an existing key.
        if (auto* params = node["parameters"].getArray())
            for (auto& p : *params)
                out.set (path + p["controlAddress"].toString(), p["value"].toString());
        if (auto* o = node.getDynamicObject())
            for (auto& prop : o->getProperties())
            {
                // The parameters were taken above; the recursion is for the child containers only.
                if (prop.name.toString() == "parameters")
                    continue;
                if (auto* a = prop.value.getArray())
                    for (int i = 0; i < a->size(); ++i)
                        asciiDriverWalk (a->getReference (i), path + "/" + prop.name.toString() + "[" + String (i) + "]", out);
                else if (prop.value.isObject())
                    asciiDriverWalk (prop.value, path + "/" + prop.name.toString(), out);
            }
    }

    Array<var> asciiDriverItems (const var& node)
    {
        // A node without an "items" array gives an empty list, so a missing manager fails a size
        // check instead of leading to a null pointer.
        if (auto* a = node["items"].getArray())
            return *a;
        return {};
    }
}

// Holds the temporary folder of one test with the show, the saved project and a home folder for
// the driver, so a run neither reads nor changes the settings in the real home. TearDown removes
// the whole folder.
struct AsciiImportDriverTest : public ::testing::Test
{
    File folder = uniqueTempFolder ("lumivar-ascii-driver");
    File home = folder.getChildFile ("home");
    File show = folder.getChildFile ("show.asc");
    File out = folder.getChildFile ("out.vesk");

    void SetUp() override      { home.createDirectory(); }
    void TearDown() override   { removeFolder (folder); }

    /** Runs the driver on the file with the section set as the first check of the import asks. */
    int drive (const String& text, String& output)
    {
        show.replaceWithText (text);
        ProcessRunner driver;
        // The driver gets its steps in this order: the section must be set before the import that
        // uses it, and saving comes last so that the file holds the result.
        const StringArray steps { LUMIVAR_TEST_DRIVER_PATH, "--new",
                                  "--set", asciiDriverSection + "channelFixtureType", "/channel",
                                  "--set", asciiDriverSection + "intensityChannel", "/dimmer/channelTypes/intensity",
                                  "--import", show.getFullPathName(), "--save", out.getFullPathName() };
        // -2 marks a driver that could not be started, so it cannot pass for the exit codes 0 and
        // 1 the tests expect.
        if (! driver.start (steps, { "HOME=" + home.getFullPathName() }))
            return -2;
        // Waits up to 180000 ms, which is three minutes.
        const int rc = driver.waitForExit (180000);
        output = driver.getOutput();
        return rc;
    }
};

TEST_F (AsciiImportDriverTest, TheDriverImportsAUsittShowIntoTheSavedProject)
{
    String output;
    // After the page number 1, the PATCH line holds triples: channel 1 at address 1, level 0, then
    // channel 2 at address 2, level 0.
    ASSERT_EQ (drive ("PATCH 1 1 1 0 2 2 0\nCUE 1\nUP 1:30\nCHAN 1@FL 2@50\nCUE 2\nCHAN 1@0\n", output), 0) << output;
    const var project = JSON::parse (out);

    const auto cuelists = asciiDriverItems (project["cuelist"]);
    ASSERT_EQ (cuelists.size(), 1);
    StringPairArray main;
    asciiDriverWalk (cuelists[0], "", main);
    EXPECT_EQ (main["/name"], "ASCII Cuelist");
    EXPECT_EQ (main["/id"], "1");
    const auto cues = asciiDriverItems (cuelists[0]["containers"]["cues"]);
    ASSERT_EQ (cues.size(), 2);

    StringPairArray one, two;
    asciiDriverWalk (cues[0], "", one);
    asciiDriverWalk (cues[1], "", two);
    EXPECT_EQ (one.getValue ("/id", "1").getDoubleValue(), 1.0);      // 1 is its default, not written
    EXPECT_EQ (two["/id"].getDoubleValue(), 2.0);
    // "UP 1:30" is one minute and thirty seconds, hence 90.
    EXPECT_EQ (one["/containers/timing/htpInFade"], "90.0");
    const String cmd = "/containers/commands/items";
    // Each channel of the CHAN line has a command of its own, in the order of the line: "1@FL"
    // becomes 1.0 in the first and "2@50" becomes 0.5 in the second.
    EXPECT_EQ (one[cmd + "[0]/containers/selections/items[0]/id"], "1");
    EXPECT_EQ (one[cmd + "[0]/containers/values/items[0]/value"], "1.0");
    EXPECT_EQ (one[cmd + "[0]/containers/values/items[0]/channelType"], "/dimmer/channelTypes/intensity");
    EXPECT_EQ (one[cmd + "[1]/containers/selections/items[0]/id"], "2");
    EXPECT_EQ (one[cmd + "[1]/containers/values/items[0]/value"], "0.5");

    const auto fixtures = asciiDriverItems (project["fixture"]);
    ASSERT_EQ (fixtures.size(), 2);
    for (int i = 0; i < 2; ++i)
    {
        StringPairArray f;
        asciiDriverWalk (fixtures[i], "", f);
        EXPECT_EQ (f["/id"], String (i + 1));
        EXPECT_EQ (f["/fixtureType"], "/channel");
        EXPECT_EQ (f["/containers/patch/items[0]/address"], String (i + 1));
    }
}

TEST_F (AsciiImportDriverTest, SizesFromTheFileAreRefusedWithinAMemoryBound)
{
    // Each of these, taken as written, would grow a list or the interfaces
    // to two thousand million entries.
    const String show = "CUE 1\nCHAN 1 50\n$EFFECT 1\n$$TYPE 1\n"
                        "$$DIMENSIONS 2000000000\n$$DATA 2000000000 1\n$$STEPTIMES 2000000000 1\n"
                        "$$STEP 2000000000 1 1 1 1 50 0\n$$ACTION 2000000000 1 1 50\n"
                        "$PATCH 2 1 2000000000\n$PATCH 2147483647 1 1\nCUE 2147483647\n"
                        "$PATCH 3 0 3\n";
    String output;
    const int rc = drive (show, output);
    EXPECT_EQ (rc, 1) << output;      // the driver fails an import that logs errors
    for (int line = 5; line <= 12; ++line)
        EXPECT_TRUE (output.contains ("ASCII: value out of range in line " + String (line) + " : ")) << line << "\n" << output;

    // RUSAGE_CHILDREN gives the largest peak among the child processes waited for so far, not a
    // sum. Linux counts it in KiB, so the bound of 1024 * 1024 is 1 GiB.
    rusage usage {};
    ASSERT_EQ (getrusage (RUSAGE_CHILDREN, &usage), 0);
    EXPECT_LT (usage.ru_maxrss, 1024L * 1024L) << "peak KiB of the driver";

    // The rest of the file is imported.
    StringPairArray all;
    asciiDriverWalk (JSON::parse (out)["fixture"], "", all);
    bool third = false;
    // Matches on the end of the key, because the fixture's index in the saved list does not matter
    // here.
    for (auto& key : all.getAllKeys())
        third = third || (key.endsWith ("/address") && all[key] == "3");
    EXPECT_TRUE (third);
}
