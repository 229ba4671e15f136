#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>
#include <cerrno>
#include <string>
#include <vector>

namespace lumivar::test
{

/** Runs a command-line tool (xdotool, xclip, import) and gives its trimmed
    output (its errors are dropped). Forked as juce::ChildProcess forks, but
    the child only redirects and runs the tool: one that allocates first (as
    ChildProcess's builds its argument list) can block for ever in a threaded,
    sanitized process on a lock another thread held at the fork. The pipe is
    closed on exec, so no other child keeps it open, and it is read until a
    deadline. */
inline juce::String runTool (const juce::StringArray& args, int timeoutMs = 10000)
{
    // Bounded by timeout(1) too: a tool can wait for ever (xclip for an
    // answer to a lost selection request).
    juce::StringArray bounded { "timeout", "-k", "1", juce::String (juce::jmax (1, timeoutMs / 1000)) };
    bounded.addArray (args);

    std::vector<std::string> store;
    for (auto& a : bounded)
        store.push_back (a.toStdString());
    std::vector<char*> argv;
    for (auto& a : store)
        argv.push_back (a.data());
    argv.push_back (nullptr);

    int fds[2];
    if (::pipe2 (fds, O_CLOEXEC) != 0)
        return {};
    const int devNull = ::open ("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        ::dup2 (fds[1], STDOUT_FILENO);
        if (devNull >= 0)
            ::dup2 (devNull, STDERR_FILENO);
        ::execvp (argv[0], argv.data());
        ::_exit (127);
    }
    ::close (fds[1]);
    if (devNull >= 0)
        ::close (devNull);
    if (pid < 0)
    {
        ::close (fds[0]);
        return {};
    }

    // To the pipe's end, or until the bound and the kill's grace have passed.
    juce::MemoryOutputStream out;
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs + 3000;
    for (;;)
    {
        const auto now = juce::Time::getMillisecondCounter();
        if (now >= deadline)
            break;
        pollfd ready { fds[0], POLLIN, 0 };
        const int n = ::poll (&ready, 1, (int) (deadline - now));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        char buffer[4096];
        const auto got = ::read (fds[0], buffer, sizeof (buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        out.write (buffer, (size_t) got);
    }
    ::close (fds[0]);
    if (::waitpid (pid, nullptr, WNOHANG) == 0)
    {
        ::kill (pid, SIGKILL);
        ::waitpid (pid, nullptr, 0);
    }
    return out.toString().trim();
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
