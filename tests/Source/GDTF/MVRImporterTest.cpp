/*
 * Tests the MVR importer at two levels: its text parsers alone, on literal strings, and whole
 * imports into a running engine. For the imports, helpers write a scene as XML, zip it with a GDTF
 * description and hand the file to the importer. The results are read back from the fixture, type,
 * interface and layout managers, which are shared singletons. SetUp therefore starts a new project
 * and notes the counts that later checks subtract. Tests on real archives close the file.
 */
#include "Source/LVEngineFixture.h"
#include "GDTFTestHelpers.h"
#include "helpers/TestData.h"

#include "GDTF/MVRImporter.h"
#include "Brain.h"
#include "Common/DMX/device/DMXSACNDevice.h"
#include "Definitions/Fixture/FixtureManager.h"
#include "Definitions/Fixture/FixturePatch.h"
#include "Definitions/FixtureType/FixtureTypeManager.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/dmx/DMXInterface.h"
#include "Definitions/Layout/LayoutManager.h"

#include <climits>
#include <map>

using namespace juce;
using namespace lumivar::test;

namespace
{
    // Wraps childList in a single layer. The text goes in as it is, so the caller supplies
    // well-formed elements.
    String mvrTestScene (const String& childList)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>"
               "<GeneralSceneDescription verMajor=\"1\" verMinor=\"5\"><Scene><Layers>"
               "<Layer name=\"Layer 1\" uuid=\"00000000-0000-0000-0000-000001000000\"><ChildList>" + childList + "</ChildList></Layer>"
               "</Layers></Scene></GeneralSceneDescription>";
    }

    // An unrotated matrix whose last group is the position. The file's unit is a thousandth of the
    // importer's: 1000 here is read back as 1.
    String mvrTestIdentity (float x, float y, float z)
    {
        return "<Matrix>{1,0,0}{0,1,0}{0,0,1}{" + String (x) + "," + String (y) + "," + String (z) + "}</Matrix>";
    }

    /** A fixture element; an empty id writes no "FixtureID", an empty mode no "GDTFMode". */
    String mvrTestFixture (const String& name, const String& id, const String& addresses,
                           const String& matrix = mvrTestIdentity (0, 0, 0),
                           const String& spec = "Test@Par.gdtf", const String& mode = "Default")
    {
        // Every element gets a fresh uuid, so two elements with one FixtureID are still distinct
        // objects in the file. The addresses are raw XML, which lets a test put other elements
        // beside them.
        return "<Fixture name=\"" + name + "\" uuid=\"" + Uuid().toDashedString() + "\">" + matrix
               + "<GDTFSpec>" + spec + "</GDTFSpec>"
               + (mode.isNotEmpty() ? "<GDTFMode>" + mode + "</GDTFMode>" : String())
               + (id.isNotEmpty() ? "<FixtureID>" + id + "</FixtureID>" : String())
               + "<Addresses>" + addresses + "</Addresses></Fixture>";
    }

    // The address is written as given, without a check, so that malformed and out-of-range texts
    // reach the importer too.
    String mvrTestAddress (const String& a, int dmxBreak = 0)
    {
        return "<Address break=\"" + String (dmxBreak) + "\">" + a + "</Address>";
    }

    /** The description of a fixture "Par" with two 3-channel modes; "Small"
        uses an attribute of a family the project lacks and a new one of
        the dimmer family. */
    String mvrTestDescription()
    {
        using namespace lumivar::test::gdtf;
        const String channels = makeChannel ("1", "Dimmer") + makeChannel ("2", "Pan") + makeChannel ("3", "Gobo1");
        // The undo test relies on these two attributes: importing "Small" has to add at least one
        // family and two channel types, which undo must then take away again.
        const String small = makeChannel ("1", "Dimmer") + makeChannel ("2", "MVRTestZork") + makeChannel ("3", "MVRTestGlow");
        return makeDescription (makeMode ("Default", channels) + makeMode ("Small", small),
                                "<Geometry Name=\"Body\"/>",
                                "<Attribute Name=\"Dimmer\" Feature=\"Dimmer.Dimmer\"/>"
                                "<Attribute Name=\"Pan\" Feature=\"Position.PanTilt\"/>"
                                "<Attribute Name=\"Gobo1\" Feature=\"Gobo.Gobo\"/>"
                                "<Attribute Name=\"MVRTestZork\" Feature=\"MVRTestFamily.Zork\"/>"
                                "<Attribute Name=\"MVRTestGlow\" Feature=\"Dimmer.Glow\"/>",
                                "Par");
    }

    /** That description as a GDTF archive. */
    MemoryBlock mvrTestGDTF()
    {
        return lumivar::test::gdtf::makeArchive (mvrTestDescription());
    }

    /** A zip of the entries (name, bytes). */
    MemoryBlock mvrTestZip (const std::vector<std::pair<String, MemoryBlock>>& entries)
    {
        // Each stream keeps its own copy of the bytes, and the builder owns and deletes the
        // streams, so the entries need not outlive this call.
        ZipFile::Builder builder;
        for (auto& [name, bytes] : entries)
            builder.addEntry (new MemoryInputStream (bytes, true), 6, name, Time (2024, 0, 1, 0, 0));
        MemoryOutputStream out;
        builder.writeToStream (out, nullptr);
        return out.getMemoryBlock();
    }

    // One string for all three components lets a single EXPECT_EQ compare them and print the whole
    // vector on a mismatch.
    String mvrTestVector (Point3DParameter* p)
    {
        const auto v = p->getVector();
        return "(" + String (v.x) + ", " + String (v.y) + ", " + String (v.z) + ")";
    }

    // The terminating zero is left out, so the block's size is exactly the text's byte count. The
    // budget test adds up these sizes and is exact to one byte.
    MemoryBlock mvrTestBytes (const String& text)
    {
        return MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    /** The zip with its (single) entry's size in the central directory made to claim 2 GB. */
    MemoryBlock mvrTestClaimingHuge (MemoryBlock zip)
    {
        auto* d = static_cast<uint8*> (zip.getData());
        // Looks for the signature that opens a central directory header. The bound of 28 keeps the
        // highest index used, i + 27, inside the block.
        for (size_t i = 0; i + 28 <= zip.getSize(); ++i)
        {
            if (d[i] == 'P' && d[i + 1] == 'K' && d[i + 2] == 1 && d[i + 3] == 2)
            {
                // Bytes 24 to 27 of that header hold the uncompressed size, low byte first, so
                // this writes 0x7fffffff, or 2147483647. The data itself stays small, and only the
                // claim is large.
                d[i + 24] = 0xff; d[i + 25] = 0xff; d[i + 26] = 0xff; d[i + 27] = 0x7f;
                break;
            }
        }
        return zip;
    }

    /** Records each batch the fixture manager is handed and whether the Brain was loading then. */
    struct MVRTestBatchRecorder : public BaseManagerListener<Fixture>
    {
        Array<int> batches;
        // Starts true and can only turn false, so one batch outside loading is enough to fail. It
        // also stays true when no batch arrives, so batches has to be checked with it.
        bool allWhileLoading = true;

        void itemsWereAdded (Array<Fixture*> added) override
        {
            batches.add (added.size());
            allWhileLoading = allWhileLoading && Brain::getInstance()->isLoading.load();
        }
    };
}

