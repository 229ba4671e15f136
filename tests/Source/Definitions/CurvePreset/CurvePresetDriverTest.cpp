/*
 * Runs the test driver twice through its command line and judges each run by its exit code and by
 * the JSON project it saves. The first run saves an untouched new project, and its presets supply
 * both the expected values and the raw material for a clipboard file. The second run pastes that
 * file into another new project, whose presets are then compared with those of the first.
 */
#include <gtest/gtest.h>
#include "helpers/ProcessRunner.h"
#include "helpers/TempFolder.h"

using namespace juce;
using namespace lumivar::test;

// The built-in curve presets of a new project, as saved by the program, and
// a paste onto a taken ID.
namespace
{
    // A missing or malformed section gives an empty array, so a bad project shows up as a failed
    // size check and not as a crash.
    Array<var> curvePresets (const File& project)
    {
        const var data = JSON::parse (project.loadFileAsString());
        if (auto* a = data["curvePreset"]["items"].getArray())
            return *a;
        return {};
    }

    bool hasParameter (const var& node, const String& address)
    {
        if (auto* list = node["parameters"].getArray())
            for (auto& p : *list)
                if (p["controlAddress"].toString() == address)
                    return true;
        return false;
    }
}

TEST (CurvePresetDriver, NewProjectSavesTheSixteenAndAPasteTakesTheNextFreeId)
{
    ScratchWithHome s ("lumivar-curves");
    const auto project = s.file ("new.vesk");
    ASSERT_EQ (runTestDriver ({ "--new", "--save", project.getFullPathName() }, s.home()), 0);

    const auto saved = curvePresets (project);
    ASSERT_EQ (saved.size(), 16);
    EXPECT_EQ (saved[0]["niceName"].toString(), "1 - Sin");
    EXPECT_EQ (saved[1]["niceName"].toString(), "2 - Cos");
    EXPECT_EQ (saved[15]["niceName"].toString(), "16 - Phase 3");
    // ID 1 is the default and is left out of the saved parameters; preset 2 has to write its ID.
    EXPECT_FALSE (hasParameter (saved[0], "/id"));
    EXPECT_TRUE (hasParameter (saved[1], "/id"));
    for (auto& p : saved)
    {
        EXPECT_EQ (p["type"].toString(), "CurvePreset");
        EXPECT_TRUE (hasParameter (p["containers"]["curve"], "/length")) << p["niceName"].toString();
    }

    // "X" saved with ID 2, pasted into the new project: "2 - Cos" keeps its ID.
    var x = saved[1].clone();
    x.getDynamicObject()->setProperty ("niceName", "2 - X");
    for (auto& p : *x["parameters"].getArray())
        if (p["controlAddress"] == "/name")
            p.getDynamicObject()->setProperty ("value", "X");
    var clip (new DynamicObject());
    clip.getDynamicObject()->setProperty ("itemType", "CurvePreset");
    clip.getDynamicObject()->setProperty ("items", Array<var> { x });
    const auto clipFile = s.file ("x.json");
    ASSERT_TRUE (clipFile.replaceWithText (JSON::toString (clip)));

    const auto pasted = s.file ("pasted.vesk");
    ASSERT_EQ (runTestDriver ({ "--new", "--paste", "curvePreset", clipFile.getFullPathName(), "--save", pasted.getFullPathName() },
                              s.home()), 0);
    StringArray titles;
    for (auto& p : curvePresets (pasted))
        titles.add (p["niceName"].toString());
    ASSERT_EQ (titles.size(), 17);
    EXPECT_EQ (titles[1], "2 - Cos");
    // The pasted ID 2 is taken, and so is everything from 1 to 16, so the copy gets 17 and its
    // title is rebuilt with that number.
    EXPECT_EQ (titles[16], "17 - X");
    EXPECT_EQ (JSON::toString (curvePresets (pasted)[1]), JSON::toString (saved[1]));
}
