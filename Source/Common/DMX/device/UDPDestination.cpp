/*
 * Turns a numeric host and a port into a socket address once, in set, and sends to that stored
 * address in sendFrom. The resolved flag links the two: it is true only after set has filled the
 * address completely.
 */
#include "UDPDestination.h"

#include <netdb.h>

void UDPDestination::set (const juce::String& newHost, int newPort)
{
    host = newHost;
    port = newPort;
    // Cleared before any early return, so a refused host or port never leaves the previous address
    // in use.
    resolved = false;
    address = {};

    if (port < 1 || port > 65535 || host.isEmpty())
        return;

    // The forms the system's resolver reads as a numeric IPv4 address, the
    // ones sending by name accepts too, without any lookup.
    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_flags = AI_NUMERICHOST;

    addrinfo* info = nullptr;
    if (::getaddrinfo (host.toRawUTF8(), nullptr, &hints, &info) != 0 || info == nullptr)
        return;

    if (info->ai_family == AF_INET && info->ai_addrlen >= sizeof (sockaddr_in))
    {
        std::memcpy (&address, info->ai_addr, sizeof (sockaddr_in));
        // No service was passed to getaddrinfo, so the port is filled in here, in network byte
        // order.
        address.sin_port = htons ((uint16_t) port);
        resolved = true;
    }

    ::freeaddrinfo (info);
}

int UDPDestination::sendFrom (int socketHandle, const void* data, int numBytes) const noexcept
{
    if (! resolved || socketHandle < 0 || data == nullptr || numBytes <= 0)
        return -1;

    return (int) ::sendto (socketHandle, data, (size_t) numBytes, 0, getAddress(), getAddressLength());
}
