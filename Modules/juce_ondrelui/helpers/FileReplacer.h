#pragma once

namespace juce
{

/** Writes bytes beside the target and moves them over it only once all of
    them are on disk, so a failed write leaves the old file as it was and no
    reader ever sees half a file. */
class FileReplacer
{
public:
    /** False when the target is a folder, its folder cannot be made, or the
        bytes could not be written or moved into place. */
    static bool replaceWithBytes (const File& target, const void* data, size_t numBytes);

private:
    FileReplacer() = delete;
};

} // namespace juce
