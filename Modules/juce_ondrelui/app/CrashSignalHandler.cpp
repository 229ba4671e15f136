#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace juce
{

namespace
{
    constexpr int crashSignals[] = { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT };
    constexpr int maxTraceFrames = 128;

    // Set by the first crashing thread before it reads anything published.
    std::atomic<bool> crashInProgress { false };
    std::atomic<long> crashingThreadId { 0 };
    std::atomic<bool> crashHandlerInstalled { false };
    std::atomic<CrashSignalHandler::Hook> crashHook { nullptr };

    /** Two copies of a value: the handler reads the published one, writers
        fill the other and swap the pointer. The handler sets crashInProgress
        before it reads the pointer, so a writer that still sees the flag clear
        after its swap knows no handler holds the copy it just retired, and
        may fill it next time. Seeing the flag set, it freezes: nothing is
        written any more. Both sides use sequentially consistent operations,
        which is what makes that reasoning hold. */
    template <typename Value>
    class CrashPublished
    {
    public:
        /** Fills the copy the handler does not read and publishes it. The
            copy it replaces, read by no handler once the flag is seen clear,
            is handed to retire (to let go of what it holds). */
        template <typename Fill, typename Retire>
        void publish (Fill&& fill, Retire&& retire)
        {
            const ScopedLock sl (writerLock);
            if (frozen)
                return;

            auto* previous = published.load();
            auto* next = previous == &copies[0] ? &copies[1] : &copies[0];
            fill (*next);
            published.store (next);

            if (crashInProgress.load())
                frozen = true;
            else if (previous != nullptr)
                retire (*previous);
        }

        template <typename Fill>
        void publish (Fill&& fill)      { publish (std::forward<Fill> (fill), [] (Value&) {}); }

        /** What the writers published last, read under their lock. */
        template <typename Read>
        auto readAsWriter (Read&& readValue)
        {
            const ScopedLock sl (writerLock);
            return readValue (published.load());
        }

        const Value* read() const noexcept { return published.load(); }

    private:
        Value copies[2];
        std::atomic<Value*> published { nullptr };
        CriticalSection writerLock;
        bool frozen = false;
    };

    struct CrashFilePaths
    {
        std::string trace, recovery, recoveryTemp, recoveryFolder;
    };

    /** Bytes held in memory, or a file named when published and copied on a
        crash while it is still the file it was then (the same inode, size
        and modification time: changed in place, deleted or replaced, it no
        longer holds what was published). The file is not held open: a
        project on a removable drive can be unmounted. */
    struct RecoverySnapshot
    {
        std::vector<char> bytes;
        SavedText::Ptr text;
        std::string path;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified {};

        bool isFile() const noexcept    { return ! path.empty(); }
        bool isEmpty() const noexcept   { return ! isFile() && bytes.empty() && (text == nullptr || text->getSize() == 0); }

        void release()
        {
            std::string().swap (path);
            std::vector<char>().swap (bytes);
            text.reset();
        }
    };

    bool isSameFileState (const struct stat& now, const RecoverySnapshot& snapshot) noexcept
    {
        return S_ISREG (now.st_mode) && now.st_dev == snapshot.device && now.st_ino == snapshot.inode
            && now.st_size == snapshot.size && now.st_mtim.tv_sec == snapshot.modified.tv_sec
            && now.st_mtim.tv_nsec == snapshot.modified.tv_nsec;
    }

    struct RestartCommand
    {
        std::vector<std::string> args;
        std::vector<char*> argv; // points into args, ends with nullptr
        std::string requiredFile;
    };

    CrashPublished<CrashFilePaths> crashFilePaths;
    CrashPublished<RecoverySnapshot> recoverySnapshot;
    CrashPublished<RestartCommand> restartCommand;

    //==========================================================================
    // Everything below runs in signal context.

    bool writeAllBytes (int fd, const char* data, size_t size) noexcept
    {
        while (size > 0)
        {
            const auto n = ::write (fd, data, size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            data += n;
            size -= (size_t) n;
        }
        return true;
    }

    /** Formats text and numbers straight into a descriptor, without allocating. */
    struct SignalSafeWriter
    {
        int fd;

        SignalSafeWriter& text (const char* s) noexcept
        {
            size_t n = 0;
            while (s[n] != 0)
                ++n;
            writeAllBytes (fd, s, n);
            return *this;
        }

        SignalSafeWriter& number (unsigned long value, unsigned base = 10) noexcept
        {
            char digits[32];
            int pos = (int) sizeof (digits);
            digits[--pos] = 0;
            do
            {
                digits[--pos] = "0123456789abcdef"[value % base];
                value /= base;
            } while (value != 0 && pos > 0);
            return text (digits + pos);
        }
    };

    const char* signalName (int sig) noexcept
    {
        switch (sig)
        {
            case SIGSEGV: return "SIGSEGV";
            case SIGBUS:  return "SIGBUS";
            case SIGFPE:  return "SIGFPE";
            case SIGILL:  return "SIGILL";
            case SIGABRT: return "SIGABRT";
            default:      return "unknown signal";
        }
    }

    /** The published file's bytes, while it is as it was when published. */
    bool copySnapshotFile (const RecoverySnapshot& snapshot, int out) noexcept
    {
        // Not blocking: a pipe put in its place is refused, not waited on.
        const int in = ::open (snapshot.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (in < 0)
            return false;

        struct stat now {};
        bool ok = ::fstat (in, &now) == 0 && isSameFileState (now, snapshot);

        // Only the first crashing thread gets here.
        static char buffer[1 << 16];
        for (off_t left = snapshot.size; ok && left > 0;)
        {
            const auto n = ::read (in, buffer, (size_t) jmin (left, (off_t) sizeof (buffer)));
            if (n < 0 && errno == EINTR)
                continue;
            ok = n > 0 && writeAllBytes (out, buffer, (size_t) n);
            left -= n;
        }

        ::close (in);
        return ok;
    }

    /** Written through a temporary file renamed into place, so the recovery
        file is either complete or absent. A stale one from an earlier crash
        is removed even when there is nothing new to write. */
    bool writeRecoveryFile (const CrashFilePaths& paths) noexcept
    {
        if (paths.recovery.empty())
            return false;

        ::unlink (paths.recovery.c_str());

        // Made when published; this only covers a folder removed since, and
        // the trace beside the recovery file needs it too.
        ::mkdir (paths.recoveryFolder.c_str(), 0755);

        const auto* snapshot = recoverySnapshot.read();
        if (snapshot == nullptr || snapshot->isEmpty())
            return false;

        const int fd = ::open (paths.recoveryTemp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;

        bool ok = false;
        if (snapshot->isFile())
            ok = copySnapshotFile (*snapshot, fd);
        else if (snapshot->text != nullptr)
            ok = snapshot->text->forEachRun ([fd] (const char* data, size_t size) { return writeAllBytes (fd, data, size); });
        else
            ok = writeAllBytes (fd, snapshot->bytes.data(), snapshot->bytes.size());
        ok = (::close (fd) == 0) && ok;
        ok = ok && ::rename (paths.recoveryTemp.c_str(), paths.recovery.c_str()) == 0;

        if (! ok)
            ::unlink (paths.recoveryTemp.c_str());
        return ok;
    }

    bool writeTraceFile (const CrashFilePaths& paths, int sig, const siginfo_t* info) noexcept
    {
        if (paths.trace.empty())
            return false;

        ::unlink (paths.trace.c_str());
        const int fd = ::open (paths.trace.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;

        SignalSafeWriter out { fd };
        out.text ("Signal ").number ((unsigned long) sig).text (" (").text (signalName (sig)).text (")");
        if (info != nullptr && sig != SIGABRT)
            out.text (", address 0x").number ((unsigned long) (uintptr_t) info->si_addr, 16);
        out.text ("\nStack trace:\n");

        void* frames[maxTraceFrames];
        const int count = ::backtrace (frames, maxTraceFrames);
        ::backtrace_symbols_fd (frames, count, fd);

        ::close (fd);
        return true;
    }

    void closeInheritedDescriptors() noexcept
    {
       #ifdef SYS_close_range
        if (::syscall (SYS_close_range, 3u, ~0u, 0u) == 0)
            return;
       #endif
        for (int fd = 3; fd < 1024; ++fd)
            ::close (fd);
    }

    pid_t forkFromSignalHandler() noexcept
    {
        // _Fork skips the atfork handlers, which may take locks the crashed
        // thread holds.
       #if defined (__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
        return ::_Fork();
       #else
        return ::fork();
       #endif
    }

    void startRestartCommand() noexcept
    {
        const auto* command = restartCommand.read();
        if (command == nullptr || command->argv.size() < 2)
            return;

        SignalSafeWriter err { STDERR_FILENO };

        if (! command->requiredFile.empty() && ::access (command->requiredFile.c_str(), F_OK) != 0)
        {
            err.text ("CrashHandler: not restarting, missing ").text (command->requiredFile.c_str()).text ("\n");
            return;
        }

        const pid_t pid = forkFromSignalHandler();
        if (pid == 0)
        {
            // exec keeps the signal mask, and the handler blocks the crash signals.
            sigset_t none;
            sigemptyset (&none);
            ::sigprocmask (SIG_SETMASK, &none, nullptr);
            closeInheritedDescriptors();
            ::execv (command->argv[0], command->argv.data());
            ::_exit (127);
        }

        if (pid < 0)
            err.text ("CrashHandler: restart failed\n");
        else
            err.text ("CrashHandler: restarting ").text (command->argv[0]).text ("\n");
    }

    [[noreturn]] void dieBySignal (int sig) noexcept
    {
        struct sigaction defaultAction {};
        defaultAction.sa_handler = SIG_DFL;
        sigemptyset (&defaultAction.sa_mask);
        ::sigaction (sig, &defaultAction, nullptr);

        sigset_t only;
        sigemptyset (&only);
        sigaddset (&only, sig);
        ::pthread_sigmask (SIG_UNBLOCK, &only, nullptr);

        ::raise (sig);
        ::_exit (128 + sig);
    }

    extern "C" void lumivarCrashSignalHandler (int sig, siginfo_t* info, void*)
    {
        const long self = (long) ::syscall (SYS_gettid);

        if (crashInProgress.exchange (true))
        {
            // A fault inside our own handling ends at once; other threads wait
            // for the first one to end the process.
            if (crashingThreadId.load() == self)
                dieBySignal (sig);
            for (;;)
                ::pause();
        }
        crashingThreadId.store (self);

        bool recoveryWritten = false, traceWritten = false;
        const CrashFilePaths* paths = crashFilePaths.read();
        if (paths != nullptr)
        {
            recoveryWritten = writeRecoveryFile (*paths);
            traceWritten = writeTraceFile (*paths, sig, info);
        }

        SignalSafeWriter err { STDERR_FILENO };
        err.text ("CrashHandler: A Crash happened ! Signal ").number ((unsigned long) sig)
           .text (" (").text (signalName (sig)).text (")");
        if (traceWritten)
            err.text (", trace in ").text (paths->trace.c_str());
        if (recoveryWritten)
            err.text (", recovered project in ").text (paths->recovery.c_str());
        err.text ("\n");

        if (auto hook = crashHook.load())
            hook (sig);

        startRestartCommand();
        dieBySignal (sig);
    }

    /** One alternate signal stack per thread, released when the thread ends. */
    struct AlternateSignalStack
    {
        ~AlternateSignalStack()
        {
            if (memory == nullptr)
                return;

            stack_t current {};
            if (::sigaltstack (nullptr, &current) == 0 && current.ss_sp == memory)
            {
                stack_t off {};
                off.ss_flags = SS_DISABLE;
                ::sigaltstack (&off, nullptr);
            }
            ::munmap (memory, size);
        }

        bool prepare()
        {
            if (memory != nullptr)
                return true;

            // Room for the unwinder as well as the handler itself.
            const long minimum = ::sysconf (_SC_SIGSTKSZ);
            size = jmax ((size_t) 256 * 1024, (size_t) jmax (0L, minimum) * 4);

            void* block = ::mmap (nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (block == MAP_FAILED)
                return false;

            stack_t stack {};
            stack.ss_sp = block;
            stack.ss_size = size;
            if (::sigaltstack (&stack, nullptr) != 0)
            {
                ::munmap (block, size);
                return false;
            }

            memory = block;
            return true;
        }

        void* memory = nullptr;
        size_t size = 0;
    };

    thread_local AlternateSignalStack threadAlternateStack;
}

//==============================================================================
bool CrashSignalHandler::install()
{
    // backtrace() loads the unwinder on first use, which allocates: do it now.
    void* warmUp[4];
    ::backtrace (warmUp, 4);

    const bool stackReady = prepareCurrentThread();

    struct sigaction action {};
    action.sa_sigaction = lumivarCrashSignalHandler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset (&action.sa_mask);
    for (int sig : crashSignals)
        sigaddset (&action.sa_mask, sig);

    bool handlersSet = true;
    for (int sig : crashSignals)
        if (::sigaction (sig, &action, nullptr) != 0)
            handlersSet = false;

    if (! handlersSet)
        Logger::writeToLog ("CrashHandler: could not install the crash signal handlers: " + String (std::strerror (errno)));

    crashHandlerInstalled = handlersSet;
    return handlersSet && stackReady;
}

bool CrashSignalHandler::isInstalled() noexcept
{
    return crashHandlerInstalled.load();
}

bool CrashSignalHandler::prepareCurrentThread()
{
    if (threadAlternateStack.prepare())
        return true;

    Logger::writeToLog ("CrashHandler: no alternate signal stack for this thread: " + String (std::strerror (errno)));
    return false;
}

void CrashSignalHandler::setCrashFiles (const File& traceFile, const File& recoveryFile)
{
    crashFilePaths.publish ([&] (CrashFilePaths& paths)
    {
        paths.trace = traceFile.getFullPathName().toStdString();
        paths.recovery = recoveryFile.getFullPathName().toStdString();
        paths.recoveryTemp = paths.recovery.empty() ? std::string() : paths.recovery + ".tmp";
        paths.recoveryFolder = paths.recovery.empty() ? std::string()
                                                      : recoveryFile.getParentDirectory().getFullPathName().toStdString();
    });
}

namespace
{
    void publishSnapshotBytes (const char* begin, size_t size)
    {
        recoverySnapshot.publish ([&] (RecoverySnapshot& snapshot)
                                  {
                                      snapshot.release();
                                      snapshot.bytes.assign (begin, begin + size);
                                  },
                                  [] (RecoverySnapshot& retired) { retired.release(); });
    }
}

void CrashSignalHandler::publishRecoverySnapshot (const MemoryBlock& data)
{
    publishSnapshotBytes (static_cast<const char*> (data.getData()), data.getSize());
}

void CrashSignalHandler::publishRecoverySnapshot (const void* data, size_t size)
{
    publishSnapshotBytes (static_cast<const char*> (data), size);
}

void CrashSignalHandler::publishRecoverySnapshot (std::vector<char>&& bytes)
{
    recoverySnapshot.publish ([&] (RecoverySnapshot& snapshot)
                              {
                                  snapshot.release();
                                  snapshot.bytes = std::move (bytes);
                              },
                              [] (RecoverySnapshot& retired) { retired.release(); });
}

void CrashSignalHandler::publishRecoverySnapshot (const String& text)
{
    publishSnapshotBytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

void CrashSignalHandler::publishRecoverySnapshot (SavedText::Ptr text)
{
    recoverySnapshot.publish ([&] (RecoverySnapshot& snapshot)
                              {
                                  snapshot.release();
                                  snapshot.text = std::move (text);
                              },
                              [] (RecoverySnapshot& retired) { retired.release(); });
}

bool CrashSignalHandler::publishRecoverySnapshotOfFile (const File& file)
{
    const std::string path = file.getFullPathName().toStdString();
    struct stat state {};
    if (path.empty() || ::stat (path.c_str(), &state) != 0 || ! S_ISREG (state.st_mode))
        return false;

    bool taken = false;
    recoverySnapshot.publish ([&] (RecoverySnapshot& snapshot)
                              {
                                  snapshot.release();
                                  taken = true;
                                  snapshot.path = path;
                                  snapshot.device = state.st_dev;
                                  snapshot.inode = state.st_ino;
                                  snapshot.size = state.st_size;
                                  snapshot.modified = state.st_mtim;
                              },
                              [] (RecoverySnapshot& retired) { retired.release(); });
    return taken;
}

bool CrashSignalHandler::isRecoverySnapshotFileChanged()
{
    return recoverySnapshot.readAsWriter ([] (const RecoverySnapshot* snapshot)
    {
        struct stat now {};
        return snapshot != nullptr && snapshot->isFile()
            && (::stat (snapshot->path.c_str(), &now) != 0 || ! isSameFileState (now, *snapshot));
    });
}

void CrashSignalHandler::clearRecoverySnapshot()
{
    publishSnapshotBytes (nullptr, 0);
}

void CrashSignalHandler::setRestartCommand (const StringArray& argv, const File& requiredFile)
{
    const bool valid = argv.isEmpty() || File::isAbsolutePath (argv[0]);
    if (! valid)
        Logger::writeToLog ("CrashHandler: restart command ignored, the program path must be absolute: " + argv[0]);

    restartCommand.publish ([&] (RestartCommand& command)
    {
        command.args.clear();
        command.argv.clear();
        command.requiredFile.clear();
        if (! valid || argv.isEmpty())
            return;

        for (auto& a : argv)
            command.args.push_back (a.toStdString());
        for (auto& a : command.args)
            command.argv.push_back (a.data());
        command.argv.push_back (nullptr);
        command.requiredFile = requiredFile.getFullPathName().toStdString();
    });
}

void CrashSignalHandler::setHook (Hook hook) noexcept
{
    crashHook = hook;
}

File CrashSignalHandler::getRecoveryFile (const File& documentFile, const String& appName,
                                          const String& projectExtension, const File& documentsFolder)
{
    if (documentFile.existsAsFile())
        return documentFile.getSiblingFile (documentFile.getFileNameWithoutExtension() + "_recovered"
                                            + documentFile.getFileExtension());

    auto extension = projectExtension.trim();
    if (extension.startsWithChar ('*'))
        extension = extension.substring (1);
    if (extension.isNotEmpty() && ! extension.startsWithChar ('.'))
        extension = "." + extension;

    auto folder = appName.isEmpty() ? documentsFolder
                                    : documentsFolder.getChildFile (File::createLegalFileName (appName));
    return folder.getChildFile ("recovered_session" + extension);
}

File CrashSignalHandler::getTraceFileFor (const File& recoveryFile)
{
    return recoveryFile.getSiblingFile ("crashlog.txt");
}

} // namespace juce
