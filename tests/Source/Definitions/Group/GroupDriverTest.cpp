#include <gtest/gtest.h>
#include "helpers/ProcessRunner.h"
#include "helpers/TestPaths.h"
#include "helpers/TempFolder.h"

using namespace juce;
using lumivar::test::ProcessRunner;

// Groups and their selections driven from outside, through the test driver:
// paste, print a selection, save, load.
namespace
{
    struct Scratch
    {
        File folder { lumivar::test::uniqueTempFolder ("lumivar-groups") };
        Scratch()      { folder.getChildFile ("home").createDirectory(); }
        ~Scratch()     { folder.deleteRecursively(); }

        File file (const String& name, const var& content = {}) const
        {
            auto f = folder.getChildFile (name);
            if (! content.isVoid())
                f.replaceWithText (JSON::toString (content));
            return f;
        }
    };

    /** Runs the driver; its standard output, or a failure with the output. */
    String drive (const Scratch& s, StringArray steps)
    {
        steps.insert (0, LUMIVAR_TEST_DRIVER_PATH);
        ProcessRunner driver;
        if (! driver.start (steps, { "HOME=" + s.folder.getChildFile ("home").getFullPathName() }))
            return "not started";
        const int rc = driver.waitForExit (60000);
        EXPECT_EQ (rc, 0) << steps.joinIntoString (" ") << "\n" << driver.getOutput();
        return driver.getOutput();
    }

    var param (const String& address, const var& value)
    {
        auto* o = new DynamicObject();
        o->setProperty ("controlAddress", address);
        o->setProperty ("value", value);
        return var (o);
    }

    var item (const String& type, const String& name, Array<var> params, const var& lines = {})
    {
        auto* o = new DynamicObject();
        o->setProperty ("type", type);
        o->setProperty ("niceName", name);
        o->setProperty ("parameters", params);
        if (! lines.isVoid())
        {
            auto* selections = new DynamicObject();
            selections->setProperty ("items", lines);
            auto* containers = new DynamicObject();
            containers->setProperty ("selections", var (selections));
            o->setProperty ("containers", var (containers));
        }
        return var (o);
    }

    /** A selection line: "Fixture" or "Group", first ID, last ID (0: single). */
    var line (const String& target, int first, int last = 0)
    {
        Array<var> p { param ("/targetType", target), param ("/id", first) };
        if (last != 0)
        {
            p.add (param ("/thru", true));
            p.add (param ("/lastID", last));
        }
        return item ("BaseItem", "Selection", p);
    }

    var group (int id, const String& name, Array<var> lines)
    {
        return item ("Group", name, { param ("/id", id), param ("/name", name) }, lines);
    }

    var clipboard (const String& type, Array<var> items)
    {
        auto* o = new DynamicObject();
        o->setProperty ("itemType", type);
        o->setProperty ("items", items);
        return var (o);
    }

    /** Fixtures of the built-in one-channel type "Channel". */
    Array<var> fixtures (Array<int> ids)
    {
        Array<var> list;
        for (int id : ids)
            list.add (item ("Fixture", "F" + String (id), { param ("/id", id), param ("/fixtureType", "/channel") }));
        return list;
    }

    /** The sub-fixture lines of the output ("fixtureID subID"), sorted. */
    StringArray selectionLines (const String& output)
    {
        StringArray lines;
        for (auto& l : StringArray::fromLines (output))
            if (l.containsOnly ("0123456789 ") && l.containsChar (' '))
                lines.add (l.trim());
        return lines;
    }

    int savedId (const var& node)
    {
        for (auto& p : *node["parameters"].getArray())
            if (p["controlAddress"].toString() == "/id")
                return (int) p["value"];
        return 1;   // the default is not saved
    }

    var savedGroupNamed (const var& project, const String& name)
    {
        for (auto& g : *project["group"]["items"].getArray())
            for (auto& p : *g["parameters"].getArray())
                if (p["controlAddress"].toString() == "/name" && p["value"].toString() == name)
                    return g;
        return {};
    }
}

