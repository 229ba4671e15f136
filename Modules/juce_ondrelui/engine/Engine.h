#pragma once

namespace juce
{

/** The root of the object tree and the project document in one object. Its own
    short name is never part of a control address. The application's subclass
    adds its own keys to the project file through the hooks below.

    Every document operation runs on the message thread; listeners may be added
    and removed from any thread. */
class Engine : public ControllableContainer,
               public FileBasedDocument,
               public AsyncUpdater,
               public ProgressNotifier,
               public MultiTimer,
               public DashboardItemProvider
{
public:
    Engine (const String& fileTypeName, const String& fileExtension);
    ~Engine() override;

    /** The process's engine; null before the application registers it and
        after its destruction. Every caller tests it. */
    static Engine* mainEngine;

    struct EngineEvent
    {
        enum Type { START_LOAD_FILE, LOAD_FILE_PROGRESS, END_LOAD_FILE, FILE_LOADED, FILE_SAVED, ENGINE_CLEARED, FILE_CHANGED };

        EngineEvent (Type t, Engine* e) : type (t), engine (e) {}

        Type type;
        Engine* engine;
    };

    using EngineNotifier = QueuedNotifier<EngineEvent, CriticalSection>;
    using AsyncListener = EngineNotifier::Listener;

    //==============================================================================
    /** The program's main selection, made by createMainSelectionManager. */
    std::unique_ptr<InspectableSelectionManager> selectionManager;

    /** The application calls it once at start-up, before any other selection
        manager exists, so the engine's becomes the main one. It is not made by
        the constructor: code that builds an engine as a plain root (tools,
        tests) keeps its own main selection. */
    void createMainSelectionManager();

    String updateChannel;               // "stableversion" or "betaversion"
    bool isBetaVersion = false;
    int betaVersionNumber = -1;

    /** Versions at which the project data changed, oldest first; a file older
        than one of them that the running version reaches may be converted. */
    StringArray dataChangeVersions;
    /** The online conversion service; empty turns the conversion off. */
    String convertURL;

    String fileTypeName;
    String fileExtension;               // with its dot
    String fileWildcard;
    String lastFileAbsolutePath;        // the file last loaded or saved

    int autosaveIndex = 0;
    std::atomic<int64> lastChangeTime { 0 };
    /** Set by changed(); a backup is also due when the saved form changed
        since the last one (needsBackup). */
    std::atomic<bool> changedSinceAutosave { false };

    /** The project's saved form as a stamp: it moves with every change a
        save would write, whatever made it (an undoable edit or not, undo
        and redo, a set from OSC, the network, a script or another thread,
        whose changes are marked first). The message thread's. */
    uint32 getProjectFormStamp();
    /** Whether the saved form changed since the project was loaded or last
        saved (the document's changed mark aside). */
    bool formChangedSinceSaved();
    /** The saved form as it stands is the one kept (a load's end, a new
        project's built-in content): no change to save or back up. A set
        another thread made and the message thread has not marked yet is
        still a change. */
    void takeFormAsKept();
    /** Whether a save would write what the file does not hold: the
        document's changed mark, or a saved form moved since the load or the
        last save. What a quit, "New" or "Open" asks about, and what a backup
        keeps: while it is false no backup is written. */
    bool holdsUnsavedChange();
    /** Whether the auto-save has something to write: a marked change, or a
        saved form that changed since the last backup. */
    bool needsBackup();
    /** The message thread: raises the document's changed mark when the saved
        form moved since the load or the last save, so the title and the
        question of a quit, "New" or "Open" follow every change a save would
        write. A timer calls it; it reads one counter while nothing moved. */
    void markChangedWhenFormMoved();
    int64 loadingStartTime = 0;

    /** Set from the start of a load (or of a new session) to its completion:
        new members keep their given names and undoable edits act directly. */
    std::atomic<bool> isLoadingFile { false };

    // isClearing (of the container) is set for the whole of clear and from
    // the start of destruction on.

    /** The parsed file during a load; void otherwise. */
    var loadingData;

    /** Loading code reports what it could not keep (an item of an unknown
        type, data of the wrong shape, a file of a newer version); ignored
        outside a load. A lossy load suspends "Auto-save current file" for that
        file, and the next save of it keeps a "_backup" copy of the original. */
    void noteLoadLoss (const String& what);
    /** From a load that dropped data until that file is saved over. */
    bool isLossyLoad() const noexcept           { return lossyLoad; }

    static constexpr int autosaveTimerID = 1;
    static constexpr int formWatchTimerID = 2;
    static constexpr int formWatchPeriodMs = 200;
    static constexpr int notifierCapacity = 10;

    //==============================================================================
    /** Null is ignored; a listener is added once. */
    void addEngineListener (EngineListener* l);
    /** Nothing while this engine is being destroyed. */
    void removeEngineListener (EngineListener* l);
    void addAsyncEngineListener (AsyncListener* l);
    void removeAsyncEngineListener (AsyncListener* l);

    /** fileLoaded to the listeners and its event. */
    void notifyProjectLoadFinished();
    /** fileSaved to the listeners and its event. */
    void notifyProjectSaved (bool savedAsNewFile);

    //==============================================================================
    // The document
    Result loadDocument (const File& file) override;
    /** The load itself, without the autosave question. */
    Result loadDocumentNoCheck (const File& file);
    /** Opens data that the caller read from the file and checked, as the
        document of that file, without reading the file again: what is on
        the disk by now may not be what was checked. A newer autosave is
        offered first, as for any open. The file joins no list of recent
        files: that list decides which files may bring expressions from the
        network, and only the user's own opens grow it. */
    void loadDocumentFromRemote (const File& file, const var& data, const String& text);
    Result saveDocument (const File& file) override;
    /** Writes the project to the file: on any failure the old file stays as it
        was and the document stays marked changed. */
    Result saveDocumentData (const File& file);

    /** Empties the project and starts a new, unsaved session. */
    void createNewSession();

    String getDocumentTitle() override;
    File getLastDocumentOpened() override;
    void setLastDocumentOpened (const File& file) override;

    /** Marks the project changed. */
    void changed() override;
    void clear() override;

    /** The framework's keys of the project file, in their order; the subclass
        appends its own. */
    var getJSONData (bool includeNonOverriden = false) override;
    void loadDocumentData (var data, ProgressTask* loadingTask);

    /** The completion of a load; an override forwards to this one. */
    void handleAsyncUpdate() override;

    //==============================================================================
    // Loading steps
    void readDocumentFile (const File& file);
    /** readDocumentFile's steps after the parse, on data read before. */
    void loadReadDocument (const File& file, const var& data, const String& text);
    /** Checks and loads JSON that may not come from a file; a null task
        reports no steps. */
    void checkAndLoadData (var data, ProgressTask* loadingTask);
    bool isFileVersionCompatible (const var& metaData);
    bool needsDataConversion (const VersionRecord& fileVersion) const;

    static VersionRecord getRunningVersion();
    static String getRunningVersionText();

    //==============================================================================
    // Autosave, restore and copies
    File getAutosaveFolder (const File& project) const;
    /** Writes the autosave file with that number, when there is something to save. */
    Result saveBackupFile (int index);
    /** The same without holding the message thread: the project's text is
        made in steps (textMaker) and written by textWriter; the outcome is
        logged as saveBackupFile logs it. False when there is nothing to save
        or a backup is already on its way. */
    bool startBackupInBackground (int index);
    bool isBackupRunning() const noexcept       { return backupRunning; }
    void restoreAutosave (const File& target, const File& autosave);
    /** Deletes the autosave files newer than the project. */
    void cleanUpAutosaves();
    static void closeRestoreAutosavePrompts();
    /** Writes "<name> copy<ext>" (then " copy2" ...) beside the project. */
    Result saveCopy();

    void timerCallback (int timerID) override;

    /** Makes the project's saved text in steps (the crash snapshot and the
        auto-save share it), and writes texts to files off the message thread. */
    ProjectTextMaker textMaker { *this };
    ProjectTextWriter textWriter;

    /** The options of the document that the global settings hold. */
    struct DocumentOptions
    {
        bool compressFile = true;
        bool autosaveEnabled = true;
        bool autosaveCurrentFile = false;
        bool autosaveOnChangeOnly = true;
        bool askToRestore = true;
        int autosaveCount = 10;
        int autosaveMinutes = 5;
        bool logAutosave = true;
    };

    virtual DocumentOptions getDocumentOptions() const;

    /** When positive, the autosave period in ms instead of the configured
        minutes (tests use short periods). */
    int autosavePeriodOverrideMs = 0;

    //==============================================================================
    // For the application: open and close through one save-if-needed flow.

    /** Calls next with true when the project may be replaced: nothing to
        save, saved, or (with a window) the user chose to discard. A failed
        save or a cancel gives false and keeps the project. Headless, an
        unsaved project with a file is saved there; an untitled one is let go
        with a warning in the log. A change is any the saved form holds,
        whatever made it. After a save or a discard, the backups newer than
        the file are deleted (cleanUpAutosaves); otherwise they stay. The
        text typed in the fields is committed first, and a question that
        commit asks is answered before this one comes. */
    void saveIfNeededThen (std::function<void (bool mayProceed)> next);

    /** Opens a file after the save-if-needed flow. */
    void openFileAfterSaveCheck (const File& file);

    /** Where the recent files are kept ("recentFiles"); null keeps none. */
    void setPreferences (PropertySet* p)        { preferences = p; }
    PropertySet* getPreferences() const         { return preferences; }
    static constexpr int maxRecentFiles = 10;

    /** Shown as a box when the program has a window, else written to the log. */
    static void showMessage (MessageBoxIconType icon, const String& title, const String& text, const String& button = {});
    static bool hasMainWindow();
    /** When set, what hasMainWindow answers instead of looking at the
        application (a test's windows have no application around them). */
    static std::function<bool()> mainWindowCheck;

    //==============================================================================
    // Hooks of the subclass
    virtual void setupNewSession() {}
    virtual void onSessionReady() {}
    virtual void clearProject() {}
    /** True when a file was opened or scheduled. */
    virtual bool handleCommandLine (const String& commandLine);
    /** The same for options already split, such as the process's own arguments. */
    bool handleCommandLineElements (const Array<CommandLineElement>& commands);
    /** True when a restore question is shown; onDecline then runs only when
        the user declines. */
    virtual bool loadDocumentWithAutosaveCheck (const File& project, std::function<void()> onDecline);
    virtual void loadProjectData (var /*data*/, ProgressTask* /*loadingTask*/) {}
    virtual String getOldestCompatibleVersion()                      { return "1.0.0"; }
    virtual bool canConvertFileOnline (const VersionRecord& /*fileVersion*/)  { return convertURL.isNotEmpty(); }
    virtual bool convertFileOnline (const VersionRecord& fileVersion, var data, var& converted);
    virtual void checkFileCompatibility (const VersionRecord& fileVersion, var data, ProgressTask* loadingTask);

    void childStructureChanged (ControllableContainer* cc) override;

    //==============================================================================
    // "Generic" in the dashboards' add menu: every control of the project.
    PopupMenu getDashboardCreationMenu (int idOffset) override;
    DashboardItem* createDashboardItem (int id) override;

protected:
    SafeListenerList<EngineListener> engineListeners;
    EngineNotifier engineNotifier { notifierCapacity };

    void raise (EngineEvent::Type type, const std::function<void (EngineListener&)>& call);

private:
    /** Clears the document's file without counting it as a change. */
    void resetDocumentFile();
    void reportSaveFailure (const String& error);
    /** A save the nesting bound refused: why and where, logged and returned.
        No retry can change it, so it never asks for one. */
    String describeTooDeepToSave();
    /** The project's form written to the file as it is made (a streamed save). */
    ProjectFileWriter::WriteResult writeProjectFile (const File& target, bool allOnOneLine);
    /** The backup file with that number, or none when there is nothing to
        back up: no file yet, or "Auto-save on change only" and no change. */
    File getDueBackupTarget (int index);
    Result writeSideFile (const File& target, const String& logLine);
    /** What a side file's write gives: logged, and its Result. */
    Result reportSideFile (const ProjectFileWriter::WriteResult& written, const File& target, const String& logLine);
    void finishBackup (const ProjectFileWriter::WriteResult& written, const File& target, uint32 textChangeCount, uint32 textFormStamp,
                       int64 changesAtText);
    bool backupRunning = false, backupSkipLogged = false;
    /** Counts the project's marked changes (changed()): a backup made before the last one holds less. */
    int64 markedChanges = 0;
    /** The saved-form stamps that the last load or save, and the last backup, hold. */
    uint32 formStampAtSave = 0, formStampAtBackup = 0;
    /** The file the last save wrote, and the saves made so far. */
    File lastSavedFile;
    int64 savesMade = 0;
    /** Stamps only grow: whether a is a later form than b. */
    static bool isLaterForm (uint32 a, uint32 b) noexcept     { return (int32) (a - b) > 0; }

    /** The backup whose text is with the writer, until its outcome is
        settled (by its completion, or by settleBackupInWriter). */
    struct BackupInWriter
    {
        File target, project;
        int64 savesBefore = 0;
        bool pending = false;
    };
    BackupInWriter backupInWriter;
    /** Whether the project's file holds everything the backup's text holds:
        that file was saved after the text was made. */
    bool savedFileHolds (const BackupInWriter& backup) const;
    /** Lets the backup with the writer land before a quit, "New" or "Open"
        goes on (the loop may end before its completion comes): one that a
        save of its file holds goes, as its completion would have made it
        go. With cleanUpFollows (after a save or a discard) any one lands
        first; otherwise only one that a save holds is waited for. */
    void settleBackupInWriter (bool cleanUpFollows);
    /** saveIfNeededThen once the typed text is committed and answered for. */
    void saveIfNeededAfterCommitThen (std::function<void (bool mayProceed)> next);
    static constexpr int backupSettleTimeoutMs = 10000;
    /** What markChangedWhenFormMoved last looked at. */
    uint32 formWatchCountSeen = 0;
    bool formWatchMarkSeen = false;
    /** Set when a load or a new session first completes: until then the
        engine holds no show (a restore question waits at the start). */
    bool holdsAShow = false;
    /** A tick found the file holding the show, and said so: not again until
        a backup is written or another show opens. */
    bool nothingToBackUpTold = false;
    void tellNothingToBackUp();
    void restartAutosaveTimer();

    PropertySet* preferences = nullptr;

    bool lossyLoad = false;
    StringArray loadLosses;
    /** Copies a file that loaded lossy to "<name>_backup" before it is replaced. */
    bool backUpLossyOriginal (const File& target);

    // Set while loadDocumentNoCheck runs, which completes the load itself.
    bool completingDirectly = false;
    // Set from the start of a load from the network to its completion.
    bool openedFromRemote = false;

    /** The load around its read step: the events, the selection, the completion. */
    Result runDocumentLoad (bool fromRemote, std::function<void()> read);
    void startReadingDocument();
    /** Clears the project and takes the file as its document. */
    void takeDocumentFile (const File& file, ProgressTask* clearTask);
    void loadParsedDocument (const File& file, var parsed, ProgressTask* loadTask);

    /** The text of the data being loaded from elsewhere than a file (the
        network), kept until the load completes: it is the crash recovery
        snapshot of the fresh load, which would otherwise have to be written
        out again from the whole tree. */
    String loadedDocumentText;

    /** What a file was when it was read for a load; size -1 for none. */
    struct FileStamp
    {
        int64 size = -1;
        int64 modifiedMs = 0;

        static FileStamp of (const File& f);
        bool operator== (const FileStamp& other) const noexcept   { return size == other.size && modifiedMs == other.modifiedMs; }
    };

    /** The file loaded (unless it is a conversion): the snapshot of a fresh
        load is the file itself, published at the end of the load while it is
        still the one read, and copied only on a crash. */
    FileStamp loadedFileStamp;

    /** Publishes the crash snapshot of the load just completed: the text
        that came with it, else the file while it is the one read, else the
        tree. Forgets both. */
    void republishLoadedDocument (uint32 loadedStamp);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Engine)
};

} // namespace juce
