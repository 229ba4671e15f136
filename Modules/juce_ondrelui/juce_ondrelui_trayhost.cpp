// Compiled on its own: Xlib's macros (None, Bool, Status ...) must not reach
// JUCE's or the framework's headers.
#include <X11/Xlib.h>
#include <cstdio>

namespace juce
{

bool ondreluiTrayHostPresent()
{
    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return false;

    char name[64];
    std::snprintf (name, sizeof (name), "_NET_SYSTEM_TRAY_S%d", DefaultScreen (display));
    const Atom selection = XInternAtom (display, name, False);
    const bool owned = XGetSelectionOwner (display, selection) != 0;
    XCloseDisplay (display);
    return owned;
}

} // namespace juce
