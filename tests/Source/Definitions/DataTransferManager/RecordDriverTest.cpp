/*
 * Builds a small rig in memory, writes it to a project file, lets a separate driver process load
 * and edit it, and checks the file that process saves. The two halves share only the project file
 * and the parameter names collected from the live programmer, which form the control addresses.
 * The driver runs its arguments as a script, so each --trigger acts on the values set before it.
 * The saved JSON is then read through the three helpers below.
 */
#include "../Programmer/ProgrammerWorld.h"
#include "../Fixture/RigProjectFile.h"
#include "helpers/ProcessRunner.h"
#include "helpers/TempFolder.h"
#include "helpers/TestPaths.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    // The first parameter with the address wins. Callers pass the parameter's default as
    // otherwise: with 1 for "/id", an item saved without an ID reads as 1.
    int savedInt (const var& node, const String& address, int otherwise)
    {
        if (auto* params = node["parameters"].getArray())
            for (auto& p : *params)
                if (p["controlAddress"].toString() == address)
                    return (int) p["value"];
        return otherwise;   // defaults are not saved
    }

    // A parameter that was not saved reads as an empty string.
    String savedText (const var& node, const String& address)
    {
        if (auto* params = node["parameters"].getArray())
            for (auto& p : *params)
                if (p["controlAddress"].toString() == address)
                    return p["value"].toString();
        return {};
    }

    // Without a container the list is the node's own "items", otherwise the one nested under
    // "containers". A missing list gives an empty array, so the size checks fail cleanly instead
    // of dereferencing null.
    Array<var> itemsOf (const var& node, const String& container = {})
    {
        const var list = container.isEmpty() ? node["items"] : node["containers"][container.toRawUTF8()]["items"];
        return list.isArray() ? *list.getArray() : Array<var>();
    }
}

