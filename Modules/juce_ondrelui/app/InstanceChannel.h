#pragma once

namespace juce
{

/** Lets a second start of the program hand its command line to the one
    already running, which JUCE does not do on Linux.

    The first instance becomes primary: it holds a lock file and listens on a
    Unix domain socket named after the application, in a folder private to
    the user ($XDG_RUNTIME_DIR, else ~/.cache/<app>-runtime, kept at mode 0700; the
    socket itself is 0600). A later instance finds the lock taken, connects,
    sends its command line (a 4-byte big-endian length, then UTF-8 text of at
    most maxMessageBytes), waits for the one-byte answer and can then end.

    The primary serves connections on a small thread, refuses peers of other
    users (checked with SO_PEERCRED), oversize or malformed messages, and
    posts each accepted command line to the message thread; the callback runs
    there and is never waited for. A socket left behind by a crashed primary
    is taken over. The socket file is removed on destruction.

    Create and destroy it on the message thread. */
class InstanceChannel : private Thread
{
public:
    enum class Role
    {
        none,        // tryBecomePrimary not called yet
        primary,     // listening; command lines of later instances arrive through the callback
        secondary,   // another instance is primary: call sendToPrimary
        unavailable  // the channel could not be set up (logged); run as a lone instance
    };

    using CommandLineCallback = std::function<void (const String& commandLine)>;

    /** runtimeFolder replaces the default folder (for tests). */
    explicit InstanceChannel (CommandLineCallback onCommandLine, const File& runtimeFolder = {});
    ~InstanceChannel() override;

    Role tryBecomePrimary (const String& appName);

    /** For a secondary: hands the command line over. True once the primary
        has accepted it; false when it refused, no primary answered within the
        time-out, or the text is larger than maxMessageBytes (all logged). */
    bool sendToPrimary (const String& commandLine, int timeoutMs = 3000);

    Role getRole() const noexcept { return role; }
    File getSocketFile() const { return socketFile; }

    /** $XDG_RUNTIME_DIR when set to an existing folder, else a folder under
        the user's home: consoles of one user with different homes stay apart. */
    static File getDefaultRuntimeFolder (const String& appName);

    static constexpr uint32 maxMessageBytes = 64 * 1024;

    // One-byte answers of the primary.
    static constexpr char accepted = 'A', refused = 'R';

private:
    void run() override;
    void serveClient (int fd);
    bool readExactly (int fd, void* buffer, size_t size, uint32 deadline);
    Role becomePrimaryLocked();
    void closeAll();

    CommandLineCallback onCommandLine;
    File runtimeFolderOverride, socketFile;
    Role role = Role::none;
    int listenFd = -1, lockFd = -1;
    int wakePipe[2] = { -1, -1 };
    WeakReference<InstanceChannel> selfReference;

    JUCE_DECLARE_WEAK_REFERENCEABLE (InstanceChannel)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstanceChannel)
};

} // namespace juce
