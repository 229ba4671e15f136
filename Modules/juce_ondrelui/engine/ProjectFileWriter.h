#pragma once

namespace juce
{

/** Writes JSON files so that a failed write never harms the file it replaces:
    the text goes to a hidden sibling first, the stream's status is checked
    after the flush, and only then is the sibling renamed over the target in one
    step. On any failure the target keeps its old bytes.

    A symbolic link is followed: its final target is replaced and the link stays.
    The new file keeps the old one's permissions (and its owner when the process
    may set it), the folder is synced after the rename, and hidden temporaries
    that earlier interrupted saves of the same file left behind are removed. Every
    other writer of the program reaches this through FileReplacer. */
class ProjectFileWriter
{
public:
    /** tooDeep: the data nests deeper than a file can be read back with;
        nothing was replaced, and writing again cannot change that. */
    enum class Outcome { written, couldNotOpen, writeFailed, replaceFailed, tooDeep };

    struct WriteResult
    {
        Outcome outcome = Outcome::written;
        String error;       // empty when written

        bool wasWritten() const noexcept   { return outcome == Outcome::written; }
    };

    static constexpr int streamBufferSize = 32768;

    /** Creates the parent folder when needed. Data nested deeper than the
        reader takes (SafeJSON::maxDepth) is not written: tooDeep. */
    static WriteResult writeJSON (const File& target, const var& data, bool allOnOneLine);

    /** The same for a saved text (one line), written as it is or, without
        allOnOneLine, in the indented layout of writeJSON; any thread. When
        shouldStop answers true between runs of bytes, the write fails and
        the target stays. */
    static WriteResult writeText (const File& target, const SavedText& text, bool allOnOneLine,
                                  const std::function<bool()>& shouldStop = {});

    /** The same for a copy of another file's bytes. */
    static WriteResult copyFile (const File& source, const File& target);

    /** The file a chain of symbolic links ends at (the file itself when it is
        no link), also when that file does not exist yet. */
    static File resolveLinks (const File& file);

    /** True for the name of a hidden temporary that a save of target makes. */
    static bool isTemporaryOf (const File& target, const String& fileName);

    /** Deletes the hidden temporaries of saves of target that no running save
        holds, whatever their age: what a save that was killed left beside the
        project. A save holds its temporary locked until its rename. */
    static void removeAbandonedTemporaries (const File& target);

    /** Any content the writer streams (false from it: not all of it could be
        given), written as above. */
    static WriteResult writeWith (const File& target, const std::function<bool (OutputStream&)>& writer);
};

} // namespace juce
