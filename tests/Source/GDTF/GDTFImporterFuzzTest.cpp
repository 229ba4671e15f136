/*
 * Feeds the GDTF importer a description of the largest footprint it accepts, then hundreds of
 * randomly damaged ones. The damaged inputs come from one valid description, used both as plain
 * text and packed in an archive, so the XML road and the archive road both get hit. Each run
 * starts from an empty type list and log, because its checks read both after the import. A crash
 * ends the test program itself; what is checked beyond that is that the importer reports something
 * and invents no types.
 */
#include "GDTFTestHelpers.h"

using namespace juce;
using namespace lumivar::test;
using namespace lumivar::test::gdtf;

// Breaks are laid one after another, so break b with a channel at 512 ends at b * 512: break 4
// ends exactly at 2048, break 5 would end at 2560.
TEST_F (GDTFImportTest, TheLargestFootprintImportsInReasonableTimeAndMoreIsRefused)
{
    // Five breaks, each with a channel at its last address: four fill the limit, the last is dropped.
    String channels;
    for (int b = 1; b <= 5; ++b)
        channels << makeChannel ("512", "Dimmer", "Body", "DMXBreak=\"" + String (b) + "\"");

    auto* type = importText (makeDescription (makeMode ("Huge", channels)));

    ASSERT_NE (type, nullptr);
    // The list has an item for each address, so the four typed channels sit among 2044 untyped
    // ones.
    EXPECT_EQ (type->chansManager.items.size(), GDTFModeLayout::maxTotalSlots);
    EXPECT_EQ (countTypedChannels (type), 4);
    EXPECT_EQ (footprintOf (type), GDTFModeLayout::maxTotalSlots);
    EXPECT_TRUE (errors().contains ("DMX break 5 would end at channel 2560 of the fixture type, beyond 2048; its channels are skipped")) << errors();
}

namespace
{
    /** A copy with a few random bytes changed, cut or repeated. */
    MemoryBlock mutate (const MemoryBlock& source, Random& random)
    {
        MemoryBlock m (source);
        auto* d = static_cast<uint8*> (m.getData());
        const int edits = 1 + random.nextInt (4);

        // A cut at position 0 empties the block; the size check then ends the loop, as nextInt
        // needs a range above zero.
        for (int e = 0; e < edits && m.getSize() > 0; ++e)
        {
            const auto at = (size_t) random.nextInt ((int) m.getSize());
            switch (random.nextInt (4))
            {
                case 0:  d[at] = (uint8) random.nextInt (256); break;
                case 1:  d[at] = (uint8) "<>/\"=,0123456789"[random.nextInt (15)]; break;
                // Cutting keeps the first `at` bytes. The pointer is read again since resizing may
                // move the block.
                case 2:  m.setSize (at); d = static_cast<uint8*> (m.getData()); break;
                default:
                {
                    // Up to 64 bytes are doubled in place: at 10 in a block of 30 the chunk is 20
                    // bytes and the block grows to 50.
                    const MemoryBlock chunk (d + at, jmin ((size_t) 64, m.getSize() - at));   // insert may move the data
                    m.insert (chunk.getData(), chunk.getSize(), at);
                    d = static_cast<uint8*> (m.getData());
                    break;
                }
            }
        }
        return m;
    }
}

TEST_F (GDTFImportTest, MutatedDescriptionsAndArchivesNeverCrashAndAlwaysReport)
{
    const String geometries =
        "<Geometry Name=\"Base\"><Geometry Name=\"Cell RGB\"/>"
          "<GeometryReference Geometry=\"Pixel\" Name=\"P1\"><Break DMXOffset=\"3\"/><Break DMXBreak=\"2\" DMXOffset=\"1\"/></GeometryReference>"
          "<GeometryReference Geometry=\"Pixel\" Name=\"P2\"><Break DMXOffset=\"5\"/><Break DMXBreak=\"2\" DMXOffset=\"3\"/></GeometryReference>"
        "</Geometry><Geometry Name=\"Pixel\"/>";
    const String multi =
        "<DMXChannel Offset=\"9\" Geometry=\"Base\" Default=\"200/1\">"
          "<LogicalChannel Attribute=\"Gobo1\"><ChannelFunction Attribute=\"Gobo1\" DMXFrom=\"0/1\"/></LogicalChannel>"
          "<LogicalChannel Attribute=\"Dimmer\"><ChannelFunction Attribute=\"Dimmer\" DMXFrom=\"128/1\"/></LogicalChannel></DMXChannel>";
    const String channels =
        makeChannel ("1,2", "Dimmer", "Base", "Default=\"32768/2\"") + makeChannel ("1", "ColorAdd_R", "Pixel")
        + makeChannel ("2", "ColorAdd_G", "Pixel", "DMXBreak=\"Overwrite\"") + makeChannel ("7", "NoFeature", "Cell RGB")
        + makeChannel ("", "Dimmer", "Pixel") + multi;
    const auto description = makeDescription (makeMode ("A", channels, "Base",
                                                        "<Relation Follower=\"Pixel_ColorAdd_R.ColorAdd_R.Red\" Master=\"Pixel_Dimmer\"/>")
                                              + makeMode ("B", makeChannel ("1", "Pan", "Base"), "Base"), geometries);

    const MemoryBlock text (description.toRawUTF8(), description.getNumBytesAsUTF8());
    const auto archive = makeArchive (description);

    // The fixed seed gives the same inputs in the same order on each run of the test, so a failure
    // can be repeated from its run number.
    Random random (1234);
    for (int i = 0; i < 400; ++i)
    {
        const bool asArchive = (i % 2) == 1;
        const auto input = mutate (asArchive ? archive : text, random);
        resetLog();
        FixtureTypeManager::getInstance()->clear();

        // The stream reads `input` without copying it, so `input` has to outlive it.
        MemoryInputStream in (input, false);
        if (asArchive)
            GDTFImporter::importGDTFArchive (in, {});
        else
            GDTFImporter::importGDTFDescription (in, {});

        // Every run ends in the closing line or an error, and makes no type for a mode it does not hold.
        EXPECT_TRUE (log->anyLineContains ("LVEngine::Import done !") || errors().isNotEmpty()) << "run " << i;
        if (! asArchive)
        {
            const auto mutated = String::createStringFromData (input.getData(), (int) input.getSize());
            int modes = 0;
            // The space after the tag name keeps the enclosing <DMXModes> out of the count.
            for (int at = mutated.indexOf ("<DMXMode "); at >= 0; at = mutated.indexOf (at + 1, "<DMXMode "))
                ++modes;
            // An upper bound, since a damaged mode may rightly give no type.
            EXPECT_LE (types().size(), modes) << "run " << i;
        }
    }
}
