namespace juce
{

bool ondreluiTrayHostPresent();   // juce_ondrelui_trayhost.cpp: Xlib stays out of JUCE's units

OndrelApplication::TrayIcon::TrayIcon (const Image& icon)
{
    // Names the icon's own window, apart from the main window's title.
    if (auto* app = JUCEApplicationBase::getInstance())
        setName (app->getApplicationName() + " tray icon");
    // A tray host sizes its icons itself; this is the size it starts from.
    setSize (22, 22);
    if (icon.isValid())
        setIconImage (icon, icon);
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
