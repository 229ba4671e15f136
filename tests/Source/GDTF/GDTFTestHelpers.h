/*
 * Builds GDTF input for tests and provides the test fixture that imports it. The XML builders nest
 * as text: a channel string goes into a mode string, that into a description, which is imported as
 * it stands or first packed into a zip. Archives come from JUCE's zip writer or, for unusual
 * directories, from a writer that emits the records itself. The reading helpers turn an imported
 * type into short strings and counts that a test can compare. The managers are global singletons,
 * so the fixture empties them before and after a test to keep one test's types out of the next.
 */
#pragma once

#include <gtest/gtest.h>

#include "GDTF/GDTFImporter.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"
#include "Definitions/FixtureType/FixtureTypeManager.h"
#include "helpers/ObjectModelFixtures.h"

namespace lumivar::test::gdtf
{

/** A zip holding the entries given as (name, content); level 0 stores them. */
inline juce::MemoryBlock makeArchive (const std::vector<std::pair<juce::String, juce::String>>& entries, int level = 6)
{
    // The builder owns the streams added to it and reads them only in writeToStream, so an entry's
    // text must stay readable until then.
    juce::ZipFile::Builder builder;
    for (auto& [name, content] : entries)
        builder.addEntry (new juce::MemoryInputStream (content.toRawUTF8(), content.getNumBytesAsUTF8(), true),
                          level, name, juce::Time (2024, 0, 1, 0, 0));   // zip dates start in 1980

    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    return out.getMemoryBlock();
}

inline juce::MemoryBlock makeArchive (const juce::String& description)
{
    // The spelled-out vector type selects the overload above, and its default level 6 means the
    // description is deflated, not stored.
    return makeArchive (std::vector<std::pair<juce::String, juce::String>> { { "description.xml", description } });
}

/** A zip written byte by byte, for directories no writer makes: directory
    records that claim other sizes, carry extra fields, or point many names
    at one member's bytes. CRCs are left 0: the readers check none. */
struct HandMadeZip
{
    // One directory entry. add fills it with the member's true values, and a test may change a
    // field before finish, which writes the record without checking it. Two records with the same
    // offset name the same bytes.
    struct Record
    {
        juce::String name;
        int method = 0;
        juce::uint32 compressedSize = 0, size = 0, offset = 0;
        // Complete extra field bytes, tag and length included, such as zip64Size returns. add
        // leaves it empty.
        juce::MemoryBlock extra;
    };

    /** Writes the member's local header and bytes (deflated for method 8)
        and returns its directory record. */
    Record add (const juce::String& name, const juce::MemoryBlock& content, int method = 0)
    {
        // For any method other than 8 the content is written unchanged, while the headers still
        // carry the given method number.
        juce::MemoryBlock stored (content);
        if (method == 8)
        {
            // The inner scope matters: the compressor writes its last bytes when it is destroyed,
            // so reading the block earlier would give a truncated stream. The raw window setting
            // leaves out the zlib header, which zip members do not have.
            juce::MemoryOutputStream deflated;
            {
                juce::GZIPCompressorOutputStream z (deflated, 6, juce::GZIPCompressorOutputStream::windowBitsRaw);
                z.write (content.getData(), content.getSize());
            }
            stored = deflated.getMemoryBlock();
        }

        // The position has to be taken before the signature is written, because a directory entry
        // points at the local header and not at the data after it. The first member added gets
        // offset 0.
        Record r { name, method, (juce::uint32) stored.getSize(), (juce::uint32) content.getSize(), (juce::uint32) out.getPosition(), {} };
        out.writeInt (0x04034b50);
        out.writeShort (20);
        out.writeShort (0);
        out.writeShort ((short) method);
        out.writeInt (0);                   // time and date
        out.writeInt (0);                   // CRC
        out.writeInt ((int) r.compressedSize);
        out.writeInt ((int) r.size);
        out.writeShort ((short) name.getNumBytesAsUTF8());
        out.writeShort (0);
        out << name;
        out.write (stored.getData(), stored.getSize());
        return r;
    }

