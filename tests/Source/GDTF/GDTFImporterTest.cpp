/*
 * Imports GDTF fixture descriptions and checks the fixture types, channels, virtual dimmers and
 * log lines that come out. Real files go in through GDTFImporter::importGDTF; hand-made ones are
 * put together with makeMode, makeChannel and makeDescription and mostly go in through importText
 * or importArchive. The results are read back from shared state: the FixtureTypeManager singleton
 * through types(), and the log through errors() and `log`. Both keep what earlier imports in the
 * same test left, so a test with several imports clears the types or resets the log before it
 * expects exact results, or counts the total on purpose.
 */
#include "GDTFTestHelpers.h"
#include "helpers/TestData.h"

using namespace juce;
using namespace lumivar::test;
using namespace lumivar::test::gdtf;

//==============================================================================
// Real descriptions written by fixture makers and GDTF Share users.

namespace
{
    // What one mode of a real file has to give. Typed channels and footprint differ where a
    // channel is wider than one byte or an address is left unclaimed.
    struct ModeCase
    {
        // Compared exactly, trailing spaces included, as the second part of the fixture type's
        // name.
        const char* mode;
        int typedChannels;   // channels the description addresses, one per geometry-reference instance
        int footprint;       // DMX addresses over every break
        int virtualDimmers;  // -1: not checked
    };

    // One real file with its modes in the order the importer makes their types, which need not be
    // the order of their numbers.
    struct FileCase
    {
        const char* file;
        const char* typeName;
        std::vector<ModeCase> modes;
    };
}

// The checkout's own fixture for the operator's guide: the type and the five
// channels its step 2 names, the colours at full so the dimmer alone lights.
TEST_F (GDTFImportTest, TheGuidesOwnFixtureGivesTheTypeAndChannelsTheGuideNames)
{
    // This file is part of the checkout, so the test runs without the separate test data folder.
    GDTFImporter::importGDTF (File (sourceDir()).getChildFile ("docs/examples/guide-par-rgbw.gdtf"));
    ASSERT_EQ (types().size(), 1) << joined (log->getLines());
    auto* par = types()[0];
    EXPECT_EQ (par->niceName, "Guide PAR RGBW - Default");
    EXPECT_EQ (par->shortName, "guidePARRGBW_Default");
    EXPECT_EQ (describeChannels (par), "Intensity Red Green Blue White");
    EXPECT_EQ (footprintOf (par), 5);
    EXPECT_TRUE (par->chansManager.items[0]->killedBySWOP->boolValue());

    // The defaults are read in channel order: dimmer 0, red, green and blue at full, white 0.
    StringArray defaults;
    for (auto* c : par->chansManager.items)
        defaults.add (String (c->defaultValue->floatValue()));
    EXPECT_EQ (defaults.joinIntoString (" "), "0 1 1 1 0");
    EXPECT_EQ (errors(), String());
}

// Compares the types by position with the table, so the order of the modes counts as well as their
// content.
TEST_F (GDTFImportTest, RealFilesGiveOneFixtureTypePerModeWithTheirFootprints)
{
    LUMIVAR_TESTDATA_OR_SKIP (folder, "gdtf");

    // Sums such as 47 + 57 are the addresses of break 1 plus those of break 2. In Mode 9 the 57
    // are 19 pixels of 3 colours; Mode 10 has 4 colours, so 47 + 76 = 123. The typed channels grow
    // the same way from the 38 of Mode 6: 38 + 57 = 95 and 38 + 76 = 114.
    const FileCase files[] = {
        { "Robe_Robin-iSpiiderX_10modes_multibreak_pixels.gdtf", "Robin iSpiiderX", {
            { "Mode 10 - Pattern full RGBW", 114, 123, 19 },
            { "Mode 9 - Pattern full RGB", 95, 47 + 57, 19 },
            { "Mode 8 - Pixel RGBW ", 101, 110, 19 },
            { "Mode 7 - Pixel RGB", 82, 34 + 57, 19 },
            { "Mode 6 - Pattern", 38, 47, 0 },
            { "Mode 5 - Wash", 25, 27, 0 },
            { "Mode 1 - Zones", 33, 49, 3 },
            { "Mode 2 - Basic", 25, 27, 0 },
            { "Mode 3 - Advanced", 25, 33, 0 },
            { "Mode 4 - Full RGBW", 82, 33 + 57, 19 } } },
        { "Robe_Robin-100-LEDBeam_6modes_bad-dmxvalue.gdtf", "Robin 100 LEDBeam", {
            { "mode 2", 12, 19, 0 }, { "mode 6", 21, 37, 3 }, { "mode 1", 20, 35, 3 },
            { "mode 3", 12, 14, 0 }, { "mode 4", 7, 9, 0 }, { "mode 5", 20, 35, 3 } } },
        { "Robe_BMFL-Spot_2modes_16bit-8bit.gdtf", "BMFL Spot", {
            { "Mode 1 - Standard 16 bit", 31, 41, 0 }, { "Mode 2 - Reduced 8 bit", 31, 33, 0 } } },
        { "BlenderDMX_LED-PAR-64-RGBW_1mode.gdtf", "LED PAR 64 RGBW", { { "Default", 5, 5, 0 } } },
        { "ClayPaky_Alpha-Spot-QWO-800_gdtf1.0.gdtf", "Alpha Spot QWO 800", { { "Standard Mode (32 ch)", 27, 32, 0 } } },
        { "ClayPaky_Alpha-Spot-QWO-800_gdtf0.88_hex-dmxvalue_bom.gdtf", "Alpha Spot QWO 800", { { "Standard Mode (32 ch)", 27, 32, 0 } } },
        { "Synthetic_56ch-mode_address-gaps.gdtf", "Some name", { { "56-CH Mode", 32, 56, 0 } } },
        { "Synthetic_resolution_8-16-24-32bit.gdtf", "Resolution Test Fixture", { { "Multi Resolution Mode", 6, 13, 0 } } },
        { "Synthetic_resolution_edge-cases.gdtf", "Resolution Edge Case Test", { { "Edge Case Mode", 4, 6, 0 } } },
        { "Synthetic_virtual-dimmer_basic-conventional.gdtf", "Basic Conventional", { { "Default", 2, 2, -1 } } },
    };

    for (const auto& f : files)
    {
        SCOPED_TRACE (f.file);
        // Without this the types of the file before would still be counted and would shift the
        // indices below. The log is left alone, so that the check after the loop covers all the
        // files.
        FixtureTypeManager::getInstance()->clear();

        const auto file = folder.getChildFile (f.file);
        ASSERT_TRUE (file.existsAsFile());
        GDTFImporter::importGDTF (file);

        const auto made = types();
        // Has to stop the test on a mismatch, because the loop below indexes the expected modes by
        // the position of the made type.
        ASSERT_EQ (made.size(), (int) f.modes.size()) << joined (log->getLines());

        for (int i = 0; i < made.size(); ++i)
        {
            const auto& expected = f.modes[(size_t) i];
            auto* type = made[i];
            SCOPED_TRACE (expected.mode);

            EXPECT_EQ (type->niceName, String (f.typeName) + " - " + expected.mode);
            EXPECT_EQ (countTypedChannels (type), expected.typedChannels) << describeChannels (type);
            EXPECT_EQ (footprintOf (type), expected.footprint) << describeChannels (type);
            // A negative number in the table leaves the virtual dimmers of that mode unchecked.
            if (expected.virtualDimmers >= 0)
            {
                EXPECT_EQ (type->virtualChansManager.items.size(), expected.virtualDimmers);
            }
        }
    }

    // No file here is broken badly enough for an error.
    EXPECT_EQ (errors(), String());
}

