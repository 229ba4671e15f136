#pragma once

namespace juce
{

/** The "util" functions that start and end programs. No text of a script
    ever reaches a shell: programs get their parameters as separate words,
    documents and addresses go to the desktop's opener as one argument, and
    programs are ended by signals to the processes of exactly that name. */
class ScriptUtilProcesses
{
public:
    static var launchFile (const var::NativeFunctionArgs& a);
    static var killApp (const var::NativeFunctionArgs& a);

    /** Hands the path or address to "xdg-open" as one argument; true when
        the opener started. */
    static bool openWithDesktop (const String& target);
    /** Runs an executable file with its parameters as words (never through a
        shell), or opens any other file with the desktop's program for it. */
    static bool launch (const File& f, const String& parameters);

    /** The words of a parameter text: split at blanks, a quoted part ("a b"
        or 'a b') kept whole without its quotes. */
    static StringArray splitParameters (const String& parameters);

    /** Ids of the running processes whose name is exactly this one: the
        kernel's 15-character "comm", and for longer names the executable's
        name in "cmdline". Never this process. */
    static Array<int> findProcessesNamed (const String& name);

    /** Ends the processes of that name (SIGKILL when forced, else SIGTERM)
        and waits, bounded, for them to be gone. False when none ran, one
        could not be signalled or one is still there. */
    static bool killProcessesNamed (const String& name, bool force);

private:
    ScriptUtilProcesses() = delete;
};

} // namespace juce
