#include <cstdlib>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <vector>
#include <unistd.h>

namespace juce
{

namespace
{
    const char* const processesLogSource = ScriptUtil::logSource;

    /** Programs started for scripts. A finished one is reaped when the next
        starts, so none lingers as a zombie. */
    struct ScriptUtilLaunchedPrograms
    {
        bool start (const StringArray& words)
        {
            const ScopedLock sl (lock);
            for (int i = programs.size(); --i >= 0;)
                if (! programs.getUnchecked (i)->isRunning())
                    programs.remove (i);

            auto p = std::make_unique<ChildProcess>();
            if (! p->start (words, 0))
                return false;
            programs.add (p.release());
            forgetAtExit();
            return true;
        }

        /** The programs keep running; only our handles go, before JUCE's leak
            check of them (which was made with the first of them, after this list). */
        static void forgetAtExit();

        CriticalSection lock;
        OwnedArray<ChildProcess> programs;
    };

    ScriptUtilLaunchedPrograms& scriptUtilLaunchedPrograms()
    {
        static ScriptUtilLaunchedPrograms programs;
        return programs;
    }

    void ScriptUtilLaunchedPrograms::forgetAtExit()
    {
        static const bool registered = std::atexit ([]
        {
            auto& launched = scriptUtilLaunchedPrograms();
            const ScopedLock sl (launched.lock);
            launched.programs.clear();
        }) == 0;
        ignoreUnused (registered);
    }

    String scriptUtilProcFileText (int pid, const char* entry)
    {
        // /proc files report a size of 0: read them as streams.
        FileInputStream in (File ("/proc/" + String (pid) + "/" + entry));
        return in.failedToOpen() ? String() : in.readEntireStreamAsString();
    }

    /** The executable's name as the process was started: argv[0], whose
        bytes end at the first zero, after its last "/". */
    String scriptUtilProcessExecutableName (int pid)
    {
        FileInputStream in (File ("/proc/" + String (pid) + "/cmdline"));
        MemoryBlock bytes;
        if (in.failedToOpen())
            return {};
        in.readIntoMemoryBlock (bytes);
        const auto* start = static_cast<const char*> (bytes.getData());
        const auto* end = start + bytes.getSize();
        const auto* zero = std::find (start, end, '\0');
        return String::fromUTF8 (start, (int) (zero - start)).fromLastOccurrenceOf ("/", false, false);
    }

    /** Gone, or a zombie waiting for its parent: it runs no more. */
    bool scriptUtilProcessHasEnded (int pid)
    {
        const String stat = scriptUtilProcFileText (pid, "stat");
        if (stat.isEmpty())
            return true;
        const auto state = stat.fromLastOccurrenceOf (")", false, false).trimStart()[0];
        return state == 'Z' || state == 'X';
    }
}

bool ScriptUtilProcesses::openWithDesktop (const String& target)
{
    return scriptUtilLaunchedPrograms().start ({ "xdg-open", target });
}

StringArray ScriptUtilProcesses::splitParameters (const String& parameters)
{
    StringArray words;
    String word;
    bool inWord = false;
    juce_wchar quote = 0;

    for (auto p = parameters.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (quote != 0)
        {
            if (c == quote)
                quote = 0;
            else
                word << String::charToString (c);
        }
        else if (c == '"' || c == '\'')
        {
            quote = c;
            inWord = true;
        }
        else if (CharacterFunctions::isWhitespace (c))
        {
            if (inWord)
                words.add (word);
            word.clear();
            inWord = false;
        }
        else
        {
            word << String::charToString (c);
            inWord = true;
        }
    }
    if (inWord)
        words.add (word);
    return words;
}

var ScriptUtilProcesses::launchFile (const var::NativeFunctionArgs& a)
{
    const File f (ScriptUtilFiles::getPathFromArgs (a));
    if (f == File() || ! f.existsAsFile())
        return false;
    return launch (f, a.numArguments > 1 ? a.arguments[1].toString() : String());
}

bool ScriptUtilProcesses::launch (const File& f, const String& parameters)
{
    const String path = f.getFullPathName();
    if (access (path.toRawUTF8(), X_OK) == 0)
    {
        StringArray words { path };
        words.addArray (splitParameters (parameters));
        return scriptUtilLaunchedPrograms().start (words);
    }
    return openWithDesktop (path);
}

//==============================================================================
Array<int> ScriptUtilProcesses::findProcessesNamed (const String& name)
{
    Array<int> found;
    if (name.isEmpty() || name.containsChar ('/'))
        return found;

    const int self = (int) getpid();
    const String shortName = name.substring (0, 15);

    for (const auto& entry : RangedDirectoryIterator (File ("/proc"), false, "*", File::findDirectories))
    {
        const String id = entry.getFile().getFileName();
        if (! id.containsOnly ("0123456789"))
            continue;
        const int pid = id.getIntValue();
        if (pid == self || scriptUtilProcessHasEnded (pid))
            continue;

        if (scriptUtilProcFileText (pid, "comm").trimCharactersAtEnd ("\n") != shortName)
            continue;

        if (name.length() > 15)
        {
            // "comm" is cut at 15 characters: the executable's own name decides.
            if (scriptUtilProcessExecutableName (pid) != name)
                continue;
        }
        found.add (pid);
    }
    return found;
}

bool ScriptUtilProcesses::killProcessesNamed (const String& name, bool force)
{
    const auto pids = findProcessesNamed (name);
    if (pids.isEmpty())
        return false;

    bool allSignalled = true;
    for (auto pid : pids)
        if (kill ((pid_t) pid, force ? SIGKILL : SIGTERM) != 0)
            allSignalled = false;

    // The attempt is waited for, as a command that ends them would be: each
    // process's end wakes the wait (its pidfd turns readable), within a bound.
    std::vector<pollfd> running;
    for (auto pid : pids)
        if (const int fd = (int) ::syscall (SYS_pidfd_open, (pid_t) pid, 0); fd >= 0)
            running.push_back ({ fd, POLLIN, 0 });

    bool allEnded = true;
    const auto deadline = Time::getMillisecondCounter() + 5000;
    while (! running.empty())
    {
        const int left = (int) (deadline - Time::getMillisecondCounter());
        const int ready = left > 0 ? ::poll (running.data(), (nfds_t) running.size(), left) : 0;
        if (ready == 0 || (ready < 0 && errno != EINTR))
        {
            allEnded = false;
            break;
        }
        for (auto i = running.size(); i-- > 0;)
            if (running[i].revents != 0)
            {
                ::close (running[i].fd);
                running.erase (running.begin() + (long) i);
            }
    }
    for (auto& p : running)
        ::close (p.fd);
    return allEnded && allSignalled;
}

var ScriptUtilProcesses::killApp (const var::NativeFunctionArgs& a)
{
    if (a.numArguments < 1)
        return false;

    const String name = a.arguments[0].toString();
    const bool force = a.numArguments > 1 && (bool) a.arguments[1];
    if (! killProcessesNamed (name, force))
        NLOGWARNING (processesLogSource, "Problem killing app " << name);
    return {};
}

} // namespace juce