// Goes below the counts: channel types, default and highlight values, fade or snap, physical
// ranges and channel width, on two files whose contents are known.
TEST_F (GDTFImportTest, RealFilesGiveTheChannelTypesAndValuesTheyDescribe)
{
    LUMIVAR_TESTDATA_OR_SKIP (folder, "gdtf");

    GDTFImporter::importGDTF (folder.getChildFile ("BlenderDMX_LED-PAR-64-RGBW_1mode.gdtf"));
    ASSERT_EQ (types().size(), 1);
    auto* par = types()[0];
    EXPECT_EQ (describeChannels (par), "Intensity Red Green Blue White");
    auto* dimmer = par->chansManager.items[0];
    // Only the intensity channel follows the grand master flag here; the check on the red channel
    // below makes sure that the flag is not simply set everywhere.
    EXPECT_TRUE (dimmer->killedBySWOP->boolValue());
    EXPECT_EQ (dimmer->fadeOrSnap->getValueDataAsString(), "snap");
    EXPECT_TRUE (dimmer->highlightValue->enabled);
    EXPECT_FLOAT_EQ (dimmer->highlightValue->floatValue(), 1.0f);
    EXPECT_FALSE (par->chansManager.items[1]->killedBySWOP->boolValue());
    EXPECT_FALSE (par->chansManager.items[4]->highlightValue->enabled) << "Highlight \"None\" leaves it off";

    // Needed so that types()[0] below is the first mode of the next file and not the PAR.
    FixtureTypeManager::getInstance()->clear();
    GDTFImporter::importGDTF (folder.getChildFile ("Robe_BMFL-Spot_2modes_16bit-8bit.gdtf"));
    ASSERT_EQ (types().size(), 2);
    auto* bmfl = types()[0];
    auto* pan = bmfl->chansManager.items[0];
    auto* tilt = bmfl->chansManager.items[1];
    // The text is cut before the third channel, so only the two leading 16-bit channels are
    // compared.
    EXPECT_EQ (describeChannels (bmfl).upToFirstOccurrenceOf (" PositionMSpeed", false, false), "Pan+ Tilt+");
    // The middle of a 16-bit channel as a fraction of its full range, a little over 0.5.
    EXPECT_FLOAT_EQ (pan->defaultValue->floatValue(), 32768.0f / 65535.0f);
    // Pan is 16 bits wide and takes addresses 1 and 2, so Tilt starts at 3.
    EXPECT_EQ (tilt->dmxChannel->intValue(), 3);
    // Tilt's logical channel has one function, which gives the physical range; Pan's has two.
    EXPECT_EQ (pointOf (tilt->physicalRange), Point<float> (-132.5f, 132.5f));
    // A zero range is what an unset physical range looks like: with two functions there is no
    // single range to take.
    EXPECT_EQ (pointOf (pan->physicalRange), Point<float> (0.0f, 0.0f));
    auto wideChannels = [] (FixtureType* t) { int n = 0; for (auto* c : t->chansManager.items) n += c->is16Bits() ? 1 : 0; return n; };
    // Agrees with the footprints in the table above: 31 channels of which 10 are wide take 41
    // addresses, and in the reduced mode 31 with 2 wide take 33.
    EXPECT_EQ (wideChannels (bmfl), 10);
    EXPECT_EQ (wideChannels (types()[1]), 2);

    // Attributes the project lacked became channel types of their feature group's family.
    EXPECT_NE (ChannelFamilyManager::getInstance()->getChannelTypeByNames ("Control", "PositionMSpeed"), nullptr);
    EXPECT_EQ (channelTypeName (bmfl->chansManager.items[2]->channelType), "PositionMSpeed");
}

// Uses one file with many pixels to check where the channels of each geometry reference land,
// which sub-fixture they belong to and how the second DMX break follows the first.
TEST_F (GDTFImportTest, PixelModesPlaceEachGeometryReferenceAndLayBreakTwoAfterBreakOne)
{
    LUMIVAR_TESTDATA_OR_SKIP (folder, "gdtf");

    GDTFImporter::importGDTF (folder.getChildFile ("Robe_Robin-iSpiiderX_10modes_multibreak_pixels.gdtf"));
    const auto made = types();
    ASSERT_EQ (made.size(), 10);

    // Mode 10: 19 pixels at 48-51 (P1), 52-75 (P2..P7), 76-123 (P8..P19), each its own sub-fixture,
    // each colour channel under its pixel's virtual dimmer.
    auto* mode10 = made[0];
    // Counts the pixel channels under each sub-fixture id, so that both the number of pixels and
    // the channels in each can be checked after the loop.
    std::map<int, int> channelsPerSubFixture;
    for (auto* c : mode10->chansManager.items)
    {
        // Addresses below 48 are the fixture's own channels and are not part of any pixel.
        if (c->dmxChannel->intValue() >= 48)
        {
            // The pixels follow each other without gaps in groups of four, so the distance from 48
            // gives the colour: address 48 is 0, Red; address 53 is 5, and 5 % 4 = 1, Green.
            EXPECT_EQ (channelTypeName (c->channelType), StringArray ({ "Red", "Green", "Blue", "White" })[(c->dmxChannel->intValue() - 48) % 4]);
            // The cast gives null both when no master is set and when the master is something
            // other than a virtual channel; either one fails the next line.
            auto* master = dynamic_cast<FixtureTypeVirtualChannel*> (c->virtualMaster->targetContainer.get());
            ASSERT_NE (master, nullptr) << c->niceName;
            // The dimmer has to belong to the same pixel as the colour, otherwise one pixel would
            // dim another.
            EXPECT_EQ (master->subFixtureId->intValue(), c->subFixtureId->intValue());
            ++channelsPerSubFixture[c->subFixtureId->intValue()];
        }
    }
    // 76 addresses from 48 to 123, four to a pixel, make 19 sub-fixtures.
    EXPECT_EQ (channelsPerSubFixture.size(), 19u);
    for (auto& [id, n] : channelsPerSubFixture)
        EXPECT_EQ (n, 4) << "sub-fixture " << id;

    // Mode 9: break 2 (pixel colours) starts right after break 1's 47 addresses.
    auto* mode9 = made[1];
    // Stays null when no channel starts at 48, for example if a wide channel covered that address
    // from 47.
    FixtureTypeChannel* first2 = nullptr;
    for (auto* c : mode9->chansManager.items)
        if (c->dmxChannel->intValue() == 48)
            first2 = c;
    ASSERT_NE (first2, nullptr);
    EXPECT_EQ (channelTypeName (first2->channelType), "Red");
    EXPECT_TRUE (log->anyLineContains ("LVEngine::!!GDTF: mode \"Mode 9 - Pattern full RGB\" uses several DMX breaks: break 2 is laid from channel 48"))
        << joined (log->getLines());
}

