#pragma once

#include <juce_core/juce_core.h>

#include <netinet/in.h>
#include <sys/socket.h>

/** Where a device's datagrams go, resolved once when its host or port
    changes, so that a send hands a ready address to sendto instead of a
    host name to look up. Only a numeric IPv4 host is resolved here: a name
    would need a lookup that may block whoever changed the parameter, so it
    stays unresolved and the sender falls back to sending by name. */
class UDPDestination
{
public:
    UDPDestination() = default;
    UDPDestination (const juce::String& host, int port)   { set (host, port); }

    void set (const juce::String& host, int port);

    const juce::String& getHost() const noexcept      { return host; }
    int getPort() const noexcept                      { return port; }

    /** The host is a numeric IPv4 address and the port is in 1 to 65535. */
    bool isResolved() const noexcept                  { return resolved; }

    const sockaddr* getAddress() const noexcept       { return reinterpret_cast<const sockaddr*> (&address); }
    static constexpr socklen_t getAddressLength() noexcept { return (socklen_t) sizeof (sockaddr_in); }

    /** Sends on a raw UDP socket: what sendto returned, or -1 when the
        destination is not resolved or the handle is not valid. */
    int sendFrom (int socketHandle, const void* data, int numBytes) const noexcept;

private:
    juce::String host;
    int port = 0;
    sockaddr_in address {};
    bool resolved = false;
};
