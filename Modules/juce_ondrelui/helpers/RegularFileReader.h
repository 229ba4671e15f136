#pragma once

namespace juce
{

/** Reads a whole file named by someone else (a client, a project from
    elsewhere) without letting it hold the reading thread: only a regular
    file is read, opened without waiting (a FIFO or a device never blocks
    the open), and at most maxBytes of it, in one bounded pass that also
    holds when the file grows while it is read. */
class RegularFileReader
{
public:
    enum class Outcome { read, missing, notRegular, tooLarge, unreadable, refused };

    /** On anything but `read`, bytes is left empty. */
    static Outcome read (const File& file, int64 maxBytes, MemoryBlock& bytes);

    /** Looks at each piece as it is read (in order, at most pieceBytes each). */
    using PieceCheck = std::function<bool (const char* piece, size_t size)>;
    static constexpr size_t pieceBytes = 1 << 20;

    /** The same, where check may stop the read after any piece by returning
        false (`refused`): a bound on what the bytes hold is met before the
        rest of the file is read. */
    static Outcome read (const File& file, int64 maxBytes, MemoryBlock& bytes, const PieceCheck& check);

    /** A short reason for a log line ("it is not a regular file" ...). */
    static String describe (Outcome outcome, int64 maxBytes);

private:
    RegularFileReader() = delete;
};

} // namespace juce
