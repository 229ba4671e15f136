#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace juce
{

StringArray NetworkAdapter::getAddressTexts (bool includeIPv6) const
{
    StringArray texts;
    for (auto& a : addresses)
        if (includeIPv6 || ! a.isIPv6)
            texts.add (a.address);
    return texts;
}

String NetworkInterfaces::addressToString (const void* sockaddrPointer)
{
    if (sockaddrPointer == nullptr)
        return {};

    // 65 characters hold any IPv6 text form with room to spare.
    char text[65] = {};
    auto* sa = static_cast<const sockaddr*> (sockaddrPointer);

    if (sa->sa_family == AF_INET)
    {
        auto* in4 = reinterpret_cast<const sockaddr_in*> (sa);
        if (::inet_ntop (AF_INET, &in4->sin_addr, text, sizeof (text)) == nullptr)
            return {};
    }
    else if (sa->sa_family == AF_INET6)
    {
        auto* in6 = reinterpret_cast<const sockaddr_in6*> (sa);
        if (::inet_ntop (AF_INET6, &in6->sin6_addr, text, sizeof (text)) == nullptr)
            return {};
    }
    else
    {
        return {};
    }

    return String (text);
}

Array<NetworkAdapter> NetworkInterfaces::fromAddressList (const ::ifaddrs* list)
{
    Array<NetworkAdapter> adapters;

    for (auto* entry = list; entry != nullptr; entry = entry->ifa_next)
    {
        if (entry->ifa_name == nullptr)
            continue;

        const String name (CharPointer_UTF8 (entry->ifa_name));

        NetworkAdapter* adapter = nullptr;
        for (auto& a : adapters)
            if (a.name == name)
                adapter = &a;

        if (adapter == nullptr)
        {
            NetworkAdapter fresh;
            fresh.name = name;
            adapters.add (fresh);
            adapter = &adapters.getReference (adapters.size() - 1);
        }

        // Flags are per device; every entry carries the same ones.
        adapter->isUp = (entry->ifa_flags & IFF_UP) != 0;
        adapter->isLoopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        adapter->canBroadcast = (entry->ifa_flags & IFF_BROADCAST) != 0;

        if (entry->ifa_addr == nullptr)
            continue;

        const auto family = entry->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6)
            continue;

        NetworkAdapterAddress address;
        address.address = addressToString (entry->ifa_addr);
        if (address.address.isEmpty())
            continue;

        address.isIPv6 = family == AF_INET6;
        address.netmask = addressToString (entry->ifa_netmask);

        // The same field holds the peer address on point-to-point links.
        if (family == AF_INET && (entry->ifa_flags & IFF_BROADCAST) != 0)
            address.broadcast = addressToString (entry->ifa_broadaddr);

        adapter->addresses.add (address);
    }

    return adapters;
}

Result NetworkInterfaces::listAdapters (Array<NetworkAdapter>& adapters)
{
    adapters.clear();

    ::ifaddrs* list = nullptr;
    if (::getifaddrs (&list) != 0)
        return Result::fail ("Could not read the network adapter list: " + String (std::strerror (errno)));

    adapters = fromAddressList (list);
    ::freeifaddrs (list);
    return Result::ok();
}

} // namespace juce
