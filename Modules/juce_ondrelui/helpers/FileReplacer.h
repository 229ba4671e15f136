#pragma once

namespace juce
{

/** The one way the program writes a file other than the project: a failed
    write (a full disk, a size limit, a folder it may not write) is reported
    as a failure and never harms the file that was there.

    JUCE's own writers (File::replaceWithData, appendData, a FileOutputStream's
    flush) take a short write for a good one; these check every byte. A
    replacement goes to a hidden sibling and is renamed over the target only
    once whole (ProjectFileWriter does the writing); an append either adds all
    its bytes or cuts the file back to its size before. */
class FileReplacer
{
public:
    /** False when the target is a folder, its folder cannot be made, or the
        bytes could not be written or moved into place. */
    static bool replaceWithBytes (const File& target, const void* data, size_t numBytes);

    /** The same for a writer that streams its bytes; it returns false when it
        could not give them all. */
    static bool replaceWithStream (const File& target, const std::function<bool (OutputStream&)>& writer);

    /** Adds the bytes at the end of the file (made when missing); false, with
        the file as it was, when they could not all be written. */
    static bool appendBytes (const File& target, const void* data, size_t numBytes);

private:
    FileReplacer() = delete;
};

} // namespace juce
