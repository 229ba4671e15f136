namespace juce
{

OndrelApplication::OndrelApplication (const String& name, const Image& icon)
    : appIcon (icon), appName (name)
{
}

OndrelApplication::~OndrelApplication() = default;

bool OndrelApplication::desktopHasDisplay()
{
    if (SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()
        && SystemStats::getEnvironmentVariable ("WAYLAND_DISPLAY", {}).isEmpty())
        return false;

    return Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

void OndrelApplication::initialise (const String& commandLine)
{
    initialiseInternal (commandLine);

    for (auto& e : parseCommandLine (commandLine))
    {
        if (e.command == "c")
            launchedAfterCrash = true;
        if (e.command == "headless")
            useWindow = false;
    }

    if (useWindow && ! desktopHasDisplay())
        useWindow = false;

    quitSignalWatcher = std::make_unique<QuitSignalWatcher> ([this] (int) { systemRequestedQuit(); });

    if (useWindow)
    {
        if (mainComponent == nullptr)
            mainComponent = std::make_unique<Component>();
        mainComponent->setSize (1200, 800);
        mainWindow = std::make_unique<MainWindow> (getApplicationName() + " " + getApplicationVersion(),
                                                   mainComponent.get(), appIcon);
    }

    Logger::writeToLog (getApplicationName() + "::" + getApplicationName() + " " + getApplicationVersion()
                        + " started" + (useWindow ? "" : " (headless)"));
}

void OndrelApplication::systemRequestedQuit()
{
    quit();
}

void OndrelApplication::shutdown()
{
    quitSignalWatcher.reset();
    mainWindow.reset();
    mainComponent.reset();
    Logger::writeToLog (getApplicationName() + "::Shut down");
}

OndrelApplication::MainWindow::MainWindow (const String& title, Component* content, const Image& icon)
    : DocumentWindow (title, Colours::black, DocumentWindow::allButtons)
{
    setUsingNativeTitleBar (true);
    if (icon.isValid())
        setIcon (icon);
    setContentNonOwned (content, true);
    setResizable (true, true);
    centreWithSize (getWidth(), getHeight());
    setVisible (true);
}

void OndrelApplication::MainWindow::closeButtonPressed()
{
    JUCEApplication::getInstance()->systemRequestedQuit();
}

void OndrelApplication::MainWindow::visibilityChanged()
{
    if (isShowing())
        grabKeyboardFocus();
}

} // namespace juce
