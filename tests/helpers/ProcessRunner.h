#pragma once

#include <juce_core/juce_core.h>
#include <functional>
#include <sys/types.h>

namespace lumivar::test
{

/** Runs a program as a child process with its output captured, so tests can
    drive the real console: wait for a log line, send it a signal, read its
    exit code. Every wait is bounded. */
class ProcessRunner
{
public:
    ProcessRunner() = default;
    ~ProcessRunner();

    /** Starts the program (args[0], found in PATH unless it holds a slash); env entries are "NAME=value" and replace or add to
        the current environment; "NAME=" alone removes the variable. Unless the
        entries set HOME, the child gets a private temporary home and runtime folder. */
    bool start (const juce::StringArray& args, const juce::StringArray& envChanges = {});

    /** Waits until the captured output contains the text. */
    bool waitForOutput (const juce::String& text, int timeoutMs);

    /** Where the captured output ends now. A wait for the outcome of an action
        takes the mark before the action, so that a line printed earlier is no
        proof of it. */
    int outputMark();

    /** Waits until the output after the mark contains the text. */
    bool waitForOutputAfter (int mark, const juce::String& text, int timeoutMs);

    /** How often the text occurs in the output after the mark. */
    int countAfter (int mark, const juce::String& text);

    /** Runs the action (a key a busy program can lose) until the output holds
        the text after a mark taken before it, at most attempts times, each
        waited for timeoutMs. An attempt taken for lost may only have been
        late: once one is logged, the lines of the others are waited for too
        (within timeoutMs), so that none lands after the caller's next step. */
    bool repeatUntilLogged (const std::function<void()>& action, const juce::String& text, int attempts, int timeoutMs);

    bool sendSignal (int signalNumber);

    /** Waits for the process to end; returns its exit code, or -1 on timeout
        or when it ended from a signal. */
    int waitForExit (int timeoutMs);

    bool exitedFromSignal() const noexcept { return endedBySignal; }
    juce::String getOutput();
    pid_t getPid() const noexcept { return pid; }

private:
    void readAvailable (int waitMs);

    pid_t pid = -1;
    int outFd = -1;
    juce::String output;
    juce::File privateHome;
    bool exited = false, endedBySignal = false;
    int exitCode = -1;
};

/** Deletes a folder a program ran in, whatever it holds. A program that
    crashed leaves its instance socket behind, which juce::File takes for a
    folder (S_IFSOCK shares S_IFDIR's bit) and so can never delete. */
bool removeFolder (const juce::File& folder);

/** A folder of one test with a "home" in it, for the programs the test runs;
    removed with everything in it at the end. */
struct ScratchWithHome
{
    explicit ScratchWithHome (const juce::String& prefix);
    ~ScratchWithHome()                                  { removeFolder (folder); }
    juce::File home() const                             { return folder.getChildFile ("home"); }
    juce::File file (const juce::String& name) const    { return folder.getChildFile (name); }

    const juce::File folder;
};

/** Runs a short program to its end (args[0] found in PATH): its exit code, or
    -1 when it did not start or outlived timeoutMs; output, when given, gets
    what it printed (output and errors). Tests start programs through here
    rather than juce::ChildProcess: a child that ChildProcess forks allocates
    before it runs the program, and in a threaded, sanitized process it can
    block there on a lock another thread held, never letting its pipe go. */
int runProgram (const juce::StringArray& args, int timeoutMs, juce::String* output = nullptr);

/** What the program printed by its end (bounded by timeoutMs); "(not started)"
    when it could not start. */
juce::String programOutput (const juce::StringArray& args, int timeoutMs = 30000);

/** Runs the test driver with the steps and HOME set to home; its exit code
    (-1 when it did not start). A non-zero exit is a test failure carrying
    the driver's output. */
int runTestDriver (const juce::StringArray& steps, const juce::File& home);

} // namespace lumivar::test
