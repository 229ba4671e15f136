/*
 * Finds the members of a ZIP archive from its central directory and opens single members as
 * streams. The constructor reads the directory once into a list of entries; a damaged directory
 * raises no error but leaves the entries read up to that point. Lookups return pointers into that
 * list, so they hold only as long as the directory object. Opening needs the same archive stream
 * again, and the returned stream moves its position, so two members must not be read in turns.
 */
#include "ZipDirectory.h"

using namespace juce;

namespace
{
    // These readers do no bounds check: the caller makes sure that 8, 4 or 2 bytes are there.
    uint64 zipDirectoryRead64 (const uint8* p)   { return ByteOrder::littleEndianInt64 (p); }
    uint32 zipDirectoryRead32 (const uint8* p)   { return ByteOrder::littleEndianInt (p); }
    uint16 zipDirectoryRead16 (const uint8* p)   { return ByteOrder::littleEndianShort (p); }

    constexpr uint32 zipDirectoryMarker32 = 0xffffffff;

    /** The ZIP64 field of a directory record's extra data gives, in this
        order, the sizes and the offset the record marks with 0xffffffff. */
    void zipDirectoryReadZip64 (const uint8* extra, size_t size, ZipDirectory::Entry& e, bool sizeMarked, bool compressedMarked, bool offsetMarked)
    {
        for (size_t pos = 0; pos + 4 <= size;)
        {
            const auto id = zipDirectoryRead16 (extra + pos);
            const size_t length = zipDirectoryRead16 (extra + pos + 2);
            const auto* data = extra + pos + 4;
            pos += 4 + length;
            // pos already points past this field, so a foreign field is simply stepped over, and
            // one that claims more bytes than remain ends the loop.
            if (id != 0x0001 || pos > size)
                continue;

            size_t at = 0;
            // Takes the next 8 bytes only for a marked value; an unmarked one takes no space in
            // the field. With size and offset marked but not the compressed size, the size lies at
            // byte 0 and the offset at byte 8. Returns false if a marked value is missing.
            auto next = [&] (int64& value, bool marked)
            {
                if (! marked || at + 8 > length)
                    return ! marked;
                // Limited before the cast so that a huge unsigned value cannot turn negative.
                value = (int64) jmin (zipDirectoryRead64 (data + at), (uint64) std::numeric_limits<int64>::max());
                at += 8;
                return true;
            };
            e.sizeUnknown = ! next (e.uncompressedSize, sizeMarked);
            next (e.compressedSize, compressedMarked);
            next (e.localHeaderOffset, offsetMarked);
            return;
        }
    }
}

ZipDirectory::ZipDirectory (InputStream& archive)
{
    read (archive);
}

