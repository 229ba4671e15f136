#pragma once

#include <juce_core/juce_core.h>

namespace juce
{

/** Marks a descriptor close-on-exec: programs the console starts (a script's
    "launchFile", a browser, the crash restart) must not inherit its sockets,
    which would keep ports taken and let them read or send on them. JUCE's
    sockets are made without the flag. */
struct CloseOnExec
{
    static void setOn (int fd);
    static void setOn (DatagramSocket& socket)     { setOn (socket.getRawSocketHandle()); }

    /** Every socket the process holds now: those JUCE made for itself (its
        message queue's pair) before the program could set the flag. */
    static void setOnOpenSockets();

    CloseOnExec() = delete;
};

} // namespace juce
