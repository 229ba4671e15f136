#pragma once

#include <juce_core/juce_core.h>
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

/** The visible windows of a process on this display by xdotool, those whose name matches when one is given. */
inline juce::StringArray windowsOf (pid_t pid, const juce::String& nameRegex = {})
{
    juce::StringArray args { "xdotool", "search", "--onlyvisible", "--pid", juce::String ((int) pid) };
    if (nameRegex.isNotEmpty())
        args.addArray ({ "--all", "--name", nameRegex });   // both conditions, not either

    // Only window ids: other tests' windows may vanish while xdotool walks the tree.
    juce::StringArray ids;
    for (auto& line : juce::StringArray::fromLines (runTool (args)))
        if (line.trim().isNotEmpty() && line.trim().containsOnly ("0123456789"))
            ids.add (line.trim());
    return ids;
}

} // namespace lumivar::test