//==============================================================================
struct MVRImportTest : public ConsoleEngineTest
{
    // The order matters. The base class sets up the engine before a project can start, and the
    // undo history is cleared after that, so canUndo() later speaks only of the import. The counts
    // come last because a new project may bring types and interfaces of its own.
    void SetUp() override
    {
        ConsoleEngineTest::SetUp();
        startNewProject();
        UndoMaster::getInstance()->clearUndoHistory();
        typesBefore = FixtureTypeManager::getInstance()->items.size();
        interfacesBefore = InterfaceManager::getInstance()->items.size();
    }

    /** Writes the archive into the scratch folder and imports it. */
    bool importArchive (const MemoryBlock& zip, const String& name = "scene.mvr", int64 budget = MVRImporter::maxInflatedBytes)
    {
        const File f = folder.getChildFile (name);
        f.replaceWithData (zip.getData(), zip.getSize());
        return MVRImporter::importMVR (f, budget);
    }

    // The GDTF entry has the name that mvrTestFixture() uses as its default spec, so fixtures find
    // their type unless a test gives another spec.
    bool importScene (const String& childList, bool withGDTF = true)
    {
        std::vector<std::pair<String, MemoryBlock>> entries { { "GeneralSceneDescription.xml", mvrTestBytes (mvrTestScene (childList)) } };
        if (withGDTF)
            entries.push_back ({ "Test@Par.gdtf", mvrTestGDTF() });
        return importArchive (mvrTestZip (entries));
    }

    // A copy of the list in the manager's order. Tests that join names into one string check that
    // order as well as the content.
    static Array<Fixture*> fixtures()
    {
        Array<Fixture*> list;
        for (auto* f : FixtureManager::getInstance()->items)
            list.add (f);
        return list;
    }

    static Fixture* fixtureWithId (int id)
    {
        return FixtureManager::getInstance()->getItemWithID (id);
    }

    // Picks interfaces by the name prefix and by type, so those the project had before are left
    // out. Callers index the result by universe, so the order in the manager counts.
    static Array<DMXInterface*> mvrUniverses()
    {
        Array<DMXInterface*> list;
        for (auto* i : InterfaceManager::getInstance()->items)
            if (i->niceName.startsWith ("MVR universe "))
                if (auto* d = dynamic_cast<DMXInterface*> (i))
                    list.add (d);
        return list;
    }

    static Array<Layout*> layouts()
    {
        Array<Layout*> list;
        for (auto* l : LayoutManager::getInstance()->items)
            list.add (l);
        return list;
    }

    static Layout* layoutNamed (const String& name)
    {
        for (auto* l : LayoutManager::getInstance()->items)
            if (l->userName->stringValue() == name)
                return l;
        return nullptr;
    }

    /** "universe/address" of every patch of the fixture, in order; "(off)"
        after one that its address check left unpatched. */
    static StringArray patchesOf (Fixture* f)
    {
        // The universe is read from the interface's name, the text after its last space: address
        // 88 on "MVR universe 2" becomes "2/88". A patch that targets no DMX interface shows "-"
        // as its universe.
        StringArray out;
        for (auto* p : f->patchs.items)
        {
            auto* target = dynamic_cast<DMXInterface*> (p->targetInterface->targetContainer.get());
            out.add ((target != nullptr ? target->niceName.fromLastOccurrenceOf (" ", false, false) : String ("-"))
                     + "/" + String (p->address->intValue()) + (p->enabled->boolValue() ? "" : " (off)"));
        }
        return out;
    }

    static String pathsOf (Layout* l)
    {
        StringArray out;
        for (auto* p : l->paths.items)
            out.add (p->niceName + " (" + String (p->position->x) + ", " + String (p->position->y) + ")");
        return out.joinIntoString ("; ");
    }

    // The two components of a dimension are the start and the end of the range that the layout
    // covers on that axis.
    static String extentOf (Point2DParameter* p)
    {
        return "(" + String (p->x) + ", " + String (p->y) + ")";
    }

    // Counts from the baseline taken in SetUp, so it tells how many types were added since then,
    // and falls back to 0 when an undo removes them.
    int newTypes() const     { return FixtureTypeManager::getInstance()->items.size() - typesBefore; }

    int typesBefore = 0, interfacesBefore = 0;
};