// Three imports share one log and one type list here, so the order of the checks matters: each
// looks at the state before the next file adds to it.
TEST_F (GDTFImportTest, BrokenRealFilesOnlyLogErrors)
{
    LUMIVAR_TESTDATA_OR_SKIP (folder, "gdtf");

    GDTFImporter::importGDTF (folder.getChildFile ("malformed_xml-not-well-formed.gdtf"));
    EXPECT_EQ (log->count ("LVEngine::!!!Invalid GDTF XML"), 1);
    // Has to be checked before the last import below, which does log this line.
    EXPECT_FALSE (log->anyLineContains ("Import done !"));
    EXPECT_TRUE (types().isEmpty());

    // bzip2-compressed entries are refused before anything is parsed.
    GDTFImporter::importGDTF (folder.getChildFile ("Ayrton_MagicBlade-FX_dangling-relations.gdtf"));
    // The message names the file and the ZIP compression method, so that a user can tell an
    // unsupported archive from a damaged one.
    EXPECT_TRUE (log->anyLineContains ("LVEngine::!!!the file Ayrton_MagicBlade-FX_dangling-relations.gdtf is not a valid GDTF File "
                                      "(description.xml is compressed with method 12"))
        << joined (log->getLines());
    EXPECT_TRUE (types().isEmpty());

    // A mode without a root geometry whose one channel has no address: a type without channels.
    GDTFImporter::importGDTF (folder.getChildFile ("malformed_channel-without-logicalchannel.gdtf"));
    // The two refused files left nothing behind, so the one type here comes from the last file.
    ASSERT_EQ (types().size(), 1);
    EXPECT_EQ (types()[0]->chansManager.items.size(), 0);
    EXPECT_TRUE (log->anyLineContains ("LVEngine::Import done !"));
}

//==============================================================================
// Hand-made descriptions.