    /** The archive with the records as its directory. */
    juce::MemoryBlock finish (const std::vector<Record>& records)
    {
        // Taken before the loop, since both the directory's offset and its size derive from it.
        // The directory goes into the same stream as the members, so every add must come before
        // finish. With no records, only the end record follows and the directory size is 0.
        const auto directoryStart = (juce::uint32) out.getPosition();
        for (auto& r : records)
        {
            out.writeInt (0x02014b50);
            out.writeShort (20);
            out.writeShort (20);
            out.writeShort (0);
            out.writeShort ((short) r.method);
            out.writeInt (0);
            out.writeInt (0);
            out.writeInt ((int) r.compressedSize);
            out.writeInt ((int) r.size);
            // The two lengths tell a reader where the name ends and the extra field starts, so the
            // bytes after the fixed part must come in that order: name, then extra.
            out.writeShort ((short) r.name.getNumBytesAsUTF8());
            out.writeShort ((short) r.extra.getSize());
            out.writeShort (0);                 // comment
            out.writeShort (0);                 // disk
            out.writeShort (0);                 // internal attributes
            out.writeInt (0);                   // external attributes
            out.writeInt ((int) r.offset);
            out << r.name;
            out.write (r.extra.getData(), r.extra.getSize());
        }
        const auto directorySize = (juce::uint32) out.getPosition() - directoryStart;
        out.writeInt (0x06054b50);
        out.writeShort (0);
        out.writeShort (0);
        // The count appears twice, for this disk and for the whole archive; a single-disk zip has
        // them equal.
        out.writeShort ((short) records.size());
        out.writeShort ((short) records.size());
        out.writeInt ((int) directorySize);
        out.writeInt ((int) directoryStart);
        out.writeShort (0);
        return out.getMemoryBlock();
    }

    /** A ZIP64 extra field giving the uncompressed size. */
    static juce::MemoryBlock zip64Size (juce::uint64 size)
    {
        // Tag 1, a payload length of 8, then the 64-bit size: 12 bytes in all. In the ZIP format
        // this value counts only when the record's own size field is 0xffffffff, so a test sets
        // that as well.
        juce::MemoryOutputStream extra;
        extra.writeShort (1);
        extra.writeShort (8);
        extra.writeInt64 ((juce::int64) size);
        return extra.getMemoryBlock();
    }

