namespace juce
{

// The tray icon's side of the system tray and XEmbed protocols, on JUCE's own
// display connection (compiled in the unit that has Xlib).

namespace
{
    /** The size the host gives the icon, read as it embeds it and again at
        every change of the hints. JUCE writes hints of its own (a position and
        a size, no minimum) whenever it moves the window: a host reading those
        would shrink the icon to one pixel, so ours are written back. */
    void keepTrayIconSizeHints (::Display* display, ::Window window, int size)
    {
        XSizeHints current {};
        long supplied = 0;
        if (XGetWMNormalHints (display, window, &current, &supplied) != 0
            && (current.flags & PMinSize) != 0 && current.min_width == size && current.min_height == size)
            return;

        if (auto* hints = XAllocSizeHints())
        {
            hints->flags = PMinSize | PBaseSize;
            hints->min_width = hints->base_width = size;
            hints->min_height = hints->base_height = size;
            XSetWMNormalHints (display, window, hints);
            XFree (hints);
        }
    }

    ::Display* trayIconDisplay()
    {
        auto* windowSystem = XWindowSystem::getInstanceWithoutCreating();
        return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    }
}

void ondreluiKeepTrayIconSize (void* windowHandle, int size)
{
    ::Display* display = trayIconDisplay();
    if (display == nullptr || windowHandle == nullptr)
        return;

    XWindowSystemUtilities::ScopedXLock lock;
    keepTrayIconSizeHints (display, (::Window) (pointer_sized_uint) windowHandle, size);
    XFlush (display);
}

bool ondreluiDockTrayIcon (void* windowHandle, int size)
{
    ::Display* display = trayIconDisplay();
    if (display == nullptr || windowHandle == nullptr)
        return false;

    XWindowSystemUtilities::ScopedXLock lock;
    const auto window = (::Window) (pointer_sized_uint) windowHandle;

    // Set before the host is asked: it reads them as it embeds the icon.
    keepTrayIconSizeHints (display, window, size);

    // XEmbed version 0, mapped: the host maps the icon once it holds it. The
    // icon never maps itself at the root, where a window manager would frame
    // it before the host could take it.
    const long info[2] = { 0, 1 };
    const Atom xembedInfo = XInternAtom (display, "_XEMBED_INFO", False);
    XChangeProperty (display, window, xembedInfo, xembedInfo, 32, PropModeReplace, (const unsigned char*) info, 2);

    char name[64];
    std::snprintf (name, sizeof (name), "_NET_SYSTEM_TRAY_S%d", DefaultScreen (display));
    const ::Window host = XGetSelectionOwner (display, XInternAtom (display, name, False));
    if (host == None)
    {
        XFlush (display);
        return false;
    }

    XEvent request {};
    request.xclient.type = ClientMessage;
    request.xclient.window = host;
    request.xclient.message_type = XInternAtom (display, "_NET_SYSTEM_TRAY_OPCODE", False);
    request.xclient.format = 32;
    request.xclient.data.l[0] = CurrentTime;
    request.xclient.data.l[1] = 0;   // SYSTEM_TRAY_REQUEST_DOCK
    request.xclient.data.l[2] = (long) window;
    XSendEvent (display, host, False, NoEventMask, &request);
    XSync (display, False);
    return true;
}

bool ondreluiTrayIconIsEmbedded (void* windowHandle)
{
    ::Display* display = trayIconDisplay();
    if (display == nullptr || windowHandle == nullptr)
        return false;

    XWindowSystemUtilities::ScopedXLock lock;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, (::Window) (pointer_sized_uint) windowHandle, &root, &parent, &children, &count) == 0)
        return false;
    if (children != nullptr)
        XFree (children);
    return parent != 0 && parent != root;
}

} // namespace juce
