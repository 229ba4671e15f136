#pragma once

#include "ArtnetBytes.h"
#include "helpers/FreePort.h"

namespace lumivar::test
{

/** A real UDP peer on 127.0.0.1 at a port the system picks: what the code
    under test sends there is read back as the bytes that went over the wire. */
class LoopbackReceiver
{
public:
    LoopbackReceiver()
    {
        // JUCE's sockets reuse addresses, and Linux gives a port the kernel
        // picks to two such sockets at once: another test's socket on this
        // port would take some of the datagrams meant for this one. Without
        // the option, no other socket can share the port.
        socket.setEnablePortReuse (false);
        socket.bindToPort (0, "127.0.0.1");
    }

    int getPort() const         { return socket.getBoundPort(); }

    /** The next datagram, or nothing after timeoutMs. */
    bool receive (Bytes& datagram, int timeoutMs = 2000, int* senderPort = nullptr)
    {
        if (socket.waitUntilReady (true, timeoutMs) != 1)
            return false;

        datagram.assign (2048, 0);
        juce::String sender;
        int port = 0;
        const int n = socket.read (datagram.data(), (int) datagram.size(), false, sender, port);
        if (n <= 0)
            return false;

        datagram.resize ((size_t) n);
        if (senderPort != nullptr)
            *senderPort = port;
        return true;
    }

    /** Every datagram that arrives within the time. */
    std::vector<Bytes> receiveFor (int milliseconds)
    {
        std::vector<Bytes> all;
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
        Bytes datagram;

        for (auto now = juce::Time::getMillisecondCounter(); now < end; now = juce::Time::getMillisecondCounter())
            if (receive (datagram, (int) (end - now)))
                all.push_back (datagram);

        return all;
    }

    /** Sends from this peer's own port. */
    int sendTo (int port, const Bytes& bytes)
    {
        return socket.write ("127.0.0.1", port, bytes.data(), (int) bytes.size());
    }

private:
    juce::DatagramSocket socket { false };
};

} // namespace lumivar::test
