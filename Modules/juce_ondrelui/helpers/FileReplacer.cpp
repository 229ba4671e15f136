#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace juce
{

bool FileReplacer::replaceWithBytes (const File& target, const void* data, size_t numBytes)
{
    return replaceWithStream (target, [data, numBytes] (OutputStream& out)
    {
        return numBytes == 0 || out.write (data, numBytes);
    });
}

bool FileReplacer::replaceWithStream (const File& target, const std::function<bool (OutputStream&)>& writer)
{
    if (target == File() || target.isDirectory())
        return false;

    return ProjectFileWriter::writeWith (target, writer).wasWritten();
}

bool FileReplacer::appendBytes (const File& target, const void* data, size_t numBytes)
{
    if (target == File() || target.isDirectory() || ! target.getParentDirectory().createDirectory().wasOk())
        return false;

    const int fd = ::open (target.getFullPathName().toRawUTF8(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;

    struct stat before {};
    bool ok = ::fstat (fd, &before) == 0;

    auto* bytes = static_cast<const char*> (data);
    for (size_t left = numBytes; ok && left > 0;)
    {
        const auto n = ::write (fd, bytes, left);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
        {
            bytes += n;
            left -= (size_t) n;
        }
    }

    // No half a record: the file goes back to what it held.
    if (! ok && before.st_size >= 0)
        [[maybe_unused]] const int cut = ::ftruncate (fd, before.st_size);

    ok = (::close (fd) == 0) && ok;
    return ok;
}

} // namespace juce
