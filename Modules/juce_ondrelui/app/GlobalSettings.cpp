/*
 * Builds the tree of per-machine options and turns edits of them into effects. The constructor
 * fills four member sections with parameters, then attaches them together with the OSC remote, the
 * key mappings and the launch arguments. An edit arrives in onDescendantControllableChanged, which
 * passes it to handleChange and then puts the project's unsaved-changes mark back. handleChange
 * acts directly or through public std::function hooks, which are skipped while empty. Font changes
 * are handed to the message thread and end in a new layout of every desktop window.
 */
#include <csignal>

namespace juce
{

LUMIVAR_IMPLEMENT_SINGLETON (GlobalSettings)

namespace
{
    // The result becomes part of the names of two startup options and is read once, during
    // construction, so an engine set later does not change those names.
    String engineFileExtension()
    {
        return Engine::mainEngine != nullptr ? Engine::mainEngine->fileExtension : String();
    }

    // The fallback equals the data of the "Stable" option, so the constructor can select an
    // existing entry even without an engine.
    String engineUpdateChannel()
    {
        return Engine::mainEngine != nullptr ? Engine::mainEngine->updateChannel : String ("stableversion");
    }

    StringArray sortedTypefaceNames()
    {
        auto names = Font::findAllTypefaceNames();
        // Blanks and tabs count for nothing in the comparison, and digit runs compare by value, so
        // "Font 2" sorts before "Font 10". Only the temporary copies are stripped; the returned
        // names keep their blanks.
        std::sort (names.begin(), names.end(), [] (const String& a, const String& b)
        {
            return a.removeCharacters (" \t").compareNatural (b.removeCharacters (" \t")) < 0;
        });
        return names;
    }

    // Calls resized() by hand because the bounds have not changed, so setting them again would
    // trigger no layout. A parent goes before its children, since its layout may move, add or
    // remove them.
    void relayoutRecursive (Component* c)
    {
        if (c == nullptr)
            return;

        c->resized();
        // A component with a cached image would otherwise be drawn from that image, with the old
        // glyphs still in it.
        if (auto* cached = c->getCachedComponentImage())
            cached->invalidateAll();

        // The list is taken after resized(), so it includes children created there. Laying out one
        // child may delete another; the safe pointer then turns null and the loop skips it.
        Array<Component::SafePointer<Component>> children;
        for (auto* child : c->getChildren())
            children.add (child);

        for (auto& child : children)
            if (child != nullptr)
                relayoutRecursive (child.getComponent());

        c->repaint();
    }

