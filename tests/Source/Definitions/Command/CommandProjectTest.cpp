/*
 * Runs whole projects through the test driver and checks the commands in the JSON it saves. Each
 * test writes its input files into a Scratch folder, passes the driver a list of steps, expects
 * exit code 0, and reads the result back with `items`, `child` and `parameter`. These lookups can
 * be chained on incomplete data: a missing part yields an empty array, a void var or null, which
 * the assertions then report.
 */
#include "CommandWorld.h"
#include "helpers/ProcessRunner.h"
#include "helpers/TempFolder.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    // One temporary folder per test, with a "home" for the driver. The destructor removes it, also
    // when a failed ASSERT leaves the test early.
    struct Scratch
    {
        File folder { lumivar::test::uniqueTempFolder ("lumivar-cmd") };
        Scratch()       { folder.getChildFile ("home").createDirectory(); }
        ~Scratch()      { removeFolder (folder); }
        File home() const                       { return folder.getChildFile ("home"); }
        File file (const String& n) const       { return folder.getChildFile (n); }
    };

    int runDriver (const StringArray& steps, const File& home)
    {
        return runTestDriver (steps, home);
    }

    // The pointer leads into the array that `node` shares, not into a copy, so it is valid only
    // while the parsed project is kept alive and its parameter lists are unchanged.
    const var* parameter (const var& node, const String& address)
    {
        if (auto* list = node.getProperty ("parameters", var()).getArray())
            for (auto& p : *list)
                if (p.getProperty ("controlAddress", var()).toString() == address)
                    return &p;
        return nullptr;
    }

    var child (const var& node, const String& shortName)
    {
        return node.getProperty ("containers", var()).getProperty (shortName, var());
    }

    Array<var> items (const var& managerData)
    {
        // Copies the list but not the entries: each var still refers to the same JSON object.
        if (auto* a = managerData.getProperty ("items", var()).getArray())
            return *a;
        return {};
    }
}

// A command saved without children comes back whole: one selection, one
// value and a timing whose three curves run from (0, 0) to (1, 1).
TEST (CommandProject, ACommandWithoutChildrenLoadsWithItsDefaults)
{
    Scratch scratch;
    const auto base = scratch.file ("base.vesk");
    // The driver makes a valid empty project first, so the test only has to replace the "command"
    // part and needn't know the rest of the format.
    ASSERT_EQ (runDriver ({ "--new", "--save", base.getFullPathName() }, scratch.home()), 0);

    var project = JSON::parse (base.loadFileAsString());
    ASSERT_TRUE (project.isObject());
    var commandList (new DynamicObject());
    // The entry has a name and a type but no "containers", so nothing in the file describes a
    // selection, a value or a timing.
    var entry (new DynamicObject());
    entry.getDynamicObject()->setProperty ("niceName", "Command");
    entry.getDynamicObject()->setProperty ("type", "Command");
    commandList.getDynamicObject()->setProperty ("items", Array<var> { entry });
    project.getDynamicObject()->setProperty ("command", commandList);

    const auto bare = scratch.file ("bare.vesk");
    ASSERT_TRUE (bare.replaceWithText (JSON::toString (project)));
    const auto saved = scratch.file ("saved.vesk");
    // Loading and saving in one run writes out whatever the load has filled in.
    ASSERT_EQ (runDriver ({ "--load", bare.getFullPathName(), "--save", saved.getFullPathName() }, scratch.home()), 0);

    const var out = JSON::parse (saved.loadFileAsString());
    const auto commands = items (out.getProperty ("command", var()));
    ASSERT_EQ (commands.size(), 1);
    const var& command = commands.getReference (0);
    EXPECT_EQ (items (child (command, "selections")).size(), 1);
    EXPECT_EQ (items (child (command, "values")).size(), 1);

    const var timing = child (command, "timing");
    for (auto* curve : { "fadeCurve", "delayRepartition", "fadeRepartition" })
    {
        const auto keys = items (child (timing, curve));
        ASSERT_EQ (keys.size(), 2) << curve;
        for (int k = 0; k < 2; ++k)
        {
            const auto* position = parameter (keys.getReference (k), "/position");
            const auto* value = parameter (keys.getReference (k), "/value");
            ASSERT_TRUE (position != nullptr && value != nullptr) << curve;
            // Key `k` must stand at position `k` with value `k`, giving (0, 0) and (1, 1). The
            // fallback -1 matches neither, so a key saved without a value fails too.
            EXPECT_FLOAT_EQ ((float) position->getProperty ("value", -1), (float) k) << curve;
            EXPECT_FLOAT_EQ ((float) value->getProperty ("value", -1), (float) k) << curve;
        }
    }
}

