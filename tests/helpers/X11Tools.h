#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>
#include <sys/types.h>

namespace lumivar::test
{

/** Runs a command-line tool (xdotool, xclip, import) and gives its trimmed output. */
inline juce::String runTool (const juce::StringArray& args, int timeoutMs = 10000)
{
    // Bounded by timeout(1): reading the output waits for the tool's end, and
    // a tool can wait for ever (xclip for an answer to a lost selection request).
    juce::StringArray bounded { "timeout", "-k", "1", juce::String (juce::jmax (1, timeoutMs / 1000)) };
    bounded.addArray (args);

    juce::ChildProcess p;
    if (! p.start (bounded, juce::ChildProcess::wantStdOut))
        return {};
    const auto out = p.readAllProcessOutput();
    p.waitForProcessToFinish (timeoutMs + 2000);
    return out.trim();
}

/** Keys as the keyboard gives them (XTEST), to the window that has the focus:
    "ctrl+s", or several apart ("a b c"), which X delivers as one batch. */
inline void pressKeys (const juce::String& combo)
{
    runTool ({ "xdotool", "key", "--clearmodifiers", combo });
}

/** The window ids in what xdotool search printed: other tests' windows may
    vanish while it walks the tree, and it says so between the ids. */
inline juce::StringArray windowIdsIn (const juce::String& searchOutput)
{
    juce::StringArray ids;
    for (auto& line : juce::StringArray::fromLines (searchOutput))
        if (line.trim().isNotEmpty() && line.trim().containsOnly ("0123456789"))
            ids.add (line.trim());
    return ids;
}

/** The visible windows of a process on this display by xdotool, those whose name matches when one is given. */
inline juce::StringArray windowsOf (pid_t pid, const juce::String& nameRegex = {})
{
    juce::StringArray args { "xdotool", "search", "--onlyvisible", "--pid", juce::String ((int) pid) };
    if (nameRegex.isNotEmpty())
        args.addArray ({ "--all", "--name", nameRegex });   // both conditions, not either
    return windowIdsIn (runTool (args));
}

/** The visible windows whose name matches, whatever their process (JUCE's
    pop-up menus, "menu", carry none). */
inline juce::StringArray windowsNamed (const juce::String& nameRegex)
{
    return windowIdsIn (runTool ({ "xdotool", "search", "--onlyvisible", "--name", nameRegex }));
}

/** A window's place and size on the screen by xdotool; empty when it is gone. */
inline juce::Rectangle<int> windowGeometry (const juce::String& window)
{
    juce::StringPairArray values;
    for (auto& line : juce::StringArray::fromLines (runTool ({ "xdotool", "getwindowgeometry", "--shell", window })))
        values.set (line.upToFirstOccurrenceOf ("=", false, false), line.fromFirstOccurrenceOf ("=", false, false));
    return { values["X"].getIntValue(), values["Y"].getIntValue(), values["WIDTH"].getIntValue(), values["HEIGHT"].getIntValue() };
}

/** Whether X shows the window: the window manager has placed and mapped it. */
inline bool isViewable (const juce::String& window)
{
    return runTool ({ "xwininfo", "-id", window }).contains ("Map State: IsViewable");
}

} // namespace lumivar::test
