#include <juce_ondrelui/help/HelpBox.h>

namespace juce
{

// The parsed document was freed in pieces between the objects built from it:
// hand the pages that are now wholly free back to the system instead of
// keeping them in the process for good.
static void releaseFreedHeap()
{
   #if JUCE_LINUX && defined (__GLIBC__)
    malloc_trim (0);
   #endif
}

Engine* Engine::mainEngine = nullptr;

namespace
{
    constexpr const char* restoreTitle = "Restore autosave ?";

    int64 nowMs()   { return Time::currentTimeMillis(); }
}

Engine::Engine (const String& typeName, const String& extension)
    : ControllableContainer ("Root"),
      FileBasedDocument (extension, "*" + extension, "Load a " + typeName, "Save a " + typeName),
      DashboardItemProvider ("Generic"),
      fileTypeName (typeName),
      fileExtension (extension),
      fileWildcard ("*" + extension)
{
    const auto running = getRunningVersion();
    updateChannel = running.suffix.isEmpty() ? String ("stableversion") : running.suffix;
    if (running.suffix == "b")
    {
        isBetaVersion = true;
        updateChannel = "betaversion";
        betaVersionNumber = running.suffixNumber;
    }

    // A logger installed before (a host's or a test's capture) stays in place.
    if (Logger::getCurrentLogger() == nullptr)
        if (auto* logger = CustomLogger::getInstance())
            Logger::setCurrentLogger (logger);

    // Null once an earlier engine of the process deleted them.
    if (auto* ps = ProjectSettings::getInstance())
        addChildContainer (ps, false, -1, true);
    if (auto* dm = DashboardManager::getInstance())
    {
        addChildContainer (dm, false, -1, true);
        // The settings were made first: their dashboard is looked up below the manager.
        if (auto* ps = ProjectSettings::getInstanceWithoutCreating())
            ps->showDashboardOnStartup->setRootContainer (dm, false, false);
    }
    if (auto* factory = DashboardItemFactory::getInstance())
        factory->addProvider (this);
    if (auto* parrots = ParrotManager::getInstance())
        addChildContainer (parrots, false, -1, true);

    if (auto* reporter = WarningReporter::getInstance())
        addEngineListener (reporter);

    // Not a child: watchers are not saved with the project.
    Detective::getInstance();
    ScriptUtil::getInstance();

    startTimer (autosaveTimerID, 60000);
    startTimer (formWatchTimerID, formWatchPeriodMs);
}

Engine::~Engine()
{
    stopTimer (autosaveTimerID);
    stopTimer (formWatchTimerID);
    cancelPendingUpdate();
    textMaker.cancelRequests();

    // Listeners may already be gone with the program: none hears the last clear.
    engineListeners.clear();
    clear();
    isClearing = true;
    controllableContainerListeners.clear();

    selectionManager.reset();

    // Owned members go; the singleton children are only let go.
    ControllableContainer::clear();
    isClearing = true;

    FileCheckTimer::deleteInstance();
    Detective::deleteInstance();
    ParrotManager::deleteInstance();
    if (auto* factory = DashboardItemFactory::getInstanceWithoutCreating())
        factory->removeProvider (this);
    DashboardManager::deleteInstance();

    if (auto* logger = CustomLogger::getInstanceWithoutCreating())
    {
        if (Logger::getCurrentLogger() == logger)
            Logger::setCurrentLogger (nullptr);
        CustomLogger::deleteInstance();
    }

    ControllableFactory::deleteInstance();
    ScriptUtil::deleteInstance();
    ShapeShifterManager::deleteInstance();
    ShapeShifterFactory::deleteInstance();
    HelpBox::deleteInstance();
    UndoMaster::deleteInstance();
    GlobalSettings::deleteInstance();
    AssetManager::deleteInstance();
    ProjectSettings::deleteInstance();
    WarningReporter::deleteInstance();
    OSCRemoteControl::deleteInstance();

    if (mainEngine == this)
        mainEngine = nullptr;

    loadingData = var();
}

//==============================================================================
void Engine::addEngineListener (EngineListener* l)
{
    if (l != nullptr && ! engineListeners.contains (l))
        engineListeners.add (l);
}

void Engine::removeEngineListener (EngineListener* l)
{
    if (isBeingDestroyed)
        return;

    engineListeners.remove (l);
}

void Engine::addAsyncEngineListener (AsyncListener* l)
{
    engineNotifier.addListener (l);
}

void Engine::removeAsyncEngineListener (AsyncListener* l)
{
    engineNotifier.removeListener (l);
}

void Engine::raise (EngineEvent::Type type, const std::function<void (EngineListener&)>& call)
{
    engineListeners.call ([&] (EngineListener& l) { call (l); });
    engineNotifier.addMessage (new EngineEvent (type, this));
}

void Engine::notifyProjectLoadFinished()
{
    raise (EngineEvent::FILE_LOADED, [] (EngineListener& l) { l.fileLoaded(); });
}

void Engine::notifyProjectSaved (bool savedAsNewFile)
{
    raise (EngineEvent::FILE_SAVED, [savedAsNewFile] (EngineListener& l) { l.fileSaved (savedAsNewFile); });
}

void Engine::createMainSelectionManager()
{
    if (selectionManager == nullptr)
        selectionManager = std::make_unique<InspectableSelectionManager> (true);
}

//==============================================================================
VersionRecord Engine::getRunningVersion()
{
    return VersionRecord::fromString (getRunningVersionText());
}

String Engine::getRunningVersionText()
{
    if (auto* app = JUCEApplicationBase::getInstance())
        return app->getApplicationVersion();
   #ifdef JUCE_APPLICATION_VERSION_STRING
    return JUCE_APPLICATION_VERSION_STRING;
   #else
    return "1.0.0";
   #endif
}

std::function<bool()> Engine::mainWindowCheck;

bool Engine::hasMainWindow()
{
    if (mainWindowCheck != nullptr)
        return mainWindowCheck();
    auto* app = OndrelApplication::getOndrelApp();
    return app != nullptr && app->mainWindow != nullptr;
}

void Engine::showMessage (MessageBoxIconType icon, const String& title, const String& text, const String& button)
{
    if (hasMainWindow())
    {
        openWindowOnMessageThread ([icon, title, text, button] { AlertWindow::showMessageBoxAsync (icon, title, text, button); });
        return;
    }

    // Without a window nobody could read a box: the log says it instead.
    NLOGWARNING ("Engine", title << " : " << text);
}

//==============================================================================
void Engine::resetDocumentFile()
{
    // A load that gave up has no file text to stand for the project.
    loadedDocumentText = {};
    loadedFileStamp = {};
    setFile (File());
}

Result Engine::loadDocument (const File& file)
{
    if (loadDocumentWithAutosaveCheck (file, [this, file] { loadDocumentNoCheck (file); }))
        return Result::ok();

    return loadDocumentNoCheck (file);
}

Result Engine::loadDocumentNoCheck (const File& file)
{
    return runDocumentLoad (false, [this, file] { readDocumentFile (file); });
}

void Engine::loadDocumentFromRemote (const File& file, const var& data, const String& text)
{
    auto load = [this, file, data, text] { runDocumentLoad (true, [this, file, data, text] { loadReadDocument (file, data, text); }); };
    if (! loadDocumentWithAutosaveCheck (file, load))
        load();
}

Result Engine::runDocumentLoad (bool fromRemote, std::function<void()> read)
{
    if (isLoadingFile)
        return Result::fail ("engine already loading");

    isLoadingFile = true;
    openedFromRemote = fromRemote;
    // Other threads' sets until now are marked before the load: they are the
    // old project's, never changes of the new one (takeFormAsKept).
    getProjectFormStamp();
    raise (EngineEvent::START_LOAD_FILE, [] (EngineListener& l) { l.startLoadFile(); });

    if (auto* sm = InspectableSelectionManager::mainSelectionManager)
    {
        sm->enabled = false;
        sm->clearSelection (true);
    }

    completingDirectly = true;
    read();
    completingDirectly = false;

    // Refilled with the whole tree when a script next asks for it, not now:
    // most objects of a large show are never seen by a script.
    markScriptObjectDirty();

    // One completion per load: a load that waits for a question completes
    // from the question's answer instead.
    cancelPendingUpdate();
    handleAsyncUpdate();

    lastFileAbsolutePath = getFile().getFullPathName();
    return Result::ok();
}

void Engine::startReadingDocument()
{
    clearTasks();
    ProgressTask::name = "Loading File";
    loadingStartTime = nowMs();
    lossyLoad = false;
    loadLosses.clear();
}

void Engine::takeDocumentFile (const File& file, ProgressTask* clearTask)
{
    clearTask->start();
    clear();
    clearTask->end();

    setFile (file);
    file.getParentDirectory().setAsCurrentWorkingDirectory();
    // A save killed before its rename left its temporary here; one being
    // written by another instance is held by that save and stays.
    ProjectFileWriter::removeAbandonedTemporaries (file);
}

void Engine::readDocumentFile (const File& file)
{
    startReadingDocument();
    auto* clearTask = addTask ("clearing");
    auto* parseTask = addTask ("parsing");
    auto* loadTask = addTask ("loading");

    FileInputStream in (file);
    if (in.failedToOpen())
    {
        NLOGERROR ("Engine", "Could not open file for reading: " << file.getFullPathName());
        showMessage (MessageBoxIconType::WarningIcon, "File read error",
                     "The file could not be opened. Check that it still exists and that you have permission to read it.", "OK");
        resetDocumentFile();
        return;
    }

    takeDocumentFile (file, clearTask);

    parseTask->start();
    var parsed;
    // Read a block at a time: the text is never held beside the tree it
    // becomes. What the file was is noted: the file is the crash snapshot.
    loadedFileStamp = FileStamp::of (file);
    const auto parseResult = SafeJSON::parse (in, parsed);
    parseTask->end();

    if (parseResult.failed())
    {
        NLOGERROR ("Engine", "Error reading file :\n" << parseResult.getErrorMessage());
        showMessage (MessageBoxIconType::WarningIcon, "File format error",
                     "The file you want to open is not a valid tarvelin. Error :\n" + parseResult.getErrorMessage(), "Ok, i guess");
        resetDocumentFile();
        return;
    }

    loadParsedDocument (file, parsed, loadTask);
}

void Engine::loadReadDocument (const File& file, const var& data, const String& text)
{
    startReadingDocument();
    auto* clearTask = addTask ("clearing");
    addTask ("parsing");   // done by the caller, on the bytes it checked
    auto* loadTask = addTask ("loading");

    takeDocumentFile (file, clearTask);
    loadedDocumentText = text;
    loadParsedDocument (file, data, loadTask);
}

void Engine::loadParsedDocument (const File& file, var parsed, ProgressTask* loadTask)
{
    loadingData = parsed;
    loadTask->start();
    checkAndLoadData (loadingData, loadTask);
    loadTask->end();

    loadingData = var();
    parsed = var();
    releaseFreedHeap();
    setChangedFlag (false);
    lastChangeTime = file.getLastModificationTime().toMilliseconds();
}

bool Engine::isFileVersionCompatible (const var& metaData)
{
    if (! metaData.hasProperty ("version"))
        return false;

    const auto fileVersion = VersionRecord::fromString (metaData["version"].toString());
    const auto oldest = VersionRecord::fromString (getOldestCompatibleVersion());
    return fileVersion == oldest || oldest.isOlderThan (fileVersion);
}

bool Engine::needsDataConversion (const VersionRecord& fileVersion) const
{
    const auto app = getRunningVersion();

    auto countNotNewerThan = [this] (const VersionRecord& v)
    {
        int n = 0;
        for (auto& text : dataChangeVersions)
        {
            if (v.isOlderThan (VersionRecord::fromString (text)))
                break;
            ++n;
        }
        return n;
    };

    return countNotNewerThan (fileVersion) < countNotNewerThan (app);
}

void Engine::checkAndLoadData (var data, ProgressTask* loadingTask)
{
    clear();

    // An array counts as an object for var: only a real object is a project.
    if (data.getDynamicObject() == nullptr)
    {
        showMessage (MessageBoxIconType::WarningIcon, "File format error", "The file you want to open is not a valid tarvelin.", "Ok, i guess");
        resetDocumentFile();
        return;
    }

    const var metaData = data["metaData"];
    if (metaData.getDynamicObject() == nullptr)
    {
        NLOGERROR ("Engine", "File format error : no metaData found");
        resetDocumentFile();
        return;
    }

    const bool compatible = isFileVersionCompatible (metaData);
    const String versionText = metaData.hasProperty ("version") ? metaData["version"].toString() : String ("?");

    if (! compatible)
    {
        showMessage (MessageBoxIconType::WarningIcon, "You're old, dude !",
                     "File version (" + versionText + ") is not supported anymore.\n(Minimum supported version : "
                         + getOldestCompatibleVersion() + ")");
        resetDocumentFile();
        return;
    }

    const auto fileVersion = VersionRecord::fromString (versionText);
    // This version may not know every key of a newer one.
    if (getRunningVersion().isOlderThan (fileVersion))
        loadLosses.addIfNotAlreadyThere ("what version " + versionText + " added");

    if (fileVersion.isOlderThan (getRunningVersion()) && needsDataConversion (fileVersion) && canConvertFileOnline (fileVersion))
    {
        checkFileCompatibility (fileVersion, data, loadingTask);
        return;
    }

    loadDocumentData (data, loadingTask);
}

void Engine::checkFileCompatibility (const VersionRecord& fileVersion, var data, ProgressTask* loadingTask)
{
    const String appName = JUCEApplicationBase::getInstance() != nullptr ? JUCEApplicationBase::getInstance()->getApplicationName() : fileTypeName;
    const String text = "Your file has been saved with an older version of " + appName + " (" + fileVersion.toString()
                      + "), some data may be lost if you load it directly. You can choose to update the file online, load it directly or cancel the operation.\n"
                        "In any case, your current file will be backed up with \"_backup\" appended to its name.";

    WeakReference<ProgressTask> task (loadingTask);
    auto answer = [this, fileVersion, data, task] (int result)
    {
        const File doc = getFile();
        if (doc.existsAsFile())
        {
            const File backup = doc.getParentDirectory().getNonexistentChildFile (doc.getFileNameWithoutExtension() + "_backup", fileExtension, true);
            if (backup != doc && doc.existsAsFile())
                doc.copyFileTo (backup);
            NLOG ("Engine", "Your original file has been copied to " << backup.getFullPathName());
        }

        if (result == 1)
        {
            var converted;
            loadedDocumentText = {};
            loadedFileStamp = {};
            if (convertFileOnline (fileVersion, data, converted))
            {
                loadDocumentData (converted, task.get());
                saveDocumentData (getFile());
            }
            else
            {
                resetDocumentFile();
            }
        }
        else if (result == 2)
        {
            loadDocumentData (data, task.get());
        }
    };

    if (! hasMainWindow())
    {
        // Nobody can answer: the file loads as it is, and the log says so.
        NLOGWARNING ("Engine", "File compatibility check : " << text);
        answer (2);
        return;
    }

    AlertWindow::showYesNoCancelBox (MessageBoxIconType::QuestionIcon, "File compatibility check", text,
                                     "Update", "Load directly", "Cancel", nullptr,
                                     ModalCallbackFunction::create (std::move (answer)));
}

bool Engine::convertFileOnline (const VersionRecord&, var data, var& converted)
{
    if (auto* o = data.getDynamicObject())
        o->setProperty ("appVersion", getRunningVersionText());

    const String answer = WebServiceRequests::postConversion (convertURL, data);

    if (answer.isEmpty())
    {
        showMessage (MessageBoxIconType::WarningIcon, "Update error",
                     "Could not connect to the update server, please make sure you are connected to internet. You can still reload your file and not update it.",
                     "Well, shit happens");
        return false;
    }

    NLOG ("EngineFileDocument", answer);
    converted = SafeJSON::parse (answer);
    if (converted.isVoid())
    {
        showMessage (MessageBoxIconType::WarningIcon, "Update error",
                     "There is an error with the converted file, the data is badly formatted. I mean, real bad. You can still reload your file and not update it.",
                     "Well, shit happens");
        return false;
    }

    return true;
}

void Engine::loadDocumentData (var data, ProgressTask* loadingTask)
{
    isLoadingFile = true;

    auto* layouts = ShapeShifterManager::getInstance();
    var layoutData = data.getProperty ("layout", var());
    if (layoutData.isVoid() && layouts != nullptr)
        layoutData = layouts->getCurrentLayout();
    if (layouts != nullptr)
        layouts->clearAllPanels();

    ControllableContainer::loadJSONData (data, false);
    Outliner::reattachOpenOutliners();

    ProgressTask* settingsTask = nullptr;
    ProgressTask* dashboardTask = nullptr;
    ProgressTask* parrotTask = nullptr;
    if (loadingTask != nullptr)
    {
        settingsTask = loadingTask->addTask ("Project Settings");
        dashboardTask = loadingTask->addTask ("Dashboard");
        parrotTask = loadingTask->addTask ("Parrot");
    }

    auto step = [] (ProgressTask* t, const std::function<void()>& work)
    {
        if (t != nullptr) t->start();
        work();
        if (t != nullptr) { t->setProgress (1.0f); t->end(); }
    };

    step (settingsTask, [&]
    {
        if (data.hasProperty ("projectSettings"))
            if (auto* ps = ProjectSettings::getInstanceWithoutCreating())
                ps->loadJSONData (data["projectSettings"], false);
    });

    loadProjectData (data, loadingTask);

    step (parrotTask, [&]
    {
        if (auto* parrots = ParrotManager::getInstanceWithoutCreating())
            parrots->loadJSONData (data.getProperty (parrots->shortName, var()), false);
    });

    step (dashboardTask, [&]
    {
        if (data.hasProperty ("dashboardManager"))
            if (auto* dm = DashboardManager::getInstanceWithoutCreating())
                dm->loadJSONData (data["dashboardManager"], false);
    });

    if (layouts != nullptr)
        layouts->loadLayout (layoutData);

    if (auto* sm = InspectableSelectionManager::mainSelectionManager)
        sm->enabled = true;
    Outliner::releaseDisabledOutliners();

    if (! completingDirectly)
        triggerAsyncUpdate();
}

Engine::FileStamp Engine::FileStamp::of (const File& f)
{
    return { f.getSize(), f.getLastModificationTime().toMilliseconds() };
}

void Engine::republishLoadedDocument (uint32 loadedStamp)
{
    const auto stamp = std::exchange (loadedFileStamp, {});
    const String text = std::exchange (loadedDocumentText, {});

    // A file load held none of its text, and the snapshot holds none either:
    // it is the file, while the file is still the one that was loaded.
    const bool fileAsRead = stamp.size >= 0 && FileStamp::of (getFile()) == stamp;
    CrashDumpUploader::republishRecoveryState (text, fileAsRead ? getFile() : File(), loadedStamp);
}

void Engine::noteLoadLoss (const String& what)
{
    if (isLoadingFile && ! isClearing && loadLosses.size() < 20)
        loadLosses.addIfNotAlreadyThere (what);
}

void Engine::handleAsyncUpdate()
{
    // Only the user's own opens join the recent files: that list decides
    // which files may bring expressions from the network.
    if (getFile().existsAsFile() && ! std::exchange (openedFromRemote, false))
        setLastDocumentOpened (getFile());

    lossyLoad = getFile().existsAsFile() && ! loadLosses.isEmpty();
    if (lossyLoad)
        NLOGWARNING ("Engine", getFile().getFileName() << " loaded without " << loadLosses.joinIntoString (", ")
                               << ": Auto-save current file is suspended for it, and saving it first keeps the original as a _backup copy.");
    loadLosses.clear();

    const double elapsedSeconds = (double) (nowMs() - loadingStartTime) / 1000.0;

    setChangedFlag (false);
    onSessionReady();

    raise (EngineEvent::END_LOAD_FILE, [] (EngineListener& l) { l.endLoadFile(); });
    isLoadingFile = false;
    holdsAShow = true;
    nothingToBackUpTold = false;
    // What the load itself marked is no change for "Auto-save on change only".
    changedSinceAutosave = false;
    takeFormAsKept();
    // Right after a load the file itself is the state to recover: reloading
    // it gives what is loaded now, and nothing needs writing out again.
    republishLoadedDocument (formStampAtSave);

    NLOG ("Engine", "Session loaded in " << String (elapsedSeconds) << "s");

    notifyProjectLoadFinished();
}

//==============================================================================
var Engine::getJSONData (bool includeNonOverriden)
{
    var data = ControllableContainer::getJSONData (includeNonOverriden);
    if (! data.isObject())
        data = var (new DynamicObject());

    // Keys are written in the order they are set: metaData comes first.
    var ordered (new DynamicObject());
    var metaData (new DynamicObject());
    const auto running = getRunningVersion();
    metaData.getDynamicObject()->setProperty ("version", getRunningVersionText());
    metaData.getDynamicObject()->setProperty ("versionNumber", running.toVersionNumber());
    ordered.getDynamicObject()->setProperty ("metaData", metaData);

    for (auto& p : data.getDynamicObject()->getProperties())
        ordered.getDynamicObject()->setProperty (p.name, p.value);

    auto addIfNotEmpty = [&ordered] (const Identifier& key, ControllableContainer* c)
    {
        if (c == nullptr)
            return;
        const var json = c->getJSONData();
        if (auto* o = json.getDynamicObject(); o != nullptr && o->getProperties().size() > 0)
            ordered.getDynamicObject()->setProperty (key, json);
    };

    addIfNotEmpty ("projectSettings", ProjectSettings::getInstanceWithoutCreating());
    if (auto* dashboards = DashboardManager::getInstanceWithoutCreating(); dashboards != nullptr && dashboards->hasDataToSave())
        ordered.getDynamicObject()->setProperty ("dashboardManager", dashboards->getJSONData());
    // Like the console's managers, an empty list with its default view writes no key.
    if (auto* parrots = ParrotManager::getInstanceWithoutCreating())
        if (parrots->getNumItems() > 0 || parrots->viewOffset != Point<int>() || parrots->viewZoom != 1.0f)
            addIfNotEmpty (parrots->shortName, parrots);

    auto* ps = ProjectSettings::getInstanceWithoutCreating();
    const bool saveLayout = ps == nullptr || ps->saveLayoutInFile == nullptr || ps->saveLayoutInFile->boolValue();
    if (auto* layouts = ShapeShifterManager::getInstanceWithoutCreating(); layouts != nullptr && saveLayout)
    {
        const var layout = layouts->getCurrentLayout();
        if (! layout.isVoid())
            ordered.getDynamicObject()->setProperty ("layout", layout);
    }

    return ordered;
}

//==============================================================================
void Engine::reportSaveFailure (const String& error)
{
    NLOGERROR ("Engine", "Error saving document, please try again");
    NLOGERROR ("Engine", "The file was not written (" << error << "); the previous file is kept as it was.");
    showMessage (MessageBoxIconType::WarningIcon, "Session save error",
                 "Damned ! Something went wrong when saving the file, you should definitely try to save it again.", "Gotcha");
}

String Engine::describeTooDeepToSave()
{
    const auto place = SavedDepth::deepestPlaceUnder (*this);
    return "The project was not saved: it nests deeper than the " + String (SafeJSON::maxDepth)
         + " levels a project file can be opened with" + (place.isNotEmpty() ? ", at " + place : String())
         + ". The previous file is kept as it was.";
}

Result Engine::saveDocument (const File& file)
{
    return saveDocumentData (file);
}

Result Engine::saveDocumentData (const File& file)
{
    const bool savedAsNewFile = file.getFullPathName() != lastFileAbsolutePath;

    if (lossyLoad && file == getFile() && ! backUpLossyOriginal (file))
    {
        reportSaveFailure ("the original could not be copied to a _backup file first");
        return Result::fail ("Could not save the file : no _backup copy of the original could be made");
    }

    // Taken before: a change made meanwhile on another thread is still to save.
    const uint32 stampBefore = getProjectFormStamp();
    const auto changesBefore = markedChanges;
    const auto written = writeProjectFile (file, getDocumentOptions().compressFile);
    if (written.outcome == ProjectFileWriter::Outcome::tooDeep)
    {
        const auto why = describeTooDeepToSave();
        NLOGERROR ("Engine", why);
        // Headless, the log line is the message.
        if (hasMainWindow())
            showMessage (MessageBoxIconType::WarningIcon, "Session save error", why, "OK");
        return Result::fail (why);
    }
    if (! written.wasWritten())
    {
        reportSaveFailure (written.error);
        // The old file is untouched and the document stays changed.
        if (written.outcome == ProjectFileWriter::Outcome::couldNotOpen)
            return Result::fail ("Could not save the file : output stream is null");
        return Result::fail ("Could not save the file : " + written.error);
    }

    // A direct save (not through the document's save as) adopts its file.
    if (getFile() != file)
        setFile (file);
    lossyLoad = false;
    formStampAtSave = stampBefore;
    // A save is a kept copy, as a backup is: nothing is backed up until the next change.
    lastSavedFile = file;
    ++savesMade;
    holdsAShow = true;
    formStampAtBackup = stampBefore;
    if (markedChanges == changesBefore)
        changedSinceAutosave = false;

    setLastDocumentOpened (file);
    setChangedFlag (false);
    file.getParentDirectory().setAsCurrentWorkingDirectory();

    lastChangeTime = nowMs();
    // The file just written holds the project: it is the crash snapshot,
    // rather than the project's text made again and held.
    CrashDumpUploader::republishRecoveryState ({}, file, stampBefore);
    notifyProjectSaved (savedAsNewFile);

    lastFileAbsolutePath = getFile().getFullPathName();
    return Result::ok();
}

bool Engine::backUpLossyOriginal (const File& target)
{
    const File resolved = ProjectFileWriter::resolveLinks (target);
    if (! resolved.existsAsFile())
        return true;

    const File backup = resolved.getParentDirectory().getNonexistentChildFile (resolved.getFileNameWithoutExtension() + "_backup", fileExtension, false);
    if (! ProjectFileWriter::copyFile (resolved, backup).wasWritten())
        return false;

    NLOGWARNING ("Engine", "The file loaded without some of its data: the original was copied to " << backup.getFullPathName() << " before saving over it.");
    return true;
}

//==============================================================================
void Engine::createNewSession()
{
    lossyLoad = false;
    loadLosses.clear();
    clear();
    isLoadingFile = true;
    getProjectFormStamp();   // as at a load's start (runDocumentLoad)
    loadingStartTime = nowMs();
    setupNewSession();
    resetDocumentFile();
    raise (EngineEvent::START_LOAD_FILE, [] (EngineListener& l) { l.startLoadFile(); });

    // The completion ends the session's load once: ready, end, log, loaded.
    cancelPendingUpdate();
    handleAsyncUpdate();

    if (notifyRemoteControlOnClear)
        if (auto* remote = OSCRemoteControl::getInstanceWithoutCreating())
            remote->sendPathChangedFeedback (getControlAddress());
}

String Engine::getDocumentTitle()
{
    const File f = getFile();
    return f.existsAsFile() ? f.getFileName() : String ("New unsaved session");
}

File Engine::getLastDocumentOpened()
{
    if (preferences == nullptr)
        return {};

    RecentlyOpenedFilesList recent;
    recent.setMaxNumberOfItems (maxRecentFiles);
    recent.restoreFromString (preferences->getValue ("recentFiles"));
    return recent.getNumFiles() > 0 ? recent.getFile (0) : File();
}

void Engine::setLastDocumentOpened (const File& file)
{
    if (preferences == nullptr)
        return;

    RecentlyOpenedFilesList recent;
    recent.setMaxNumberOfItems (maxRecentFiles);
    recent.restoreFromString (preferences->getValue ("recentFiles"));
    recent.addFile (file);
    preferences->setValue ("recentFiles", recent.toString());
}

uint32 Engine::getProjectFormStamp()
{
    // Other threads' sets reach the tree's stamps from the message thread.
    if (MessageManager::existsAndIsCurrentThread())
        OffThreadSavedChanges::noteAll();
    return getSavedFormStamp();
}

void Engine::takeFormAsKept()
{
    // Without marking other threads' sets first: one that landed meanwhile
    // (a mapped fader moved while the engine ran again during a load) is
    // not in what is kept, and moves the stamp once it is marked.
    formStampAtSave = formStampAtBackup = getSavedFormStamp();
}

bool Engine::formChangedSinceSaved()
{
    return getProjectFormStamp() != formStampAtSave;
}

bool Engine::holdsUnsavedChange()
{
    return hasChangedSinceSaved() || formChangedSinceSaved();
}

bool Engine::needsBackup()
{
    return changedSinceAutosave || getProjectFormStamp() != formStampAtBackup;
}

bool Engine::savedFileHolds (const BackupInWriter& backup) const
{
    return savesMade != backup.savesBefore && backup.project == lastSavedFile;
}

void Engine::markChangedWhenFormMoved()
{
    if (isLoadingFile || isClearing || ! holdsAShow)
        return;

    // Read before the stamp: a change counted after it is looked at next time.
    const uint32 count = ControllableContainer::getSavedFormChangeCount();
    const bool marked = hasChangedSinceSaved();
    const bool markDropped = std::exchange (formWatchMarkSeen, marked) && ! marked;
    if (marked || (count == formWatchCountSeen && ! markDropped))
        return;

    formWatchCountSeen = count;
    if (! formChangedSinceSaved())
        return;

    setChangedFlag (true);
    formWatchMarkSeen = true;
    raise (EngineEvent::FILE_CHANGED, [] (EngineListener& l) { l.fileChanged(); });
}

void Engine::changed()
{
    FileBasedDocument::changed();
    ++markedChanges;
    lastChangeTime = nowMs();
    changedSinceAutosave = true;
    raise (EngineEvent::FILE_CHANGED, [] (EngineListener& l) { l.fileChanged(); });
    textMaker.checkNow();
}

void Engine::clear()
{
    if (auto* undo = UndoMaster::getInstanceWithoutCreating(); undo != nullptr && ! undo->isClearingHistory)
    {
        undo->isClearingHistory = true;
        undo->clearUndoHistory();
        undo->isClearingHistory = false;
    }

    if (auto* parrots = ParrotManager::getInstanceWithoutCreating())
        parrots->clear();

    isClearing = true;
    Outliner::suspendOpenOutliners();

    auto* sm = InspectableSelectionManager::mainSelectionManager;
    if (sm != nullptr)
    {
        sm->clearSelection (true);
        sm->enabled = false;
        sm->clearSelection (true);
    }

    if (auto* ps = ProjectSettings::getInstanceWithoutCreating())
        ps->reset();

    if (auto* dm = DashboardManager::getInstanceWithoutCreating())
        dm->clear();

    clearProject();

    if (auto* reporter = WarningReporter::getInstanceWithoutCreating())
        reporter->clear();

    Outliner::resumeOpenOutliners();
    if (sm != nullptr)
        sm->enabled = true;

    isClearing = false;
    lastFileAbsolutePath.clear();

    changed();
    raise (EngineEvent::ENGINE_CLEARED, [] (EngineListener& l) { l.engineCleared(); });
}

void Engine::childStructureChanged (ControllableContainer* cc)
{
    ControllableContainer::childStructureChanged (cc);

    if (! isLoadingFile && ! isClearing)
        markScriptObjectDirty();
}

//==============================================================================
PopupMenu Engine::getDashboardCreationMenu (int idOffset)
{
    return ControllableChooserPopupMenu (this, idOffset);
}

DashboardItem* Engine::createDashboardItem (int id)
{
    // The chooser numbers by the tree alone: the menu built again maps the id
    // to the control that was shown.
    ControllableChooserPopupMenu chooser (this, 0);
    if (auto* c = chooser.getControllableForResult (id))
        return c->makeDashboardItem();
    return nullptr;
}

//==============================================================================
bool Engine::handleCommandLine (const String& commandLine)
{
    return handleCommandLineElements (parseCommandLine (commandLine));
}

bool Engine::handleCommandLineElements (const Array<CommandLineElement>& commands)
{
    bool opened = false;

    for (auto& e : commands)
    {
        if (e.command != "f" && e.command != "c" && e.command.isNotEmpty())
            continue;

        if (e.args.isEmpty())
        {
            NLOG ("Engine", "no file provided for command : " << e.command);
            continue;
        }

        const String path = e.args[0];
        if (! File::isAbsolutePath (path))
        {
            NLOG ("Engine", "File : " << path << " not found.");
            continue;
        }

        const File f (path);
        if (! f.existsAsFile())
        {
            NLOG ("Engine", "File : " << path << " not found.");
            continue;
        }

        if (e.command == "c")
        {
            setFile (f);
            WeakReference<ControllableContainer> self (this);
            Timer::callAfterDelay (100, [self]
            {
                if (auto* engine = dynamic_cast<Engine*> (self.get()))
                {
                    engine->loadDocument (engine->getFile());
                    // The rescued project comes back as an unsaved session.
                    engine->setFile (File());
                }
            });
        }
        else
        {
            loadDocument (f);
        }

        opened = true;
    }

    return opened;
}

//==============================================================================
Engine::DocumentOptions Engine::getDocumentOptions() const
{
    DocumentOptions o;
    auto* gs = GlobalSettings::getInstanceWithoutCreating();
    if (gs == nullptr)
        return o;

    auto flag = [] (BoolParameter* p, bool fallback) { return p != nullptr ? p->boolValue() : fallback; };
    auto number = [] (IntParameter* p, int fallback) { return p != nullptr ? p->intValue() : fallback; };

    o.compressFile = flag (gs->compressOnSave, o.compressFile);
    o.autosaveEnabled = flag (gs->enableAutoSave, o.autosaveEnabled);
    o.autosaveCurrentFile = flag (gs->autoSaveCurrentFile, o.autosaveCurrentFile);
    o.autosaveOnChangeOnly = flag (gs->autoSaveOnChangeOnly, o.autosaveOnChangeOnly);
    o.askToRestore = flag (gs->askToRestoreOnStartup, o.askToRestore);
    o.autosaveCount = number (gs->autoSaveCount, o.autosaveCount);
    o.autosaveMinutes = number (gs->autoSaveTime, o.autosaveMinutes);
    o.logAutosave = flag (gs->logAutosave, o.logAutosave);
    return o;
}

File Engine::getAutosaveFolder (const File& project) const
{
    if (project.existsAsFile())
        return project.getParentDirectory().getChildFile (project.getFileNameWithoutExtension() + "_autosave");

    return File::getSpecialLocation (File::userDocumentsDirectory).getChildFile ("Lumivar").getChildFile (String ("unsaved_session") + "_autosave");
}

ProjectFileWriter::WriteResult Engine::writeProjectFile (const File& target, bool allOnOneLine)
{
    // Each list's items are made, written and let go in turn: a save never
    // holds the form of the whole project, only its lists' own keys.
    const ScopedStreamedSave streamed;
    return ProjectFileWriter::writeJSON (target, getJSONData(), allOnOneLine);
}

Result Engine::writeSideFile (const File& target, const String& logLine)
{
    return reportSideFile (writeProjectFile (target, false), target, logLine);
}

Result Engine::reportSideFile (const ProjectFileWriter::WriteResult& written, const File& target, const String& logLine)
{
    if (written.outcome == ProjectFileWriter::Outcome::tooDeep)
    {
        const auto why = describeTooDeepToSave();
        NLOGERROR ("Engine", why);
        return Result::fail (why);
    }
    if (! written.wasWritten())
    {
        NLOGERROR ("Engine", "Error saving the document");
        return Result::fail ("Error saving the document, maybe you don't have write access ?");
    }

    if (logLine.isNotEmpty())
        NLOG ("Engine", logLine << target.getFullPathName());
    return Result::ok();
}

File Engine::getDueBackupTarget (int index)
{
    const File project = getFile();
    if ((getDocumentOptions().autosaveOnChangeOnly && ! needsBackup()) || ! project.existsAsFile())
        return {};
    // What the file holds is kept already: a backup of it would only make
    // the next opening ask to restore what it opens anyway.
    if (! holdsUnsavedChange())
        return {};

    return getAutosaveFolder (project).getChildFile (project.getFileNameWithoutExtension() + "_autosave_" + String (index) + fileExtension);
}

Result Engine::saveBackupFile (int index)
{
    const auto options = getDocumentOptions();
    const File target = getDueBackupTarget (index);
    if (target == File())
        return Result::ok();

    const uint32 stampBefore = getProjectFormStamp();
    const auto r = writeSideFile (target, options.logAutosave ? "Saved backup to " : "");
    if (r.failed())
        return r;

    lastChangeTime = nowMs();
    changedSinceAutosave = false;
    formStampAtBackup = stampBefore;
    CrashDumpUploader::republishRecoveryState ({}, target, stampBefore);   // as after a save
    autosaveIndex = (autosaveIndex + 1) % jmax (1, options.autosaveCount);
    return Result::ok();
}

bool Engine::startBackupInBackground (int index)
{
    const File project = getFile();
    const File target = getDueBackupTarget (index);
    if (target == File() || backupRunning)
        return false;

    backupRunning = true;
    backupSkipLogged = false;

    WeakReference<ControllableContainer> self (this);
    textMaker.request ([self, target, project] (const ProjectTextMaker::Made& made)
    {
        auto* engine = dynamic_cast<Engine*> (self.get());
        if (engine == nullptr)
            return;

        // Another project opened meanwhile: it is not this one's backup.
        if (engine->getFile() != project)
        {
            engine->backupRunning = false;
            return;
        }

        // Saved (or opened again) since the tick: the file holds this very form.
        if (! isLaterForm (made.projectStamp, engine->formStampAtSave) && ! engine->hasChangedSinceSaved())
        {
            engine->backupRunning = false;
            engine->changedSinceAutosave = false;
            return;
        }

        // Written as saveBackupFile writes it: indented, whatever "Compress file" says.
        const auto changesAtText = engine->markedChanges;
        engine->backupInWriter = { target, project, engine->savesMade, true };
        engine->textWriter.write (target, made.text, false, [self, target, made, changesAtText] (const ProjectFileWriter::WriteResult& written)
        {
            if (auto* e = dynamic_cast<Engine*> (self.get()))
                e->finishBackup (written, target, made.changeCount, made.projectStamp, changesAtText);
        });
    });
    return true;
}

void Engine::finishBackup (const ProjectFileWriter::WriteResult& written, const File& target, uint32 textChangeCount, uint32 textFormStamp,
                           int64 changesAtText)
{
    backupRunning = false;
    // A quit, "New" or "Open" waited for it and settled it.
    if (! std::exchange (backupInWriter.pending, false))
        return;

    // Saved while it was written: the file holds all of it, so it goes.
    if (written.wasWritten() && savedFileHolds (backupInWriter))
    {
        target.deleteFile();
        return;
    }

    const auto options = getDocumentOptions();
    if (reportSideFile (written, target, options.logAutosave ? "Saved backup to " : "").failed())
        return;

    // A change marked after the text was made is not in the backup: it is still to save.
    if (markedChanges == changesAtText)
        changedSinceAutosave = false;
    // A save since the text is the later kept copy.
    if (isLaterForm (textFormStamp, formStampAtBackup))
        formStampAtBackup = textFormStamp;
    autosaveIndex = (autosaveIndex + 1) % jmax (1, options.autosaveCount);

    // The file holds the project while nothing changed since its text: it
    // is the crash snapshot then, as after a save.
    if (ControllableContainer::getSavedFormChangeCount() == textChangeCount && ! isLoadingFile && ! isClearing)
    {
        lastChangeTime = nowMs();
        CrashDumpUploader::republishRecoveryState ({}, target, textFormStamp);
    }
}

void Engine::restartAutosaveTimer()
{
    const int period = autosavePeriodOverrideMs > 0 ? autosavePeriodOverrideMs
                                                    : jlimit (1, 100, getDocumentOptions().autosaveMinutes) * 60000;
    startTimer (autosaveTimerID, period);
}

void Engine::timerCallback (int timerID)
{
    if (timerID == formWatchTimerID)
    {
        markChangedWhenFormMoved();
        return;
    }

    if (timerID != autosaveTimerID || isClearing || isLoadingFile)
        return;

    const auto options = getDocumentOptions();
    if (! options.autosaveEnabled)
        return;

    // A file that loaded with parts dropped is never saved over unasked.
    if (options.autosaveCurrentFile && getFile().existsAsFile() && ! lossyLoad)
        saveDocument (getFile());

    // The last tick's backup is still on its way: say so once rather than skip it silently.
    if (backupRunning)
    {
        if (! std::exchange (backupSkipLogged, true))
            NLOGWARNING ("Engine", "The auto-save of " << getFile().getFileName() << " is skipped: the last one is still "
                               << (textWriter.isBusy() ? "being written" : "being made (" + String (textMaker.getStepsOfLastText()) + " steps so far)"));
    }
    else if (startBackupInBackground (autosaveIndex))
        nothingToBackUpTold = false;
    else
        tellNothingToBackUp();
    restartAutosaveTimer();
}

void Engine::tellNothingToBackUp()
{
    // Once: a quiet show says nothing more at each tick.
    const File project = getFile();
    if (! project.existsAsFile() || holdsUnsavedChange() || std::exchange (nothingToBackUpTold, true))
        return;

    if (getDocumentOptions().logAutosave)
        NLOG ("Engine", "Nothing to back up: " << project.getFullPathName() << " holds the show");
}

bool Engine::loadDocumentWithAutosaveCheck (const File& project, std::function<void()> onDecline)
{
    if (! getDocumentOptions().askToRestore || ! hasMainWindow())
        return false;

    const File folder = getAutosaveFolder (project);
    folder.createDirectory();

    auto autosaves = folder.findChildFiles (File::findFiles, false, fileWildcard);
    if (autosaves.isEmpty())
        return false;

    std::sort (autosaves.begin(), autosaves.end(), [] (const File& a, const File& b)
    {
        return a.getLastModificationTime() > b.getLastModificationTime();
    });

    const File newest = autosaves.getFirst();
    const int64 projectTime = project.existsAsFile() ? project.getLastModificationTime().toMilliseconds() : 0;
    if (newest.getLastModificationTime().toMilliseconds() <= projectTime)
        return false;

    WeakReference<ControllableContainer> self (this);
    AlertWindow::showOkCancelBox (MessageBoxIconType::QuestionIcon, restoreTitle,
                                  "A more recent autosave file has been found, do you want to restore it ?", "Yes", "No", nullptr,
                                  ModalCallbackFunction::create ([self, project, newest, onDecline] (int result)
    {
        auto* engine = dynamic_cast<Engine*> (self.get());
        if (engine == nullptr)
            return;
        if (result == 1)
            engine->restoreAutosave (project, newest);
        else if (result == 0 && onDecline)
            onDecline();
    }));

    // The box's window carries the title as its name, so it can be closed.
    if (auto* modal = ModalComponentManager::getInstance()->getModalComponent (0))
        if (modal->getName().isEmpty())
            modal->setName (restoreTitle);

    return true;
}

void Engine::restoreAutosave (const File& target, const File& autosave)
{
    if (autosave == File() || ! autosave.existsAsFile())
    {
        NLOGERROR ("Engine", "Autosave file does not exist");
        return;
    }

    if (! ProjectFileWriter::copyFile (autosave, target).wasWritten())
    {
        NLOGERROR ("Engine", "Failed to copy autosave file to current file");
        return;
    }

    loadDocument (target);
}

void Engine::cleanUpAutosaves()
{
    auto* engine = mainEngine;
    if (engine == nullptr || ! engine->getFile().existsAsFile())
        return;

    const File project = engine->getFile();
    const auto projectTime = project.getLastModificationTime();
    for (auto& f : engine->getAutosaveFolder (project).findChildFiles (File::findFiles, false, engine->fileWildcard))
        if (f.getLastModificationTime() > projectTime)
            f.deleteFile();
}

void Engine::closeRestoreAutosavePrompts()
{
    auto* mcm = ModalComponentManager::getInstanceWithoutCreating();
    if (mcm == nullptr)
        return;

    for (int i = mcm->getNumModalComponents(); --i >= 0;)
        if (auto* c = mcm->getModalComponent (i))
            if (c->getName() == restoreTitle)
                c->exitModalState (2);
}

Result Engine::saveCopy()
{
    auto* engine = mainEngine != nullptr ? mainEngine : this;
    const File project = engine->getFile();
    if (! project.existsAsFile())
        return Result::ok();

    const File target = project.getParentDirectory().getNonexistentChildFile (project.getFileNameWithoutExtension() + " copy",
                                                                               engine->fileExtension, false);
    return engine->writeSideFile (target, "Saved copy to ");
}

//==============================================================================
void Engine::settleBackupInWriter (bool cleanUpFollows)
{
    // Otherwise its completion tells of it as usual.
    if (! backupInWriter.pending || ! (cleanUpFollows || savedFileHolds (backupInWriter)))
        return;

    if (! textWriter.waitUntilIdle (backupSettleTimeoutMs))
    {
        NLOGWARNING ("Engine", "The auto-save to " << backupInWriter.target.getFullPathName() << " is still being written after "
                               << backupSettleTimeoutMs / 1000 << " s: it is left to land as it is.");
        return;
    }

    // Its completion, still to come (if the loop lives), finds it settled.
    const auto landed = std::exchange (backupInWriter, {});
    // Only what this write made: a failed one left an older file there.
    if (savedFileHolds (landed) && textWriter.lastWroteTo (landed.target))
        landed.target.deleteFile();
}

void Engine::saveIfNeededThen (std::function<void (bool)> next)
{
    // What the fields show is what is kept or asked about; a question their
    // commit asks ("Be careful !") comes alone, and its answer is what is kept.
    WeakReference<ControllableContainer> self (this);
    TypedText::commitThen ([self, next]
    {
        if (auto* engine = dynamic_cast<Engine*> (self.get()))
            engine->saveIfNeededAfterCommitThen (next);
        else
            next (false);
    });
}

void Engine::saveIfNeededAfterCommitThen (std::function<void (bool)> next)
{
    // A backup on its way that a save holds goes first: nothing may be asked.
    settleBackupInWriter (false);

    // No undoable step marks a set from OSC or the network, nor an undo: the
    // saved form decides, as the title shows it, without waiting for the watch.
    markChangedWhenFormMoved();
    if (! hasChangedSinceSaved())
    {
        next (true);
        return;
    }

    // Backups newer than the file go only once the change is saved or
    // discarded: until then they may be its only copy.
    WeakReference<ControllableContainer> self (this);
    auto cleanUpThen = [self, next] (bool savedOrDiscarded)
    {
        if (auto* engine = dynamic_cast<Engine*> (self.get()); engine != nullptr && savedOrDiscarded)
        {
            // One on its way lands before the clean-up, which removes it with the rest.
            engine->settleBackupInWriter (true);
            engine->cleanUpAutosaves();
        }
        next (savedOrDiscarded);
    };

    if (hasMainWindow())
    {
        // "Save" and "Discard changes" both answer savedOk.
        saveIfNeededAndUserAgreesAsync ([cleanUpThen] (SaveResult r) { cleanUpThen (r == savedOk); });
        return;
    }

    if (getFile().existsAsFile())
    {
        cleanUpThen (saveDocument (getFile()).wasOk());
        return;
    }

    NLOGWARNING ("Engine", "The unsaved session is closed without saving: nobody can be asked in a headless run.");
    next (true);
}

void Engine::openFileAfterSaveCheck (const File& file)
{
    WeakReference<ControllableContainer> self (this);
    saveIfNeededThen ([self, file] (bool mayProceed)
    {
        if (auto* engine = dynamic_cast<Engine*> (self.get()); engine != nullptr && mayProceed)
            engine->loadDocument (file);
    });
}

//==============================================================================
EngineListener::~EngineListener()
{
    if (auto* e = Engine::mainEngine)
        e->removeEngineListener (this);
}

} // namespace juce
