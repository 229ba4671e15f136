#pragma once

namespace juce
{

/** Writes JSON files so that a failed write never harms the file it replaces:
    the text goes to a hidden sibling first, the stream's status is checked
    after the flush, and only then is the sibling renamed over the target in one
    step. On any failure the target keeps its old bytes. */
class ProjectFileWriter
{
public:
    enum class Outcome { written, couldNotOpen, writeFailed, replaceFailed };

    struct WriteResult
    {
        Outcome outcome = Outcome::written;
        String error;       // empty when written

        bool wasWritten() const noexcept   { return outcome == Outcome::written; }
    };

    static constexpr int streamBufferSize = 32768;

    /** Creates the parent folder when needed. */
    static WriteResult writeJSON (const File& target, const var& data, bool allOnOneLine);

    /** The same for a copy of another file's bytes. */
    static WriteResult copyFile (const File& source, const File& target);

private:
    static WriteResult writeWith (const File& target, const std::function<bool (OutputStream&)>& writer);
};

} // namespace juce
