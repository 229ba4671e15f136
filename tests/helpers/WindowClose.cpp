/*
 * Asks a window to close by sending it a client message over an X connection opened just for this
 * call.
 */
#include "helpers/WindowClose.h"

#include <X11/Xlib.h>

namespace lumivar::test
{

bool sendWindowCloseRequest (const juce::String& windowId)
{
    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return false;

    const auto window = (Window) windowId.getLargeIntValue();
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom (display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long) XInternAtom (display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;

    // With no event mask, X delivers this to the client that created the window; true doesn't mean
    // the window has closed.
    const bool sent = XSendEvent (display, window, False, NoEventMask, &event) != 0;
    XSync (display, False);
    XCloseDisplay (display);
    return sent;
}

} // namespace lumivar::test