// Groups 1-5 each select "group 1 thru 5" and their own fixture: the chain
// branches five ways at every level, and the driver must print fixtures
// 1-5 and exit (its run is bounded by the wait above).
TEST (GroupDriver, BranchingGroupChainsPrintEveryFixtureOnce)
{
    Scratch s;
    Array<var> groups;
    for (int id = 1; id <= 5; ++id)
        groups.add (group (id, "G" + String (id), { line ("Group", 1, 5), line ("Fixture", id) }));

    const auto out = drive (s, { "--new", "--paste", "fixture", s.file ("f.json", clipboard ("Fixture", fixtures ({ 1, 2, 3, 4, 5, 6, 7, 8 }))).getFullPathName(),
                                 "--paste", "group", s.file ("g.json", clipboard ("Group", groups)).getFullPathName(),
                                 "--print-selection", "group", "1" });
    auto lines = selectionLines (out);
    lines.sort (true);
    EXPECT_EQ (lines.joinIntoString (","), "1 0,2 0,3 0,4 0,5 0") << out;
}

// A pasted group saved with a taken ID takes the next free one; the group
// that held it keeps its ID, and the references to it stay.
TEST (GroupDriver, APastedGroupNeverTakesTheIdOfAnExistingOne)
{
    Scratch s;
    const auto saved = s.file ("out.vesk");
    const auto out = drive (s, { "--new", "--paste", "fixture", s.file ("f.json", clipboard ("Fixture", fixtures ({ 1, 2, 3, 4 }))).getFullPathName(),
                                 "--paste", "group", s.file ("ab.json", clipboard ("Group", { group (1, "A", { line ("Fixture", 1) }),
                                                                                           group (2, "B", { line ("Group", 1) }) })).getFullPathName(),
                                 "--paste", "group", s.file ("c.json", clipboard ("Group", { group (1, "C", { line ("Fixture", 4) }) })).getFullPathName(),
                                 "--save", saved.getFullPathName(), "--print-selection", "group", "2" });

    EXPECT_EQ (selectionLines (out).joinIntoString (","), "1 0") << out;
    const var project = JSON::parse (saved);
    EXPECT_EQ (savedId (savedGroupNamed (project, "A")), 1);
    EXPECT_EQ (savedId (savedGroupNamed (project, "C")), 3);
}

// A fixture loads under a temporary ID before its saved one arrives: the
// lines of the project name the saved IDs and must stay as they are.
TEST (GroupDriver, LoadingAProjectMovesNoReference)
{
    Scratch s;
    const auto base = s.file ("base.vesk");
    drive (s, { "--new", "--save", base.getFullPathName() });

    var project = JSON::parse (base);
    ASSERT_TRUE (project.isObject());
    auto* fixtureList = new DynamicObject();
    fixtureList->setProperty ("items", fixtures ({ 1, 5 }));
    project.getDynamicObject()->setProperty ("fixture", var (fixtureList));
    auto* groupList = new DynamicObject();
    groupList->setProperty ("items", Array<var> { group (1, "Lines", { line ("Fixture", 2), line ("Fixture", 5) }) });
    project.getDynamicObject()->setProperty ("group", var (groupList));
    const auto show = s.file ("show.vesk", project);

    const auto again = s.file ("again.vesk");
    const auto out = drive (s, { "--load", show.getFullPathName(), "--save", again.getFullPathName(),
                                 "--print-selection", "group", "1" });
    EXPECT_EQ (selectionLines (out).joinIntoString (","), "5 0") << out;

    const var lines = savedGroupNamed (JSON::parse (again), "Lines")["containers"]["selections"]["items"];
    ASSERT_EQ (lines.size(), 2);
    EXPECT_EQ (savedId (lines[0]), 2);
    EXPECT_EQ (savedId (lines[1]), 5);
}

TEST (GroupDriver, AddressStepsSetPrintAndTrigger)
{
    Scratch s;
    const auto out = drive (s, { "--new", "--paste", "group", s.file ("g.json", clipboard ("Group", { group (4, "G4", {}) })).getFullPathName(),
                                 "--print", "/group/4_G4/id", "--set", "/group/4_G4/id", "9", "--wait", "50",
                                 // "9 - G4" now, so its address follows
                                 "--print", "/group/9_G4/id", "--trigger", "/group/9_G4/selections/getFromProg" });
    EXPECT_TRUE (out.contains ("\n4\n9\n") || out.contains ("4\n9\n")) << out;

    ProcessRunner driver;
    ASSERT_TRUE (driver.start ({ LUMIVAR_TEST_DRIVER_PATH, "--new", "--print", "/nothing/here" },
                               { "HOME=" + s.folder.getChildFile ("home").getFullPathName() }));
    EXPECT_EQ (driver.waitForExit (60000), 1) << driver.getOutput();
    EXPECT_TRUE (driver.getOutput().contains ("nothing at /nothing/here"));
}
