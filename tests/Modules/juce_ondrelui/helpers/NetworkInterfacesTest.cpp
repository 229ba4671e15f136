/*
 * Checks the adapter listing in two ways: listAdapters against the real machine, where just
 * general properties can be tested, and fromAddressList against a hand-made getifaddrs chain,
 * where the expected result is exact. The fake list owns the entries and socket addresses its
 * chain points into, so it has to outlive the call that walks the chain. Entries are added first
 * and linked when the chain is asked for.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <deque>

using namespace juce;

namespace
{
    // Returns a pointer into the given array, valid only while that array lives unchanged, or null
    // when no adapter has the name.
    const NetworkAdapter* findAdapter (const Array<NetworkAdapter>& adapters, const String& name)
    {
        for (auto& a : adapters)
            if (a.name == name)
                return &a;
        return nullptr;
    }

    /** A hand-made getifaddrs chain; the storage lives as long as the object. */
    class FakeAddressList
    {
    public:
        // Texts left null become null pointers in the entry. The name is stored as a pointer, not
        // copied, so it must outlive the list; string literals do.
        void add (const char* name, unsigned flags, const char* address = nullptr,
                  const char* netmask = nullptr, const char* broadcastOrPeer = nullptr)
        {
            auto& entry = entries.emplace_back();
            entry.ifa_name = const_cast<char*> (name);
            entry.ifa_flags = flags;
            entry.ifa_addr = address != nullptr ? makeAddress (address) : nullptr;
            entry.ifa_netmask = netmask != nullptr ? makeAddress (netmask) : nullptr;
            // On Linux the broadcast address and the point-to-point peer share this one field, so
            // the entry's flags alone tell which of the two it holds.
            entry.ifa_broadaddr = broadcastOrPeer != nullptr ? makeAddress (broadcastOrPeer) : nullptr;
        }

        /** An entry of a family that carries no IP address, as AF_PACKET does. */
        void addLinkLayer (const char* name, unsigned flags)
        {
            auto& storage = addresses.emplace_back();
            storage.ss_family = AF_PACKET;
            auto& entry = entries.emplace_back();
            entry.ifa_name = const_cast<char*> (name);
            entry.ifa_flags = flags;
            entry.ifa_addr = reinterpret_cast<sockaddr*> (&storage);
        }

        // Links the entries in the order they were added. The links are rebuilt on each call, so
        // entries added after an earlier call are included too. An empty list gives null.
        const ifaddrs* chain()
        {
            for (size_t i = 0; i < entries.size(); ++i)
                entries[i].ifa_next = i + 1 < entries.size() ? &entries[i + 1] : nullptr;
            return entries.empty() ? nullptr : &entries.front();
        }

    private:
        sockaddr* makeAddress (const char* text)
        {
            auto& storage = addresses.emplace_back();
            // A colon appears in IPv6 text and not in dotted IPv4 text, so it decides the family.
            if (std::strchr (text, ':') != nullptr)
            {
                auto* in6 = reinterpret_cast<sockaddr_in6*> (&storage);
                in6->sin6_family = AF_INET6;
                // inet_pton returns 1 only for well-formed text, so a mistyped address in the test
                // data fails here and not later in a puzzling comparison.
                EXPECT_EQ (::inet_pton (AF_INET6, text, &in6->sin6_addr), 1) << text;
            }
            else
            {
                auto* in4 = reinterpret_cast<sockaddr_in*> (&storage);
                in4->sin_family = AF_INET;
                EXPECT_EQ (::inet_pton (AF_INET, text, &in4->sin_addr), 1) << text;
            }
            return reinterpret_cast<sockaddr*> (&storage);
        }

        std::deque<ifaddrs> entries;            // deque: entries never move
        // Entries hold raw pointers into this storage, so it needs the same stability: appending
        // to a deque leaves existing elements in place.
        std::deque<sockaddr_storage> addresses;
    };
}

TEST (NetworkInterfaces, MachineListsLoopbackWithItsAddress)
{
    Array<NetworkAdapter> adapters;
    ASSERT_TRUE (NetworkInterfaces::listAdapters (adapters).wasOk());

    auto* lo = findAdapter (adapters, "lo");
    ASSERT_NE (lo, nullptr);
    EXPECT_TRUE (lo->isLoopback);
    EXPECT_TRUE (lo->isUp);
    EXPECT_TRUE (lo->getAddressTexts (false).contains ("127.0.0.1"));

    for (auto& a : adapters)
    {
        EXPECT_TRUE (a.name.isNotEmpty());
        for (auto& address : a.addresses)
        {
            EXPECT_EQ (address.isIPv6, address.address.containsChar (':')) << address.address;
            if (! address.isIPv6)
            {
                // Parsing the text and printing it again must change nothing, so addresses from
                // both sources can be compared as plain strings.
                EXPECT_EQ (IPAddress (address.address).toString(), address.address) << a.name;
            }
        }
    }
}

