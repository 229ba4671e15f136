#pragma once

#include <juce_core/juce_core.h>
#include <vector>

/** The central directory of a zip archive on a seekable stream, as the GDTF
    and MVR imports read it: where each entry's bytes are stored (two entries
    may point at one stored member) and its sizes, ZIP64 ones included.
    Names are outside bytes: one that is not UTF-8 text is never made a
    String but counted in getBadNames() and skipped. A damaged directory
    lists the entries before the damage. */
class ZipDirectory
{
public:
    struct Entry
    {
        juce::String name;
        int method = -1;
        juce::int64 compressedSize = 0, uncompressedSize = 0, localHeaderOffset = 0;
        /** The directory gives the ZIP64 marker for the size but no ZIP64
            field with the real one: the entry holds 4 GiB or more. */
        bool sizeUnknown = false;
    };

    explicit ZipDirectory (juce::InputStream& archive);

    /** The first entry of exactly that name, or null. */
    const Entry* find (const juce::String& name) const;
    int getBadNames() const noexcept   { return badNames; }

    /** The size of the entry as a log says it: "N bytes long", or "4 GiB or
        larger" when the directory does not say. */
    static juce::String describeSize (const Entry& entry);

    /** The entry's bytes: stored ones as a part of the archive's stream
        (seekable), deflated ones inflated as they are read. Null when its
        local header is damaged or its method is neither. */
    static std::unique_ptr<juce::InputStream> open (juce::InputStream& archive, const Entry& entry);

    static constexpr int stored = 0, deflated = 8;

private:
    void read (juce::InputStream& archive);

    std::vector<Entry> entries;
    int badNames = 0;
};
