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
        only on a crash (CrashSignalHandler::publishRecoverySnapshotOfFile);
        else the project's saved text, made now in one go (ProjectTextMaker).
        textStamp: the project's saved-form stamp taken before the given text
        or file was made (Engine::getProjectFormStamp); what changed after it,
        on any thread, is not in the snapshot and is published next. */
    void refreshRecoveryState (bool force = false, const String& projectText = {}, const File& projectFile = {},
                               std::optional<uint32> textStamp = {});

    /** The same as the timer does it, without holding the message thread:
        the crash files and options are published at once, the project's
        text once the engine's ProjectTextMaker has made it in steps (the
        project at that moment). A snapshot published meanwhile (a load, a
        save) wins over it. */
    void refreshRecoveryStateInSteps (bool force = false);
    bool isMakingSnapshot() const noexcept      { return makingInSteps; }

    /** Republishes at once, on the message thread (elsewhere the timer
        does): after a load or a new session, whose content may have come
        without a change mark. After a load, the text that came with it or
        the file loaded is the snapshot (see refreshRecoveryState). */
    static void republishRecoveryState (const String& projectText = {}, const File& projectFile = {},
                                        std::optional<uint32> textStamp = {});
    /** The same without holding the message thread, after an import of any
        size completed: the project's text is made in steps. */
    static void republishRecoveryStateInSteps();

    /** The project snapshot written on a crash, made whole from the tree
        without the items' kept texts: the engine's JSON as a project file
        saved with "Compress file" holds it (on one line, 15 decimal places:
        a quarter of the indented text of a large show). What is published
        after an edit is the same text, made from the items' kept texts. */
    static String createRecoverySnapshot (Engine& engine);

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

    /** How often the snapshot is refreshed while the project changes. */
    static constexpr int refreshIntervalMs = 1000;

private:
    void timerCallback() override;
    void applyCrashAction (const File& documentFile);
    /** Whether the project, its file, the options or the file published as
        the snapshot changed since the last publication. */
    bool changedSincePublished (Engine& engine, bool checkSnapshotFile);
    /** The crash files and the restart for the engine's document. */
    void prepareCrashFiles (Engine& engine);
    /** formStamp: the project's saved-form stamp (Engine::getProjectFormStamp)
        that what was published holds. */
    void notePublished (Engine& engine, uint32 formStamp);

    int64 publishedChangeTime = -1;
    uint32 publishedFormStamp = 0;
    String publishedDocument;
    int publishedAction = -1;
    bool publishedOnce = false;
    /** Counts the snapshots published: one made in steps is published only
        when none was published since it was asked for. */
    int64 publications = 0;
    bool makingInSteps = false;
    /** Lets a text made in steps know that this object is still there. */
    std::shared_ptr<int> lifetime = std::make_shared<int> (0);
    String reportedUnusableFolder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CrashDumpUploader)
};

} // namespace juce
