#pragma once

namespace juce
{

/** The gate of every window or dialog that a command can open: a key, a
    mapping, a button, a message from the network. Only a program that shows
    its main window on a display opens one; headless (or without a display,
    where JUCE has nowhere to place a window) the request is logged with what
    it would have shown and the caller does nothing else. The first request
    of each kind is logged in full, later ones of that kind are counted, the
    count logged at most once a second. Any thread. */
class WindowRequests
{
public:
    /** True when a window may open now. Otherwise logs, under logSource,
        what would have been shown ("the cue load window of cuelist 3") and
        is false. kind groups the requests that are counted together; the
        text of what by default. */
    static bool mayOpen (const String& logSource, const String& what, const String& kind = {});

    /** Whether the program shows its main window on a display: the panel
        manager's test of the main window (tests set their own), else the
        application's, and a display to show it on. */
    static bool canShowWindows();

private:
    WindowRequests() = delete;
};

} // namespace juce
