#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace juce
{

namespace
{
    /** Passes JSON text on to the file and follows its nesting outside
        strings, as the reader counts it: once the text passes the depth the
        reader takes, nothing more goes on and the save fails. It watches the
        text itself, so lists that write their items as they are reached are
        counted as well as a tree made whole. */
    class ProjectFileDepthWatch : public OutputStream
    {
    public:
        ProjectFileDepthWatch (OutputStream& destination, int maxDepth) : out (destination), limit (maxDepth) {}

        bool passedTheLimit() const noexcept   { return passed; }

        bool write (const void* data, size_t size) override
        {
            if (passed)
                return true;

            const auto* bytes = static_cast<const char*> (data);
            for (size_t i = 0; i < size; ++i)
                if (! follow (bytes[i]))
                {
                    passed = true;
                    return out.write (bytes, i);
                }

            return out.write (data, size);
        }

        void flush() override                     { out.flush(); }
        int64 getPosition() override              { return out.getPosition(); }
        bool setPosition (int64) override         { return false; }

    private:
        bool follow (char c) noexcept
        {
            if (strings.takesIntoString (c))
                return true;

            if (c == '{' || c == '[')
                return ++depth <= limit;
            else if (c == '}' || c == ']')
                --depth;
            return true;
        }

        OutputStream& out;
        const int limit;
        int depth = 0;
        JSONStringScan strings;
        bool passed = false;
    };

    void syncFolder (const File& folder)
    {
        const int fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return;
        ::fsync (fd);
        ::close (fd);
    }

    // The old file's permissions and, when allowed, its owner and group go to
    // the new one before it replaces it.
    void copyAccess (const File& from, const File& to)
    {
        struct stat st {};
        if (::stat (from.getFullPathName().toRawUTF8(), &st) != 0)
            return;

        const auto path = to.getFullPathName().toRawUTF8();
        [[maybe_unused]] const int owned = ::chown (path, st.st_uid, st.st_gid);
        ::chmod (path, st.st_mode & 07777);
    }

    /** A save holds an exclusive lock on its temporary from its creation to
        its rename. The kernel lets go of it when the process ends, however
        it ends: a temporary nobody holds is what an interrupted save left,
        whatever its age, and one that is held belongs to a save running now
        (another instance of the program, or this one). */
    struct TemporaryWriteLock
    {
        /** Creates the file (which must not exist) and locks it; false when
            it is gone again by then: a cleaner took it for abandoned. */
        bool create (const File& file)
        {
            const auto path = file.getFullPathName().toRawUTF8();
            fd = ::open (path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd < 0 || ::flock (fd, LOCK_EX) != 0)
                return false;

            struct stat atPath {}, held {};
            return ::stat (path, &atPath) == 0 && ::fstat (fd, &held) == 0
                && atPath.st_ino == held.st_ino && atPath.st_dev == held.st_dev;
        }

        ~TemporaryWriteLock()
        {
            if (fd >= 0)
                ::close (fd);
        }

        int fd = -1;
    };

    /** Deletes the file when no save holds it, under its lock so that no save
        can take it meanwhile. */
    void removeIfAbandoned (const File& f)
    {
        const auto path = f.getFullPathName().toRawUTF8();
        const int fd = ::open (path, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        if (::flock (fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink (path);
        ::close (fd);
    }
}

File ProjectFileWriter::resolveLinks (const File& file)
{
    File current = file;
    for (int hops = 0; hops < 40 && current.isSymbolicLink(); ++hops)
    {
        const auto path = current.getFullPathName();
        HeapBlock<char> buffer (4097);
        const auto n = ::readlink (path.toRawUTF8(), buffer.get(), 4096);
        if (n <= 0)
            break;
        const String link = String::fromUTF8 (buffer.get(), (int) n);
        current = current.getParentDirectory().getChildFile (link);
    }
    return current;
}

void ProjectFileWriter::removeAbandonedTemporaries (const File& target)
{
    for (const auto& f : target.getParentDirectory().findChildFiles (File::findFiles, false,
                                                                     "." + target.getFileNameWithoutExtension() + "_temp*"))
        if (isTemporaryOf (target, f.getFileName()))
            removeIfAbandoned (f);
}

bool ProjectFileWriter::isTemporaryOf (const File& target, const String& fileName)
{
    const String prefix = "." + target.getFileNameWithoutExtension() + "_temp";
    const String ext = target.getFileExtension();
    if (! fileName.startsWith (prefix) || ! fileName.endsWith (ext))
        return false;

    const String middle = fileName.substring (prefix.length(), fileName.length() - ext.length());
    return middle.isNotEmpty() && middle.containsOnly ("0123456789abcdefABCDEF");
}

ProjectFileWriter::WriteResult ProjectFileWriter::writeWith (const File& requested, const std::function<bool (OutputStream&)>& writer)
{
    WriteResult result;

    if (requested == File())
        return { Outcome::couldNotOpen, "no file given" };

    // Renaming over a link would replace the link itself.
    const File target = resolveLinks (requested);

    const auto folder = target.getParentDirectory();
    if (const auto r = folder.createDirectory(); r.failed())
        return { Outcome::couldNotOpen, r.getErrorMessage() };

    // Deletes the sibling on every path that does not rename it. Locked from
    // its creation, so that no cleaner removes it while this save runs; a
    // cleaner that took it in the moment before the lock makes another.
    std::unique_ptr<TemporaryFile> temp;
    TemporaryWriteLock writing;
    for (int attempt = 0; attempt < 3 && temp == nullptr; ++attempt)
    {
        auto candidate = std::make_unique<TemporaryFile> (target, TemporaryFile::useHiddenFile);
        if (writing.create (candidate->getFile()))
            temp = std::move (candidate);
        else if (writing.fd >= 0)
            ::close (std::exchange (writing.fd, -1));
    }
    if (temp == nullptr)
        return { Outcome::couldNotOpen, String (std::strerror (errno)) };

    {
        FileOutputStream out (temp->getFile(), streamBufferSize);
        if (out.failedToOpen())
            return { Outcome::couldNotOpen, out.getStatus().getErrorMessage() };

        const bool streamed = writer (out);
        out.flush();

        if (out.getStatus().failed())
            return { Outcome::writeFailed, out.getStatus().getErrorMessage() };

        // A short write (a full disk, a size limit) leaves the stream's status
        // untouched: only the size on disk tells.
        if (! streamed || temp->getFile().getSize() != out.getPosition())
            return { Outcome::writeFailed, "only " + String (temp->getFile().getSize()) + " of " + String (out.getPosition()) + " bytes could be written" };
    }

    if (target.existsAsFile())
        copyAccess (target, temp->getFile());

    // rename replaces the target in one step: never a moment without a file.
    if (std::rename (temp->getFile().getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        return { Outcome::replaceFailed, String (std::strerror (errno)) };

    syncFolder (folder);
    removeAbandonedTemporaries (target);
    return result;
}

ProjectFileWriter::WriteResult ProjectFileWriter::writeJSON (const File& target, const var& data, bool allOnOneLine)
{
    // The edits that could nest this deep are refused; should one get through,
    // the file it replaces stays, rather than one that no reader opens.
    bool tooDeep = false;
    auto result = writeWith (target, [&] (OutputStream& out)
    {
        ProjectFileDepthWatch watched (out, SafeJSON::maxDepth);
        JSON::writeToStream (watched, data, allOnOneLine, 15);
        tooDeep = watched.passedTheLimit();
        return ! tooDeep;
    });

    if (tooDeep)
        result = { Outcome::tooDeep, "the data nests deeper than the " + String (SafeJSON::maxDepth)
                                         + " levels it could be read back with" };
    return result;
}

ProjectFileWriter::WriteResult ProjectFileWriter::writeText (const File& target, const SavedText& text, bool allOnOneLine,
                                                             const std::function<bool()>& shouldStop)
{
    bool tooDeep = false;
    auto result = writeWith (target, [&] (OutputStream& out)
    {
        ProjectFileDepthWatch watched (out, SafeJSON::maxDepth);
        auto runs = [&] (OutputStream& to)
        {
            return text.forEachRun ([&] (const char* data, size_t size)
            {
                return ! (shouldStop && shouldStop()) && to.write (data, size);
            });
        };

        bool whole = false;
        if (allOnOneLine)
        {
            whole = runs (watched);
        }
        else
        {
            IndentedJSONStream indented (watched);
            whole = runs (indented);
            indented.flush();
        }

        tooDeep = watched.passedTheLimit();
        return whole && ! tooDeep;
    });

    if (tooDeep)
        result = { Outcome::tooDeep, "the data nests deeper than the " + String (SafeJSON::maxDepth)
                                         + " levels it could be read back with" };
    return result;
}

ProjectFileWriter::WriteResult ProjectFileWriter::copyFile (const File& source, const File& target)
{
    FileInputStream in (source);
    if (in.failedToOpen())
        return { Outcome::couldNotOpen, in.getStatus().getErrorMessage() };

    // A new copy gets the source's permissions: the replacement takes them
    // from the file it replaces, so an empty one stands in until then.
    const File resolved = resolveLinks (target);
    bool placeholder = false;
    if (! resolved.exists() && resolved.getParentDirectory().createDirectory().wasOk())
    {
        const int fd = ::open (resolved.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0)
        {
            ::close (fd);
            placeholder = true;
            copyAccess (source, resolved);
        }
    }

    auto result = writeWith (resolved, [&] (OutputStream& out)
    {
        return out.writeFromInputStream (in, -1) == source.getSize();
    });

    if (placeholder && ! result.wasWritten())
        resolved.deleteFile();
    return result;
}

} // namespace juce
