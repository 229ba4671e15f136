// Compiled on its own: Xlib's macros (None, Bool, Status, KeyPress ...) must
// not reach JUCE's or the framework's headers. JUCE declares its X window
// system, which holds the display connection, only after the X headers.
#include "juce_ondrelui.h"
#include "app/QueuedXEventsDispatcher.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/Xatom.h>
#include <cstdio>
#undef SIZEOF
#undef KeyPress
#include <juce_gui_basics/native/x11/juce_linux_XWindowSystem.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include "app/QueuedXEventsDispatcher.cpp"
#include "app/TrayIconX11.cpp"
