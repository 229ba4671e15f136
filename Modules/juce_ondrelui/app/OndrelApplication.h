#pragma once

namespace juce
{

/** The framework's application class. A program derives from it, passes its
    name and icon, and fills initialiseInternal, where it creates its engine
    and, as a rule, its main content component. */
class OndrelApplication : public JUCEApplication
{
public:
    OndrelApplication (const String& appName, const Image& appIcon = {});
    ~OndrelApplication() override;

    class MainWindow;

    const String getApplicationName() override { return appName; }
    const String getApplicationVersion() override { return JUCE_APPLICATION_VERSION_STRING; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;
    void anotherInstanceStarted (const String&) override {}

    /** Start-up hook: called first in initialise, before the command line is read. */
    virtual void initialiseInternal (const String& commandLine) = 0;
    virtual void afterSettingsLoaded() {}
    virtual void beforeDocumentLoad() {}
    virtual void reservedAppHook() {}

    static OndrelApplication* getOndrelApp() { return dynamic_cast<OndrelApplication*> (JUCEApplication::getInstance()); }

    /** False when started with "-headless" or when the desktop has no display. */
    bool useWindow = true;
    bool launchedAfterCrash = false;

    Image appIcon;
    std::unique_ptr<Component> mainComponent;
    std::unique_ptr<MainWindow> mainWindow;

    static bool desktopHasDisplay();

private:
    String appName;
    std::unique_ptr<class QuitSignalWatcher> quitSignalWatcher;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OndrelApplication)
};

/** The application's single top-level window. */
class OndrelApplication::MainWindow : public DocumentWindow
{
public:
    MainWindow (const String& title, Component* content, const Image& icon);
    void closeButtonPressed() override;
    void visibilityChanged() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};

} // namespace juce
