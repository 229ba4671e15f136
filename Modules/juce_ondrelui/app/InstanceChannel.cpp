/*
 * Lets the first running instance receive the command lines of later starts by the same user.
 * tryBecomePrimary takes a file lock: the holder binds a Unix socket and listens on its own
 * thread, while an instance that finds the lock held becomes secondary and may call sendToPrimary.
 * A message is a four-byte length, highest byte first, followed by UTF-8 text, and the reply is a
 * single byte. The thread serves one client at a time and posts each text to the message thread,
 * where the callback runs. On destruction the thread has to end before the socket is removed and
 * the lock released.
 */
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace juce
{

namespace
{
    // Used both as the timeout of single socket calls and as the deadline for a whole request.
    // Clients are served in turn, so this also bounds how long a stalled one keeps the next
    // waiting.
    constexpr int instanceClientTimeoutMs = 2000;

    void logInstanceChannel (const String& message)
    {
        Logger::writeToLog ("InstanceChannel: " + message);
    }

    // Reads errno at the moment of the call, so nothing that may change it can come between. Code
    // that has to close a descriptor first saves the number instead.
    String errnoText()
    {
        return String (std::strerror (errno));
    }

    // Turns the name into a single path component: "My App/2" becomes "My_App_2", so a slash
    // cannot lead to another folder. An empty name, or one of dots only such as "..", becomes
    // "app".
    String instanceFileStem (const String& appName)
    {
        String stem;
        for (auto c : appName)
            stem << (CharacterFunctions::isLetterOrDigit (c) || c == '-' || c == '_' || c == '.' ? String::charToString (c)
                                                                                            : String ("_"));
        return stem.isEmpty() || stem.containsOnly (".") ? String ("app") : stem;
    }

    /** The folder must be a real folder of ours that nobody else can enter;
        a missing one is created, a too open one of ours is closed. */
    bool makePrivateFolder (const File& folder)
    {
        const auto path = folder.getFullPathName();
        struct stat info {};

        // lstat does not follow a symbolic link, so a link to a folder fails the S_ISDIR test
        // below instead of being judged by its target.
        if (::lstat (path.toRawUTF8(), &info) != 0)
        {
            if (errno != ENOENT)
            {
                logInstanceChannel ("cannot inspect " + path + ": " + errnoText());
                return false;
            }
            folder.getParentDirectory().createDirectory();
            // Another instance may create the folder between the lstat and this call, so EEXIST is
            // no failure. The second lstat then reads what is really there, and the checks below
            // apply to it as well.
            if (::mkdir (path.toRawUTF8(), 0700) != 0 && errno != EEXIST)
            {
                logInstanceChannel ("cannot create " + path + ": " + errnoText());
                return false;
            }
            if (::lstat (path.toRawUTF8(), &info) != 0)
                return false;
        }

        if (! S_ISDIR (info.st_mode))
        {
            logInstanceChannel (path + " is not a folder, single instance disabled");
            return false;
        }
        // Checked apart from the mode, because the owner of a folder can change its mode at any
        // time.
        if (info.st_uid != ::geteuid())
        {
            logInstanceChannel (path + " belongs to another user, single instance disabled");
            return false;
        }
        // The mask picks the group and other bits: 0755 leaves 055, so the mode is set to 0700,
        // while 0700 leaves 0 and chmod is not called.
        if ((info.st_mode & 077) != 0 && ::chmod (path.toRawUTF8(), 0700) != 0)
        {
            logInstanceChannel ("cannot make " + path + " private: " + errnoText());
            return false;
        }
        return true;
    }

    bool makeSocketAddress (const File& socketFile, sockaddr_un& address)
    {
        const auto path = socketFile.getFullPathName();
        address = {};
        address.sun_family = AF_UNIX;
        // The path needs room for its closing zero, hence >= and not >. With the 108 bytes Linux
        // gives sun_path, the longest accepted path has 107. The zero itself comes from clearing
        // the structure above.
        if ((size_t) path.getNumBytesAsUTF8() >= sizeof (address.sun_path))
        {
            logInstanceChannel ("socket path too long: " + path);
            return false;
        }
        std::memcpy (address.sun_path, path.toRawUTF8(), (size_t) path.getNumBytesAsUTF8());
        return true;
    }

    bool peerIsSameUser (int fd)
    {
        // The kernel fills these in, so they do not depend on anything the peer sends. A failed
        // query counts as a different user.
        ucred credentials {};
        socklen_t length = sizeof (credentials);
        if (::getsockopt (fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
            return false;
        return credentials.uid == ::geteuid();
    }

    void setSocketTimeouts (int fd, int milliseconds)
    {
        // 2500 ms becomes 2 s and 500000 µs. A value of zero would mean no timeout at all, so
        // callers have to pass at least 1.
        timeval tv {};
        tv.tv_sec = milliseconds / 1000;
        tv.tv_usec = (milliseconds % 1000) * 1000;
        ::setsockopt (fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof (tv));
        ::setsockopt (fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof (tv));
    }

    // send may take only part of the data, so the loop goes on from where it stopped. A timeout or
    // a closed connection gives false; a size of 0 gives true without a call, which is the case of
    // an empty command line.
    bool sendAllBytes (int fd, const void* data, size_t size)
    {
        auto* bytes = static_cast<const char*> (data);
        while (size > 0)
        {
            // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE
            // would by default end the process.
            const auto n = ::send (fd, bytes, size, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            bytes += n;
            size -= (size_t) n;
        }
        return true;
    }

    // The result is ignored because the client may already have left, and nothing further depends
    // on its receiving the byte.
    void sendAnswer (int fd, char answer)
    {
        sendAllBytes (fd, &answer, 1);
    }
}

//==============================================================================
InstanceChannel::InstanceChannel (CommandLineCallback callback, const File& runtimeFolder)
    : Thread ("InstanceChannel"), onCommandLine (std::move (callback)), runtimeFolderOverride (runtimeFolder)
{
    // Made here, on the message thread, so the server thread only copies it.
    selfReference = this;
}

InstanceChannel::~InstanceChannel()
{
    if (isThreadRunning())
    {
        // The flag alone cannot end a poll that has no time limit, so a byte is written as well.
        // Nobody reads it, so the pipe stays readable: it stops readExactly first and then the
        // loop in run.
        signalThreadShouldExit();
        const char wake = 1;
        [[maybe_unused]] auto r = ::write (wakePipe[1], &wake, 1);
        // Waits without limit, because the thread uses the descriptors that closeAll is about to
        // close.
        waitForThreadToExit (-1);
    }

    // Remove the socket while still holding the lock, so a newer primary's
    // socket is never the one removed.
    if (role == Role::primary)
        ::unlink (socketFile.getFullPathName().toRawUTF8());

    closeAll();
}

// Closing lockFd releases the lock and lets another instance become primary. Setting each
// descriptor to -1 makes a second call harmless, where closing the old number again could hit a
// descriptor opened since.
void InstanceChannel::closeAll()
{
    for (int* fd : { &listenFd, &lockFd, &wakePipe[0], &wakePipe[1] })
    {
        if (*fd >= 0)
            ::close (*fd);
        *fd = -1;
    }
}

// The environment folder counts only if it is an absolute path to an existing folder. Otherwise
// "My App" gives .cache/My_App-runtime in the home folder, which makePrivateFolder creates when
// needed.
File InstanceChannel::getDefaultRuntimeFolder (const String& appName)
{
    const auto runtimeDir = SystemStats::getEnvironmentVariable ("XDG_RUNTIME_DIR", {});
    if (File::isAbsolutePath (runtimeDir) && File (runtimeDir).isDirectory())
        return File (runtimeDir);

    return File::getSpecialLocation (File::userHomeDirectory).getChildFile (".cache").getChildFile (instanceFileStem (appName) + "-runtime");
}

// A primary gets its role back unchanged. In any other role the attempt starts afresh, so a
// secondary can call this again after the primary has ended.
InstanceChannel::Role InstanceChannel::tryBecomePrimary (const String& appName)
{
    if (role == Role::primary)
        return role;

    // Set first so that every early return below reports unavailable.
    role = Role::unavailable;
    closeAll();

    const auto folder = runtimeFolderOverride != File() ? runtimeFolderOverride : getDefaultRuntimeFolder (appName);
    if (! makePrivateFolder (folder))
        return role;

    const auto stem = instanceFileStem (appName);
    socketFile = folder.getChildFile (stem + ".socket");
    const auto lockPath = folder.getChildFile (stem + ".lock").getFullPathName();

    // O_CLOEXEC keeps child processes from inheriting the descriptor, which would hold the lock
    // after this process has ended. The lock file is not deleted afterwards: a new file of the
    // same name would carry a separate lock, and two instances could each hold one.
    lockFd = ::open (lockPath.toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lockFd < 0)
    {
        logInstanceChannel ("cannot open " + lockPath + ": " + errnoText());
        return role;
    }

    // The lock, not the socket, decides who is primary: it goes away with its
    // holder, so two instances starting at once cannot both take over.
    if (::flock (lockFd, LOCK_EX | LOCK_NB) != 0)
    {
        // Saved before closeAll can change errno. EWOULDBLOCK means another instance holds the
        // lock, which makes this one secondary; any other error says nothing about a primary and
        // gives unavailable.
        const bool heldByOther = errno == EWOULDBLOCK;
        if (! heldByOther)
            logInstanceChannel ("cannot lock " + lockPath + ": " + errnoText());
        closeAll();
        role = heldByOther ? Role::secondary : Role::unavailable;
        return role;
    }

    role = becomePrimaryLocked();
    // Closing also gives up the lock, so a failed start does not block other instances.
    if (role != Role::primary)
        closeAll();
    return role;
}

// Needs the lock held and socketFile set. On failure the descriptors stay open, and the caller
// closes them.
InstanceChannel::Role InstanceChannel::becomePrimaryLocked()
{
    sockaddr_un address;
    if (! makeSocketAddress (socketFile, address))
        return Role::unavailable;

    listenFd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd < 0)
        return Role::unavailable;

    const auto* sockAddress = reinterpret_cast<const sockaddr*> (&address);
    // Closing a socket does not remove its file, so after a crash bind fails with EADDRINUSE
    // although nobody is listening.
    if (::bind (listenFd, sockAddress, sizeof (address)) != 0)
    {
        if (errno != EADDRINUSE)
        {
            logInstanceChannel ("cannot bind " + socketFile.getFullPathName() + ": " + errnoText());
            return Role::unavailable;
        }

        // A socket file is there although we hold the lock: its owner should
        // be gone. Take it over only when nobody answers on it.
        const int probe = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // A successful connect means a live listener, so this instance becomes secondary despite
        // the lock. ECONNREFUSED means a file without a listener and ENOENT one that has just
        // vanished; only these two allow the takeover.
        const bool answered = probe >= 0 && ::connect (probe, sockAddress, sizeof (address)) == 0;
        // Copied before close can overwrite it. If the probe socket could not be made, this is
        // that error, and the takeover is normally refused.
        const int probeError = errno;
        if (probe >= 0)
            ::close (probe);

        if (answered)
            return Role::secondary;
        if (probeError != ECONNREFUSED && probeError != ENOENT)
        {
            logInstanceChannel ("cannot take over " + socketFile.getFullPathName() + ": " + String (std::strerror (probeError)));
            return Role::unavailable;
        }

        ::unlink (socketFile.getFullPathName().toRawUTF8());
        if (::bind (listenFd, sockAddress, sizeof (address)) != 0)
        {
            logInstanceChannel ("cannot bind " + socketFile.getFullPathName() + ": " + errnoText());
            return Role::unavailable;
        }
        logInstanceChannel ("took over the stale socket " + socketFile.getFullPathName());
    }

    ::chmod (socketFile.getFullPathName().toRawUTF8(), 0600);

    // The wake pipe has to exist before the thread starts, since run polls it together with the
    // socket from its first turn.
    if (::listen (listenFd, 8) != 0 || ::pipe2 (wakePipe, O_CLOEXEC) != 0)
    {
        logInstanceChannel ("cannot listen on " + socketFile.getFullPathName() + ": " + errnoText());
        ::unlink (socketFile.getFullPathName().toRawUTF8());
        return Role::unavailable;
    }

    // Started last, when everything run uses is ready. On failure the socket file is removed here,
    // because the destructor does so only for a primary.
    if (! startThread())
    {
        logInstanceChannel ("cannot start the listening thread");
        ::unlink (socketFile.getFullPathName().toRawUTF8());
        return Role::unavailable;
    }
    return Role::primary;
}

// Call after tryBecomePrimary has returned secondary, which also sets socketFile. It blocks the
// caller while it waits. True means the primary has queued the text, not that its callback has
// already run.
bool InstanceChannel::sendToPrimary (const String& commandLine, int timeoutMs)
{
    if (role != Role::secondary)
    {
        logInstanceChannel ("no primary instance to send the command line to");
        return false;
    }

    const auto size = (size_t) commandLine.getNumBytesAsUTF8();
    if (size > maxMessageBytes)
    {
        logInstanceChannel ("command line too long to hand over (" + String ((int64) size) + " bytes)");
        return false;
    }

    sockaddr_un address;
    if (! makeSocketAddress (socketFile, address))
        return false;

    // The primary may hold the lock but not listen yet: retry until the deadline.
    const auto deadline = Time::getMillisecondCounter() + (uint32) jmax (0, timeoutMs);
    for (;;)
    {
        // Every attempt needs a new socket, because the state of one is unspecified after a failed
        // connect.
        const int fd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;

        if (::connect (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) != 0)
        {
            const int error = errno;
            ::close (fd);
            // These errors can pass: no file yet, a socket that is not listening, or a full queue.
            // Anything else ends the attempt at once.
            const bool mayAppear = error == ENOENT || error == ECONNREFUSED || error == EAGAIN;
            // The deadline is tested after connecting, so even a timeout of 0 gives one attempt.
            if (! mayAppear || Time::getMillisecondCounter() >= deadline)
            {
                logInstanceChannel ("no answer from the primary instance: " + String (std::strerror (error)));
                return false;
            }
            Thread::sleep (20);
            continue;
        }

        // Checked before the first byte goes out, so the command line is not sent to another
        // user's process.
        if (! peerIsSameUser (fd))
        {
            ::close (fd);
            logInstanceChannel ("the socket " + socketFile.getFullPathName() + " belongs to another user");
            return false;
        }

        // Passes on the time left: a deadline of 5000 at time 4700 gives 300 ms. Once the deadline
        // has passed, jmin makes the difference 0 instead of letting it wrap around, and jmax
        // raises it to 1.
        setSocketTimeouts (fd, jmax (1, (int) (deadline - jmin (deadline, Time::getMillisecondCounter()))));

        // Highest byte first, whatever the machine's byte order: a size of 300 is sent as 0, 0, 1,
        // 44.
        const uint8 header[4] = { (uint8) (size >> 24), (uint8) (size >> 16), (uint8) (size >> 8), (uint8) size };
        char answer = 0;
        const bool sent = sendAllBytes (fd, header, sizeof (header)) && sendAllBytes (fd, commandLine.toRawUTF8(), size);
        // A refusal may come before the whole text is sent: read it anyway.
        const bool answered = ::recv (fd, &answer, 1, 0) == 1;
        ::close (fd);

        if (answered && answer == accepted)
            return true;

        logInstanceChannel (answered ? "the primary instance refused the command line"
                                     : (sent ? "the primary instance did not answer" : "could not send the command line"));
        return false;
    }
}

//==============================================================================
void InstanceChannel::run()
{
    while (! threadShouldExit())
    {
        pollfd fds[2] = { { listenFd, POLLIN, 0 }, { wakePipe[0], POLLIN, 0 } };
        if (::poll (fds, 2, -1) < 0)
        {
            if (errno == EINTR)
                continue;
            break;
        }
        // Tested before the listening socket, so shutdown goes ahead of clients still waiting.
        if (fds[1].revents != 0)
            break;

        if ((fds[0].revents & POLLIN) != 0)
        {
            const int client = ::accept4 (listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0)
            {
                serveClient (client);
                ::close (client);
            }
        }
    }
}

// The deadline covers the whole read, not each piece, so a client sending single bytes cannot
// prolong it. A size of 0 succeeds at once, even after the deadline.
bool InstanceChannel::readExactly (int fd, void* buffer, size_t size, uint32 deadline)
{
    auto* bytes = static_cast<char*> (buffer);
    while (size > 0)
    {
        const auto now = Time::getMillisecondCounter();
        if (now >= deadline || threadShouldExit())
            return false;

        // Wait on the wake pipe too, so a slow client never delays shutdown.
        pollfd fds[2] = { { fd, POLLIN, 0 }, { wakePipe[0], POLLIN, 0 } };
        const int ready = ::poll (fds, 2, (int) (deadline - now));
        if (ready < 0 && errno == EINTR)
            continue;
        // Zero means the remaining time has run out; a readable wake pipe means shutdown.
        if (ready <= 0 || fds[1].revents != 0)
            return false;

        const auto n = ::recv (fd, bytes, size, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // Zero means the client closed the connection before sending everything.
        if (n <= 0)
            return false;
        bytes += n;
        size -= (size_t) n;
    }
    return true;
}

// When a read fails, the connection closes without an answer, and sendToPrimary reports that as
// failure. Content that is turned down gets the refusal byte instead.
void InstanceChannel::serveClient (int fd)
{
    setSocketTimeouts (fd, instanceClientTimeoutMs);

    if (! peerIsSameUser (fd))
    {
        logInstanceChannel ("refused a connection from another user");
        sendAnswer (fd, refused);
        return;
    }

    const auto deadline = Time::getMillisecondCounter() + (uint32) instanceClientTimeoutMs;

    uint8 header[4];
    if (! readExactly (fd, header, sizeof (header), deadline))
        return;

    // Rebuilds the number sendToPrimary took apart: 0, 0, 1, 44 gives 300. It comes from the
    // client, so it is compared with the limit before any memory is allocated for it.
    const auto size = ((uint32) header[0] << 24) | ((uint32) header[1] << 16) | ((uint32) header[2] << 8) | header[3];
    if (size > maxMessageBytes)
    {
        logInstanceChannel ("refused an oversize command line (" + String ((int64) size) + " bytes)");
        sendAnswer (fd, refused);
        return;
    }

    HeapBlock<char> text ((size_t) size + 1, true);
    if (! readExactly (fd, text.get(), size, deadline))
    {
        logInstanceChannel ("dropped an incomplete command line");
        return;
    }

    // A zero inside the text would end the string early, so "a", zero, "b" would arrive as just
    // "a". An empty command line passes both tests.
    if (std::memchr (text.get(), 0, size) != nullptr || ! CharPointer_UTF8::isValidString (text.get(), (int) size))
    {
        logInstanceChannel ("refused a command line that is not UTF-8 text");
        sendAnswer (fd, refused);
        return;
    }

    auto commandLine = String::fromUTF8 (text.get(), (int) size);
    // Copies the weak reference for the posted call. If the channel is deleted before that call
    // runs, get() returns null and the command line is dropped.
    auto target = selfReference;
    MessageManager::callAsync ([target, commandLine]
    {
        if (auto* channel = target.get())
            if (channel->onCommandLine != nullptr)
                channel->onCommandLine (commandLine);
    });

    // Sent after posting, so the client learns that its text has been queued and does not wait for
    // the callback to finish.
    sendAnswer (fd, accepted);
}

} // namespace juce
