#pragma once

#include <juce_core/juce_core.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <random>

namespace lumivar::test
{
    /** A port free for UDP and TCP on every address, that no other test process holds.

        Tests run in parallel, and many bind or connect on ports the kernel picks. A port
        probed in the kernel's ephemeral range can be taken by anyone's next socket before
        the caller binds it (the console started by a test may take seconds). So the port
        comes from outside that range, where the kernel never picks, and a lock file held
        until this process ends keeps other test processes off it. */
    inline int freePort()
    {
        // The kernel's range, and a span of ports outside it: below it, else above it,
        // else (a range of nearly every port) the range itself, still locked.
        int low = 32768, high = 60999;
        {
            std::ifstream range ("/proc/sys/net/ipv4/ip_local_port_range");
            int first = 0, last = 0;
            if (range >> first >> last && first > 0 && last >= first)
                low = first, high = last;
        }
        int spanStart = 1024, span = 65535 - 1024 + 1;
        if (low - 1024 >= 1000)
            span = juce::jmin (12000, low - 1024), spanStart = low - span;
        else if (65535 - high >= 1000)
            span = juce::jmin (12000, 65535 - high), spanStart = high + 1;

        const juce::File dir ("/tmp/lumivar-test-ports");
        ::mkdir (dir.getFullPathName().toRawUTF8(), 01777);
        ::chmod (dir.getFullPathName().toRawUTF8(), 01777);   // past the umask, so every user can add locks

        std::random_device seed;
        const int start = (int) (seed() % (unsigned) span);

        for (int i = 0; i < span; ++i)
        {
            const int port = spanStart + (start + i) % span;
            const auto lockPath = dir.getChildFile ("port-" + juce::String (port) + ".lock").getFullPathName();
            const int fd = ::open (lockPath.toRawUTF8(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
            if (fd < 0)
                continue;
            if (::flock (fd, LOCK_EX | LOCK_NB) != 0)
            {
                ::close (fd);
                continue;
            }

            juce::DatagramSocket udp;
            juce::StreamingSocket tcp;
            if (udp.bindToPort (port) && tcp.createListener (port))
                return port;   // fd stays open: the lock lasts as long as this process

            ::close (fd);
        }
        return 0;
    }
}