    // Shared by add and finish. Its write position doubles as the archive offset, so nothing else
    // may be written to it in between.
    juce::MemoryOutputStream out;
};

/** A description with the attributes, geometries and modes given as XML text. */
inline juce::String makeDescription (const juce::String& modes,
                                     const juce::String& geometries = "<Geometry Name=\"Body\"/>",
                                     const juce::String& attributes =
                                         "<Attribute Name=\"Dimmer\" Feature=\"Dimmer.Dimmer\"/>"
                                         "<Attribute Name=\"Pan\" Feature=\"Position.PanTilt\"/>"
                                         "<Attribute Name=\"ColorAdd_R\" Feature=\"Color.RGB\"/>"
                                         "<Attribute Name=\"ColorRGB_Red\" Feature=\"Color.RGB\"/>"
                                         "<Attribute Name=\"ColorAdd_G\" Feature=\"Color.RGB\"/>"
                                         "<Attribute Name=\"Gobo1\" Feature=\"Gobo.Gobo\"/>",
                                     const juce::String& typeName = "Test Fixture")
{
    // The arguments are inserted unescaped, so markup works as intended, but a type name with a
    // quote or an ampersand must arrive already escaped.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><GDTF DataVersion=\"1.2\"><FixtureType Name=\"" + typeName + "\">"
           "<AttributeDefinitions><Attributes>" + attributes + "</Attributes></AttributeDefinitions>"
           "<Geometries>" + geometries + "</Geometries>"
           "<DMXModes>" + modes + "</DMXModes></FixtureType></GDTF>";
}

/** One DMXChannel with one logical channel and one function. */
inline juce::String makeChannel (const juce::String& offset, const juce::String& attribute,
                                 const juce::String& geometry = "Body", const juce::String& extra = {},
                                 const juce::String& functionExtra = "DMXFrom=\"0/1\"")
{
    // extra lands in the DMXChannel tag and functionExtra in the ChannelFunction tag, both as
    // ready attribute text. The attribute name is written on the logical channel and on its
    // function alike.
    return "<DMXChannel Offset=\"" + offset + "\" Geometry=\"" + geometry + "\" " + extra + ">"
           "<LogicalChannel Attribute=\"" + attribute + "\"><ChannelFunction Attribute=\"" + attribute + "\" "
           + functionExtra + "/></LogicalChannel></DMXChannel>";
}

inline juce::String makeMode (const juce::String& name, const juce::String& channels,
                              const juce::String& geometry = "Body", const juce::String& relations = {})
{
    // Without relations the whole Relations element is left out, rather than written empty.
    return "<DMXMode Name=\"" + name + "\" Geometry=\"" + geometry + "\"><DMXChannels>" + channels + "</DMXChannels>"
           + (relations.isNotEmpty() ? "<Relations>" + relations + "</Relations>" : juce::String()) + "</DMXMode>";
}

inline juce::Point<float> pointOf (juce::Point2DParameter* p)
{
    return { p->x, p->y };
}

inline juce::String channelTypeName (juce::TargetParameter* p)
{
    // The cast gives null both for an unset target and for a target that is not a ChannelType, so
    // both read as "-".
    auto* t = dynamic_cast<ChannelType*> (p->targetContainer.get());
    return t != nullptr ? t->niceName : juce::String ("-");
}

/** The type's channels as "Pan+ Tilt+ Intensity - X~": the channel type ("-"
    for none, "[A|B]" for logical channels), "+" for 16 bits, "~" for fine. */
inline juce::String describeChannels (FixtureType* type)
{
    juce::StringArray out;
    for (auto* c : type->chansManager.items)
    {
        juce::String s;
        if (c->multipleAttributes->boolValue())
        {
            juce::StringArray names;
            for (auto* lc : c->logicalChannelsManager.items)
                names.add (channelTypeName (lc->channelType));
            s = "[" + names.joinIntoString ("|") + "]";
        }
        else
        {
            s = channelTypeName (c->channelType);
        }

        // The suffix follows the whole entry, so a 16-bit channel with two logical channels reads
        // "[Pan|Tilt]+". Other resolutions get no mark.
        const auto res = c->getResolutionData();
        out.add (s + (res == "16bits" ? "+" : res == "fine" ? "~" : ""));
    }
    return out.joinIntoString (" ");
}

/** Addresses the type's channels cover: last "DMX Channel" plus its extra byte. */
inline int footprintOf (FixtureType* type)
{
    // Looks at the last item only, so the result is the footprint when the items are in address
    // order. A last channel at 5 with 16 bits gives 6; no channels give 0.
    auto* last = type->chansManager.items.getLast();
    return last == nullptr ? 0 : last->dmxChannel->intValue() + (last->is16Bits() ? 1 : 0);
}

inline int countTypedChannels (FixtureType* type)
{
    int n = 0;
    // A channel with multiple attributes counts as one, whether or not its logical channels have a
    // type.
    for (auto* c : type->chansManager.items)
        n += (c->multipleAttributes->boolValue() || c->channelType->targetContainer != nullptr) ? 1 : 0;
    return n;
}

inline int countChannelTypes()
{
    int n = 0;
    for (auto* f : ChannelFamilyManager::getInstance()->items)
        n += f->channelTypes.items.size();
    return n;
}

/** A project with the built-in channel families and no fixture types, and
    every log line captured. */
class GDTFImportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The undo history is cleared last, so that nothing recorded while loading the families
        // can be undone by a test.
        clearManagers();
        ChannelFamilyManager::getInstance()->importData (ChannelFamilyManager::getDefaultContent());
        juce::UndoMaster::getInstance()->clearUndoHistory();
    }

    void TearDown() override
    {
        clearManagers();
        juce::UndoMaster::getInstance()->clearUndoHistory();
    }

    static void clearManagers()
    {
        // Fixture types go first, because their channels target channel types owned by the
        // families.
        FixtureTypeManager::getInstance()->clear();
        ChannelFamilyManager::getInstance()->clear();
    }

    juce::Array<FixtureType*> types() const
    {
        // A snapshot of pointers that the manager still owns; they dangle once clearManagers has
        // run.
        juce::Array<FixtureType*> list;
        for (auto* t : FixtureTypeManager::getInstance()->items)
            list.add (t);
        return list;
    }

    FixtureType* importText (const juce::String& description, const juce::String& mode = {})
    {
        juce::MemoryInputStream in (description.toRawUTF8(), description.getNumBytesAsUTF8(), true);
        return GDTFImporter::importGDTFDescription (in, mode);
    }

    FixtureType* importArchive (const juce::MemoryBlock& archive, const juce::String& mode)
    {
        // Reads the caller's block in place without copying, which works because the block
        // outlives this call.
        juce::MemoryInputStream in (archive, false);
        return GDTFImporter::importGDTFArchive (in, mode);
    }

    /** The error lines of the importer, joined. */
    juce::String errors() const
    {
        // Gives an empty string when no captured line has the error prefix, so a clean import can
        // be checked by comparing with "".
        juce::StringArray e;
        for (auto& l : log->getLines())
            if (l.startsWith ("LVEngine::!!!"))
                e.add (l);
        return e.joinIntoString (" | ");
    }

    /** Forgets the lines captured so far. */
    void resetLog()
    {
        // The old capture is destroyed before the new one is built. Assignment alone would
        // construct the second while the first was still alive.
        log.reset();
        log = std::make_unique<LogCapture>();
    }

    // Declared before log, so the engine is constructed first and destroyed last, and the capture
    // lives entirely within its lifetime.
    ScopedMainEngine engine;
    std::unique_ptr<LogCapture> log = std::make_unique<LogCapture>();
};

} // namespace lumivar::test::gdtf
