#pragma once

namespace juce
{

/** The per-machine options of the application: one container that belongs to
    no project, stored in the preferences under "globalSettings". Code that
    acts on an option reads the parameter straight from the singleton. */
class GlobalSettings : public ControllableContainer
{
public:
    GlobalSettings();
    ~GlobalSettings() override;

    /** Null while being constructed and once deleted (never created again).
        Create it only after the main engine is set: the option texts and the
        update channel come from it. */
    LUMIVAR_DECLARE_SINGLETON (GlobalSettings)

    //==============================================================================
    ControllableContainer startupCC { "Startup and Update" };
    BoolParameter* launchOnStartup = nullptr;
    BoolParameter* launchMinimised = nullptr;
    BoolParameter* allowMultipleInstances = nullptr;
    BoolParameter* checkUpdatesOnStartup = nullptr;
    EnumParameter* updateChannel = nullptr;
    BoolParameter* updateHelpOnStartup = nullptr;
    BoolParameter* openLastDocumentOnStartup = nullptr;
    BoolParameter* openSpecificFileOnStartup = nullptr;
    FileParameter* fileToOpenOnStartup = nullptr;

    ControllableContainer interfaceCC { "Interface" };
    BoolParameter* closeToSystemTray = nullptr;
    EnumParameter* fontFamily = nullptr;
    IntParameter* fontSize = nullptr;
    BoolParameter* reloadFontRendererOnStartup = nullptr;
    IntParameter* fontReloadDelay = nullptr;
    Trigger* reloadFontRendererTrigger = nullptr;
    BoolParameter* enableTooltips = nullptr;
    EnumParameter* helpLanguage = nullptr;
    BoolParameter* useGLRenderer = nullptr;
    IntParameter* uiRefreshRate = nullptr;
    IntParameter* loggerRefreshRate = nullptr;
    BoolParameter* alwaysOnTop = nullptr;

    ControllableContainer saveLoadCC { "Save and Load" };
    BoolParameter* enableAutoSave = nullptr;
    BoolParameter* autoSaveCurrentFile = nullptr;
    BoolParameter* autoSaveOnChangeOnly = nullptr;
    BoolParameter* askToRestoreOnStartup = nullptr;
    IntParameter* autoSaveCount = nullptr;
    IntParameter* autoSaveTime = nullptr;
    BoolParameter* compressOnSave = nullptr;
    BoolParameter* logAutosave = nullptr;
    EnumParameter* actionOnCrash = nullptr;
    BoolParameter* autoSendCrashLog = nullptr;
    StringParameter* crashContactMail = nullptr;
    Trigger* testCrash = nullptr;
    BoolParameter* saveLogsToFile = nullptr;

    ControllableContainer editingCC { "Editing" };
    BoolParameter* askBeforeRemovingItems = nullptr;
    FloatParameter* altScaleFactor = nullptr;
    EnumParameter* defaultEasing = nullptr;

    std::unique_ptr<KeyMappingsContainer> keyMappingsContainer;
    ControllableContainer launchArgsCC { "Launch Arguments" };

    /** The key-mapping XML last loaded; applied by restoreKeyMappings. */
    String keyMappingsXml;

    /** The data of "Action On Crash". */
    enum CrashAction { REPORT = 0, KILL = 1, REOPEN = 2, RECOVER = 3 };

    //==============================================================================
    void loadJSONDataInternal (var data) override;
    void onDescendantControllableChanged (ControllableContainer* cc, Controllable* c) override;

    /** Shows the command line of this start in "Launch Arguments". */
    void fillLaunchArguments (const String& commandLine, const Array<CommandLineElement>& commands);

    void applyFontFamily (bool clearGlyphCaches);
    static void reloadFontRenderer();
    void scheduleFontRendererReload();
    void restoreKeyMappings();

    /** Runs by the update channel's change handling; the update check sets it. */
    std::function<void()> runUpdateCheck;
    /** Tells the main content to apply "Use OpenGL Renderer" again. */
    std::function<void()> applyRendererSetting;
    /** Applies "UI Refresh Rate" to the interface timers. */
    std::function<void (int rateHz)> applyUIRefreshRate;
    /** Applies "Always on top" to the main window. */
    std::function<void (bool onTop)> applyAlwaysOnTop;
    /** Loads the help again after a change of "Help language". */
    std::function<void()> reloadHelp;

    /** The name the autostart entry is written under (the application name). */
    static String getAutostartName();

private:
    void handleChange (Controllable* c);
    void updateLoadOptionsEnabling();
    static void relayoutAll();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlobalSettings)
};

} // namespace juce