void ZipDirectory::read (InputStream& in)
{
    const int64 total = in.getTotalLength();
    // The end record alone takes 22 bytes, so a shorter stream cannot be an archive.
    if (total < 22)
        return;

    // The end record is near the end: its comment is at most 65535 bytes,
    // and writers that append a little more after it are tolerated.
    const int64 tailStart = jmax ((int64) 0, total - 1048576);
    MemoryBlock tail;
    if (! in.setPosition (tailStart) || in.readIntoMemoryBlock (tail, (ssize_t) (total - tailStart)) != (size_t) (total - tailStart))
        return;

    const auto* t = static_cast<const uint8*> (tail.getData());
    // Searches backwards, so the signature nearest the end counts. The start at size - 22 leaves
    // room for the record's fixed fields, which are read without further checks.
    for (int64 i = (int64) tail.getSize() - 22; i >= 0; --i)
    {
        if (zipDirectoryRead32 (t + i) != 0x06054b50)
            continue;

        const int numEntries = zipDirectoryRead16 (t + i + 10);
        const int64 dirOffset = zipDirectoryRead32 (t + i + 16);
        const int64 dirEnd = tailStart + i;
        // An archive without members also ends here, with an empty list.
        if (dirOffset >= dirEnd)
            return;

        MemoryBlock dir;
        if (! in.setPosition (dirOffset) || in.readIntoMemoryBlock (dir, (ssize_t) (dirEnd - dirOffset)) != (size_t) (dirEnd - dirOffset))
            return;

        // Some writers give the offset just after the directory's first signature.
        auto* d = static_cast<const uint8*> (dir.getData());
        if (dir.getSize() >= 4 && zipDirectoryRead32 (d) != 0x02014b50 && dirOffset >= 4)
        {
            uint8 before[4] = {};
            // If the offset says 1004 but the record starts at 1000, bytes 1000 to 1003 hold the
            // signature and are put back in front. The data pointer is fetched again because the
            // insertion may move the block.
            if (in.setPosition (dirOffset - 4) && in.read (before, 4) == 4 && zipDirectoryRead32 (before) == 0x02014b50)
            {
                dir.insert (before, 4, 0);
                d = static_cast<const uint8*> (dir.getData());
            }
        }

        size_t pos = 0;
        for (int e = 0; e < numEntries && pos + 46 <= dir.getSize(); ++e)
        {
            if (zipDirectoryRead32 (d + pos) != 0x02014b50)
                return;

            const size_t nameLength = zipDirectoryRead16 (d + pos + 28);
            const size_t extraLength = zipDirectoryRead16 (d + pos + 30);
            // The record's comment length counts too, otherwise the next record would be looked
            // for inside the comment.
            const size_t recordLength = 46 + nameLength + extraLength + zipDirectoryRead16 (d + pos + 32);
            if (pos + 46 + nameLength > dir.getSize())
                return;

            const auto* name = reinterpret_cast<const char*> (d + pos + 46);
            if (! CharPointer_UTF8::isValidString (name, (int) nameLength))
            {
                // Only this member is left out; pos still advances, so the records after it are
                // read.
                ++badNames;
            }
            else
            {
                Entry entry;
                entry.name = String::fromUTF8 (name, (int) nameLength);
                entry.method = zipDirectoryRead16 (d + pos + 10);
                const auto compressed = zipDirectoryRead32 (d + pos + 20), size = zipDirectoryRead32 (d + pos + 24),
                           offset = zipDirectoryRead32 (d + pos + 42);
                entry.compressedSize = compressed;
                entry.uncompressedSize = size;
                entry.localHeaderOffset = offset;
                // Stays true unless the ZIP64 field supplies the size, so a marked size without
                // such a field is not taken for a real length.
                entry.sizeUnknown = size == zipDirectoryMarker32;
                if (size == zipDirectoryMarker32 || compressed == zipDirectoryMarker32 || offset == zipDirectoryMarker32)
                {
                    const size_t extraStart = pos + 46 + nameLength;
                    zipDirectoryReadZip64 (d + extraStart, jmin (extraLength, dir.getSize() - extraStart), entry,
                                           size == zipDirectoryMarker32, compressed == zipDirectoryMarker32, offset == zipDirectoryMarker32);
                }
                entries.push_back (std::move (entry));
            }

            pos += recordLength;
        }
        return;
    }
}

// The name must match exactly, including case and any folder part. If the archive holds it twice,
// the first record counts.
const ZipDirectory::Entry* ZipDirectory::find (const String& name) const
{
    for (auto& e : entries)
        if (e.name == name)
            return &e;
    return nullptr;
}

String ZipDirectory::describeSize (const Entry& entry)
{
    return entry.sizeUnknown ? String ("4 GiB or larger") : String (entry.uncompressedSize) + " bytes long";
}

std::unique_ptr<InputStream> ZipDirectory::open (InputStream& in, const Entry& entry)
{
    if (entry.method != stored && entry.method != deflated)
        return nullptr;

    // The local header is read as well because its name and extra lengths may differ from the
    // directory's. For a header at 100 with a 9-byte name and 4 extra bytes, the data starts at
    // 100 + 30 + 9 + 4 = 143.
    uint8 header[30] = {};
    if (! in.setPosition (entry.localHeaderOffset) || in.read (header, 30) != 30 || zipDirectoryRead32 (header) != 0x04034b50)
        return nullptr;

    const int64 dataStart = entry.localHeaderOffset + 30 + zipDirectoryRead16 (header + 26) + zipDirectoryRead16 (header + 28);
    if (entry.compressedSize < 0 || dataStart + entry.compressedSize > in.getTotalLength())
        return nullptr;

    // The region does not own the archive stream, which must therefore outlive the returned
    // stream.
    std::unique_ptr<InputStream> bytes = std::make_unique<SubregionStream> (&in, dataStart, entry.compressedSize, false);
    if (entry.method == stored)
        return bytes;
    // The decompressor takes ownership of the region, hence the release. ZIP members hold raw
    // deflate data without a zlib header, so the format has to be named.
    return std::make_unique<GZIPDecompressorInputStream> (bytes.release(), true, GZIPDecompressorInputStream::deflateFormat,
                                                          entry.uncompressedSize);
}
