/*
 * Runs the test driver as a child process with a list of command-line steps and judges the
 * Assistant by the project file that process saves. A test first writes a show from its own engine
 * if it needs one, then lets the driver load it, set parameters, trigger a tool, wait and save to
 * a second file. The saved JSON is then searched with the small helpers below, so nothing is read
 * from the engine of the test process after the run.
 */
#include "AssistantWorld.h"
#include "helpers/ProcessRunner.h"
#include "helpers/TestPaths.h"

using namespace juce;
using namespace lumivar::test;

// The Assistant driven from outside through the test driver: its controls
// set and fired by address, the result read back from the saved project.
namespace
{
    const String assistantDriverRoot = "/assistant";

    /** The driver's output; a failure when it does not exit with 0. */
    String assistantDrive (const File& home, StringArray steps)
    {
        // The program's own path has to come first, since the list is started as a command line;
        // steps is taken by value, so the caller's list stays as it was.
        steps.insert (0, LUMIVAR_TEST_DRIVER_PATH);
        ProcessRunner driver;
        if (! driver.start (steps, { "HOME=" + home.getFullPathName() }))
            return "not started";
        const int rc = driver.waitForExit (120000);
        EXPECT_EQ (rc, 0) << steps.joinIntoString (" ") << "\n" << driver.getOutput();
        return driver.getOutput();
    }

    /** The saved value of the parameter at controlAddress among node's own
        parameters; void when it was not saved (it is at its default). */
    var assistantSavedValue (const var& node, const String& address)
    {
        // getArray returns null when the node has no parameter list, and the lookup then ends in
        // the void result.
        if (auto* params = node["parameters"].getArray())
            for (auto& p : *params)
                if (p["controlAddress"].toString() == address)
                    return p["value"];
        return {};
    }

    /** Every saved value of the parameter anywhere below node, in file order. */
    void assistantCollect (const var& node, const String& address, Array<var>& out)
    {
        // The node's own value is added before its children are visited, which gives the file
        // order.
        auto v = assistantSavedValue (node, address);
        if (! v.isVoid())
            out.add (v);
        if (auto* o = node.getDynamicObject())
            for (auto& prop : o->getProperties())
                if (prop.name.toString() != "parameters")
                {
                    if (auto* a = prop.value.getArray())
                        for (auto& child : *a)
                            assistantCollect (child, address, out);
                    else if (prop.value.isObject())
                        assistantCollect (prop.value, address, out);
                }
    }

    Array<var> assistantItems (const var& project, const String& key)
    {
        // A project without this key, or without items under it, gives an empty array, so callers
        // can check the size without testing for null.
        if (auto* a = project[key.toRawUTF8()]["items"].getArray())
            return *a;
        return {};
    }
}

struct AssistantDriverTest : public AssistantTest
{
    // folder comes from the base class, which is constructed before these members, so it can be
    // used in their initialisers.
    File home = folder.getChildFile ("home");
    File show = folder.getChildFile ("show.vesk");
    File out = folder.getChildFile ("out.vesk");

    void SetUp() override
    {
        AssistantTest::SetUp();
        home.createDirectory();
    }

    /** A show with the 16-bit "Spot" (highest channel 16), the interface
        "Universe" and, when asked, fixture 6. */
    void saveShow (bool withFixture6)
    {
        addType ("Spot", 16, true);
        addUniverse()->setNiceName ("Universe");
        if (withFixture6)
            addFixture (6);
        ASSERT_TRUE (engine.saveDocument (show).wasOk());
    }

    StringArray patchSteps (int firstId)
    {
        // The order of the steps matters: the show must be loaded before the addresses /spot and
        // /universe can name anything, the parameters must be set before the trigger, and the wait
        // gives the Assistant's worker time to finish before the project is saved.
        const String s = assistantDriverRoot + "/patchHelper/";
        return { "--load", show.getFullPathName(),
                 "--set", s + "fixtureType", "/spot",
                 "--set", s + "amount", "3",
                 "--set", s + "firstID", String (firstId),
                 "--set", s + "interface", "/universe",
                 "--set", s + "startAddress", "1",
                 "--trigger", s + "addFixtures",
                 "--wait", "3000",
                 "--save", out.getFullPathName() };
    }
};

TEST_F (AssistantDriverTest, PatchMakerFromTheDriverSavesFixturesAtTheirAddressesAndTheirGroup)
{
    saveShow (false);
    assistantDrive (home, patchSteps (10));

    const var project = JSON::parse (out);
    const auto fixtures = assistantItems (project, "fixture");
    ASSERT_EQ (fixtures.size(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ ((int) assistantSavedValue (fixtures[i], "/id"), 10 + i);
        EXPECT_EQ (assistantSavedValue (fixtures[i], "/name").toString(), "Spot " + String (i + 1));
        Array<var> addresses;
        assistantCollect (fixtures[i], "/address", addresses);
        ASSERT_EQ (addresses.size(), 1);
        // The highest channel is 16 and the type is 16-bit, so one fixture takes 17 channels and
        // the three start at 1, 18 and 35.
        EXPECT_EQ ((int) addresses[0], 1 + 17 * i);
    }

    const auto groups = assistantItems (project, "group");
    ASSERT_EQ (groups.size(), 1);
    EXPECT_EQ (assistantSavedValue (groups[0], "/name").toString(), "Spot");
    Array<var> ids, thrus, lasts;
    assistantCollect (groups[0], "/id", ids);
    assistantCollect (groups[0], "/thru", thrus);
    assistantCollect (groups[0], "/lastID", lasts);
    EXPECT_TRUE (ids.contains (10));
    EXPECT_EQ (thrus, Array<var> { true });
    // Three fixtures from ID 10 end at 10 + 3 - 1 = 12.
    EXPECT_EQ (lasts, Array<var> { 12 });
}

TEST_F (AssistantDriverTest, PatchMakerFromTheDriverRefusesATakenId)
{
    // Fixture 6 sits in the middle of the wanted IDs 5 to 7. One taken ID refuses the whole batch,
    // so the saved project still holds that single fixture, and neither 5 nor 7.
    saveShow (true);
    const String output = assistantDrive (home, patchSteps (5));
    EXPECT_TRUE (output.contains ("there is already a fixture with ID 6")) << output;
    EXPECT_EQ (assistantItems (JSON::parse (out), "fixture").size(), 1);
}

TEST_F (AssistantDriverTest, MidiMappingsFromTheDriverMakeADisabledSetInANewInterface)
{
    const String s = assistantDriverRoot + "/midiMappings/";
    assistantDrive (home, { "--new", "--set", s + "kind", "Effect", "--set", s + "id", "3",
                            "--trigger", s + "createMappings", "--wait", "3000", "--save", out.getFullPathName() });

    var midi;
    for (auto& i : assistantItems (JSON::parse (out), "interfaces"))
        if (i["niceName"].toString() == "Auto mapped midi")
            midi = i;
    ASSERT_TRUE (midi.isObject());

    // The mappings sit one level down, in the items of one of the interface's containers, so the
    // items of all its containers are gathered.
    Array<var> mappings;
    if (auto* containers = midi["containers"].getDynamicObject())
        for (auto& c : containers->getProperties())
            if (auto* items = c.value["items"].getArray())
                mappings.addArray (*items);
    ASSERT_EQ (mappings.size(), 23);
    EXPECT_EQ (mappings[0]["niceName"].toString(), "Effect 3 Effect Start");
    for (auto& m : mappings)
        EXPECT_FALSE ((bool) assistantSavedValue (m, "/enabled")) << m["niceName"].toString();
}