TEST_F (GDTFImportTest, UnclaimedSlotsAndWideChannelsKeepLaterChannelsAtTheirAddresses)
{
    // In the expected text "-" is an address without a type, "+" marks a channel of two bytes and
    // "-~" stands for a byte after the second one of a wider channel. dmxChannels holds the start
    // address of each item, gaps included.
    struct Case { const char* name; String channels; const char* expected; std::vector<int> dmxChannels; };
    // A channel of the project is at most 16 bits wide, so a 24-bit Pan at 1 to 3 becomes a 16-bit
    // Pan at 1 and a filler at 3, and the Dimmer keeps address 4. In the 32-bit case Pan starts at
    // 2, its fillers are 4 and 5, and the Dimmer stays at 6.
    const Case cases[] = {
        { "offsets 1 and 3", makeChannel ("1", "Dimmer") + makeChannel ("3", "Pan"), "Intensity - Pan", { 1, 2, 3 } },
        { "16-bit then 8-bit", makeChannel ("1,2", "Dimmer") + makeChannel ("3", "Pan"), "Intensity+ Pan", { 1, 3 } },
        { "24-bit", makeChannel ("1,2,3", "Pan") + makeChannel ("4", "Dimmer"), "Pan+ -~ Intensity", { 1, 3, 4 } },
        { "32-bit after a gap", makeChannel ("2,3,4,5", "Pan") + makeChannel ("6", "Dimmer"), "- Pan+ -~ -~ Intensity", { 1, 2, 4, 5, 6 } },
        { "written out of order", makeChannel ("4", "Pan") + makeChannel ("1", "Dimmer"), "Intensity - - Pan", { 1, 2, 3, 4 } },
        { "no logical channel", "<DMXChannel Offset=\"1\" Geometry=\"Body\"/>" + makeChannel ("2", "Pan"), "- Pan", { 1, 2 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FixtureTypeManager::getInstance()->clear();

        auto* type = importText (makeDescription (makeMode ("M", c.channels)));
        ASSERT_NE (type, nullptr);
        EXPECT_EQ (describeChannels (type), c.expected);

        // The description shows the order and the types; the numbers show that wide channels and
        // gaps push the later ones to the right address.
        std::vector<int> numbers;
        for (auto* ch : type->chansManager.items)
            numbers.push_back (ch->dmxChannel->intValue());
        EXPECT_EQ (numbers, c.dmxChannels);
    }
}

// Goes through both roads: a file on disk, which gives all its modes, and an archive with a mode
// name, which gives that mode alone.
TEST_F (GDTFImportTest, ModesBecomeNamedTypesAndTheArchiveRoadTakesOneMode)
{
    const auto description = makeDescription (makeMode ("Basic", makeChannel ("1", "Dimmer"))
                                              + makeMode ("Extended", makeChannel ("1,2", "Dimmer") + makeChannel ("3", "Pan")));

    auto file = File::createTempFile (".gdtf");
    ASSERT_TRUE (file.replaceWithData (makeArchive (description).getData(), makeArchive (description).getSize()));
    GDTFImporter::importGDTF (file);
    // The import is finished with the file by now, and deleting it before the checks leaves no
    // temporary file when one of them fails.
    file.deleteFile();

    ASSERT_EQ (types().size(), 2);
    EXPECT_EQ (types()[0]->niceName, "Test Fixture - Basic");
    EXPECT_EQ (types()[1]->niceName, "Test Fixture - Extended");
    EXPECT_EQ (log->count ("LVEngine::ok"), 1);
    // The closing line comes once for the import, not once for each mode.
    EXPECT_EQ (log->count ("LVEngine::Import done !"), 1);

    // The log is deliberately not reset along with the types: the last line of the test counts its
    // closing lines from the start.
    FixtureTypeManager::getInstance()->clear();
    auto* extended = importArchive (makeArchive (description), "Extended");
    ASSERT_EQ (types().size(), 1);
    // The returned pointer is the type in the project's list, not a copy of it.
    EXPECT_EQ (extended, types()[0]);
    EXPECT_EQ (extended->niceName, "Test Fixture - Extended");

    // A mode that matches nothing, also one that differs by a trailing space.
    EXPECT_EQ (importArchive (makeArchive (description), "Extended "), nullptr);
    // Mode names are compared exactly, with their case and their spaces.
    EXPECT_EQ (importArchive (makeArchive (description), "extended"), nullptr);
    // Still the "Extended" type from before, so the two failed lookups neither added a type nor
    // removed one.
    EXPECT_EQ (types().size(), 1);
    // One from the file and three from the archives: an import that finds no matching mode still
    // ends in the closing line.
    EXPECT_EQ (log->count ("LVEngine::Import done !"), 4);
}

// Each unreadable input has to give exactly one error, with its reason, and no fixture type.
TEST_F (GDTFImportTest, ArchivesAndDescriptionsThatCannotBeReadGiveTheirErrors)
{
    const auto good = makeDescription (makeMode ("M", makeChannel ("1", "Dimmer")));

    // A description whose directory record claims 5 GiB in a ZIP64 field, or
    // gives the ZIP64 marker without one, over a few bytes of text.
    auto claimingZip64 = [&good] (bool withSize)
    {
        // The entry itself is written correctly and only its directory record is changed, so the
        // refusal must come from the claimed size and not from the data.
        HandMadeZip zip;
        auto record = zip.add ("description.xml", MemoryBlock (good.toRawUTF8(), good.getNumBytesAsUTF8()));
        // The largest 32-bit value is ZIP's marker for a size held in the ZIP64 extra field.
        record.size = 0xffffffff;
        // The cast comes before the shift because 5 << 30 does not fit an int. The result is
        // 5368709120, the number in the expected message; without the field the exact size is
        // unknown and the message says "4 GiB or larger".
        if (withSize)
            record.extra = HandMadeZip::zip64Size ((uint64) 5 << 30);
        return zip.finish ({ record });
    };

    struct Case { const char* name; MemoryBlock archive; const char* error; };
    MemoryBlock notAZip ("just some text", 14);
    // The limit in the messages, 134217728 bytes, is 128 MiB. The name description.xml has to
    // match in case and sit at the top of the archive.
    const Case cases[] = {
        { "larger than 4 GiB", claimingZip64 (true),
          "the file is not a valid GDTF File (description.xml is 5368709120 bytes long, more than 134217728 bytes)" },
        { "ZIP64 marker alone", claimingZip64 (false),
          "the file is not a valid GDTF File (description.xml is 4 GiB or larger, more than 134217728 bytes)" },
        { "description in a folder", makeArchive (std::vector<std::pair<String, String>> { { "gdtf/description.xml", good } }), "the file is not a valid GDTF File (no description.xml in the archive)" },
        { "description in other case", makeArchive (std::vector<std::pair<String, String>> { { "Description.xml", good } }), "the file is not a valid GDTF File (no description.xml in the archive)" },
        { "not a zip", notAZip, "the file is not a valid GDTF File (no description.xml in the archive)" },
        { "empty stream", MemoryBlock(), "the file is not a valid GDTF File (no description.xml in the archive)" },
        { "not XML", makeArchive ("this is no XML"), "Invalid GDTF XML" },
        { "truncated XML", makeArchive (good.substring (0, good.length() / 2)), "Invalid GDTF XML" },
        { "nested too deep", makeArchive (String::repeatedString ("<a>", 100000)), "Invalid GDTF XML" },
        { "no fixture type", makeArchive ("<GDTF DataVersion=\"1.1\"><Note/></GDTF>"), "the GDTF description holds no FixtureType, nothing imported" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (importArchive (c.archive, {}), nullptr);
        // Compares the whole error text, so a second error for the same input would fail too.
        EXPECT_EQ (errors(), "LVEngine::!!!" + String (c.error));
        EXPECT_TRUE (types().isEmpty());
        // Without the reset the next case would find this error in front of its own.
        resetLog();
    }

    // The directory promises more bytes than the stored entry holds.
    auto stored = makeArchive (std::vector<std::pair<String, String>> { { "description.xml", good } }, 0);
    auto* bytes = static_cast<uint8*> (stored.getData());
    int directory = -1;
    // Looks backwards for the signature of a ZIP directory record, "PK" 1 2. Its fixed part is 46
    // bytes, so starting that far from the end keeps the signature and the size field inside the
    // block.
    for (int i = (int) stored.getSize() - 46; i >= 0 && directory < 0; --i)
        if (bytes[i] == 'P' && bytes[i + 1] == 'K' && bytes[i + 2] == 1 && bytes[i + 3] == 2)
            directory = i;
    ASSERT_GE (directory, 0);
    const uint32 promised = (uint32) good.getNumBytesAsUTF8() + 1000;
    // The uncompressed size sits 24 bytes into the record, lowest byte first: 1500, which is
    // 0x5DC, would be written as DC 05 00 00.
    for (int b = 0; b < 4; ++b)
        bytes[directory + 24 + b] = (uint8) (promised >> (8 * b));

    auto file = File::createTempFile (".gdtf");
    ASSERT_TRUE (file.replaceWithData (stored.getData(), stored.getSize()));
    GDTFImporter::importGDTF (file);
    // From a file the message carries the file's name; the stream cases above say just "the file".
    // The numbers are the real length and the promised one.
    EXPECT_EQ (errors(), "LVEngine::!!!the file " + file.getFileName() + " is not a valid GDTF File (description.xml is damaged: "
                         + String (good.getNumBytesAsUTF8()) + " of " + String (promised) + " bytes could be read)");
    EXPECT_TRUE (types().isEmpty());
    file.deleteFile();
}

// Names and text from a file are outside bytes: what is not UTF-8 is never
// handed on as UTF-8, and the log says what was done with it.
TEST_F (GDTFImportTest, BytesThatAreNotUTF8AreSkippedOrReadAsWindows1252WithAWarning)
{
    const auto good = makeDescription (makeMode ("M", makeChannel ("1", "Dimmer")));
    // The picture entry is there just for its name; the description beside it stays intact and
    // must still be imported.
    auto archive = makeArchive (std::vector<std::pair<String, String>> { { "wheel.png", "image" }, { "description.xml", good } });

    // Every copy of the other entry's name (local header and directory) gets a byte that UTF-8 never has.
    auto* bytes = static_cast<uint8*> (archive.getData());
    int patched = 0;
    // Adding 9 to the index, rather than taking it from the size, keeps the unsigned arithmetic
    // from wrapping on a short archive.
    for (size_t i = 0; i + 9 <= archive.getSize(); ++i)
        if (std::memcmp (bytes + i, "wheel.png", 9) == 0)
        {
            // One byte is swapped for one byte, so the offsets in the archive stay right, and
            // ZIP's checksum covers an entry's data, not its name.
            bytes[i] = 0xFF;
            ++patched;
        }
    // With fewer hits one copy of the name would still be good UTF-8 and the test would prove less
    // than it claims.
    ASSERT_EQ (patched, 2);

    auto* type = importArchive (archive, {});
    ASSERT_NE (type, nullptr) << errors();
    EXPECT_TRUE (errors().isEmpty()) << errors();
    // A warning and not an error: the entry is passed over and the import goes on.
    EXPECT_TRUE (log->anyLineContains ("LVEngine::!!1 entry name in the archive is not UTF-8 text, skipped"))
        << lumivar::test::joined (log->getLines());
    // Clears the warning about the entry name, so the second half starts with an empty log.
    resetLog();

    // A description in Windows-1252 ("Caf\xe9"): read as such, said once.
    const String text = makeDescription (makeMode ("M", makeChannel ("1", "Dimmer")), "<Geometry Name=\"Body\"/>",
                                         "<Attribute Name=\"Dimmer\" Feature=\"Dimmer.Dimmer\"/>", "Cafe");
    MemoryBlock latin (text.toRawUTF8(), text.getNumBytesAsUTF8());
    auto* latinBytes = static_cast<char*> (latin.getData());
    // An index in characters, which serves as a byte offset because the text is plain ASCII.
    const int at = text.indexOf ("Cafe");
    ASSERT_GE (at, 0);
    // In Windows-1252 0xE9 is an e with an acute accent; in UTF-8 it would have to be followed by
    // two continuation bytes, which are not there.
    latinBytes[at + 3] = (char) 0xE9;
    MemoryInputStream in (latin, false);
    auto* cafe = GDTFImporter::importGDTFDescription (in, {});
    ASSERT_NE (cafe, nullptr) << errors();
    // The name is now held as UTF-8, where the accented letter takes the two bytes C3 A9. Just the
    // start is compared because the mode's name follows.
    EXPECT_TRUE (cafe->niceName.startsWith (CharPointer_UTF8 ("Caf\xc3\xa9"))) << cafe->niceName;
    EXPECT_EQ (log->count ("LVEngine::!!description.xml is not UTF-8 text, read as Windows-1252"), 1)
        << lumivar::test::joined (log->getLines());
}

// A fixture type that lacks a needed part is given up with one error, while the import itself runs
// to its end.
TEST_F (GDTFImportTest, MissingPartsOfAFixtureTypeGiveUpThatElementOnly)
{
    struct Case { const char* name; String description; const char* error; int types; };
    const auto mode = makeMode ("M", makeChannel ("1", "Dimmer"));
    const Case cases[] = {
        { "no attribute definitions", "<GDTF><FixtureType Name=\"A\"><Geometries/><DMXModes>" + mode + "</DMXModes></FixtureType></GDTF>",
          "import not finished, the fixture has no attributes tag", 0 },
        { "no attribute list", "<GDTF><FixtureType Name=\"A\"><AttributeDefinitions/><Geometries/><DMXModes>" + mode + "</DMXModes></FixtureType></GDTF>",
          "import not finished, the fixture has no attributes list", 0 },
        { "no modes", "<GDTF><FixtureType Name=\"A\"><AttributeDefinitions><Attributes><Attribute Name=\"NewThing\" Feature=\"NewGroup.X\"/>"
                      "</Attributes></AttributeDefinitions><Geometries/></FixtureType></GDTF>",
          "import not finished, the fixture has no geometries or DMX modes", 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (importText (c.description), nullptr);
        EXPECT_EQ (errors(), "LVEngine::!!!" + String (c.error));
        // The closing line is logged even though the fixture type was given up.
        EXPECT_EQ (log->count ("LVEngine::Import done !"), 1);
        EXPECT_EQ (types().size(), c.types);
        resetLog();
    }

    // Families made before the element was given up stay.
    EXPECT_NE (ChannelFamilyManager::getInstance()->getChannelTypeByNames ("NewGroup", "NewThing"), nullptr);

    // A mode without DMXChannels or with an unknown root geometry still gives its type.
    auto* empty = importText (makeDescription ("<DMXMode Name=\"Empty\" Geometry=\"Body\"/>"
                                               + makeMode ("Lost", makeChannel ("1", "Dimmer", "Nowhere"), "NoSuchGeometry")));
    ASSERT_EQ (types().size(), 2);
    EXPECT_EQ (types()[0]->chansManager.items.size(), 0);
    EXPECT_EQ (empty, types()[1]);
    EXPECT_EQ (describeChannels (empty), "Intensity");
    // A channel whose geometry is not found falls to sub-fixture 1 instead of being dropped.
    EXPECT_EQ (empty->chansManager.items[0]->subFixtureId->intValue(), 1);

    // Stray text and other tags in the mode list are no modes; an empty follower masters nothing.
    FixtureTypeManager::getInstance()->clear();
    auto* one = importText (makeDescription ("stray text<Note Name=\"x\"/>"
                                             + makeMode ("Only", makeChannel ("1", "Pan"), "Body", "<Relation Follower=\"\"/>")));
    ASSERT_EQ (types().size(), 1);
    EXPECT_EQ (one->niceName, "Test Fixture - Only");
    EXPECT_EQ (one->chansManager.items[0]->virtualMaster->targetContainer.get(), nullptr);
    EXPECT_TRUE (one->virtualChansManager.items.isEmpty());
}

// A bad channel is skipped alone: each case puts it beside a good Dimmer at address 1, which has
// to survive.
TEST_F (GDTFImportTest, NonsenseAddressesAreRefusedWithAnErrorAndSkipped)
{
    struct Case { const char* name; String channel; const char* errorPart; };
    // The highest allowed start depends on the width: one byte may sit at 512, but a 16-bit
    // channel needs a second address, so its last start is 511.
    const Case cases[] = {
        { "huge offset", makeChannel ("2000000000", "Pan"), "starts at DMX channel 2000000000 of break 1, outside 1 to 512" },
        { "offset 513", makeChannel ("513", "Pan"), "starts at DMX channel 513 of break 1" },
        { "16-bit at 512", makeChannel ("512,513", "Pan"), "starts at DMX channel 512 of break 1, outside 1 to 511" },
        { "offset 0", makeChannel ("0", "Pan"), "starts at DMX channel 0" },
        { "negative offset", makeChannel ("-4", "Pan"), "starts at DMX channel -4" },
        { "text offset", makeChannel ("abc", "Pan"), "has an unreadable Offset" },
        { "five bytes", makeChannel ("2,3,4,5,6", "Pan"), "spans more than 4 bytes" },
        { "text break", makeChannel ("2", "Pan", "Body", "DMXBreak=\"two\""), "has an unreadable DMXBreak \"two\"" },
        { "break 0", makeChannel ("2", "Pan", "Body", "DMXBreak=\"0\""), "has DMX break 0, breaks count from 1" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FixtureTypeManager::getInstance()->clear();
        // errors() is searched for a part of the text, so a line left from the case before could
        // satisfy the wrong check.
        resetLog();

        auto* type = importText (makeDescription (makeMode ("M", makeChannel ("1", "Dimmer") + c.channel)));
        ASSERT_NE (type, nullptr);
        // Nothing but the Dimmer may remain; a filler for the refused address would show up as
        // "-".
        EXPECT_EQ (describeChannels (type), "Intensity");
        EXPECT_TRUE (errors().contains (c.errorPart)) << errors();
        EXPECT_TRUE (errors().contains ("channel skipped")) << errors();
    }
}

// A channel's address is the offset of the reference's Break plus its own Offset minus 1, counted
// within its break; later breaks are laid after the earlier ones.
TEST_F (GDTFImportTest, BreaksDefaultToOneAndOverwriteTakesTheReferencesLastBreak)
{
    // Two pixels referencing geometry "Pixel"; a header channel at 1.
    const String geometries =
        "<Geometry Name=\"Base\">"
          "<GeometryReference Geometry=\"Pixel\" Name=\"P1\"><Break DMXBreak=\"1\" DMXOffset=\"2\"/><Break DMXBreak=\"2\" DMXOffset=\"1\"/></GeometryReference>"
          "<GeometryReference Geometry=\"Pixel\" Name=\"P2\"><Break DMXOffset=\"4\"/><Break DMXBreak=\"2\" DMXOffset=\"3\"/></GeometryReference>"
        "</Geometry>"
        "<Geometry Name=\"Pixel\"><Geometry Name=\"PixelLens\"/></Geometry>";

    struct Case { const char* name; String pixelChannels; const char* expected; };
    // In the default case P1 starts at 2 and P2 at 4, so offsets 1 and 2 land on 2, 3 and 4, 5.
    // With break 2 the offsets are 1 and 3, and the break starts after the header's one address,
    // so Red lands on 2 and 4 and address 3 stays empty.
    const Case cases[] = {
        // No DMXBreak on the channel is break 1, and matches Breaks with DMXBreak="1" and without one.
        { "default break", makeChannel ("1", "ColorAdd_R", "Pixel") + makeChannel ("2", "ColorAdd_G", "Pixel"),
          "Intensity Red Green Red Green" },
        // Overwrite: break 2 of each reference (its last Break), laid after break 1's one address.
        { "overwrite", makeChannel ("1", "ColorAdd_R", "Pixel", "DMXBreak=\"Overwrite\"") + makeChannel ("2", "ColorAdd_G", "Pixel", "DMXBreak=\"Overwrite\""),
          "Intensity Red Green Red Green" },
        // A channel on a geometry inside the referenced one goes with each reference.
        { "inside the referenced geometry", makeChannel ("1", "ColorAdd_R", "PixelLens"), "Intensity Red - Red" },
        // Break 2 explicitly, with a gap before P2.
        { "break 2", makeChannel ("1", "ColorAdd_R", "Pixel", "DMXBreak=\"2\""), "Intensity Red - Red" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FixtureTypeManager::getInstance()->clear();
        auto* type = importText (makeDescription (makeMode ("M", makeChannel ("1", "Dimmer", "Base") + c.pixelChannels, "Base"), geometries));
        ASSERT_NE (type, nullptr);
        EXPECT_EQ (describeChannels (type), c.expected) << joined (log->getLines());

        // The two pixels are two sub-fixtures, apart from the header's.
        std::set<int> ids;
        // Collects the sub-fixtures of the colour channels; gaps have no type and the header is
        // told apart by its Intensity type.
        for (auto* ch : type->chansManager.items)
            if (ch->channelType->targetContainer != nullptr && channelTypeName (ch->channelType) != "Intensity")
                ids.insert (ch->subFixtureId->intValue());
        // Two ids, one for each reference, even where a pixel has two channels.
        EXPECT_EQ (ids.size(), 2u);
        EXPECT_EQ (ids.count (type->chansManager.items[0]->subFixtureId->intValue()), 0u);
    }
    // The log is not reset between the cases, so this covers all of them.
    EXPECT_EQ (errors(), String());
}

// Pan covers addresses 1 and 2 and the Dimmer claims 2. The whole Pan is dropped, not just its
// second byte, which leaves address 1 without a type.
TEST_F (GDTFImportTest, OverlappingChannelsKeepTheLaterOneWithAWarning)
{
    auto* type = importText (makeDescription (makeMode ("M", makeChannel ("1,2", "Pan") + makeChannel ("2", "Dimmer"))));
    ASSERT_NE (type, nullptr);
    EXPECT_EQ (describeChannels (type), "- Intensity");
    EXPECT_TRUE (log->anyLineContains ("LVEngine::!!GDTF: channel \"Body\" (Offset \"2\") of mode \"M\" at DMX channel 2 of break 1 "
                                      "overlaps GDTF: channel \"Body\" (Offset \"1,2\") of mode \"M\", which is dropped")) << joined (log->getLines());
}

// Attributes are matched to the project's families and channel types by name; what is not found is
// added, and the additions can be undone.
TEST_F (GDTFImportTest, AttributesMapToChannelTypesAndNewOnesAreUndoable)
{
    // Taken before the import, so that the checks below count what was added and do not depend on
    // how many types a project starts with.
    const int before = countChannelTypes();
    const String attributes =
        "<Attribute Name=\"Dimmer\" Feature=\"Dimmer.Dimmer\"/>"
        "<Attribute Name=\"ColorAdd_R\" Feature=\"Color.RGB\"/>"
        "<Attribute Name=\"ColorRGB_Red\" Feature=\"Color.RGB\"/>"
        "<Attribute Name=\"Iris\" Feature=\"beam.Beam\"/>"            // family "Beam" in other case, existing type
        "<Attribute Name=\"BeamShaper\" Feature=\"BEAM.Beam\"/>"      // new type in the existing family
        "<Attribute Name=\"Fog\" Feature=\"Environment.Fog\"/>"       // new family and type
        "<Attribute Name=\"Gobo1\" Feature=\"Gobo.Gobo\"/>";           // the built-in "Gobo 1" by its short name

    const auto description = makeDescription (makeMode ("M", makeChannel ("1", "Dimmer") + makeChannel ("2", "ColorRGB_Red")
                                                              + makeChannel ("3", "ColorAdd_R") + makeChannel ("4", "BeamShaper")
                                                              + makeChannel ("5", "Fog") + makeChannel ("6", "NotDefined")),
                                              "<Geometry Name=\"Body\"/>", attributes);
    auto* type = importText (description);
    ASSERT_NE (type, nullptr);
    // "ColorRGB_Red" and "ColorAdd_R" both map to Red. "NotDefined" is missing from the attribute
    // list, so its address stays without a type.
    EXPECT_EQ (describeChannels (type), "Intensity Red Red BeamShaper Fog -");
    EXPECT_TRUE (type->chansManager.items[0]->killedBySWOP->boolValue());
    EXPECT_FALSE (type->chansManager.items[1]->killedBySWOP->boolValue());

    auto* cfm = ChannelFamilyManager::getInstance();
    // The two are BeamShaper and Fog; the other attributes, in whatever case or short form, find a
    // type that exists.
    EXPECT_EQ (countChannelTypes(), before + 2);
    auto* beamShaper = cfm->getChannelTypeByNames ("Beam", "BeamShaper");
    ASSERT_NE (beamShaper, nullptr);
    EXPECT_NE (cfm->getChannelTypeByNames ("Environment", "Fog"), nullptr);

    // Importing again finds the families and types by name.
    importText (description);
    // The same count as after the first import: a repeated one adds a fixture type but no channel
    // types.
    EXPECT_EQ (countChannelTypes(), before + 2);
    ASSERT_EQ (types().size(), 2);
    EXPECT_TRUE (types()[1]->niceName.startsWith (types()[0]->niceName));   // the list keeps names unique
    EXPECT_EQ (describeChannels (types()[1]), "Intensity Red Red BeamShaper Fog -");

    // The additions are undo steps: undo both fixture types, then the new types and the family.
    auto* um = UndoMaster::getInstance();
    // The second import added no channel types, so two steps take back exactly the two fixture
    // types.
    um->undo();
    um->undo();
    EXPECT_TRUE (types().isEmpty());
    // undo() returning false ends the loop when no step is left, so a type that cannot be undone
    // fails the next check instead of looping for ever.
    while (cfm->getChannelTypeByNames ("Environment", "Fog") != nullptr && um->undo()) {}
    EXPECT_EQ (cfm->getChannelTypeByNames ("Environment", "Fog"), nullptr);
}

// One DMX channel that holds several attributes becomes one channel with a sub-channel for each,
// and every range ends one below the start of the next function.
TEST_F (GDTFImportTest, MultiAttributeChannelsSplitTheirRangeAndPlaceTheDefault)
{
    // Gobo from 0, Dimmer from 128; a NoFeature function at 100 ends the gobo range but gives none.
    const String channel =
        "<DMXChannel Offset=\"1\" Geometry=\"Body\" Default=\"200/1\" Highlight=\"50/1\">"
          "<LogicalChannel Attribute=\"Gobo1\" Snap=\"Yes\">"
            "<ChannelFunction Attribute=\"Gobo1\" DMXFrom=\"0/1\" PhysicalFrom=\"1\" PhysicalTo=\"2\"/>"
            "<ChannelFunction Attribute=\"NoFeature\" DMXFrom=\"100/1\"/>"
          "</LogicalChannel>"
          "<LogicalChannel Attribute=\"Dimmer\">"
            "<ChannelFunction Attribute=\"Dimmer\" DMXFrom=\"128/1\" PhysicalFrom=\"0\" PhysicalTo=\"100\"/>"
          "</LogicalChannel>"
          "<LogicalChannel Attribute=\"Mystery\"><ChannelFunction Attribute=\"Mystery\" DMXFrom=\"250/1\"/></LogicalChannel>"
        "</DMXChannel>";

    auto* type = importText (makeDescription (makeMode ("M", channel)));
    ASSERT_NE (type, nullptr);
    ASSERT_EQ (type->chansManager.items.size(), 1);
    auto* c = type->chansManager.items[0];
    EXPECT_TRUE (c->multipleAttributes->boolValue());
    EXPECT_TRUE (log->anyLineContains ("LVEngine::GDTF: unknown logical attribute Mystery"));
    // "Mystery" is not a known attribute and gives no sub-channel, though its start at 250 still
    // limits the range before it.
    ASSERT_EQ (c->logicalChannelsManager.items.size(), 2);

    auto* gobo = c->logicalChannelsManager.items[0];
    auto* dim = c->logicalChannelsManager.items[1];
    // "Gobo1" is the built-in "Gobo 1" (same short name), not a second type beside it.
    EXPECT_EQ (channelTypeName (gobo->channelType), "Gobo 1");
    // The NoFeature function starts at 100, so the gobo ends at 99 and not at 127, just before the
    // Dimmer.
    EXPECT_EQ (pointOf (gobo->dmxRange), Point<float> (0, 99));
    EXPECT_EQ (pointOf (gobo->physicalRange), Point<float> (1, 2));
    EXPECT_EQ (gobo->fadeOrSnap->getValueDataAsString(), "snap");
    // The channel's default of 200 lies outside 0 to 99, so it belongs to the Dimmer and the
    // gobo's stays off.
    EXPECT_FALSE (gobo->defaultValue->enabled);
    EXPECT_TRUE (gobo->highlightValue->enabled);
    // Values are fractions of the sub-channel's own range: 50 in 0 to 99.
    EXPECT_FLOAT_EQ (gobo->highlightValue->floatValue(), 50.0f / 99.0f);

    EXPECT_EQ (channelTypeName (dim->channelType), "Intensity");
    EXPECT_EQ (pointOf (dim->dmxRange), Point<float> (128, 249));
    EXPECT_TRUE (dim->killedBySWOP->boolValue());
    EXPECT_TRUE (dim->defaultValue->enabled);
    // 200 is 72 steps above 128 in a range of 121 steps, about 0.595.
    EXPECT_FLOAT_EQ (dim->defaultValue->floatValue(), (200.0f - 128.0f) / (249.0f - 128.0f));
    // The highlight of 50 lies below 128 and went to the gobo.
    EXPECT_FALSE (dim->highlightValue->enabled);
}

// Channels without an attribute of their own get colours from the letters in their geometry's
// name, one letter for each channel in turn.
TEST_F (GDTFImportTest, NoFeatureCellsTakeTheirColourFromTheGeometryName)
{
    const auto noFeature = [] (const char* offset, const char* geometry) { return makeChannel (offset, "NoFeature", geometry); };
    struct Case { const char* geometry; const char* expected; };
    // With "RGB" the fourth channel finds no letter and stays NoFeature; "rgbw" covers all four
    // and shows that case does not matter. A name without such letters changes nothing.
    const Case cases[] = {
        { "Cell RGB", "Red Green Blue NoFeature" },
        { "cell_rgbw", "Red Green Blue White" },
        { "Plain", "NoFeature NoFeature NoFeature NoFeature" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.geometry);
        FixtureTypeManager::getInstance()->clear();
        // NoFeature is defined as an attribute here, so a channel left alone shows up under that
        // name and not as "-".
        const auto attributes = String ("<Attribute Name=\"NoFeature\" Feature=\"Control.Control\"/>");
        auto* type = importText (makeDescription (makeMode ("M", noFeature ("1", c.geometry) + noFeature ("2", c.geometry)
                                                                  + noFeature ("3", c.geometry) + noFeature ("4", c.geometry), c.geometry),
                                                  "<Geometry Name=\"" + String (c.geometry) + "\"/>", attributes));
        ASSERT_NE (type, nullptr);
        EXPECT_EQ (describeChannels (type), c.expected);
    }
}

// A dimmer without an address becomes a virtual channel, and the followers named in the mode's
// relations get it as their master.
TEST_F (GDTFImportTest, RelationFollowersShareOneVirtualDimmerPerSubFixture)
{
    const String geometries = "<Geometry Name=\"Bar\"><Geometry Name=\"Cell1\"/><Geometry Name=\"Cell2\"/></Geometry>";
    // The two dimmers have an empty Offset, so they take no DMX address and do not appear in the
    // channel list.
    const String channels =
        makeChannel ("", "Dimmer", "Cell1") + makeChannel ("", "Dimmer", "Cell2")
        + makeChannel ("1", "ColorAdd_R", "Cell1", "InitialFunction=\"Cell1_ColorAdd_R.ColorAdd_R.Red\"")
        + makeChannel ("2", "ColorAdd_G", "Cell1")                     // initial function found through the relation
        + makeChannel ("3", "ColorAdd_R", "Cell2", "InitialFunction=\"Cell2_ColorAdd_R.ColorAdd_R.Red\"")
        + makeChannel ("4", "Pan", "Cell2");                           // no relation: no master
    // A follower is named by its channel, logical channel and function, joined by dots. The last
    // relation names geometries that do not exist and has to be ignored.
    const String relations =
        "<Relation Follower=\"Cell1_ColorAdd_R.ColorAdd_R.Red\" Master=\"Cell1_Dimmer\"/>"
        "<Relation Follower=\"Cell1_ColorAdd_G.ColorAdd_G.Green\" Master=\"Cell1_Dimmer\"/>"
        "<Relation Follower=\"Cell2_ColorAdd_R.ColorAdd_R.Red\" Master=\"Cell2_Dimmer\"/>"
        "<Relation Follower=\"Nowhere_Dimmer.Dimmer.X\" Master=\"Cell9_Dimmer\"/>";

    auto* type = importText (makeDescription (makeMode ("M", channels, "Bar", relations), geometries));
    ASSERT_NE (type, nullptr);
    EXPECT_EQ (describeChannels (type), "Red Green Red Pan");

    auto& virtuals = type->virtualChansManager.items;
    // Two for three working relations: both colours of Cell1 share a dimmer, and the relation to
    // "Cell9" makes none.
    ASSERT_EQ (virtuals.size(), 2);
    EXPECT_EQ (virtuals[0]->niceName, "Dimmer 1");
    EXPECT_EQ (virtuals[1]->niceName, "Dimmer 2");
    EXPECT_EQ (channelTypeName (virtuals[0]->channelType), "Intensity");
    EXPECT_TRUE (virtuals[0]->killedBySWOP->boolValue());

    // The channel or null behind the master reference, by position in the channel list.
    auto masterOf = [&] (int i) { return type->chansManager.items[i]->virtualMaster->targetContainer.get(); };
    EXPECT_EQ (masterOf (0), virtuals[0]);
    EXPECT_EQ (masterOf (1), virtuals[0]);
    EXPECT_EQ (masterOf (2), virtuals[1]);
    // Pan sits in Cell2, which does have a dimmer, but a master comes from a relation and not from
    // sharing a cell.
    EXPECT_EQ (masterOf (3), nullptr);
}

// Values have the form number/bytes; what does not fit it leaves the default at 0 and the
// highlight off.
TEST_F (GDTFImportTest, DefaultsAndHighlightsThatCannotBeReadStayUnset)
{
    auto* type = importText (makeDescription (makeMode ("M",
        makeChannel ("1", "Dimmer", "Body", "Default=\"None\" Highlight=\"None\"")
        + makeChannel ("2", "Pan", "Body", "Default=\"6D6D6D\" Highlight=\"x/1\"")
        + makeChannel ("3,4", "Pan", "Body", "Default=\"128/1\" Highlight=\"65535/2\""))));
    ASSERT_NE (type, nullptr);

    // The first channel says "None"; the second has a default without a byte count and a highlight
    // that is no number.
    for (int i : { 0, 1 })
    {
        auto* c = type->chansManager.items[i];
        EXPECT_EQ (c->defaultValue->floatValue(), 0.0f);
        EXPECT_FALSE (c->highlightValue->enabled);
    }

    auto* wide = type->chansManager.items[2];
    // A one-byte value is widened by repeating its byte: 128 is 0x80, which becomes 0x8080 =
    // 32896, not 0x8000 = 32768. That way 255 in one byte would reach full in two.
    EXPECT_FLOAT_EQ (wide->defaultValue->floatValue(), 32896.0f / 65535.0f);
    EXPECT_TRUE (wide->highlightValue->enabled);
    // 65535 given in two bytes is the channel's top value, so it needs no widening and gives
    // exactly 1.
    EXPECT_FLOAT_EQ (wide->highlightValue->floatValue(), 1.0f);
}