//==============================================================================
TEST (MVRImporterParsing, AddressesInBothFormsAndWhatIsRefused)
{
    // The dotted form is (universe - 1) * 512 + channel: "2.1" gives 512 + 1 = 513, and
    // "63999.512" gives 63998 * 512 + 512 = 32767488, the largest address. "513" is fine as a
    // plain number, but "1.513" is not, since a universe ends at channel 512.
    const std::pair<const char*, int> cases[] = {
        { "1", 1 }, { " 513 ", 513 }, { "2.1", 513 }, { "1.512", 512 }, { "63999.512", MVRImporter::maxAddress },
        { "32767488", MVRImporter::maxAddress }, { "+7", 7 },
        // Unpatched: no patch, no complaint.
        { "0", 0 }, { "", 0 }, { "-5", 0 }, { "0.0", 0 }, { "0.1", 0 },
        // Refused: beyond the sACN universes, no channel of a universe, not a number.
        { "32767489", -1 }, { "2000000000", -1 }, { "99999999999999", -1 }, { "64000.1", -1 }, { "1.513", -1 },
        { "abc", -1 }, { "1.x", -1 }, { "2.1.3", -1 }, { "12a", -1 }, { "-x", -1 },
    };
    for (auto& [text, expected] : cases)
        EXPECT_EQ (MVRImporter::parseAddress (text), expected) << "\"" << text << "\"";
}

TEST (MVRImporterParsing, IdsTakeTheLeadingNumberAndRefuseWhatNoIdCanBe)
{
    // A result of 0 means "no ID", which leaves the importer to find one. 2147483648 is one more
    // than an int can hold and has to give 0, not a wrapped negative number.
    const std::pair<const char*, int> cases[] = {
        { "12", 12 }, { " 7 ", 7 }, { "101A", 101 }, { "2147483647", INT_MAX },
        { "0", 0 }, { "-3", 0 }, { "abc", 0 }, { "", 0 }, { "2147483648", 0 }, { "99999999999", 0 },
    };
    for (auto& [text, expected] : cases)
        EXPECT_EQ (MVRImporter::parseId (text), expected) << "\"" << text << "\"";
}

TEST (MVRImporterParsing, MatricesGivePositionInMetresAndRotationInDegrees)
{
    // The first three groups are the axes and the fourth is the position, in thousandths of a
    // metre: 1000, 2000, 3000 become 1, 2, 3.
    const auto identity = MVRImporter::parseMatrix ("{1,0,0}{0,1,0}{0,0,1}{1000,2000,3000}");
    ASSERT_TRUE (identity.has_value());
    EXPECT_FLOAT_EQ (identity->position.x, 1.0f);
    EXPECT_FLOAT_EQ (identity->position.y, 2.0f);
    EXPECT_FLOAT_EQ (identity->position.z, 3.0f);
    EXPECT_FLOAT_EQ (identity->rotation.x, 0.0f);
    EXPECT_FLOAT_EQ (identity->rotation.y, 0.0f);
    EXPECT_FLOAT_EQ (identity->rotation.z, 0.0f);

    // A quarter turn about z, written with spaces.
    const auto turned = MVRImporter::parseMatrix (" {0, 1, 0} {-1, 0, 0} {0, 0, 1} {-500.5, 0, 1e3} ");
    ASSERT_TRUE (turned.has_value());
    EXPECT_NEAR (turned->rotation.z, 90.0f, 1.0e-3f);
    EXPECT_FLOAT_EQ (turned->position.x, -0.5005f);
    EXPECT_FLOAT_EQ (turned->position.z, 1.0f);

    // The first fixture of the real show: its sine is 1.00000036.
    const auto rounded = MVRImporter::parseMatrix ("{8.53590478e-08,-1.50995803e-07,1.00000036}{1.48444723e-08,1,1.50995859e-07}"
                                                   "{-1.00000095,1.41110048e-08,8.53590052e-08}{-6670.87305,-890.867859,5565.0166}");
    // The arcsine of a number above 1 is NaN, so the rounding excess must not reach it unchanged.
    // The expected 90 degrees shows that the value is treated as a sine of 1.
    ASSERT_TRUE (rounded.has_value());
    EXPECT_NEAR (rounded->rotation.y, 90.0f, 1.0e-3f);
    EXPECT_FLOAT_EQ (rounded->position.x, -6.67087305f);

    // What a matrix needs: exactly four braced groups of three finite numbers. The texts break
    // this one rule at a time, with a short group, a fifth group, NaN, infinity written out or by
    // overflow (1e999), a letter, an empty number, an open brace and no braces.
    for (auto* bad : { "{1,0,0}{0,1,0}{0,0,1}{1,2}", "{1,0,0}{0,1,0}{0,0,1}{1,2,3}{4,5,6}", "{1,0,0}{0,1,0}{0,0,1}{nan,0,0}",
                       "{1,0,0}{0,1,0}{0,0,1}{1e999,0,0}", "{1,0,0}{0,1,0}{0,0,1}{inf,0,0}", "{1,0,0}{0,1,0}{0,0,1}{x,0,0}",
                       "{1,0,0}{0,1,0}{0,0,1}{1,,2}", "{1,0,0}{0,1,0}{0,0,1}{1,2,3", "1,0,0,0,1,0,0,0,1,1,2,3", "", "{}{}{}{}" })
        EXPECT_FALSE (MVRImporter::parseMatrix (bad).has_value()) << bad;
}

