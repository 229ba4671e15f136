#pragma once

namespace juce
{

/** The application's icon in the system tray. A mouse-down on it is told to
    its listeners; it shows nothing when the image is invalid.

    It docks itself as the system tray protocol asks: its size hints and its
    XEmbed state are set before the tray host is asked to embed it, and it is
    shown only once the host holds it. (JUCE's own tray component asks first
    and maps its window at the root at once: the host read no size and
    embedded a sliver one pixel wide, or a window manager framed the window
    before the host could take it.) */
class OndrelApplication::TrayIcon : public Component,
                                    private Timer
{
public:
    class TrayIconListener
    {
    public:
        virtual ~TrayIconListener() = default;
        virtual void trayIconMouseDown (const MouseEvent& e) = 0;
    };

    explicit TrayIcon (const Image& icon);
    ~TrayIcon() override;

    /** The side of the square the icon asks its tray host for. */
    static constexpr int iconSize = 22;

    void addTrayIconListener (TrayIconListener* l)      { listeners.addIfNotAlreadyThere (l); }
    void removeTrayIconListener (TrayIconListener* l)   { listeners.removeAllInstancesOf (l); }

    void paint (Graphics& g) override;
    void mouseDown (const MouseEvent& e) override;

    /** True once the tray host holds the icon. */
    bool isEmbedded() const;

    /** True when a tray host owns this display's system-tray selection. Without
        one (a bare X server, Wayland) an icon would never be seen, and a window
        sent to the tray could not come back. */
    static bool isTrayHostPresent();

private:
    Image image;

    /** Shows the icon once the host has embedded it. */
    void timerCallback() override;

    Array<TrayIconListener*> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrayIcon)
};

} // namespace juce
