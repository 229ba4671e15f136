/*
 * Checks which host and port pairs UDPDestination turns into a socket address by itself, and that
 * sending to an unresolved one reports -1. One table drives the test: a non-null address means
 * resolved, and the sockaddr is then read back and compared.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include "Common/DMX/device/UDPDestination.h"

namespace
{
    struct DestinationCase
    {
        const char* host;
        int port;
        const char* address; // the resolved address, or null when left unresolved
    };
}

TEST (UDPDestination, ResolvesOnlyNumericIPv4HostsWithAValidPort)
{
    // Ports 1 and 65535 are the accepted ends of the range, 0 and 65536 the first values outside
    // it.
    const DestinationCase cases[] = {
        { "127.0.0.1", 6454, "127.0.0.1" },
        { "2.255.255.255", 1, "2.255.255.255" },
        { "10.0.0.7", 65535, "10.0.0.7" },
        { "127.0.0.1", 0, nullptr },        // no port
        { "127.0.0.1", 65536, nullptr },
        { "", 6454, nullptr },
        { "10.0.0.300", 6454, nullptr },
        { "::1", 6454, nullptr },           // the senders' sockets are IPv4
        { "localhost", 6454, nullptr },     // a name is looked up by the sender, not here
        { "node-1.stage", 6454, nullptr },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.host) + ":" + juce::String (c.port));
        const UDPDestination d (c.host, c.port);
        EXPECT_EQ (d.getHost(), c.host);
        EXPECT_EQ (d.getPort(), c.port);
        ASSERT_EQ (d.isResolved(), c.address != nullptr);

        if (c.address != nullptr)
        {
            const auto* in = reinterpret_cast<const sockaddr_in*> (d.getAddress());
            char text[INET_ADDRSTRLEN] {};
            EXPECT_EQ (in->sin_family, AF_INET);
            EXPECT_STREQ (::inet_ntop (AF_INET, &in->sin_addr, text, sizeof (text)), c.address);
            // The port is stored in network byte order, so it is swapped back before comparing.
            EXPECT_EQ (ntohs (in->sin_port), c.port);
        }
        else
        {
            EXPECT_EQ (d.sendFrom (0, "x", 1), -1) << "nothing is sent to an unresolved destination";
        }
    }

    UDPDestination changed ("127.0.0.1", 6454);
    changed.set ("localhost", 6454);
    EXPECT_FALSE (changed.isResolved()) << "a change forgets the old address";
}
