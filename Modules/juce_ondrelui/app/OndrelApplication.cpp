#include <juce_ondrelui/help/HelpBox.h>

#include <cstdio>

namespace juce
{

/** Every log line also goes to standard output, so a headless run (or a
    terminal start) shows what the log panel would. */
class OndrelApplication::ConsoleEcho : public CustomLogger::LogListener
{
public:
    void newMessage (const CustomLogger::LogEvent& e) override
    {
        const String line = e.toString() + "\n";
        std::fputs (line.toRawUTF8(), stdout);
        std::fflush (stdout);
    }
};

OndrelApplication::OndrelApplication (const String& name, const Image& icon)
    : appIcon (icon), appName (name)
{
    const auto options = makePreferencesOptions (name);
    preferencesNotice = setAsideDamagedPreferences (options.getDefaultFile());
    preferences = std::make_unique<PreferencesFile> (options);
}

namespace
{
    // JUCE's XML reader recurses once per element level, as its JSON reader
    // does: nesting is counted before it reads the file.
    bool xmlNestedDeeperThan (const String& text, int limit)
    {
        int depth = 0;
        for (auto p = text.getCharPointer(); ! p.isEmpty();)
        {
            if (p.getAndAdvance() != '<')
                continue;

            const auto next = *p;
            if (next == '/')
            {
                depth = jmax (0, depth - 1);
                continue;
            }
            if (next == '?' || next == '!')
                continue;   // declarations and comments hold no elements

            // To the end of the tag, over quoted attribute values: "/>" closes it.
            juce_wchar quote = 0, last = 0;
            while (! p.isEmpty())
            {
                const auto c = p.getAndAdvance();
                if (quote != 0)         { if (c == quote) quote = 0; }
                else if (c == '"' || c == '\'') quote = c;
                else if (c == '>')      break;
                last = c;
            }
            if (last != '/' && ++depth > limit)
                return true;
        }
        return false;
    }
}

String OndrelApplication::setAsideDamagedPreferences (const File& file)
{
    if (! file.existsAsFile() || file.getSize() == 0)
        return {};

    String why;
    if (xmlNestedDeeperThan (file.loadFileAsString(), SafeJSON::maxDepth))
        why = "XML nested deeper than " + String (SafeJSON::maxDepth) + " levels";
    else if (const auto xml = parseXML (file); xml == nullptr)
    {
        why = "not a readable XML file";
    }
    else if (auto* value = xml->getChildByAttribute ("name", "globalSettings"))
    {
        const String text = value->getStringAttribute ("val");
        var parsed;
        if (const auto r = SafeJSON::parse (text, parsed); text.isNotEmpty() && r.failed())
            why = "globalSettings : " + r.getErrorMessage();
    }

    if (why.isEmpty())
        return {};

    const File aside = file.getSiblingFile (file.getFileName() + ".damaged").getNonexistentSibling (false);
    if (! file.moveFileTo (aside))
        return "The preferences file " + file.getFullPathName() + " is damaged (" + why + ") and could not be set aside; the defaults are used.";

    return "The preferences file was damaged (" + why + "): it was moved to " + aside.getFullPathName() + " and the defaults are used.";
}

OndrelApplication::~OndrelApplication()
{
    if (auto* logger = CustomLogger::getInstanceWithoutCreating())
        logger->removeLogListener (consoleEcho.get());
    consoleEcho.reset();

    // Members go in reverse order; the engine must outlive none of them that use it.
    mainWindow.reset();
    mainComponent.reset();
    engine.reset();
    OndrelUITimers::deleteInstance();
    QueuedXEventsDispatcher::deleteInstance();
    ProjectSettings::deleteInstance();
    GlobalSettings::deleteInstance();
    preferences.reset();
}

PropertiesFile::Options OndrelApplication::makePreferencesOptions (const String& name)
{
    PropertiesFile::Options options;
    options.applicationName = name;
    options.filenameSuffix = "settings";
    options.folderName = "";
    options.osxLibrarySubFolder = "Preferences";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

bool OndrelApplication::desktopHasDisplay()
{
    if (SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()
        && SystemStats::getEnvironmentVariable ("WAYLAND_DISPLAY", {}).isEmpty())
        return false;

    return Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

//==============================================================================
PreferencesFile* OndrelApplication::getPreferences()
{
    auto* app = getOndrelApp();
    return app != nullptr ? app->preferences.get() : nullptr;
}

OndrelApplication::MainWindow* OndrelApplication::getMainWindow()
{
    auto* app = getOndrelApp();
    return app != nullptr ? app->mainWindow.get() : nullptr;
}

String OndrelApplication::getAppVersion()
{
    auto* app = getOndrelApp();
    return app != nullptr ? app->getApplicationVersion() : String();
}

ApplicationCommandManager* OndrelApplication::getCommandManager()
{
    auto* app = getOndrelApp();
    return app != nullptr ? &app->commandManager : nullptr;
}

//==============================================================================
OndrelApplication::StartupFlags OndrelApplication::readStartupFlags (const Array<CommandLineElement>& commands)
{
    StartupFlags flags;
    for (auto& e : commands)
    {
        if (e.command == "r")
            flags.resetPreferences = true;
        else if (e.command == "c")
            flags.afterCrash = true;

        if (e.command == "headless")
            flags.headless = true;

        if (e.command == "forceGL")
            flags.forceGL = true;
        else if (e.command == "forceNoGL")
            flags.forceNoGL = true;
    }
    return flags;
}

bool OndrelApplication::allowsMultipleInstances (const String& commandLine, const String& storedGlobalSettings)
{
    // A restart after a crash may overlap the dying instance.
    if (commandLine.contains ("-c ") || commandLine.contains ("-crashreport "))
        return true;

    const var parameters = SafeJSON::parse (storedGlobalSettings)["containers"]["startupAndUpdate"]["parameters"];
    if (auto* list = parameters.getArray())
        for (auto& p : *list)
            if (p["controlAddress"].toString() == "/allowMultipleInstances")
                return (bool) p["value"];

    return false;
}

bool OndrelApplication::moreThanOneInstanceAllowed()
{
    // Once our own layer has decided, JUCE's lock (which cannot hand the
    // command line over on Linux) must not turn this start away.
    if (instanceChannel != nullptr || initialised)
        return true;

    auto* settings = preferences.get();
    return allowsMultipleInstances (getCommandLineParameters() + " ",
                                    settings != nullptr ? settings->getValue ("globalSettings") : String());
}

bool OndrelApplication::initialiseApp()
{
    if (! moreThanOneInstanceAllowed())
    {
        auto channel = std::make_unique<InstanceChannel> ([this] (const String& line) { anotherInstanceStarted (line); },
                                                          instanceRuntimeFolder);
        const auto role = channel->tryBecomePrimary (getApplicationName());
        if (role == InstanceChannel::Role::secondary)
        {
            if (channel->sendToPrimary (getCommandLineParameters()))
            {
                Logger::writeToLog (getApplicationName() + "::Handed over to the running instance");
                return false;
            }

            Logger::writeToLog (getApplicationName() + "::The running instance did not answer, starting alone");
            channel.reset();
        }

        // Primary keeps listening; unavailable runs alone (already logged).
        if (channel != nullptr && role != InstanceChannel::Role::primary)
            channel.reset();
        instanceChannel = std::move (channel);
    }

    initialised = true;
    // JUCEApplication adds nothing here off the Mac.
    return JUCEApplicationBase::initialiseApp();
}

namespace
{
    std::unique_ptr<CrashReportWindow> crashReportWindow;

/** The report program's only window; its answer ends the program. */
void showCrashReport (const String& appName, const File& trace, const File& recovered)
{
    auto* uploader = CrashDumpUploader::getInstanceWithoutCreating();
    const Image image = uploader != nullptr ? uploader->crashImage : Image();
    const String exe = File::getSpecialLocation (File::currentExecutableFile).getFullPathName();

    crashReportWindow = std::make_unique<CrashReportWindow> (image, [trace, recovered, exe] (CrashReportWindow::Answer a)
    {
        using A = CrashReportWindow::Answer;
        NLOG ("CrashHandler", "Crash report : " << CrashReportWindow::getButtonNames()[(int) a]);

        if (a == A::sendAndClose || a == A::sendAndRecover)
        {
            auto* up = CrashDumpUploader::getInstanceWithoutCreating();
            if (up == nullptr || up->remoteURL.isEmpty())
                NLOGWARNING ("CrashHandler", "Crash dump upload url has not been assigned");
            else
                up->uploadCrash (trace, recovered);
        }

        if (a == A::sendAndRecover || a == A::recoverOnly)
        {
            ChildProcess restart;
            if (! recovered.existsAsFile())
                NLOGWARNING ("CrashHandler", "No recovered project to open : " << recovered.getFullPathName());
            else if (restart.start (StringArray { exe, "-c", recovered.getFullPathName() }, 0))
                NLOG ("CrashHandler", "Restarting with " << recovered.getFullPathName());
        }

        MessageManager::callAsync ([] { JUCEApplication::quit(); });
    });

    Logger::writeToLog (appName + "::Crash report shown");
}
}

//==============================================================================
void OndrelApplication::initialise (const String& commandLine)
{
    initialised = true;
    // JUCE's own sockets exist by now; every other socket sets the flag where it is made.
    CloseOnExec::setOnOpenSockets();
    initialiseInternal (commandLine);
    jassert (engine != nullptr);
    if (Engine::mainEngine == nullptr)
        Engine::mainEngine = engine.get();

    if (auto* logger = CustomLogger::getInstanceWithoutCreating(); logger != nullptr && Logger::getCurrentLogger() == logger)
    {
        consoleEcho = std::make_unique<ConsoleEcho>();
        logger->addLogListener (consoleEcho.get());
    }

    if (preferencesNotice.isNotEmpty())
        NLOGWARNING (getApplicationName(), preferencesNotice);

    // The arguments as the system gave them: the joined line loses paths with
    // tabs, newlines or quotes. A line handed over without them is split.
    const auto arguments = getProcessArguments();
    auto commands = arguments.isEmpty() ? parseCommandLine (commandLine) : parseCommandLineArguments (arguments);
    const auto flags = readStartupFlags (commands);

    if (flags.resetPreferences)
        askResetPreferences();
    launchedAfterCrash = launchedAfterCrash || (! flags.resetPreferences && flags.afterCrash);
    if (flags.headless)
        useWindow = false;

    if (useWindow && ! desktopHasDisplay())
        useWindow = false;

    auto* settings = preferences.get();
    if (engine != nullptr)
        engine->setPreferences (settings);

    auto* gs = GlobalSettings::getInstance();
    if (gs != nullptr)
    {
        gs->addChildContainer (&otherSettings, false, gs->controllableContainers.size() - 1, true);

        const var stored = SafeJSON::parse (settings->getValue ("globalSettings", ""));
        if (stored.isObject())
        {
            // Targets among the settings point into the project, which is not
            // there yet: read as part of a load, they resolve once it is.
            const bool wasLoading = engine != nullptr && engine->isLoadingFile.exchange (true);
            gs->loadJSONData (stored);
            if (engine != nullptr)
                engine->isLoadingFile = wasLoading;
        }

        if (flags.forceGL)
            gs->useGLRenderer->setValue (true);
        else if (flags.forceNoGL)
            gs->useGLRenderer->setValue (false);

        gs->fillLaunchArguments (commandLine, commands);

        gs->applyUIRefreshRate = [] (int rateHz)
        {
            if (auto* timers = OndrelUITimers::getInstanceWithoutCreating())
                timers->restart (rateHz);
        };
        if (auto* timers = OndrelUITimers::getInstance())
            timers->restart (gs->uiRefreshRate->intValue());

        gs->reloadHelp = []
        {
            if (auto* help = HelpBox::getInstance())
                help->loadHelp();
        };
    }

    if (engine != nullptr && engine->selectionManager == nullptr)
        engine->createMainSelectionManager();

    if (engine != nullptr)
        engine->addAsyncEngineListener (this);
    WarningReporter::getInstance();
    if (auto* help = HelpBox::getInstance())
        help->loadHelp();

    // SIGINT, SIGTERM and SIGHUP take the same way out as a quit from the
    // user, once whatever modal was open has closed.
    quitSignalWatcher = std::make_unique<QuitSignalWatcher> ([this] (int)
    {
        closeModalComponentsThen ([this] { systemRequestedQuit(); });
    });

    afterSettingsLoaded();

    File crashTrace, crashRecovered;
    if (useWindow && CrashReportWindow::isReportCommandLine (commands, crashTrace, crashRecovered))
    {
        showCrashReport (getApplicationName(), crashTrace, crashRecovered);
        return;
    }

    if (useWindow)
    {
        if (mainComponent == nullptr)
            mainComponent = std::make_unique<Component>();
        if (mainComponent->getWidth() == 0 || mainComponent->getHeight() == 0)
            mainComponent->setSize (1200, 800);
        if (mainWindow == nullptr)
            mainWindow = std::make_unique<MainWindow> (getApplicationName(), mainComponent.get(), appIcon);
        updateAppTitle();

        // Help follows the mouse over the window's widgets; without a window
        // there is no mouse to follow.
        if (auto* help = HelpBox::getInstance())
            help->followMouse (true);
    }

    if (auto* updater = AppUpdater::getInstanceWithoutCreating())
    {
        updater->addAsyncUpdateListener (this);
        if (gs != nullptr && gs->checkUpdatesOnStartup->boolValue() && ! gs->launchMinimised->boolValue()
            && useWindow && updater->hasAddresses())
            updater->startThread();
    }

    beforeDocumentLoad();

    bool openedFromCommandLine = engine != nullptr && engine->handleCommandLineElements (commands);
    openStartupDocument (openedFromCommandLine);

    if (auto* crash = CrashDumpUploader::getInstanceWithoutCreating())
        crash->refreshRecoveryState();

    if (auto* mainContent = dynamic_cast<OndrelMainContentComponent*> (mainComponent.get()); mainContent != nullptr && mainWindow != nullptr)
        mainContent->afterInit();

    Logger::writeToLog (getApplicationName() + "::" + getApplicationName() + " " + getApplicationVersion()
                        + " started" + (useWindow ? "" : " (headless)"));
}

void OndrelApplication::openStartupDocument (bool openedFromCommandLine)
{
    if (engine == nullptr)
        return;

    if (launchedAfterCrash)
    {
        // The project reopened after a crash must be saved again.
        engine->changed();
        return;
    }

    if (openedFromCommandLine || engine->getFile().existsAsFile())
        return;

    auto* gs = GlobalSettings::getInstanceWithoutCreating();
    if (gs != nullptr && gs->openLastDocumentOnStartup->boolValue())
    {
        const File last = engine->getLastDocumentOpened();
        if (last.existsAsFile())
        {
            engine->loadDocument (last);
            return;
        }
    }
    else if (gs != nullptr && gs->openSpecificFileOnStartup->boolValue() && gs->fileToOpenOnStartup->stringValue().isNotEmpty())
    {
        engine->loadDocument (File (gs->fileToOpenOnStartup->stringValue()));
        return;
    }

    engine->createNewSession();
    engine->setChangedFlag (false);
}

//==============================================================================
void OndrelApplication::askResetPreferences()
{
    const String title = "So you want a fresh start";
    const String message = "Are you sure you want to delete the Preferences ? If so, you should definitely restart "
                           + getApplicationName() + " after clearing in order to see changes.";

    if (! useWindow || ! desktopHasDisplay())
    {
        // Nobody could answer a box: nothing is deleted without a "Yes".
        NLOGWARNING ("OndrelApplication", title << " : " << message << " (not answered in a headless run, nothing cleared)");
        return;
    }

    AlertWindow::showOkCancelBox (MessageBoxIconType::QuestionIcon, title, message, "Yes", "No", nullptr,
                                  ModalCallbackFunction::create ([] (int result)
    {
        auto* file = getPreferences();
        if (result == 0 || file == nullptr)
            return;

        file->getFile().deleteFile();
        file->clear();
        NLOG ("OndrelApplication", "Preferences have been cleared.");
    }));
}

void OndrelApplication::saveWindowState()
{
    auto* settings = preferences.get();

    if (useWindow && mainWindow != nullptr)
    {
        const MessageManagerLock mmLock;
        const auto bounds = mainWindow->getScreenBounds();
        settings->setValue ("windowX", bounds.getX());
        settings->setValue ("windowY", bounds.getY());
        settings->setValue ("windowWidth", bounds.getWidth());
        settings->setValue ("windowHeight", bounds.getHeight());
        settings->setValue ("fullscreen", mainWindow->isFullScreen());
        settings->setValue ("lastVersion", getApplicationVersion());
    }

    if (auto* gs = GlobalSettings::getInstanceWithoutCreating())
        settings->setValue ("globalSettings", JSON::toString (gs->getJSONData(), false, 15));

    settings->saveIfNeeded();
}

void OndrelApplication::updateAppTitle()
{
    if (! useWindow || mainWindow == nullptr || Engine::mainEngine == nullptr)
        return;

    auto* e = Engine::mainEngine;
    mainWindow->setName (getApplicationName() + " " + getApplicationVersion() + " - " + e->getDocumentTitle()
                         + (e->hasChangedSinceSaved() ? " *" : ""));
}

void OndrelApplication::newMessage (const Engine::EngineEvent& e)
{
    switch (e.type)
    {
        case Engine::EngineEvent::END_LOAD_FILE:
        case Engine::EngineEvent::FILE_SAVED:
        case Engine::EngineEvent::ENGINE_CLEARED:
        case Engine::EngineEvent::FILE_CHANGED:
            updateAppTitle();
            break;
        case Engine::EngineEvent::START_LOAD_FILE:
        case Engine::EngineEvent::LOAD_FILE_PROGRESS:
        case Engine::EngineEvent::FILE_LOADED:
        default:
            break;
    }

    // A loaded or saved project is the new last good state.
    if (e.type == Engine::EngineEvent::FILE_LOADED || e.type == Engine::EngineEvent::FILE_SAVED
        || e.type == Engine::EngineEvent::END_LOAD_FILE || e.type == Engine::EngineEvent::ENGINE_CLEARED)
        if (auto* crash = CrashDumpUploader::getInstanceWithoutCreating())
            crash->refreshRecoveryStateInSteps();
}

namespace
{
    Component::SafePointer<DialogWindow> updateDialog;

    void closeUpdateDialog()
    {
        if (auto* d = updateDialog.getComponent())
            d->exitModalState (0);
        updateDialog = nullptr;
    }
}

void OndrelApplication::newMessage (const AppUpdateEvent& e)
{
    auto* updater = AppUpdater::getInstanceWithoutCreating();
    if (e.type == AppUpdateEvent::UPDATE_AVAILABLE && useWindow && updater != nullptr)
    {
        closeUpdateDialog();
        if (updater->progression != nullptr)
            updater->progression->setValue (0.0f);
        auto* content = new UpdateDialogWindow (e.message, e.version, e.changelog, updater->progression.get());
        content->onDownload = [] { if (auto* u = AppUpdater::getInstanceWithoutCreating()) u->downloadUpdate(); };
        content->onClose = [] { MessageManager::callAsync ([] { closeUpdateDialog(); }); };
        updateDialog = UpdateDialogWindow::show (e.title, content);
        return;
    }
    if (e.type == AppUpdateEvent::DOWNLOAD_STARTED)
    {
        if (auto* layouts = ShapeShifterManager::getInstanceWithoutCreating(); layouts != nullptr && useWindow)
            layouts->showContent ("Logger");
        return;
    }
    if (e.type == AppUpdateEvent::DOWNLOAD_ERROR || e.type == AppUpdateEvent::DOWNLOAD_FINISHED)
        closeUpdateDialog();

    if (e.type == AppUpdateEvent::DOWNLOAD_FINISHED)
    {
        const File f = e.file;
        if (f.hasFileExtension ("zip"))
        {
            File::getSpecialLocation (File::currentExecutableFile).getParentDirectory().getChildFile ("temp").createDirectory();
        }
        else if (f.hasFileExtension ("AppImage"))
        {
            NLOGERROR ("OndrelApplication", "Downloaded file is an AppImage but we're not running on linux");
        }
        else
        {
            const File installer = File::getSpecialLocation (File::tempDirectory)
                                       .getChildFile (getApplicationName() + "_install" + f.getFileExtension());
            if (f.copyFileTo (installer) && installer.existsAsFile())
                installer.startAsProcess();
            systemRequestedQuit();
        }
    }
}

//==============================================================================
void OndrelApplication::systemRequestedQuit()
{
    quitAfterSaveCheck();
}

void OndrelApplication::quitAfterSaveCheck()
{
    if (engine == nullptr)
    {
        quit();
        return;
    }

    if (quitRequested)
        return;   // a prompt is already open
    quitRequested = true;

    WeakReference<ControllableContainer> engineRef (engine.get());
    engine->saveIfNeededThen ([this, engineRef] (bool mayProceed)
    {
        quitRequested = false;
        if (engineRef == nullptr)
            return;

        if (! mayProceed)
        {
            // With a window a refusal may be the user's cancel, which stays silent;
            // without one it can only be a failed write.
            if (! Engine::hasMainWindow())
                NLOGERROR ("OndrelApplication", "Could not save the document (Failed to write to file)\nCancelled loading of the new document");
            return;
        }

        closeModalComponentsThen ([] { quit(); });
    });
}

void OndrelApplication::closeModalComponentsThen (std::function<void()> next, int rounds)
{
    auto* modals = ModalComponentManager::getInstanceWithoutCreating();
    if (modals == nullptr || modals->getNumModalComponents() == 0 || rounds <= 0)
    {
        next();
        return;
    }

    // The manager ends the cancelled components in an update it posts now,
    // so it runs before the call below; a callback may open another one.
    modals->cancelAllModalComponents();
    MessageManager::callAsync ([next = std::move (next), rounds]
    {
        closeModalComponentsThen (next, rounds - 1);
    });
}

void OndrelApplication::anotherInstanceStarted (const String& commandLine)
{
    if (engine != nullptr)
    {
        bool hasFile = false;
        for (auto& e : parseCommandLine (commandLine))
            if ((e.command.isEmpty() || e.command == "f" || e.command == "c") && ! e.args.isEmpty())
                hasFile = true;

        NLOG ("OndrelApplication", "Another instance started with : " << commandLine);

        // Replacing the open project goes through the same save prompt as any open.
        if (hasFile)
        {
            WeakReference<ControllableContainer> engineRef (engine.get());
            engine->saveIfNeededThen ([engineRef, commandLine] (bool mayProceed)
            {
                if (auto* e = dynamic_cast<Engine*> (engineRef.get()); e != nullptr && mayProceed)
                    e->handleCommandLine (commandLine);
            });
        }
    }

    bringWindowForward();
}

void OndrelApplication::bringWindowForward()
{
    if (mainWindow == nullptr)
        return;

    if (mainWindow->isInTray())
    {
        mainWindow->restoreFromTray();
    }
    else if (! mainWindow->isOnDesktop())
    {
        mainWindow->addToDesktop();
        mainWindow->setVisible (true);
    }
    else if (mainWindow->isMinimised())
    {
        mainWindow->setMinimised (false);
    }

    if (! mainWindow->isAlwaysOnTop())
    {
        mainWindow->setAlwaysOnTop (true);
        mainWindow->grabKeyboardFocus();
        mainWindow->setAlwaysOnTop (false);
    }
    else
    {
        mainWindow->grabKeyboardFocus();
    }
}

void OndrelApplication::shutdown()
{
    quitSignalWatcher.reset();
    instanceChannel.reset();

    if (auto* updater = AppUpdater::getInstanceWithoutCreating())
        updater->removeAsyncUpdateListener (this);
    closeUpdateDialog();
    CrashDumpUploader::deleteInstance();
    AppUpdater::deleteInstance();

    if (mainComponent != nullptr && preferences != nullptr)
        saveWindowState();

    mainWindow.reset();
    crashReportWindow.reset();

    if (engine != nullptr)
        engine->removeAsyncEngineListener (this);

    if (initialised)
        Logger::writeToLog (getApplicationName() + "::Shut down");
}

//==============================================================================
OndrelApplication::MainWindow::MainWindow (const String& title, Component* content, const Image& icon)
    : DocumentWindow (title, Colour::fromFloatRGBA (0.8275f, 0.8275f, 0.8275f, 1.0f), DocumentWindow::allButtons),
      icon (icon)
{
    setResizable (true, true);
    setUsingNativeTitleBar (true);
    if (icon.isValid())
        setIcon (icon);
    setContentNonOwned (content, true);
    setOpaque (true);

    // Bounds stored off screen to the left or top, or too small, are pulled back.
    auto* settings = getPreferences();
    auto stored = [settings] (const char* key) { return settings != nullptr ? settings->getIntValue (key, 0) : 0; };
    setBounds (jmax (stored ("windowX"), 100), jmax (stored ("windowY"), 100),
               jmax (stored ("windowWidth"), 1200), jmax (stored ("windowHeight"), 800));
    if (settings != nullptr && settings->getBoolValue ("fullscreen", false))
        setFullScreen (true);

    mainContent = dynamic_cast<OndrelMainContentComponent*> (content);
    if (mainContent != nullptr)
        setMenuBar (mainContent);

    // The window itself hears the command keys too: at start, and after a
    // menu or dialog closed on a component that went away, the focus rests
    // on the window, above the content whose listener would not hear them.
    if (auto* cm = getCommandManager())
        addKeyListener (cm->getKeyMappings());

    auto* startSettings = GlobalSettings::getInstanceWithoutCreating();
    const bool launchMinimised = startSettings != nullptr && startSettings->launchMinimised->boolValue();
    const bool startInTray = launchMinimised && startSettings->closeToSystemTray->boolValue()
                             && icon.isValid() && TrayIcon::isTrayHostPresent();
    if (startInTray)
    {
        removeFromDesktop();
        setTrayIconVisible (true);
    }
    else
    {
        setVisible (true);
    }

    if (auto* gs = GlobalSettings::getInstanceWithoutCreating(); gs != nullptr && gs->alwaysOnTop != nullptr && gs->alwaysOnTop->boolValue())
        setAlwaysOnTop (true);

    if (mainContent != nullptr)
        mainContent->setupPanelsAndCommands();

    if (launchMinimised && ! startInTray)
        setMinimised (true);
}

OndrelApplication::MainWindow::~MainWindow()
{
    icon = {};
    if (auto* cm = getCommandManager())
        removeKeyListener (cm->getKeyMappings());
    if (trayIcon != nullptr)
        trayIcon->removeTrayIconListener (this);
    trayIcon.reset();
    setMenuBar (nullptr);
}

void OndrelApplication::MainWindow::closeButtonPressed()
{
    if (auto* gs = GlobalSettings::getInstanceWithoutCreating(); gs != nullptr && gs->closeToSystemTray->boolValue())
    {
        minimiseToTray();
        return;
    }
    JUCEApplication::getInstance()->systemRequestedQuit();
}

void OndrelApplication::MainWindow::setTrayIconVisible (bool visible)
{
    if (! visible)
    {
        if (trayIcon != nullptr)
            trayIcon->removeFromDesktop();
        return;
    }

    if (trayIcon != nullptr)
        trayIcon->removeTrayIconListener (this);
    trayIcon = std::make_unique<TrayIcon> (icon);
    trayIcon->addTrayIconListener (this);
}

void OndrelApplication::MainWindow::minimiseToTray()
{
    // Without a tray host the icon would never show and the window could not
    // come back: minimised, it always can.
    if (! icon.isValid() || ! TrayIcon::isTrayHostPresent())
    {
        setMinimised (true);
        return;
    }

    setTrayIconVisible (true);
    removeFromDesktop();
    if (mainContent != nullptr)
        mainContent->clearOpenGL();
}

void OndrelApplication::MainWindow::restoreFromTray()
{
    addToDesktop();
    setVisible (true);
    if (mainContent != nullptr)
        mainContent->setupOpenGL();
    setTrayIconVisible (false);
}

void OndrelApplication::MainWindow::showTrayMenu()
{
    PopupMenu menu;
    addTrayMenuItems (menu);
    menu.addSeparator();
    menu.addItem (-1, "Exit");

    Component::SafePointer<MainWindow> self (this);
    menu.showMenuAsync (PopupMenu::Options(), [self] (int result)
    {
        if (self == nullptr || result == 0)
            return;
        // Exit is a quit request like any other: unsaved changes are asked about.
        if (result == -1)
            JUCEApplication::getInstance()->systemRequestedQuit();
        else
            self->handleTrayMenuResult (result);
    });
}

void OndrelApplication::MainWindow::trayIconMouseDown (const MouseEvent& e)
{
    // After the event: restoring takes the icon's window off the desktop,
    // which must not happen while that window still handles its click.
    const bool menu = e.mods.isPopupMenu();
    Component::SafePointer<MainWindow> self (this);
    MessageManager::callAsync ([self, menu]
    {
        if (self == nullptr)
            return;
        if (menu)
            self->showTrayMenu();
        else
            self->restoreFromTray();
    });
}

void OndrelApplication::MainWindow::visibilityChanged()
{
    if (isShowing())
        grabKeyboardFocus();
}

} // namespace juce
