#pragma once

struct ifaddrs;

namespace juce
{

/** One unicast address of a network adapter, written as text. */
struct NetworkAdapterAddress
{
    String address;     // dotted decimal for IPv4, the usual text form for IPv6
    bool isIPv6 = false;
    String netmask;     // empty when the system gives none
    String broadcast;   // IPv4 only, and only when the adapter can broadcast
};

/** One network adapter as the system reports it. */
struct NetworkAdapter
{
    String name;        // the system's name for it, e.g. "lo" or "eth0"
    bool isUp = false;
    bool isLoopback = false;
    bool canBroadcast = false;
    Array<NetworkAdapterAddress> addresses;   // in the system's order

    /** The address texts in order; IPv6 ones only when asked for. */
    StringArray getAddressTexts (bool includeIPv6) const;
};

/** The machine's network adapters and their addresses, read from getifaddrs.

    Adapters come in the order the system first reports them, each with its
    IPv4 and IPv6 unicast addresses in the system's order. Adapters without
    any address are listed too, so flags can be read for every adapter. */
class NetworkInterfaces
{
public:
    /** Reads the current list. On failure the list is left empty and the
        result carries the reason. */
    static Result listAdapters (Array<NetworkAdapter>& adapters);

    /** Builds the list from a getifaddrs-style chain; entries without an
        address, or of another family, still introduce their adapter. */
    static Array<NetworkAdapter> fromAddressList (const ::ifaddrs* list);

    /** An IPv4 or IPv6 socket address as text; empty for other families. */
    static String addressToString (const void* sockaddrPointer);

private:
    NetworkInterfaces() = delete;
};

} // namespace juce
