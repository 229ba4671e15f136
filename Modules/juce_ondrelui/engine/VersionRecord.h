#pragma once

namespace juce
{

/** A program or file version: "1.0.1b99" is 1, 0, 1, "b", 99. Files of a
    version older than the oldest supported one are refused; the update check
    compares the same way. */
struct VersionRecord
{
    int major = 0;
    int minor = 0;
    int patch = 0;
    String suffix;          // letters of the third part, empty for a release
    int suffixNumber = -1;  // the number after the letters; -1 without letters

    /** Parts are split at "." (a double quote protects a dot); missing parts read as 0. */
    static VersionRecord fromString (const String& text);

    /** "major.minor.patch" followed by suffix and number when there is a suffix. */
    String toString() const;

    /** major * 65536 + minor * 256 + patch, the "versionNumber" of a project file. */
    int toVersionNumber() const noexcept     { return major * 65536 + minor * 256 + patch; }

    /** A release is never older than a beta of the same numbers; other suffixes
        only compare with the same suffix. */
    bool isOlderThan (const VersionRecord& other) const;
    bool isOlderOrEqual (const VersionRecord& other) const    { return *this == other || isOlderThan (other); }

    bool operator== (const VersionRecord& other) const;
    bool operator!= (const VersionRecord& other) const        { return ! operator== (other); }
};

} // namespace juce
