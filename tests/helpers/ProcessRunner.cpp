/*
 * Runs child programs for tests, by default in a private home, and collects their stdout and
 * stderr through one pipe. No thread reads in the background: the waiting and querying methods
 * call readAvailable, which moves what has arrived into output, so a long wait also keeps a
 * talkative child from blocking on a full pipe. Searches start from a mark, a character position
 * in output, which separates new text from old. The functions at the end wrap one runner for a
 * single run, and its destructor kills a child that outlasts the timeout.
 */
#include "helpers/ProcessRunner.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include "helpers/TempFolder.h"
#include "helpers/TestPaths.h"

extern char** environ;

namespace lumivar::test
{

ProcessRunner::~ProcessRunner()
{
    // The wait after the kill reaps the child, so it is gone before its home is removed below.
    if (pid > 0 && ! exited)
    {
        ::kill (pid, SIGKILL);
        int status = 0;
        ::waitpid (pid, &status, 0);
    }
    if (outFd >= 0)
        ::close (outFd);
    if (privateHome != juce::File())
        removeFolder (privateHome);
}

ScratchWithHome::ScratchWithHome (const juce::String& prefix)
    : folder (uniqueTempFolder (prefix))
{
    home().createDirectory();
}

// The error_code overload reports failure instead of throwing. A folder that does not exist counts
// as removed.
bool removeFolder (const juce::File& folder)
{
    std::error_code error;
    std::filesystem::remove_all (folder.getFullPathName().toStdString(), error);
    return ! error;
}

bool ProcessRunner::start (const juce::StringArray& args, const juce::StringArray& envChanges)
{
    int fds[2];
    if (::pipe (fds) != 0)
        return false;

    juce::StringArray env;
    for (char** e = environ; *e != nullptr; ++e)
        env.add (*e);

    // A child never sees the real user's home: its preferences, autostart entry and
    // single-instance socket stay private, so runs from several builds cannot meet.
    juce::StringArray changes;
    // Gives an empty string both for a name not listed and for "NAME="; homeGiven below is
    // therefore worked out separately.
    const auto given = [&envChanges] (const juce::String& name)
    {
        for (auto& c : envChanges)
            if (c.startsWith (name + "="))
                return c.fromFirstOccurrenceOf ("=", false, false);
        return juce::String();
    };
    // "HOME=" with no value counts as given too: no private home is made, and the child runs
    // without HOME.
    const bool homeGiven = std::any_of (envChanges.begin(), envChanges.end(),
                                        [] (const juce::String& c) { return c.startsWith ("HOME="); });
    if (homeGiven && juce::File::isAbsolutePath (given ("HOME")))
    {
        // A home of the test's own keeps the session's runtime and config
        // folders out too: with the caller's XDG_RUNTIME_DIR the child would
        // hand over to any console running in that session (a user's, or
        // another tree's test) and quit. Starts with one home still meet.
        const juce::File home (given ("HOME"));
        const auto runtime = home.getChildFile ("run");
        if (given ("XDG_RUNTIME_DIR").isEmpty() && runtime.createDirectory())
        {
            ::chmod (runtime.getFullPathName().toRawUTF8(), 0700);
            changes.add ("XDG_RUNTIME_DIR=" + runtime.getFullPathName());
        }
        if (given ("XDG_CONFIG_HOME").isEmpty())
            changes.add ("XDG_CONFIG_HOME=" + home.getChildFile (".config").getFullPathName());
    }
    else if (! homeGiven)
    {
        privateHome = juce::File::createTempFile ("lumivar-home");
        const auto runtime = privateHome.getChildFile ("run");
        if (privateHome.createDirectory() && runtime.createDirectory())
        {
            ::chmod (runtime.getFullPathName().toRawUTF8(), 0700);
            changes.add ("HOME=" + privateHome.getFullPathName());
            changes.add ("XDG_RUNTIME_DIR=" + runtime.getFullPathName());
            changes.add ("XDG_CONFIG_HOME=" + privateHome.getChildFile ("config").getFullPathName());
        }
    }
    // The caller's changes come last, so they replace the defaults above when both name the same
    // variable.
    changes.addArray (envChanges);

    for (auto& change : changes)
    {
        // The name keeps its "=", so "HOME=" cannot match a variable such as HOMEDIR. The loop
        // runs backwards because a removal shifts the entries after it.
        const auto name = change.upToFirstOccurrenceOf ("=", true, false);
        for (int i = env.size(); --i >= 0;)
            if (env[i].startsWith (name))
                env.remove (i);
        // A change with nothing after the "=" only removes: "LANG=" leaves the child without LANG.
        if (change.fromFirstOccurrenceOf ("=", false, false).isNotEmpty())
            env.add (change);
    }

    // The strings are all stored before pointers to them are taken, since a growing vector may
    // move them. Both pointer lists must end with a null.
    std::vector<std::string> argStore, envStore;
    for (auto& a : args) argStore.push_back (a.toStdString());
    for (auto& e : env) envStore.push_back (e.toStdString());
    std::vector<char*> argv, envp;
    for (auto& a : argStore) argv.push_back (a.data());
    for (auto& e : envStore) envp.push_back (e.data());
    argv.push_back (nullptr);
    envp.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    // Both output streams go to the write end, so their text lands in one string. The child then
    // closes the pipe's own two descriptors, which it no longer needs.
    posix_spawn_file_actions_adddup2 (&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2 (&actions, fds[1], 2);
    posix_spawn_file_actions_addclose (&actions, fds[0]);
    posix_spawn_file_actions_addclose (&actions, fds[1]);

    const int rc = ::posix_spawnp (&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy (&actions);
    ::close (fds[1]);

    if (rc != 0)
    {
        ::close (fds[0]);
        // A value above 0 means a child to the destructor and sendSignal, so a failed start must
        // not leave one here.
        pid = -1;
        return false;
    }

    // Non-blocking, because readAvailable reads until nothing is left; a blocking read would hang
    // there while the child is quiet.
    outFd = fds[0];
    ::fcntl (outFd, F_SETFL, O_NONBLOCK);
    return true;
}

void ProcessRunner::readAvailable (int waitMs)
{
    if (outFd < 0)
        return;

    // waitMs bounds only the wait for the first bytes; after that the loop takes what is there and
    // stops at the end of the pipe or when it is empty.
    pollfd p { outFd, POLLIN, 0 };
    if (::poll (&p, 1, waitMs) <= 0)
        return;

    char buffer[4096];
    for (;;)
    {
        const auto n = ::read (outFd, buffer, sizeof (buffer));
        if (n <= 0)
            break;
        output += juce::String::fromUTF8 (buffer, (int) n);
    }
}

bool ProcessRunner::waitForOutput (const juce::String& text, int timeoutMs)
{
    return waitForOutputAfter (0, text, timeoutMs);
}

int ProcessRunner::outputMark()
{
    // Reads first, so text the child has already written falls before the mark.
    readAvailable (0);
    return output.length();
}

bool ProcessRunner::waitForOutputAfter (int mark, const juce::String& text, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    // Searches the text collected so far before reading more, so a line that came in earlier, but
    // after the mark, is found at once.
    while (output.indexOf (mark, text) < 0)
    {
        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;
        readAvailable (20);
    }
    return true;
}

int ProcessRunner::countAfter (int mark, const juce::String& text)
{
    readAvailable (0);
    int n = 0;
    // Goes on behind each match, so matches do not overlap: "aa" is found twice in "aaaa", at 0
    // and 2.
    for (int i = output.indexOf (mark, text); i >= 0; i = output.indexOf (i + text.length(), text))
        ++n;
    return n;
}

bool ProcessRunner::repeatUntilLogged (const std::function<void()>& action, const juce::String& text, int attempts, int timeoutMs)
{
    // Taken once, before the first attempt, so a late answer to an earlier attempt still counts.
    const int mark = outputMark();
    for (int sent = 1; sent <= attempts; ++sent)
    {
        action();
        if (waitForOutputAfter (mark, text, timeoutMs))
        {
            // Waits for the answers to the earlier attempts as well, so they do not turn up in a
            // later check. If the second attempt succeeds, it waits for two matches; running out
            // of time here still gives true.
            const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
            while (countAfter (mark, text) < sent && juce::Time::getMillisecondCounter() < deadline)
                readAvailable (20);
            return true;
        }
    }
    return false;
}

bool ProcessRunner::sendSignal (int signalNumber)
{
    // Once the child has been reaped its pid may belong to another process, so exited blocks the
    // signal.
    return pid > 0 && ! exited && ::kill (pid, signalNumber) == 0;
}

// Gives -1 on a timeout and also when a signal ended the child; endedBySignal tells the two apart.
// Once the child has exited, further calls return the stored code.
int ProcessRunner::waitForExit (int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! exited)
    {
        int status = 0;
        const auto r = ::waitpid (pid, &status, WNOHANG);
        if (r == pid)
        {
            exited = true;
            endedBySignal = WIFSIGNALED (status);
            exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
            break;
        }
        if (juce::Time::getMillisecondCounter() >= deadline)
            return -1;
        readAvailable (20);
    }
    // Picks up what the child wrote between the last read and its exit.
    readAvailable (0);
    return exitCode;
}

juce::String ProcessRunner::getOutput()
{
    readAvailable (0);
    return output;
}

// Gives -1 if the program did not start, timed out or was ended by a signal. When it did not
// start, output is left as it was.
int runProgram (const juce::StringArray& args, int timeoutMs, juce::String* output)
{
    ProcessRunner tool;
    if (! tool.start (args))
        return -1;
    const int rc = tool.waitForExit (timeoutMs);
    if (output != nullptr)
        *output = tool.getOutput();
    return rc;
}

juce::String programOutput (const juce::StringArray& args, int timeoutMs)
{
    ProcessRunner tool;
    if (! tool.start (args))
        return "(not started)";
    tool.waitForExit (timeoutMs);
    return tool.getOutput();
}

int runTestDriver (const juce::StringArray& steps, const juce::File& home)
{
    juce::StringArray args { LUMIVAR_TEST_DRIVER_PATH };
    args.addArray (steps);
    ProcessRunner driver;
    // With HOME given, start keeps the runtime and config folders under it, so runs with the same
    // home share their state.
    if (! driver.start (args, { "HOME=" + home.getFullPathName() }))
        return -1;
    const int rc = driver.waitForExit (60000);
    // A timeout fails the test here as well, since it gives -1; a driver that could not be started
    // returns above without adding a failure.
    if (rc != 0)
        ADD_FAILURE() << args.joinIntoString (" ") << "\n" << driver.getOutput();
    return rc;
}

} // namespace lumivar::test
