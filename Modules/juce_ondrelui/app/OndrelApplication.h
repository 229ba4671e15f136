#pragma once

namespace juce
{

/** The framework's application class. A program derives from it, passes its
    name and icon, and fills initialiseInternal, where it creates its engine
    and, as a rule, its main content component. */
class OndrelApplication : public JUCEApplication,
                          public Engine::AsyncListener,
                          public AppUpdater::AsyncUpdateListener
{
public:
    OndrelApplication (const String& appName, const Image& appIcon = {});
    ~OndrelApplication() override;

    class MainWindow;
    class TrayIcon;

    //==============================================================================
    /** Shown and saved as a child of the global settings. */
    ControllableContainer otherSettings { "Other Settings" };
    ApplicationCommandManager commandManager;
    std::unique_ptr<PreferencesFile> preferences;
    /** Set by initialiseInternal. */
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Component> mainComponent;

    /** False when started with "-headless" or when the desktop has no display. */
    bool useWindow = true;
    Image appIcon;
    bool launchedAfterCrash = false;
    std::unique_ptr<MainWindow> mainWindow;

    //==============================================================================
    const String getApplicationName() override      { return appName; }
    const String getApplicationVersion() override   { return JUCE_APPLICATION_VERSION_STRING; }

    /** True after a crash restart ("-c "), else the stored "Allow Multiple Instances". */
    bool moreThanOneInstanceAllowed() override;

    /** Hands this start to a running instance (JUCE does not carry the command
        line on Linux) before any start-up work; ends here when that worked. */
    bool initialiseApp() override;

    void initialise (const String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;
    void anotherInstanceStarted (const String& commandLine) override;

    //==============================================================================
    /** Start-up hook: called first in initialise, before the command line is
        read. It must set engine. */
    virtual void initialiseInternal (const String& commandLine) = 0;
    virtual void afterSettingsLoaded() {}
    virtual void beforeDocumentLoad() {}
    /** Called by the crash handling, in signal context: async-signal-safe code only. */
    virtual void reservedAppHook() {}
    virtual void askResetPreferences();
    virtual void saveWindowState();
    virtual void updateAppTitle();

    void newMessage (const Engine::EngineEvent& e) override;
    /** Download notices of the update check. */
    void newMessage (const AppUpdateEvent& e) override;

    //==============================================================================
    static OndrelApplication* getOndrelApp()    { return dynamic_cast<OndrelApplication*> (JUCEApplication::getInstance()); }
    /** The preferences file; null before the application exists and after it ends. */
    static PreferencesFile* getPreferences();
    static MainWindow* getMainWindow();
    static String getAppVersion();
    static ApplicationCommandManager* getCommandManager();

    /** The preferences file options of an application of that name. */
    static PropertiesFile::Options makePreferencesOptions (const String& name);

    /** A preferences file that cannot be read (not XML, or a "globalSettings"
        value the JSON reader refuses) is renamed with a ".damaged" suffix so
        the program starts with defaults and the file stays for inspection.
        Gives the line to log, empty when the file is sound or absent. */
    static String setAsideDamagedPreferences (const File& preferencesFile);

    /** The single-instance decision from the command line and the stored
        "globalSettings" text. */
    static bool allowsMultipleInstances (const String& commandLine, const String& storedGlobalSettings);

    /** What the command line asks of the start-up. */
    struct StartupFlags
    {
        bool resetPreferences = false, afterCrash = false, headless = false, forceGL = false, forceNoGL = false;
    };
    static StartupFlags readStartupFlags (const Array<CommandLineElement>& commands);

    static bool desktopHasDisplay();

    /** The folder the single-instance socket lives in; empty for the default. */
    File instanceRuntimeFolder;

private:
    /** Quits once the project may go: saved, nothing to save, or discarded. */
    void quitAfterSaveCheck();
    /** Cancels every modal component (dialogs, file choosers, menus), lets
        the loop end them and tell their callbacks, then runs next. Nothing
        modal may outlive the loop: the modal manager deleted at shutdown
        would free what the components' owners free too. */
    static void closeModalComponentsThen (std::function<void()> next, int rounds = 8);
    void openStartupDocument (bool openedFromCommandLine);
    void bringWindowForward();

    String appName;
    std::unique_ptr<QuitSignalWatcher> quitSignalWatcher;
    std::unique_ptr<InstanceChannel> instanceChannel;
    class ConsoleEcho;
    std::unique_ptr<ConsoleEcho> consoleEcho;
    String preferencesNotice;   // logged once the logger exists
    bool initialised = false, quitRequested = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OndrelApplication)
};

} // namespace juce

#include "TrayIcon.h"

namespace juce
{

class OndrelMainContentComponent;

/** The application's single top-level window. With "Close to system tray" it
    can leave the desktop for a tray icon. */
class OndrelApplication::MainWindow : public DocumentWindow,
                                      public OndrelApplication::TrayIcon::TrayIconListener
{
public:
    /** At the stored bounds (at least (100, 100), 1200 x 800), with the main
        content's menu bar; then the content sets up its panels. */
    MainWindow (const String& title, Component* content, const Image& icon);
    ~MainWindow() override;
    void closeButtonPressed() override;
    void visibilityChanged() override;

    /** True creates a new tray icon (replacing any previous one); false takes
        the icon off the desktop. */
    void setTrayIconVisible (bool visible);
    /** Off the desktop with only the tray icon left; minimised instead when no
        tray host could show the icon. */
    virtual void minimiseToTray();
    virtual void restoreFromTray();
    virtual void showTrayMenu();
    /** Items a derived window adds above "Exit", and their results. */
    virtual void addTrayMenuItems (PopupMenu&) {}
    virtual void handleTrayMenuResult (int) {}

    bool isInTray() const   { return trayIcon != nullptr && trayIcon->isOnDesktop() && ! isOnDesktop(); }
    TrayIcon* getTrayIcon() const   { return trayIcon.get(); }

    void trayIconMouseDown (const MouseEvent& e) override;

private:
    OndrelMainContentComponent* mainContent = nullptr;
    Image icon;
    std::unique_ptr<TrayIcon> trayIcon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};

} // namespace juce