//==============================================================================
TEST_F (MVRImportTest, OneFixtureAtAnOffsetGetsItsPositionAndThreeFittedLayouts)
{
    ASSERT_TRUE (importScene (mvrTestFixture ("Spot", "12", mvrTestAddress ("1"), mvrTestIdentity (1000, 2000, 3000))));

    auto* f = fixtureWithId (12);
    ASSERT_NE (f, nullptr);
    EXPECT_EQ (f->userName->stringValue(), "Spot");
    EXPECT_EQ (mvrTestVector (f->position), "(1, 2, 3)");
    EXPECT_EQ (mvrTestVector (f->rotation), "(0, 0, 0)");

    // Each row holds the name, the paths, then the horizontal and the vertical range. Front shows
    // x and z, Top x and y, Side y and z. A range reaches one unit past the fixtures on both
    // sides, so a single fixture at x = 1 gives (0, 2).
    const std::tuple<const char*, const char*, const char*, const char*> expected[] = {
        { "MVR Front layout", "Fixture 12 (1, 3)", "(0, 2)", "(2, 4)" },
        { "MVR Top layout",   "Fixture 12 (1, 2)", "(0, 2)", "(1, 3)" },
        { "MVR Side layout",  "Fixture 12 (2, 3)", "(1, 3)", "(2, 4)" },
    };
    ASSERT_EQ (layouts().size(), 3);
    for (auto& [name, paths, fromToX, fromToY] : expected)
    {
        auto* l = layoutNamed (name);
        ASSERT_NE (l, nullptr) << name;
        EXPECT_EQ (pathsOf (l), paths) << name;
        EXPECT_EQ (extentOf (l->dimensionsX), fromToX) << name;
        EXPECT_EQ (extentOf (l->dimensionsY), fromToY) << name;
        // The path selects the fixture by its ID.
        ASSERT_EQ (l->paths.items.size(), 1);
        // Checked with ASSERT because the next line reads the first element, which an empty list
        // would not have.
        ASSERT_EQ (l->paths.items[0]->selection.items.size(), 1);
        EXPECT_EQ (l->paths.items[0]->selection.items[0]->valueFrom->intValue(), 12);
        // Placed once the import ends, as a load's end places them.
        EXPECT_GT (l->subFixturePositions.size(), 0) << name;
    }

    EXPECT_TRUE (log.anyLineContains ("Import done !"));
    EXPECT_FALSE (loggedError()) << log.getLines().joinIntoString ("\n");
    // The loading flag is raised during an import and must be down again afterwards, or the engine
    // would go on as if a load were running.
    EXPECT_FALSE (Brain::getInstance()->isLoading.load());
}

TEST_F (MVRImportTest, AddressesMakeOneSACNInterfacePerUniverseAndPatchEachFixtureThere)
{
    const String scene =
        mvrTestFixture ("A", "1", mvrTestAddress ("1"))
        + mvrTestFixture ("B", "2", mvrTestAddress ("600"))
        // "Universe.Address": universe 2 channel 1 would be address 2 read as a number.
        + mvrTestFixture ("C", "3", mvrTestAddress ("2.100") + "<Network geometry=\"Net\" ipv4=\"10.0.0.1\"/>")
        // Unpatched breaks are written as 0.
        + mvrTestFixture ("D", "4", mvrTestAddress ("0") + mvrTestAddress ("0", 1))
        // Far beyond the sACN universes: refused, no interfaces up to it.
        + mvrTestFixture ("E", "5", mvrTestAddress ("2000000000") + mvrTestAddress ("4.10"))
        + mvrTestFixture ("F", "6", mvrTestAddress ("2.1"));
    ASSERT_TRUE (importScene (scene));

    const auto universes = mvrUniverses();
    // Fixture E is the only one on universe 4 and nothing addresses universe 3, so the list has a
    // gap and its index is not the universe number.
    ASSERT_EQ (universes.size(), 3) << "universes 1, 2 and 4: only those addressed";
    const std::pair<const char*, int> names[] = { { "MVR universe 1", 1 }, { "MVR universe 2", 2 }, { "MVR universe 4", 4 } };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (universes[i]->niceName, names[i].first);
        EXPECT_EQ (universes[i]->dmxType->getValueKey(), "sACN");
        auto* sacn = dynamic_cast<DMXSACNDevice*> (universes[i]->getCurrentDMXDevice());
        ASSERT_NE (sacn, nullptr);
        EXPECT_EQ (sacn->universe->intValue(), names[i].second);
    }

    // Address 600 is 512 + 88, hence "2/88". D has only zeros and gets no patch at all. E loses
    // its refused address but keeps the valid one, so one bad address does not cost a fixture its
    // others.
    const std::pair<int, StringArray> patches[] = {
        { 1, { "1/1" } }, { 2, { "2/88" } }, { 3, { "2/100" } }, { 4, {} }, { 5, { "4/10" } }, { 6, { "2/1" } },
    };
    for (auto& [id, expected] : patches)
    {
        auto* f = fixtureWithId (id);
        ASSERT_NE (f, nullptr) << id;
        EXPECT_EQ (patchesOf (f), expected) << "fixture " << id;
    }

    EXPECT_TRUE (log.anyLineContains ("the address \"2000000000\" of fixture E is no DMX address")) << log.getLines().joinIntoString ("\n");
    // Counts interfaces of any name, which mvrUniverses() would not do, so an extra one under
    // another name would show up here.
    EXPECT_EQ (InterfaceManager::getInstance()->items.size(), interfacesBefore + 3);
}

TEST_F (MVRImportTest, GroupsAreSearchedAtAnyDepthAndOtherObjectsSkippedWithAllTheyHold)
{
    // The empty {} passed for the addresses leaves the Addresses element empty, as only the search
    // for fixtures matters here.
    const String scene =
        "<GroupObject name=\"G\"><Matrix>{1,0,0}{0,1,0}{0,0,1}{0,0,0}</Matrix><ChildList>"
            + mvrTestFixture ("In group", "1", {})
            + "<GroupObject name=\"Inner\"><ChildList>" + mvrTestFixture ("Two deep", "2", {}) + "</ChildList></GroupObject>"
        + "</ChildList></GroupObject>"
        + "<Truss name=\"T\"><ChildList>" + mvrTestFixture ("On a truss", "3", {}) + "</ChildList></Truss>"
        + "<SceneObject name=\"S\"><ChildList>" + mvrTestFixture ("In a scene object", "4", {}) + "</ChildList></SceneObject>"
        + mvrTestFixture ("No mode", "5", {}, mvrTestIdentity (0, 0, 0), "Test@Par.gdtf", {})
        // Tags in any case.
        + "<FIXTURE name=\"Shouting\"><gdtfspec>Test@Par.gdtf</gdtfspec><GdtfMode>Default</GdtfMode><fixtureid>6</fixtureid></FIXTURE>";
    ASSERT_TRUE (importScene (scene));

    StringArray names;
    for (auto* f : fixtures())
        names.add (String (f->id->intValue()) + " " + f->userName->stringValue());
    // Fixtures 3 and 4 sit inside a truss and a scene object and go with them; 5 is dropped
    // because it names no mode. What is left comes from the layer itself and from groups, nested
    // ones included.
    EXPECT_EQ (names.joinIntoString (", "), "1 In group, 2 Two deep, 6 Shouting");
}

