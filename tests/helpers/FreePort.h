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
        comes from below that range, where the kernel never picks, and a lock file held
        until this process ends keeps other test processes off it. */
    inline int freePort()
    {
        int low = 32768;
        {
            std::ifstream range ("/proc/sys/net/ipv4/ip_local_port_range");
            int first = 0;
            if (range >> first && first > 1024)
                low = first;
        }
        const int span = juce::jmin (12000, low - 1024);

        const juce::File dir ("/tmp/lumivar-test-ports");
        ::mkdir (dir.getFullPathName().toRawUTF8(), 01777);
        ::chmod (dir.getFullPathName().toRawUTF8(), 01777);   // past the umask, so every user can add locks

        std::random_device seed;
        const int start = (int) (seed() % (unsigned) span);

        for (int i = 0; i < span; ++i)
        {
            const int port = low - span + (start + i) % span;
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
