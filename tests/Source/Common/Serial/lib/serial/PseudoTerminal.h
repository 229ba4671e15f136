#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace lumivar::test
{

/** A pseudo-terminal whose slave side stands in for a serial port; the test
    talks to the "device" through the master side. */
class PseudoTerminal
{
public:
    PseudoTerminal()
    {
        master = ::posix_openpt (O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (master >= 0 && ::grantpt (master) == 0 && ::unlockpt (master) == 0)
            if (auto* name = ::ptsname (master))
                slavePath = name;

        // Held from the start, so the test can still look at the line after
        // the port under test has opened it for itself alone.
        if (slavePath.isNotEmpty())
            observer = ::open (slavePath.toRawUTF8(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    }

    ~PseudoTerminal()
    {
        closeMaster();
        if (observer >= 0)
            ::close (observer);
    }

    /** A descriptor of the slave side, for inspecting its settings. */
    int getObserver() const { return observer; }

    bool isValid() const { return master >= 0 && observer >= 0; }
    const juce::String& getSlavePath() const { return slavePath; }

    void closeMaster()
    {
        if (master >= 0)
            ::close (master);
        master = -1;
    }

    bool writeMaster (const std::string& bytes)
    {
        size_t done = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (5);
        while (done < bytes.size() && std::chrono::steady_clock::now() < deadline)
        {
            const auto n = ::write (master, bytes.data() + done, bytes.size() - done);
            if (n > 0)
                done += (size_t) n;
            else if (n < 0 && errno != EAGAIN && errno != EINTR)
                return false;
            else
                waitMaster (POLLOUT, 10);
        }
        return done == bytes.size();
    }

    /** Reads until the count has come or the time is up. */
    std::string readMaster (size_t count, int timeoutMs = 2000)
    {
        std::string got;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
        char buffer[4096];
        while (got.size() < count && std::chrono::steady_clock::now() < deadline)
        {
            const auto n = ::read (master, buffer, std::min (sizeof (buffer), count - got.size()));
            if (n > 0)
                got.append (buffer, (size_t) n);
            else
                waitMaster (POLLIN, 10);
        }
        return got;
    }

private:
    void waitMaster (short event, int ms)
    {
        pollfd p { master, event, 0 };
        ::poll (&p, 1, ms);
    }

    int master = -1, observer = -1;
    juce::String slavePath;
};

} // namespace lumivar::test