TEST_F (MVRImportTest, IdsComeFromTheFileOrTheFirstFreeFrom1000AndOneIdIsOneFixture)
{
    const String scene =
        mvrTestFixture ("Unnumbered", "", mvrTestAddress ("10"), mvrTestIdentity (1000, 0, 0))
        + "<Fixture name=\"By unit\"><GDTFSpec>Test@Par</GDTFSpec><GDTFMode>Default</GDTFMode><FixtureID>0</FixtureID>"
          "<UnitNumber>7</UnitNumber></Fixture>"
        + mvrTestFixture ("Takes 1001", "1001", {})
        + mvrTestFixture ("Unnumbered too", "0", {});
    ASSERT_TRUE (importScene (scene));

    StringArray names;
    for (auto* f : fixtures())
        names.add (String (f->id->intValue()) + " " + f->userName->stringValue());
    // "By unit" has FixtureID 0, so its UnitNumber 7 serves. The first unnumbered fixture takes
    // 1000. The second can't have 1001, which the file itself uses, and goes on to 1002. The
    // result is in order of ID, not in the order of the scene.
    EXPECT_EQ (names.joinIntoString (", "), "7 By unit, 1000 Unnumbered, 1001 Takes 1001, 1002 Unnumbered too");
}

TEST_F (MVRImportTest, ElementsOfOneIdMakeOneFixtureWithTheAddressesOfBoth)
{
    // The two elements differ in name, position, mode and addresses, so each check below tells
    // which one wins: the first gives the name and the type, the last gives the position, and the
    // patches are joined, with address 10 kept once.
    const String scene =
        mvrTestFixture ("First", "40", mvrTestAddress ("10"), mvrTestIdentity (1000, 0, 0))
        + mvrTestFixture ("Second", "40", mvrTestAddress ("10") + mvrTestAddress ("20"), mvrTestIdentity (3000, 0, 0), "Test@Par.gdtf", "Small");
    ASSERT_TRUE (importScene (scene));

    ASSERT_EQ (fixtures().size(), 1);
    auto* f = fixtureWithId (40);
    ASSERT_NE (f, nullptr);
    EXPECT_EQ (f->userName->stringValue(), "First");
    EXPECT_EQ (patchesOf (f), StringArray ({ "1/10", "1/20" }));
    EXPECT_FLOAT_EQ (f->position->x, 3.0f);
    EXPECT_EQ (newTypes(), 1) << "the second element's mode is never asked for";
    // One path per layout, where the last placement puts it.
    EXPECT_EQ (pathsOf (layoutNamed ("MVR Top layout")), "Fixture 40 (3, 0)");
}

TEST_F (MVRImportTest, TypesAreSharedBySpecAndModeAndAMissingGDTFGivesAnEmptyTypeNamedByTheKey)
{
    const String scene =
        mvrTestFixture ("A", "1", {}, mvrTestIdentity (0, 0, 0), "Test@Par.gdtf", "Default")
        + mvrTestFixture ("B", "2", {}, mvrTestIdentity (0, 0, 0), "Test@Par.gdtf", "Default")
        // Without its extension, the entry is found with ".gdtf" appended.
        + mvrTestFixture ("C", "3", {}, mvrTestIdentity (0, 0, 0), "Test@Par", "Small")
        // In capitals the extension is kept as written, and this archive has no such entry.
        + mvrTestFixture ("D", "4", {}, mvrTestIdentity (0, 0, 0), "Test@Par.GDTF", "Default")
        + mvrTestFixture ("E", "5", {}, mvrTestIdentity (0, 0, 0), "Missing@Thing.gdtf", "Mode 1");
    ASSERT_TRUE (importScene (scene));

    // Five fixtures make four types, since A and B share one. D and E find no entry in the archive
    // and get types named after their spec and mode, while types that were read take the name
    // given in the description.
    ASSERT_EQ (newTypes(), 4);
    auto typeOf = [] (int id) { auto* t = fixtureWithId (id)->getFixtureType(); return t != nullptr ? t->niceName : String ("-"); };
    EXPECT_EQ (typeOf (1), "Par - Default");
    EXPECT_EQ (fixtureWithId (1)->getFixtureType(), fixtureWithId (2)->getFixtureType());
    EXPECT_EQ (typeOf (3), "Par - Small");
    EXPECT_EQ (typeOf (4), "Test@Par.GDTF - Default");
    EXPECT_EQ (typeOf (5), "Missing@Thing.gdtf - Mode 1");
    EXPECT_EQ (fixtureWithId (1)->getFixtureType()->chansManager.items.size(), 3);
    // The fixture with the missing file still has a type, which is empty, so the import goes
    // through and the patch data of the scene is not lost.
    EXPECT_EQ (fixtureWithId (5)->getFixtureType()->chansManager.items.size(), 0);
    EXPECT_TRUE (log.anyLineContains ("the GDTF file Missing@Thing.gdtf is not in the archive"));
}

TEST_F (MVRImportTest, AnIdTheProjectHoldsGoesToTheNextFreeOneAndItsPathsFollow)
{
    // A fixture made by hand takes ID 12 before the import, so the 12 in the scene collides with
    // it.
    var params (new DynamicObject());
    params.getDynamicObject()->setProperty ("ID", 12);
    auto* holder = FixtureManager::getInstance()->addItem (new Fixture (params), var(), false);
    holder->userName->setValue ("Holder");
    ASSERT_EQ (holder->id->intValue(), 12);

    ASSERT_TRUE (importScene (mvrTestFixture ("Imported", "12", {}, mvrTestIdentity (1000, 2000, 3000))));

    // The fixture already in the project keeps its number and the imported one moves to 13. The
    // path's name and its selection must follow to 13, because a selection left at 12 would pick
    // the holder.
    EXPECT_EQ (holder->id->intValue(), 12);
    EXPECT_EQ (fixtureWithId (12), holder);
    auto* imported = fixtureWithId (13);
    ASSERT_NE (imported, nullptr);
    EXPECT_EQ (imported->userName->stringValue(), "Imported");
    EXPECT_EQ (pathsOf (layoutNamed ("MVR Front layout")), "Fixture 13 (1, 3)");
    EXPECT_EQ (layoutNamed ("MVR Front layout")->paths.items[0]->selection.items[0]->valueFrom->intValue(), 13);
}

