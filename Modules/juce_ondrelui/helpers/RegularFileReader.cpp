/*
 * Reads a file into a private buffer and hands it over only on success. The opened descriptor is
 * checked for type and size first, then a loop reads to the end of the file, growing the buffer up
 * to one byte past the limit and offering each piece to the optional check.
 */
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace juce
{

RegularFileReader::Outcome RegularFileReader::read (const File& file, int64 maxBytes, MemoryBlock& bytes)
{
    return read (file, maxBytes, bytes, nullptr);
}

RegularFileReader::Outcome RegularFileReader::read (const File& file, int64 maxBytes, MemoryBlock& bytes, const PieceCheck& check)
{
    // Emptied first, so every early return below leaves no old content behind.
    bytes.reset();
    if (file == File())
        return Outcome::missing;

    // Non-blocking: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist either.
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? Outcome::missing : Outcome::unreadable;

    // Closes the descriptor on every return from here on.
    struct FdCloser { int fd; ~FdCloser() { ::close (fd); } } closer { fd };

    // What was opened is checked, not the name: it cannot be swapped in between.
    struct stat info {};
    if (::fstat (fd, &info) != 0)
        return Outcome::unreadable;
    if (! S_ISREG (info.st_mode))
        return Outcome::notRegular;
    if ((int64) info.st_size > maxBytes)
        return Outcome::tooLarge;

    // One byte more than the limit allows tells a file that grew past it.
    MemoryBlock got ((size_t) jmin ((int64) info.st_size, maxBytes) + 1);
    int64 total = 0;
    for (;;)
    {
        // The buffer fills only if the file grew after fstat. With maxBytes 100 and a size of 10
        // it starts at 11 bytes, then grows to 22, 44, 88 and 101; filling 101 proves the file too
        // large.
        if (total == (int64) got.getSize())
        {
            if (total > maxBytes)
                return Outcome::tooLarge;
            got.setSize ((size_t) jmin (total * 2, maxBytes + 1));
        }
        auto* piece = static_cast<char*> (got.getData()) + total;
        auto room = (size_t) ((int64) got.getSize() - total);
        if (check)
            room = jmin (room, pieceBytes);
        const auto n = ::read (fd, piece, room);
        if (n < 0)
        {
            // A signal interrupted the read before any data arrived, so the same position is tried
            // again.
            if (errno == EINTR)
                continue;
            return Outcome::unreadable;
        }
        // Room is never zero here, as a full buffer was grown above, so 0 can only mean the end of
        // the file.
        if (n == 0)
            break;
        total += (int64) n;
        if (check && ! check (piece, (size_t) n))
            return Outcome::refused;
    }
    if (total > maxBytes)
        return Outcome::tooLarge;

    got.setSize ((size_t) total);
    bytes.swapWith (got);
    return Outcome::read;
}

String RegularFileReader::describe (Outcome outcome, int64 maxBytes)
{
    switch (outcome)
    {
        case Outcome::read:         return "it was read";
        case Outcome::missing:      return "it does not exist";
        case Outcome::notRegular:   return "it is not a regular file";
        case Outcome::tooLarge:     return "it is larger than " + File::descriptionOfSizeInBytes (maxBytes);
        case Outcome::refused:      return "its content was refused";
        case Outcome::unreadable:   break;
    }
    return "it cannot be read";
}

} // namespace juce
