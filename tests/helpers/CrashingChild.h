#pragma once

#include <juce_core/juce_core.h>

#include <csignal>
#include <functional>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lumivar::test
{
    /** How a child of runInChild ended. */
    struct ChildEnd
    {
        bool finished = false, signalled = false;
        int signal = 0, exitCode = -1;
    };

    /** A crash can only be watched from outside: body runs in a forked child
        (without a core file) that is meant to crash; the parent waits for it,
        killing it after timeoutMs, and tells how it ended. */
    inline ChildEnd runInChild (const std::function<void()>& body, int timeoutMs = 20000)
    {
        const pid_t pid = ::fork();
        if (pid == 0)
        {
            const rlimit noCore { 0, 0 };
            ::setrlimit (RLIMIT_CORE, &noCore);
            body();
            ::_exit (99); // the body was meant to crash
        }

        ChildEnd end;
        if (pid < 0)
            return end;

        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        int status = 0;
        while (::waitpid (pid, &status, WNOHANG) == 0)
        {
            if (juce::Time::getMillisecondCounter() > deadline)
            {
                ::kill (pid, SIGKILL);
                ::waitpid (pid, &status, 0);
                return end;
            }
            juce::Thread::sleep (5);
        }

        end.finished = true;
        end.signalled = WIFSIGNALED (status);
        end.signal = end.signalled ? WTERMSIG (status) : 0;
        end.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
        return end;
    }

    /** A real segmentation fault. */
    inline void writeToProtectedPage()
    {
        void* page = ::mmap (nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        *static_cast<volatile int*> (page) = 1;
    }
}
