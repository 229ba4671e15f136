namespace juce
{

bool ondreluiTrayHostPresent();   // juce_ondrelui_trayhost.cpp: Xlib stays out of JUCE's units
bool ondreluiDockTrayIcon (void* windowHandle, int size);   // app/TrayIconX11.cpp
bool ondreluiTrayIconIsEmbedded (void* windowHandle);
void ondreluiKeepTrayIconSize (void* windowHandle, int size);

OndrelApplication::TrayIcon::TrayIcon (const Image& icon)
    : image (icon)
{
    // Names the icon's own window, apart from the main window's title.
    if (auto* app = JUCEApplicationBase::getInstance())
        setName (app->getApplicationName() + " tray icon");
    // A tray host sizes its icons itself; this is the size it starts from.
    setSize (iconSize, iconSize);
    if (! image.isValid())
        return;

    // Made on the desktop but not shown: the host shows it as it embeds it.
    addToDesktop (0);
    if (ondreluiDockTrayIcon (getWindowHandle(), iconSize))
        startTimer (50);
}

OndrelApplication::TrayIcon::~TrayIcon()
{
    stopTimer();
}

void OndrelApplication::TrayIcon::timerCallback()
{
    if (! isEmbedded())
        return;

    // JUCE writes size hints of its own (no minimum) as it places the window,
    // and the host reads them again at each change: ours are kept, or it
    // would shrink the icon to a sliver one pixel wide.
    ondreluiKeepTrayIconSize (getWindowHandle(), iconSize);
    if (! isVisible())
    {
        setVisible (true);
        repaint();
        startTimer (500);
    }
}

bool OndrelApplication::TrayIcon::isEmbedded() const
{
    return isOnDesktop() && ondreluiTrayIconIsEmbedded (getWindowHandle());
}

void OndrelApplication::TrayIcon::paint (Graphics& g)
{
    if (image.isValid())
        g.drawImage (image, getLocalBounds().toFloat(), RectanglePlacement::centred | RectanglePlacement::onlyReduceInSize);
}

void OndrelApplication::TrayIcon::mouseDown (const MouseEvent& e)
{
    // A listener may remove itself (or the icon) while told: walk a copy.
    const auto toTell = listeners;
    for (auto* l : toTell)
        if (listeners.contains (l))
            l->trayIconMouseDown (e);
}

bool OndrelApplication::TrayIcon::isTrayHostPresent()
{
    return ondreluiTrayHostPresent();
}

} // namespace juce