// An imported preset whose ID is taken moves up; the imported command's
// preset value follows it.
TEST (CommandProject, ImportedPresetValueFollowsItsMovedPreset)
{
    Scratch scratch;
    // Only this JSON leaves the block below. The world that produced it is gone before the driver
    // starts, so the driver depends on nothing but the files.
    var presetData, commandData;
    {
        CommandWorld w (1);
        auto* preset = CommandWorld::addPreset (1, "Imported");
        // Added behind the default value of the command, so it is the last one; the final check
        // looks for it there.
        auto* v = w.command->values.addItem (nullptr, var(), false);
        v->presetOrValue->setValueWithData ("preset");
        // The value refers to its preset by number only. This number has to be rewritten when the
        // preset gets another ID.
        v->presetIdFrom->setValue (1);
        presetData = preset->getJSONData();
        commandData = w.command->getJSONData();
    }

    var exchange (new DynamicObject());
    // The exchange file keeps plain arrays of items under each key, whereas the clip further down
    // names its "itemType" and puts its array under "items".
    exchange.getDynamicObject()->setProperty ("preset", Array<var> { presetData });
    exchange.getDynamicObject()->setProperty ("command", Array<var> { commandData });
    const auto exchangeFile = scratch.file ("presets.reder");
    ASSERT_TRUE (exchangeFile.replaceWithText (JSON::toString (exchange)));

    // The project's own preset 1, pasted through the preset list.
    var clip (new DynamicObject());
    clip.getDynamicObject()->setProperty ("itemType", "Preset");
    // The same preset with the same ID 1, as a deep copy so that the two files share no JSON
    // objects.
    clip.getDynamicObject()->setProperty ("items", Array<var> { presetData.clone() });
    const auto clipFile = scratch.file ("preset.json");
    ASSERT_TRUE (clipFile.replaceWithText (JSON::toString (clip)));

    const auto saved = scratch.file ("imported.vesk");
    // The steps depend on their order: the paste takes ID 1, so the import that follows finds it
    // in use.
    ASSERT_EQ (runDriver ({ "--new", "--paste", "preset", clipFile.getFullPathName(),
                            "--import", exchangeFile.getFullPathName(), "--save", saved.getFullPathName() }, scratch.home()), 0);

    const var out = JSON::parse (saved.loadFileAsString());
    Array<int> presetIds;
    for (auto& p : items (out.getProperty ("preset", var())))
        if (auto* id = parameter (p, "/id"))
            presetIds.add ((int) id->getProperty ("value", 0));
    // Sorted because the test is about which IDs exist, not where the import places its preset in
    // the list.
    presetIds.sort();
    ASSERT_EQ (presetIds, (Array<int> { 1, 2 }));

    const auto commands = items (out.getProperty ("command", var()));
    ASSERT_EQ (commands.size(), 1);
    const auto values = items (child (commands.getReference (0), "values"));
    ASSERT_GE (values.size(), 1);
    const auto* idFrom = parameter (values.getLast(), "/idFrom");
    ASSERT_NE (idFrom, nullptr);
    // The value was exported with 1. The pasted preset keeps 1 and the imported one becomes 2, so
    // a value still at 1 would point to the wrong preset.
    EXPECT_EQ ((int) idFrom->getProperty ("value", 0), 2);
}