TEST_F (MVRImportTest, FixturesGoToTheManagerInBatchesOf20WhileTheBrainIsLoading)
{
    // 45 is no multiple of 20, so the last, partial batch of 5 is covered too. The highest address
    // is 450, which keeps all fixtures on one universe.
    String scene;
    for (int i = 1; i <= 45; ++i)
        scene << mvrTestFixture ("F" + String (i), String (i), mvrTestAddress (String (i * 10)), mvrTestIdentity ((float) i * 1000, 0, 0));

    MVRTestBatchRecorder recorder;
    FixtureManager::getInstance()->addManagerListener (&recorder);
    const bool imported = importScene (scene);
    // The recorder is a local object, so it is taken off the manager before the first ASSERT can
    // return; otherwise the manager would keep a pointer to a dead listener. That is why the
    // import's result is stored first and tested after.
    FixtureManager::getInstance()->removeManagerListener (&recorder);

    ASSERT_TRUE (imported);
    EXPECT_EQ (recorder.batches, Array<int> ({ 20, 20, 5 }));
    EXPECT_TRUE (recorder.allWhileLoading);
    EXPECT_FALSE (Brain::getInstance()->isLoading.load());
    EXPECT_EQ (fixtures().size(), 45);
    EXPECT_EQ (layoutNamed ("MVR Top layout")->paths.items.size(), 45);
    // The fixtures stand at x = 1 to 45, and the margin of one on each side makes the range 0 to
    // 46.
    EXPECT_EQ (extentOf (layoutNamed ("MVR Top layout")->dimensionsX), "(0, 46)");
}

TEST_F (MVRImportTest, OneImportIsOneUndoStepThatRedoBringsBackWhole)
{
    auto* um = UndoMaster::getInstance();
    // Families, channel types and undo steps are counted before the import, as a new project may
    // have its own and undo must lead back to exactly these numbers.
    const int familiesBefore = ChannelFamilyManager::getInstance()->items.size();
    const int channelTypesBefore = gdtf::countChannelTypes();
    const int stepsBefore = um->getUndoDescriptions().size();

    String scene;
    // 25 fixtures need more than one batch, so the test shows that batches do not split the undo
    // step. The addresses run from 40 to 1000 and so fill universes 1 and 2.
    for (int i = 1; i <= 25; ++i)
        scene << mvrTestFixture ("F" + String (i), String (i), mvrTestAddress (String (i * 40)), mvrTestIdentity ((float) i * 1000, 0, 0),
                                 "Test@Par.gdtf", "Small");
    ASSERT_TRUE (importScene (scene));

    ASSERT_EQ (fixtures().size(), 25);
    ASSERT_GT (ChannelFamilyManager::getInstance()->items.size(), familiesBefore);
    // At least two, because "Small" brings two attributes that the project does not know.
    ASSERT_GE (gdtf::countChannelTypes(), channelTypesBefore + 2);
    ASSERT_EQ (mvrUniverses().size(), 2);
    EXPECT_EQ (um->getUndoDescriptions().size(), stepsBefore + 1);
    EXPECT_EQ (um->getUndoDescription(), "Import scene.mvr");

    ASSERT_TRUE (um->undo());
    // Undo has to remove all that the import made, the families and channel types that came with
    // the GDTF included, and not just the fixtures.
    EXPECT_EQ (fixtures().size(), 0);
    EXPECT_EQ (mvrUniverses().size(), 0);
    EXPECT_EQ (layouts().size(), 0);
    EXPECT_EQ (newTypes(), 0);
    EXPECT_EQ (ChannelFamilyManager::getInstance()->items.size(), familiesBefore);
    EXPECT_EQ (gdtf::countChannelTypes(), channelTypesBefore);
    EXPECT_EQ (um->getUndoDescriptions().size(), stepsBefore);

    ASSERT_TRUE (um->redo());
    drainMessages();
    ASSERT_EQ (fixtures().size(), 25);
    EXPECT_EQ (mvrUniverses().size(), 2);
    EXPECT_EQ (layouts().size(), 3);
    EXPECT_EQ (newTypes(), 1);
    // Fixture 13 has address 13 * 40 = 520, and 520 - 512 = 8 on universe 2. This also shows that
    // redo links the patch to its interface again.
    EXPECT_EQ (patchesOf (fixtureWithId (13)), StringArray ({ "2/8" })) << "address 520";
    // Compares pointers: after redo the fixture has to refer to the type that is in the manager
    // now. It is the last one there, being the only type the import added.
    EXPECT_EQ (fixtureWithId (13)->getFixtureType(), FixtureTypeManager::getInstance()->items.getLast());
    EXPECT_EQ (layoutNamed ("MVR Side layout")->paths.items.size(), 25);
}

