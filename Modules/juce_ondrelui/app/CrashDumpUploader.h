#pragma once

namespace juce
{

/** The application side of crash handling. The fault itself is handled in
    signal context by CrashSignalHandler, which can only write what was
    prepared beforehand; this class prepares it on the message thread: the
    recovery snapshot of the project (republished whenever the project
    changed), the place of the recovery file and of "crashlog.txt", and the
    restart that "Action On Crash" asks for. There is no minidump on Linux.

    The project is never cleared on the crashing thread: the handler only
    reads the published copy.

    A crash report leaves the machine only with the user's explicit consent
    ("Auto send crash log"), only over HTTPS, and never with the dashboard
    password. */
class CrashDumpUploader : private Timer
{
public:
    CrashDumpUploader();
    ~CrashDumpUploader() override;

    LUMIVAR_DECLARE_SINGLETON (CrashDumpUploader)

    /** Stores the report address and picture and installs the handler. */
    void init (const String& url, const Image& image);

    URL remoteURL;
    Image crashImage;
    int crashAction = GlobalSettings::REPORT;
    File traceFile, recoveredFile;
    String email, description;

    /** Publishes the current project and crash options to the handler now;
        unless forced, only when something changed since the last time (the
        project, its file, the options, or the file published as the snapshot,
        changed in place). projectText, when given, is the project's saved
        form to publish in place of a snapshot made from the tree; else
        projectFile, when given and readable, is a file that holds it, copied
        only on a crash (CrashSignalHandler::publishRecoverySnapshotOfFile). */
    void refreshRecoveryState (bool force = false, const String& projectText = {}, const File& projectFile = {});

    /** Republishes at once, on the message thread (elsewhere the timer
        does): after a load, a new session or an import completed, whose
        content may have come without a change mark. After a load, the text
        that came with it or the file loaded is the snapshot (see
        refreshRecoveryState). */
    static void republishRecoveryState (const String& projectText = {}, const File& projectFile = {});

    /** The project snapshot written on a crash: the engine's JSON as a
        project file saved with "Compress file" holds it (on one line, 15
        decimal places: a quarter of the indented text of a large show). */
    static String createRecoverySnapshot (Engine& engine);
    static void writeRecoverySnapshot (Engine& engine, OutputStream& out);

    /** A copy of project data without the dashboard's access password. */
    static var withoutSecrets (const var& projectData);

    /** The wanted recovery file when its folder exists or can be made (the
        whole path); otherwise the same name in the application's folder of
        dataFolder, made too. An unusable folder is logged once. */
    File getUsableRecoveryFile (const File& wanted, const String& appName,
                                const File& dataFolder = File::getSpecialLocation (File::userApplicationDataDirectory));

    /** Crash reports go only to an https address. */
    static bool isAllowedReportAddress (const URL& url);

    /** Sends the files a crash left (trace and recovered project, the latter
        without secrets) when the user agreed and the address is https.
        Returns true when the service accepted them. Blocking: call it off the
        message thread. */
    bool uploadCrash (const File& trace, const File& recovered);

    /** The room, in bytes, the next snapshot made from the project is written
        into (less its eighth of headroom): the size of the last one made, or
        of the text or file published after a load or a save. */
    size_t getExpectedSnapshotSize() const noexcept     { return lastSnapshotSize; }

    /** How often the snapshot is refreshed while the project changes. */
    static constexpr int refreshIntervalMs = 1000;

private:
    void timerCallback() override;
    void applyCrashAction (const File& documentFile);

    int64 publishedChangeTime = -1;
    String publishedDocument;
    int publishedAction = -1;
    bool publishedOnce = false;
    /** The bytes of the last snapshot published: the next made from the
        project is made in room of about that size, so it is written once,
        not grown and copied. */
    size_t lastSnapshotSize = 0;
    String reportedUnusableFolder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CrashDumpUploader)
};

} // namespace juce
