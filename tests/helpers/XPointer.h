#pragma once

#include "helpers/MessageLoop.h"
#include "helpers/X11Tools.h"
#include <juce_graphics/juce_graphics.h>

namespace lumivar::test
{

/** The X server's pointer, moved and pressed by xdotool as an operator's
    mouse: each step is handled by the message loop before the next. */
inline void movePointer (juce::Point<int> screen)
{
    runTool ({ "xdotool", "mousemove", juce::String (screen.x), juce::String (screen.y) });
}

/** Moves the pointer there and waits until the message loop sees it over the
    component (or one inside it), or, with `over` false, over another one. A
    barrier for what was sent before: X keeps the order of the events, so
    those were handled by then, as long as the pointer was seen elsewhere
    before them. */
inline bool movePointerUntilSeen (juce::Point<int> screen, juce::Component& target, bool over = true)
{
    movePointer (screen);
    return pumpUntil ([&]
    {
        auto* under = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
        return under != nullptr && (under == &target || target.isParentOf (under)) == over;
    });
}

/** A press at `from`, moves in steps (each handled before the next), the release at `to`. */
inline void dragPointer (juce::Point<int> from, juce::Point<int> to)
{
    movePointer (from);
    pumpMessagesFor (30);
    runTool ({ "xdotool", "mousedown", "1" });
    for (int step = 1; step <= 12; ++step)
    {
        movePointer (from + (to - from) * step / 12);
        pumpMessagesFor (30);
    }
    runTool ({ "xdotool", "mouseup", "1" });
}

/** One click of the left button at `screen` (two for a double-click), after
    the move there has been handled; `keys` (xdotool's names, "ctrl+shift")
    are held during the click. */
inline void clickPointer (juce::Point<int> screen, int clicks = 1, const juce::String& keys = {})
{
    movePointer (screen);
    pumpMessagesFor (50);
    juce::StringArray args { "xdotool" };
    if (keys.isNotEmpty())
        args.addArray ({ "keydown", keys });
    args.addArray ({ "click", "--repeat", juce::String (clicks), "--delay", "80", "1" });
    if (keys.isNotEmpty())
        args.addArray ({ "keyup", keys });
    runTool (args);
}

} // namespace lumivar::test