TEST_F (MVRImportTest, ArchivesWithoutAReadableSceneCreateNothing)
{
    const auto gdtf = mvrTestGDTF();
    // Well-formed XML 1000 levels deep, so it is the depth limit of 400 that refuses it and not a
    // syntax error.
    const String deep = String::repeatedString ("<a>", 1000) + String::repeatedString ("</a>", 1000);
    // The error is matched as a part of a log line. The one for broken XML therefore stops at the
    // colon, before the parser's own words.
    struct Case { const char* name; MemoryBlock zip; const char* error; };
    // The entry name has to match exactly, in case and folder, although element tags are accepted
    // in any case. Bytes that are no zip give the same message as a zip without the scene. The
    // huge case holds a small valid scene, so its claimed size of 2147483647, above the limit of
    // 134217728, is what refuses it.
    const Case cases[] = {
        { "no scene", mvrTestZip ({ { "Test@Par.gdtf", gdtf } }),
          "the file nothing.mvr is not a valid MVVR File (no GeneralSceneDescription.xml in the archive)" },
        { "scene in a folder", mvrTestZip ({ { "scene/GeneralSceneDescription.xml", mvrTestBytes (mvrTestScene (mvrTestFixture ("A", "1", {}))) } }),
          "the file nothing.mvr is not a valid MVVR File (no GeneralSceneDescription.xml in the archive)" },
        { "scene in lower case", mvrTestZip ({ { "generalscenedescription.xml", mvrTestBytes (mvrTestScene (mvrTestFixture ("A", "1", {}))) } }),
          "the file nothing.mvr is not a valid MVVR File (no GeneralSceneDescription.xml in the archive)" },
        { "not a zip", mvrTestBytes ("<GeneralSceneDescription/>"),
          "the file nothing.mvr is not a valid MVVR File (no GeneralSceneDescription.xml in the archive)" },
        { "broken XML", mvrTestZip ({ { "GeneralSceneDescription.xml", mvrTestBytes ("<GeneralSceneDescription><Scene>") } }),
          "the file nothing.mvr is not a valid MVR File (GeneralSceneDescription.xml: " },
        { "too deep", mvrTestZip ({ { "GeneralSceneDescription.xml", mvrTestBytes (deep) } }),
          "the file nothing.mvr is not a valid MVR File (GeneralSceneDescription.xml: elements are nested more than 400 deep)" },
        { "claims to be huge", mvrTestClaimingHuge (mvrTestZip ({ { "GeneralSceneDescription.xml", mvrTestBytes (mvrTestScene (mvrTestFixture ("A", "1", {}))) } })),
          "the file nothing.mvr is not a valid MVR File (GeneralSceneDescription.xml is larger than 134217728 bytes)" },
    };

    auto* um = UndoMaster::getInstance();
    for (auto& c : cases)
    {
        // A capture of its own for each case, so that a message logged by an earlier case can't
        // satisfy the check of a later one.
        const LogCapture caseLog;
        EXPECT_FALSE (importArchive (c.zip, "nothing.mvr")) << c.name;
        EXPECT_TRUE (caseLog.anyLineContains (String ("LVEngine::!!!") + c.error))
            << c.name << "\n" << caseLog.getLines().joinIntoString ("\n");
        EXPECT_FALSE (caseLog.anyLineContains ("Import done !")) << c.name;
        EXPECT_EQ (fixtures().size(), 0) << c.name;
        EXPECT_EQ (newTypes(), 0) << c.name;
        EXPECT_EQ (layouts().size(), 0) << c.name;
        EXPECT_EQ (InterfaceManager::getInstance()->items.size(), interfacesBefore) << c.name;
        // Holds only because SetUp cleared the history: a refused import must not leave even an
        // empty step behind.
        EXPECT_FALSE (um->canUndo()) << c.name;
        EXPECT_FALSE (Brain::getInstance()->isLoading.load()) << c.name;
    }
}

TEST_F (MVRImportTest, AGDTFFileNamedManyTimesIsReadOnceAndAnImportPastTheBudgetMakesNothing)
{
    // 200 directory entries point at one GDTF member, stored or deflated,
    // and each is named by a fixture of the scene.
    constexpr int names = 200;
    String scene;
    for (int i = 1; i <= names; ++i)
        scene << mvrTestFixture ("F" + String (i), String (i), {}, mvrTestIdentity (0, 0, 0), "T" + String (i) + ".gdtf", "Default");
    const auto sceneBytes = mvrTestBytes (mvrTestScene (scene));
    const auto gdtf = mvrTestGDTF();
    const auto descriptionBytes = (int64) mvrTestDescription().getNumBytesAsUTF8();

    auto* um = UndoMaster::getInstance();
    // The zip methods for stored (0) and deflated (8) data. They differ in what reading the member
    // costs, which the sum below takes into account.
    for (int method : { 0, 8 })
    {
        SCOPED_TRACE (method == 0 ? "stored" : "deflated");
        gdtf::HandMadeZip zip;
        std::vector<gdtf::HandMadeZip::Record> records { zip.add (String (MVRImporter::sceneEntryName), sceneBytes) };
        // The member's bytes are added once. The loop copies its directory record and changes only
        // the name, so all 200 names lead to the same data.
        const auto member = zip.add ("T1.gdtf", gdtf, method);
        for (int i = 1; i <= names; ++i)
        {
            records.push_back (member);
            records.back().name = "T" + String (i) + ".gdtf";
        }
        const auto archive = zip.finish (records);

        // What reading the member once takes: the scene, the member when it
        // is deflated, its description. Once more would not fit.
        const int64 once = (int64) sceneBytes.getSize() + (method == 8 ? (int64) gdtf.getSize() : 0) + descriptionBytes;
        // This local typesBefore hides the member of that name inside the loop, while newTypes()
        // goes on using the member.
        const int fixturesBefore = fixtures().size(), typesBefore = newTypes(), stepsBefore = um->getUndoDescriptions().size();
        {
            const LogCapture refusedLog;
            // One byte less than needed has to fail, and the next import with exactly the needed
            // amount has to pass, so the limit itself is still allowed. The refused import runs
            // first, so anything it left behind would upset the counts after the second.
            EXPECT_FALSE (importArchive (archive, "aliases.mvr", once - 1));
            EXPECT_TRUE (refusedLog.anyLineContains ("LVEngine::!!!the file aliases.mvr is not imported: reading the GDTF file T1.gdtf would inflate more than "
                                                     + String (once - 1) + " bytes in all"))
                << refusedLog.getLines().joinIntoString ("\n");
            EXPECT_EQ (fixtures().size(), fixturesBefore);
            EXPECT_EQ (newTypes(), typesBefore);
            EXPECT_EQ (um->getUndoDescriptions().size(), stepsBefore);
        }

        ASSERT_TRUE (importArchive (archive, "aliases.mvr", once));
        EXPECT_FALSE (loggedError()) << log.getLines().joinIntoString ("\n");
        ASSERT_EQ (fixtures().size(), fixturesBefore + names);
        EXPECT_EQ (newTypes(), typesBefore + 1) << "one member in one mode is one type";
        auto* type = fixtureWithId (names)->getFixtureType();
        ASSERT_NE (type, nullptr);
        EXPECT_EQ (type->niceName, "Par - Default");
        EXPECT_EQ (type->chansManager.items.size(), 3);
        EXPECT_EQ (fixtureWithId (1)->getFixtureType(), type);
        // Takes the project back for the next method. Without it, IDs 1 to 200 would be in use and
        // the second round's fixtures would be renumbered. The final check for no fixtures needs
        // it as well.
        ASSERT_TRUE (um->undo());
    }

    // The scene alone is paid for first.
    gdtf::HandMadeZip zip;
    // An archive with only the scene, and a budget one byte below its size, so the import stops
    // before any GDTF file comes into play and the message says so.
    const auto archive = zip.finish ({ zip.add (String (MVRImporter::sceneEntryName), sceneBytes) });
    EXPECT_FALSE (importArchive (archive, "aliases.mvr", (int64) sceneBytes.getSize() - 1));
    EXPECT_TRUE (log.anyLineContains ("the file aliases.mvr is not imported: its scene alone would inflate more than "
                                      + String ((int64) sceneBytes.getSize() - 1) + " bytes"));
    EXPECT_EQ (fixtures().size(), 0);
}