TEST (NetworkInterfaces, EveryMachineIPv4AddressHasAnAdapter)
{
    // The network-interface choice labels JUCE's addresses by adapter name:
    // each of them must be found in some adapter's list.
    Array<NetworkAdapter> adapters;
    ASSERT_TRUE (NetworkInterfaces::listAdapters (adapters).wasOk());

    StringArray known;
    for (auto& a : adapters)
        known.addArray (a.getAddressTexts (false));

    Array<IPAddress> machine;
    // The false leaves IPv6 out, matching the IPv4-only lists gathered above.
    IPAddress::findAllAddresses (machine, false);
    // With an empty list the loop below would pass without comparing anything.
    ASSERT_FALSE (machine.isEmpty());
    for (auto& address : machine)
        EXPECT_TRUE (known.contains (address.toString())) << address.toString();
}

TEST (NetworkInterfaces, GroupsEntriesByAdapterInSystemOrder)
{
    FakeAddressList list;
    list.addLinkLayer ("eth0", IFF_UP | IFF_BROADCAST);
    list.addLinkLayer ("lo", IFF_UP | IFF_LOOPBACK);
    list.add ("tun0", IFF_POINTOPOINT);                               // no address at all
    list.add ("lo", IFF_UP | IFF_LOOPBACK, "127.0.0.1", "255.0.0.0");
    list.add ("eth0", IFF_UP | IFF_BROADCAST, "192.168.1.10", "255.255.255.0", "192.168.1.255");
    list.add ("ppp0", IFF_UP | IFF_POINTOPOINT, "10.64.0.2", "255.255.255.255", "10.64.0.1");
    list.add ("eth0", IFF_UP | IFF_BROADCAST, "fe80::1:2", "ffff:ffff:ffff:ffff::");
    list.add ("eth0", IFF_UP | IFF_BROADCAST, "10.0.0.5", "255.0.0.0", "10.255.255.255");
    list.add ("lo", IFF_UP | IFF_LOOPBACK, "::1");

    const auto adapters = NetworkInterfaces::fromAddressList (list.chain());

    StringArray names;
    for (auto& a : adapters)
        names.add (a.name);
    // The order follows the first entry that names each adapter. eth0 and lo get their places from
    // link-layer entries that add no address; the later entries join the adapter already there.
    EXPECT_EQ (names.joinIntoString (","), "eth0,lo,tun0,ppp0");

    auto* eth0 = findAdapter (adapters, "eth0");
    ASSERT_NE (eth0, nullptr);
    EXPECT_TRUE (eth0->isUp && eth0->canBroadcast && ! eth0->isLoopback);
    EXPECT_EQ (eth0->getAddressTexts (true).joinIntoString (","), "192.168.1.10,fe80::1:2,10.0.0.5");
    EXPECT_EQ (eth0->getAddressTexts (false).joinIntoString (","), "192.168.1.10,10.0.0.5");
    ASSERT_EQ (eth0->addresses.size(), 3);
    EXPECT_EQ (eth0->addresses[0].netmask, "255.255.255.0");
    EXPECT_EQ (eth0->addresses[0].broadcast, "192.168.1.255");
    EXPECT_TRUE (eth0->addresses[1].isIPv6);
    // The IPv6 entry was added without a broadcast address, which reads as an empty string.
    EXPECT_EQ (eth0->addresses[1].broadcast, "");
    EXPECT_EQ (eth0->addresses[2].broadcast, "10.255.255.255");

    // A point-to-point peer is not a broadcast address.
    auto* ppp0 = findAdapter (adapters, "ppp0");
    ASSERT_NE (ppp0, nullptr);
    EXPECT_FALSE (ppp0->canBroadcast);
    ASSERT_EQ (ppp0->addresses.size(), 1);
    EXPECT_EQ (ppp0->addresses[0].broadcast, "");

    auto* lo = findAdapter (adapters, "lo");
    ASSERT_NE (lo, nullptr);
    EXPECT_TRUE (lo->isLoopback);
    EXPECT_EQ (lo->getAddressTexts (true).joinIntoString (","), "127.0.0.1,::1");

    auto* tun0 = findAdapter (adapters, "tun0");
    ASSERT_NE (tun0, nullptr);
    // An adapter whose single entry has a null address is still listed, with no addresses. Its
    // flags lack IFF_UP, so it also counts as down.
    EXPECT_TRUE (tun0->addresses.isEmpty());
    EXPECT_FALSE (tun0->isUp);

    // A null chain is a valid empty list.
    EXPECT_TRUE (NetworkInterfaces::fromAddressList (nullptr).isEmpty());
}