// The command line over the test driver's control addresses: record into a
// new cuelist, a copy refused as incomplete, a move onto a taken group ID.
TEST (RecordDriver, TheCommandLineRecordsCopiesAndMoves)
{
    File folder = uniqueTempFolder ("record-driver");
    File project, saved = folder.getChildFile ("saved.vesk");
    const String lineAddress = "/programmer/1_NewProgrammer/commandLine/";
    StringArray names;   // action, A type, A ID, B type, B ID, GO
    {
        // The world lives only in this block, so it is gone before the driver starts; project and
        // names carry over.
        ProgrammerWorld w (0);
        auto* t = w.addTypeWith ("Dimmer", { "Intensity" });
        w.addFixtureWithId (t, 1);
        w.programmer->id->setValue (1);
        ProgrammerWorld::select (w.command, 1, 1);
        ProgrammerWorld::value (w.command, "Intensity", 1.0f);

        for (auto [id, name] : { std::pair<int, const char*> { 2, "Two" }, { 5, "Five" } })
        {
            auto* g = GroupManager::getInstance()->addItem (nullptr, var(), false);
            g->id->setValue (id);
            g->userName->setValue (name);
        }
        // A second command names group 2: the reference follows the group.
        auto* named = w.programmer->commands.addItem (nullptr, var(), false);
        ProgrammerWorld::select (named, 2, 2, "group");
        named->values.clear();

        auto* p = w.programmer;
        // The order matters: the steps below pick these by index, 0 for the action up to 5 for GO.
        names = { p->cliActionType->shortName, p->cliParamAType->shortName, p->cliParamAId->shortName,
                  p->cliParamBType->shortName, p->cliParamBId->shortName, p->cliGo->shortName };
        // lineAddress spells this name out by hand, so a rename shows up here rather than as steps
        // that reach nothing.
        EXPECT_EQ (p->commandLine.shortName, "commandLine");
        auto parts = rigParts();
        // Groups and programmer are serialised here, after the edits above, so the driver loads
        // groups 2 and 5 and both commands.
        parts.push_back ({ "group", GroupManager::getInstance()->getJSONData() });
        parts.push_back ({ "programmer", ProgrammerManager::getInstance()->getJSONData() });
        project = writeProjectFile (folder, "rig.vesk", w.mainEngine.engine.getJSONData()["metaData"], parts, nullptr);
    }

    auto set = [&] (StringArray& steps, const String& name, const String& value)
    {
        steps.addArray ({ "--set", lineAddress + name, value });
    };

    StringArray steps { LUMIVAR_TEST_DRIVER_PATH, "--load", project.getFullPathName() };
    set (steps, names[0], "Record");
    set (steps, names[1], "Cuelist");
    set (steps, names[2], "12");
    steps.addArray ({ "--trigger", lineAddress + names[5], "--wait", "300" });
    // Only the A side is filled in, and no B value has been set so far, so this GO has to be
    // refused; the output check for "Invalid command" relies on it.
    set (steps, names[0], "Copy");
    set (steps, names[1], "Group");
    set (steps, names[2], "1");
    steps.addArray ({ "--trigger", lineAddress + names[5], "--wait", "300" });
    // Group 5 already exists, so moving 2 onto it has to swap the two IDs.
    set (steps, names[0], "Move");
    set (steps, names[1], "Group");
    set (steps, names[2], "2");
    set (steps, names[3], "Group");
    set (steps, names[4], "5");
    steps.addArray ({ "--trigger", lineAddress + names[5], "--wait", "300", "--save", saved.getFullPathName() });

    ProcessRunner driver;
    // HOME points into the temporary folder, which keeps the driver away from the real user's home
    // directory.
    ASSERT_TRUE (driver.start (steps, { "HOME=" + folder.getFullPathName() }));
    EXPECT_EQ (driver.waitForExit (60000), 0) << driver.getOutput();
    const String out = driver.getOutput();
    EXPECT_TRUE (out.contains ("DataTransferManager::New cue created")) << out;
    EXPECT_TRUE (out.contains ("Programmer::!!!Invalid command")) << out;

    const String text = saved.loadFileAsString();
    const var file = JSON::parse (text);
    var cuelist;
    // The fallback of 1 cannot be mistaken for the 12 being looked for.
    for (auto& c : itemsOf (file["cuelist"]))
        if (savedInt (c, "/id", 1) == 12)
            cuelist = c;
    ASSERT_TRUE (cuelist.isObject()) << text.substring (0, 2000);
    EXPECT_EQ (savedText (cuelist, "/name"), "Cuelist 12");
    const auto cues = itemsOf (cuelist, "cues");
    ASSERT_EQ (cues.size(), 1);
    const auto commands = itemsOf (cues[0], "commands");
    // The programmer held two commands, the fixture one and the one naming group 2, and both are
    // recorded into the single cue.
    ASSERT_EQ (commands.size(), 2);
    const auto lines = itemsOf (commands[0], "selections");
    ASSERT_EQ (lines.size(), 1);
    EXPECT_EQ (savedInt (lines[0], "/id", 1), 1);

    int two = 0, five = 0;
    // The conditional picks which variable is assigned; a group with another name than "Two" lands
    // in five.
    for (auto& g : itemsOf (file["group"]))
        (savedText (g, "/name") == "Two" ? two : five) = savedInt (g, "/id", 1);
    EXPECT_EQ (two, 5);
    EXPECT_EQ (five, 2);

    var programmer = itemsOf (file["programmer"])[0];
    const auto programmerCommands = itemsOf (programmer, "commands");
    ASSERT_EQ (programmerCommands.size(), 2);
    // The second command was written with group 2, so reading 5 shows that the reference moved
    // along with the group.
    EXPECT_EQ (savedInt (itemsOf (programmerCommands[1], "selections")[0], "/id", 1), 5);
    EXPECT_FALSE (text.contains ("998989"));
    folder.deleteRecursively();
}
