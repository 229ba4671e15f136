#pragma once

namespace juce
{

/** The application's icon in the system tray. A mouse-down on it is told to
    its listeners; it shows nothing when the image is invalid. */
class OndrelApplication::TrayIcon : public SystemTrayIconComponent
{
public:
    class TrayIconListener
    {
    public:
        virtual ~TrayIconListener() = default;
        virtual void trayIconMouseDown (const MouseEvent& e) = 0;
    };

    explicit TrayIcon (const Image& icon);

    void addTrayIconListener (TrayIconListener* l)      { listeners.addIfNotAlreadyThere (l); }
    void removeTrayIconListener (TrayIconListener* l)   { listeners.removeAllInstancesOf (l); }

    void mouseDown (const MouseEvent& e) override;

    /** True when a tray host owns this display's system-tray selection. Without
        one (a bare X server, Wayland) an icon would never be seen, and a window
        sent to the tray could not come back. */
    static bool isTrayHostPresent();

private:
    Array<TrayIconListener*> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrayIcon)
};

} // namespace juce