//==============================================================================
TEST_F (MVRImportTest, TheRealShowGivesTheFixturesTypesUniversesAndPathsItsCountsSay)
{
    LUMIVAR_TESTDATA_OR_SKIP (show, "mvr/capture_demo_show_76fixtures_5types.mvr");

    ASSERT_TRUE (MVRImporter::importMVR (show));
    EXPECT_FALSE (loggedError()) << log.getLines().joinIntoString ("\n");

    // The counts of the test data's README: 76 fixtures of 5 types, patched
    // on universes 1 to 6 (18, 10, 12, 12, 12, 12 fixtures).
    ASSERT_EQ (fixtures().size(), 76);
    EXPECT_EQ (newTypes(), 5);

    // Keyed by the type's address in memory, so the map's order can change from run to run. The
    // counts are sorted before they are compared.
    std::map<FixtureType*, int> perType;
    for (auto* f : fixtures())
        ++perType[f->getFixtureType()];
    Array<int> typeCounts;
    for (auto& [type, n] : perType)
        typeCounts.add (n);
    typeCounts.sort();
    EXPECT_EQ (typeCounts, Array<int> ({ 8, 10, 10, 24, 24 }));

    const auto universes = mvrUniverses();
    ASSERT_EQ (universes.size(), 6);
    std::map<String, int> perUniverse;
    for (auto* f : fixtures())
    {
        // Must stop the test on failure, because the next line takes the first patch. The part
        // before the slash is the universe, so "2/88" counts under "2".
        ASSERT_EQ (f->patchs.items.size(), 1) << f->niceName;
        ++perUniverse[patchesOf (f)[0].upToFirstOccurrenceOf ("/", false, false)];
    }
    EXPECT_EQ (perUniverse, (std::map<String, int> { { "1", 18 }, { "2", 10 }, { "3", 12 }, { "4", 12 }, { "5", 12 }, { "6", 12 } }));
    for (int k = 1; k <= 6; ++k)
    {
        // Interface k - 1 must send on universe k, which checks the order of the interfaces along
        // with their settings.
        auto* sacn = dynamic_cast<DMXSACNDevice*> (universes[k - 1]->getCurrentDMXDevice());
        ASSERT_NE (sacn, nullptr);
        EXPECT_EQ (sacn->universe->intValue(), k);
    }

    // Fixture 11, an Alpha Spot QWO 800, sits at address 513.
    ASSERT_NE (fixtureWithId (11), nullptr);
    EXPECT_EQ (fixtureWithId (11)->userName->stringValue(), "Alpha Spot QWO 800");
    // 513 is the first address past universe 1, so it becomes channel 1 of universe 2. This
    // catches a conversion that is off by one at the boundary.
    EXPECT_EQ (patchesOf (fixtureWithId (11)), StringArray ({ "2/1" }));
    EXPECT_TRUE (fixtureWithId (11)->patchs.items[0]->enabled->boolValue());

    ASSERT_EQ (layouts().size(), 3);
    for (auto* l : layouts())
        EXPECT_EQ (l->paths.items.size(), 76) << l->niceName;
}

TEST_F (MVRImportTest, TheSmallestRealSceneGivesOneUnpatchedFixtureOfItsEmbeddedType)
{
    LUMIVAR_TESTDATA_OR_SKIP (scene, "mvr/basic_fixture_1fixture.mvr");

    ASSERT_TRUE (MVRImporter::importMVR (scene));
    EXPECT_FALSE (loggedError()) << log.getLines().joinIntoString ("\n");

    // FixtureID and UnitNumber 0, four addresses 0: README.
    ASSERT_EQ (fixtures().size(), 1);
    // With both numbers 0 the file gives no ID, so the fixture gets the first free one from 1000
    // on.
    auto* f = fixtureWithId (1000);
    ASSERT_NE (f, nullptr);
    EXPECT_EQ (f->patchs.items.size(), 0);
    // Addresses of 0 mean unpatched, so no universe is used and no interface may be made for one.
    EXPECT_EQ (mvrUniverses().size(), 0);
    ASSERT_NE (f->getFixtureType(), nullptr);
    EXPECT_EQ (f->getFixtureType()->chansManager.items.size(), 5);
    EXPECT_EQ (mvrTestVector (f->position), "(5, 5, 5)");
}