    // JUCE's sendLookAndFeelChange visits the child components itself, so one call for each
    // top-level window reaches the whole tree.
    void notifyLookAndFeelRecursive (Component* c)
    {
        c->sendLookAndFeelChange();
    }
}

// Parameters are made in two ways: the add...Parameter helpers create and register in one call,
// while a parameter made with new joins its section only through the addControllable call after
// it.
GlobalSettings::GlobalSettings()
    : ControllableContainer ("Global Settings")
{
    saveAndLoadRecursiveData = true;
    hideInRemoteControl = true;
    defaultHideInRemoteControl = true;

    const auto ext = engineFileExtension();

    // Startup and Update
    launchOnStartup = startupCC.addBoolParameter ("Launch on system startup", "If checked, this app will automatically launch on system startup", false);
    launchMinimised = startupCC.addBoolParameter ("Launch minimized", "If checked, this app will automatically minimized it self when launched", false);
    allowMultipleInstances = startupCC.addBoolParameter ("Allow Multiple Instances", "If checked, it will be possible to launch multiple instances of this application at the same time (not working on Mac, you would have to actually duplicate the app)", false);
    checkUpdatesOnStartup = startupCC.addBoolParameter ("Check updates on startup", "If enabled, app will check if any updates are available", true);

    updateChannel = new EnumParameter ("Update Channel", "Channel to pull software updates from");
    updateChannel->addOption ("Stable", "stableversion")->addOption ("Beta", "betaversion");
    const auto channel = engineUpdateChannel();
    // An engine on a channel outside the two listed, say "nightly", gets an entry of its own here.
    // Without it, setValueWithData below would be given data that no option carries.
    if (channel != "stableversion" && channel != "betaversion")
        updateChannel->addOption (channel, channel);
    startupCC.addControllable (updateChannel);
    updateChannel->setValueWithData (channel);

    updateHelpOnStartup = startupCC.addBoolParameter ("Update help on startup", "If enabled, app will try and download the last help file locally", true);
    openLastDocumentOnStartup = startupCC.addBoolParameter ("Load last " + ext + " on startup", "If enabled, app will load the last " + ext + " on startup", false);
    openSpecificFileOnStartup = startupCC.addBoolParameter ("Load specific " + ext + " on startup", "If enabled, app will load the " + ext + " specified below on startup", false, false);
    fileToOpenOnStartup = new FileParameter ("File to load on startup", "File to load when start, if the option above is checked", "", false);
    fileToOpenOnStartup->forceAbsolutePath = true;
    startupCC.addControllable (fileToOpenOnStartup);

    // Interface
    closeToSystemTray = interfaceCC.addBoolParameter ("Close to system tray", "If checked, closing the main window will remove the window from desktop and put it on the system tray, but the app will still be running", false);

    fontFamily = new EnumParameter ("Font family", "Typeface used by the interface. Changes are applied immediately; unavailable fonts fall back to the system default.");
    fontFamily->addOption ("System default", "");
    // Label and data are the same name, so applyFontFamily can hand the chosen data straight to
    // the look and feel.
    for (auto& name : sortedTypefaceNames())
        fontFamily->addOption (name, name);
    interfaceCC.addControllable (fontFamily);

    fontSize = new IntParameter ("Font size", "Global font size, may be altered in some cases but this is used as a reference", 14, 0, 30);
    interfaceCC.addControllable (fontSize);
    reloadFontRendererOnStartup = interfaceCC.addBoolParameter ("Reload font renderer on startup", "Clears the glyph caches once the complete interface has been created. Enable this if text is corrupted until Reload font renderer is clicked.", true);
    fontReloadDelay = new IntParameter ("Font reload delay", "Delay in milliseconds before the startup font renderer reload. Increase this if some panels are still corrupted after startup.", 250, 0, 2000);
    interfaceCC.addControllable (fontReloadDelay);
    reloadFontRendererTrigger = interfaceCC.addTrigger ("Reload font renderer", "Clears the software and OpenGL glyph caches, relayouts every component, and redraws the complete interface.");
    enableTooltips = interfaceCC.addBoolParameter ("Enable Tooltips", "If checked, this will show tooltips when mouse is over a parameter", true);

    helpLanguage = new EnumParameter ("Help language", "What language to download ? You will need to restart the software to see changes");
    helpLanguage->addOption ("English", "en")->addOption ("French", "fr")->addOption ("Chinese", "cn");
    interfaceCC.addControllable (helpLanguage);

    useGLRenderer = interfaceCC.addBoolParameter ("Use OpenGL Renderer", "Use hardware acceleration for the interface. Disable this to switch immediately to the software renderer if a GPU driver causes distorted text. The -forceNoGL launch argument is available if the interface is unreadable.", true);
    uiRefreshRate = new IntParameter ("UI Refresh Rate", "The refresh rate of the UI in hz", 30, 1, 100);
    interfaceCC.addControllable (uiRefreshRate);
    loggerRefreshRate = new IntParameter ("Logger Refresh Rate", "The refresh rate of the logger in hz", 20, 1, 1000);
    interfaceCC.addControllable (loggerRefreshRate);
    alwaysOnTop = interfaceCC.addBoolParameter ("Always on top", "If checked, the main window will be always on top the others windows", false);

    // Save and Load
    enableAutoSave = saveLoadCC.addBoolParameter ("Enable auto-save", "When enabled, a backup file will be saved every 5 min", true);
    autoSaveCurrentFile = saveLoadCC.addBoolParameter ("Auto-save current file", "If checked, the current file will be saved as well when auto-saving", false);
    autoSaveOnChangeOnly = saveLoadCC.addBoolParameter ("Auto-save on change only", "If checked, the auto-save will only save when a change is detected", true);
    askToRestoreOnStartup = saveLoadCC.addBoolParameter ("Ask to restore on startup", "If checked, the app will ask to restore the auto-saved file on startup if a more recent auto-saved file has been found", true);
    autoSaveCount = new IntParameter ("Auto-save count", "The number of backup files to auto-save", 10, 1, 100);
    saveLoadCC.addControllable (autoSaveCount);
    autoSaveTime = new IntParameter ("Auto-save time", "The time in minutes between two auto-saves (will)", 5, 1, 100);
    saveLoadCC.addControllable (autoSaveTime);
    compressOnSave = saveLoadCC.addBoolParameter ("Compress file", "If checked, the JSON content will be minified, otherwise it will be human-readable but larger size as well", true);
    logAutosave = saveLoadCC.addBoolParameter ("Log auto-save", "If checked, the auto-save will be logged in the logger", true);

    actionOnCrash = new EnumParameter ("Action On Crash", "This determines what to do on a crash. Default shows the crash report window");
    // Each label carries its CrashAction number as data, so choosing "Recover" yields 3 whatever
    // the position in the list.
    actionOnCrash->addOption ("Report", REPORT)->addOption ("Kill", KILL)->addOption ("Reopen", REOPEN)->addOption ("Recover", RECOVER);
    saveLoadCC.addControllable (actionOnCrash);
    // Off until the user opts in: a report carries the project and leaves the machine.
    autoSendCrashLog = saveLoadCC.addBoolParameter ("Auto send crash log", "If checked and action on crash is not Report, the crash log will be automatically sent to the developer team", false);
    crashContactMail = new StringParameter ("Crash Contact Mail", "A mail address to use if you wish to be contacted by the developer team", "");
    saveLoadCC.addControllable (crashContactMail);
    testCrash = saveLoadCC.addTrigger ("Test crash", "This will cause a crash, allowing for testing crashes. Don't push this unless you REALLY want to !!!");
    saveLogsToFile = saveLoadCC.addBoolParameter ("Save logs", "If checked, the content of the Logger will be automatically saved to a file", false);

    // Editing
    askBeforeRemovingItems = editingCC.addBoolParameter ("Ask before removing items", "If enabled, you will get a confirmation prompt before removing any item", false);
    altScaleFactor = new FloatParameter ("Alt Scale factor", "Scale factor for editing sliders with alt", 0.5, 0.0, 1.0);
    editingCC.addControllable (altScaleFactor);

    defaultEasing = new EnumParameter ("Default Easing", "Easing that is set by default when creating new automation keys");
    // The list index serves as option data: the third name gets 2. The order of the names
    // therefore has to match the numbering used by AutomationKey::defaultEasingType.
    const auto& easings = Easing::getTypeNames();
    for (int i = 0; i < easings.size(); ++i)
        defaultEasing->addOption (easings[i], i, false);
    editingCC.addControllable (defaultEasing);
    // Chosen by label, not by index, so the default stays the same easing if the list is
    // reordered.
    defaultEasing->setDefaultValue ("Bezier");

    addChildContainer (&startupCC);
    addChildContainer (&interfaceCC);
    addChildContainer (&saveLoadCC);
    addChildContainer (&editingCC);

    // The remote is a singleton of its own, not a member of this class; when there is no instance,
    // the section is left out.
    if (auto* remote = OSCRemoteControl::getInstance())
        addChildContainer (remote);

    // The unique_ptr keeps ownership and the tree receives only a raw pointer, which is one reason
    // the destructor has to empty the tree first.
    keyMappingsContainer = std::make_unique<KeyMappingsContainer>();
    addChildContainer (keyMappingsContainer.get());

    // These values describe a single start, so they are kept out of the saved settings.
    launchArgsCC.includeInRecursiveSave = false;
    addChildContainer (&launchArgsCC);
}

GlobalSettings::~GlobalSettings()
{
    // The children are members: let go of them before they are destroyed.
    isClearing = true;
    // The base class destructor runs only after the members are gone, so the clearing cannot be
    // left to it.
    ControllableContainer::clear();
}

// The name identifies the entry that setEnabled switches on or off, so it has to stay the same
// from one run to the next. The fixed name serves only when no application object exists.
String GlobalSettings::getAutostartName()
{
    if (auto* app = JUCEApplicationBase::getInstance())
        return app->getApplicationName();

    return "Lumivar";
}

//==============================================================================
void GlobalSettings::updateLoadOptionsEnabling()
{
    // The options form a chain: loading the last file disables the choice of a specific one, and
    // the path follows the value of that choice, not its enabled state. The values themselves are
    // not changed here.
    openSpecificFileOnStartup->setEnabled (! openLastDocumentOnStartup->boolValue());
    fileToOpenOnStartup->setEnabled (openSpecificFileOnStartup->boolValue());
}

// Enabled states are derived from option values, so they are worked out again on loading. The
// passed data is not needed, since only the parameters are read.
void GlobalSettings::loadJSONDataInternal (var)
{
    updateLoadOptionsEnabling();
}

void GlobalSettings::onDescendantControllableChanged (ControllableContainer*, Controllable* c)
{
    // A per-machine option is not part of the project: its edit must leave
    // the project's unsaved-changes mark exactly as it was.
    auto* engine = Engine::mainEngine;
    // Has to be read before handleChange runs: afterwards, a mark left by real project edits could
    // not be told from one caused by this option.
    const bool projectWasChanged = engine != nullptr && engine->hasChangedSinceSaved();

    handleChange (c);

    // If the project already had unsaved changes, the mark has to survive; clearing it would hide
    // those edits.
    if (engine == nullptr || projectWasChanged)
        return;

    // Reached only when the mark was off before, so a mark found now came with this edit and can
    // be taken back.
    if (engine->hasChangedSinceSaved())
        engine->setChangedFlag (false);

    // An undoable edit would mark the project once its action has been performed.
    if (auto* undo = UndoMaster::getInstanceWithoutCreating(); undo != nullptr && undo->isPerformingAction())
        undo->keepProjectMarkForCurrentAction();
}

// Controllables are told apart by address, and the first match ends the chain. An option without a
// branch has no immediate effect here; its value is simply there for the code that reads it.
void GlobalSettings::handleChange (Controllable* c)
{
    if (c == defaultEasing)
    {
        // Option data are the easing type numbers, in their order.
        AutomationKey::defaultEasingType = (int) defaultEasing->getValueData();
    }
    else if (c == launchOnStartup)
    {
        AutostartEntry (getAutostartName()).setEnabled (launchOnStartup->boolValue());
    }
    else if (c == openLastDocumentOnStartup)
    {
        // The two load options exclude each other. With the specific file on, switching this one
        // on first sets the other to false; the refresh below then disables both that option and
        // its path. In the reverse order the path would stay enabled until a later refresh.
        if (openLastDocumentOnStartup->boolValue())
            openSpecificFileOnStartup->setValue (false);
        updateLoadOptionsEnabling();
    }
    else if (c == openSpecificFileOnStartup)
    {
        // Only the path depends on this value; whether this option is itself enabled depends on
        // openLastDocumentOnStartup, which has not changed.
        fileToOpenOnStartup->setEnabled (openSpecificFileOnStartup->boolValue());
    }
    else if (c == enableAutoSave)
    {
        autoSaveCount->setEnabled (enableAutoSave->boolValue());
    }
    else if (c == helpLanguage)
    {
        if (reloadHelp != nullptr)
            reloadHelp();
    }
    else if (c == fontFamily)
    {
        applyFontFamily (false);
    }
    else if (c == reloadFontRendererOnStartup)
    {
        fontReloadDelay->setEnabled (reloadFontRendererOnStartup->boolValue());
    }
    else if (c == reloadFontRendererTrigger)
    {
        applyFontFamily (true);
    }
    else if (c == useGLRenderer)
    {
        if (applyRendererSetting != nullptr)
        {
            // The lambda holds its own copy of the hook instead of this object, so it stays valid
            // if the settings are deleted or the hook is replaced before it runs.
            auto apply = applyRendererSetting;
            callOnMessageThread ([apply] { apply(); });
        }
    }
    else if (c == testCrash)
    {
        // A real fault, so the crash handling is exercised exactly as in a crash.
        std::raise (SIGSEGV);
    }
    else if (c == saveLogsToFile)
    {
        if (auto* logger = CustomLogger::getInstance())
            logger->setFileLogging (saveLogsToFile->boolValue());
    }
    else if (c == uiRefreshRate)
    {
        if (applyUIRefreshRate != nullptr)
            applyUIRefreshRate (uiRefreshRate->intValue());
    }
    else if (c == alwaysOnTop)
    {
        if (applyAlwaysOnTop != nullptr)
            applyAlwaysOnTop (alwaysOnTop->boolValue());
    }
    else if (c == updateChannel)
    {
        // Loading stored settings changes the channel too, and must not start an update check.
        // Both flags are tested because a load can run on the whole container or on the startup
        // section alone. During construction the hook is still empty.
        if (! isCurrentlyLoadingData && ! startupCC.isCurrentlyLoadingData && runUpdateCheck != nullptr)
            runUpdateCheck();
    }
}

//==============================================================================
void GlobalSettings::fillLaunchArguments (const String& commandLine, const Array<CommandLineElement>& commands)
{
    auto addArgument = [this] (const String& name, const String& description, const String& value)
    {
        // The same command can appear twice on one command line; the unique name keeps the second
        // entry apart from the first.
        auto* p = new StringParameter (launchArgsCC.makeUniqueChildName (name), description, value);
        launchArgsCC.addControllable (p);
    };

    addArgument ("Command Line", "Full commandline", commandLine);

    for (auto& e : commands)
    {
        // A command "open" with the arguments a and b gives "open 1" and "open 2". A single
        // argument keeps the plain name "open", and a command without arguments is still listed,
        // with an empty value.
        if (e.args.size() > 1)
        {
            for (int i = 0; i < e.args.size(); ++i)
                addArgument (e.command + " " + String (i + 1), "Argument #" + String (i + 1) + " for this command", e.args[i]);
        }
        else
        {
            addArgument (e.command, "Argument for this command", e.args.isEmpty() ? String() : e.args[0]);
        }
    }

    // The values record a start that has already happened, so they are set to feedback only, in
    // one pass after all have been added.
    for (auto& c : launchArgsCC.getAllControllables())
        if (c != nullptr)
            c->setFeedbackOnly (true);
}

//==============================================================================
void GlobalSettings::applyFontFamily (bool clearGlyphCaches)
{
    // Read now and captured by value, so the lambda never touches this object, which may be gone
    // by the time it runs.
    const String name = fontFamily != nullptr ? fontFamily->getValueDataAsString() : String();

    callOnMessageThread ([name, clearGlyphCaches]
    {
        // With an unchanged name the call below drops nothing, so a plain reload has to clear the
        // cache itself.
        if (clearGlyphCaches)
            Typeface::clearTypefaceCache();

        // Only a different name drops the cached typeface (and clears the cache).
        LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypefaceName (name);

        // The count is asked for again on each turn because a look-and-feel callback may open or
        // close windows; the null test covers an index that no longer exists.
        for (int i = 0; i < Desktop::getInstance().getNumComponents(); ++i)
            if (auto* window = Desktop::getInstance().getComponent (i))
                notifyLookAndFeelRecursive (window);

        // The timer needs a running message loop. Without one, or once quitting has begun, its
        // callback might never come, so the layout is done at once. Otherwise the 50 ms let
        // messages already queued be handled first.
        auto* mm = MessageManager::getInstanceWithoutCreating();
        if (mm == nullptr || mm->hasStopMessageBeenSent())
            relayoutAll();
        else
            Timer::callAfterDelay (50, [] { relayoutAll(); });
    });
}

// Touches components, so it belongs on the message thread. The windows are collected first because
// a layout may close one, which would shift the indexes; a closed window becomes null and is
// passed over.
void GlobalSettings::relayoutAll()
{
    Array<Component::SafePointer<Component>> windows;
    for (int i = 0; i < Desktop::getInstance().getNumComponents(); ++i)
        windows.add (Desktop::getInstance().getComponent (i));

    for (auto& w : windows)
        if (w != nullptr)
            relayoutRecursive (w.getComponent());
}

// Static and without a captured pointer, so a delayed call that fires after the settings have been
// deleted finds no instance and does nothing.
void GlobalSettings::reloadFontRenderer()
{
    if (auto* gs = getInstanceWithoutCreating())
        gs->applyFontFamily (true);
}

// Returns at once; the countdown starts with this call. Call it when the interface has been
// created, because windows opened after the reload has run are not part of its layout pass.
void GlobalSettings::scheduleFontRendererReload()
{
    if (reloadFontRendererOnStartup == nullptr || ! reloadFontRendererOnStartup->boolValue())
        return;

    // The option allows 0, which is raised to 1 ms so that the reload still goes through the
    // timer; 250 stays 250.
    const int delay = fontReloadDelay != nullptr ? jmax (1, fontReloadDelay->intValue()) : 250;
    Timer::callAfterDelay (delay, [] { reloadFontRenderer(); });
}

// The mappings are kept as text until a mapping set exists. With no set yet, the text is left
// untouched and a later call can still apply it.
void GlobalSettings::restoreKeyMappings()
{
    auto* set = KeyMappingsContainer::getMappingSet();
    if (set == nullptr)
        return;

    // Text that does not parse yields null, and the current mappings then stay as they are.
    if (auto xml = XmlDocument::parse (keyMappingsXml))
        set->restoreFromXml (*xml);
}

} // namespace juce
