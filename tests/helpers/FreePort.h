#pragma once

#include <juce_core/juce_core.h>

namespace lumivar::test
{
    /** A port the kernel gives for UDP now that is also free for TCP. Tests run in parallel: asking the kernel for
        an unused ephemeral port keeps a test off the default ports other tests check. */
    inline int freePort()
    {
        for (int attempt = 0; attempt < 50; ++attempt)
        {
            juce::DatagramSocket udp;
            if (! udp.bindToPort (0))
                continue;
            const int port = udp.getBoundPort();
            juce::StreamingSocket probe;
            if (probe.createListener (port, "127.0.0.1"))
                return port;
        }
        return 0;
    }
}
