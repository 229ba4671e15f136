#pragma once

#include <juce_core/juce_core.h>

namespace lumivar::test
{

/** Sends the window (an id as xdotool gives it) the WM_DELETE_WINDOW message
    that its title bar's close button sends; false when no display answered. */
bool sendWindowCloseRequest (const juce::String& windowId);

} // namespace lumivar::test
