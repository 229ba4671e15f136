#pragma once

namespace juce
{

/** The choice of the local IPv4 address a network output sends from: "Auto"
    (data: the empty text, let the system decide) or one of the machine's
    addresses, labelled with the adapter that carries it (data: the address).
    The saved value is the label; a label that no longer exists loads as "Auto". */
class NetworkInterfaceParameter : public EnumParameter
{
public:
    NetworkInterfaceParameter();

    /** Rebuilds the options from the machine's current addresses and adapters. */
    void updateInterfaces();

    /** Rebuilds the options from the given IPv4 addresses, in order, each
        labelled with its adapter's name when the map has one; named addresses
        come first, then the others as bare text. */
    void updateInterfaces (const StringArray& ipv4Addresses, const std::map<String, String>& adapterNames);

    /** Maps every unicast address text of every adapter to the adapter's name;
        an address on two adapters takes the later one's. Left empty (with a
        logged warning) when the system's list cannot be read. */
    static void getAdapterNames (std::map<String, String>& names);

    /** The machine's IPv4 addresses as text, the loopback address first. */
    static StringArray getIPv4Addresses();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NetworkInterfaceParameter)
};

} // namespace juce
