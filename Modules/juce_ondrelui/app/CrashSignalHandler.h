#pragma once

namespace juce
{

/** The process's last line of defence on Linux: a signal handler for fatal
    faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) that saves what it can
    and then ends the process.

    The handler runs in signal context, where almost nothing is allowed: no
    allocation, no locks, no JUCE, no logging. Everything it needs (file
    paths, the recovery data, the restart command) is therefore prepared by
    the setters below, on an ordinary thread, and published so that the
    handler only ever reads complete, immutable copies. At the moment of a
    crash it:
      1. writes the last published recovery snapshot (bytes, or a file
         opened when published) to the recovery file (through a temporary
         file renamed into place, so a failed write never leaves half a
         project; a stale recovery file is removed);
      2. writes the stack trace of the crashing thread (up to 128 frames) to
         the trace file;
      3. writes one line to stderr;
      4. calls the hook, when one is set;
      5. starts the restart command, when one is set and its required file
         exists, and ends the process by the same signal, so the parent (a
         shell, a test, the desktop) sees an ordinary crash.

    The recovery data goes first because a corrupt stack can bring down the
    unwinder; the user's work matters more than the trace.

    A second thread that faults while the first is being handled waits for
    the first to end the process. There is no minidump on Linux.

    The setters may be called from any thread; they are serialised with each
    other and never block the handler. All functions are static: signal
    dispositions belong to the process. */
class CrashSignalHandler
{
public:
    /** Called in signal context on the crashing thread, after the crash files
        are written and before the process restarts or dies. It must itself be
        async-signal-safe: no allocation, no locks, no JUCE objects, no
        logging; write(), open() and close() are fine. */
    using Hook = void (*) (int signalNumber);

    /** Installs the handlers and an alternate signal stack for the calling
        thread, so a stack overflow can still be reported. Safe to call more
        than once. Returns false when the system refused. */
    static bool install();
    static bool isInstalled() noexcept;

    /** Gives the calling thread its own alternate signal stack; call it at
        the start of long-lived threads whose stack may overflow. Other
        threads still run the handler, on their own stack. */
    static bool prepareCurrentThread();

    /** Chooses where the trace and the recovery snapshot go. An empty File
        turns that part off. The caller makes their folders: in signal
        context only a last folder level removed meanwhile is made again. */
    static void setCrashFiles (const File& traceFile, const File& recoveryFile);

    /** Publishes the last good state, written to the recovery file on a
        crash. Each call replaces the previous snapshot; an empty block
        withdraws it (then a crash writes no recovery file). */
    static void publishRecoverySnapshot (const MemoryBlock& data);
    static void publishRecoverySnapshot (const void* data, size_t size);
    /** The same, taking the bytes over: nothing is copied. */
    static void publishRecoverySnapshot (std::vector<char>&& bytes);
    /** The same with text, stored as UTF-8. */
    static void publishRecoverySnapshot (const String& text);
    /** The same with a saved text, held (shared with the items that keep
        their parts), not copied; null withdraws the snapshot. */
    static void publishRecoverySnapshot (SavedText::Ptr text);
    static void clearRecoverySnapshot();

    /** Publishes a file's bytes as the snapshot without reading them: the
        file is copied on a crash, while it is still the file it was now (the
        same inode, size and modification time). One changed, deleted or
        replaced since gives no recovery file: see
        isRecoverySnapshotFileChanged. The file is not held open. False, with
        nothing published, when it is no regular file. */
    static bool publishRecoverySnapshotOfFile (const File& file);

    /** True when the snapshot is a file's that was changed, deleted or
        replaced since it was published, so that it no longer holds what it
        held then. */
    static bool isRecoverySnapshotFileChanged();

    /** The command started after a crash: argv[0] must be an absolute program
        path (no PATH search). An empty array turns the restart off. When
        requiredFile is given, the restart happens only if that file exists
        at crash time (for example the recovery file that was just written). */
    static void setRestartCommand (const StringArray& argv, const File& requiredFile = {});

    static void setHook (Hook hook) noexcept;

    /** Where the recovery copy of a document goes: beside an existing
        document as <name>_recovered<ext> (show.vesk -> show_recovered.vesk,
        a name without extension just gets "_recovered"); otherwise, or for a
        folder, <documents>/<appName>/recovered_session<ext>. The extension
        may be given as ".vesk", "vesk" or "*.vesk". */
    static File getRecoveryFile (const File& documentFile, const String& appName, const String& projectExtension,
                                 const File& documentsFolder = File::getSpecialLocation (File::userDocumentsDirectory));

    /** "crashlog.txt" beside the recovery file. */
    static File getTraceFileFor (const File& recoveryFile);

private:
    CrashSignalHandler() = delete;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CrashSignalHandler)
};

} // namespace juce
