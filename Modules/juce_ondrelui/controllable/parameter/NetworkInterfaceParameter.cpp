/*
 * Fills the choices from the machine's IPv4 addresses. The constructor and the plain
 * updateInterfaces read the system: getAdapterNames maps address texts to names, getIPv4Addresses
 * lists the addresses. Both results go to the other overload, which touches no system call and can
 * be given any list. Each rebuild clears the options first and puts "Auto" before the rest.
 */
namespace juce
{

NetworkInterfaceParameter::NetworkInterfaceParameter()
    : EnumParameter ("Network Interface",
                     "Specify on which interface you want to send or receive stuff. Choose Auto to have automatic detection.",
                     true)
{
    updateInterfaces();
}

void NetworkInterfaceParameter::updateInterfaces()
{
    std::map<String, String> names;
    getAdapterNames (names);
    updateInterfaces (getIPv4Addresses(), names);
}

void NetworkInterfaceParameter::updateInterfaces (const StringArray& ipv4Addresses, const std::map<String, String>& adapterNames)
{
    clearOptions();
    addOption ("Auto", String(), true);

    StringArray unnamed;
    for (auto& address : ipv4Addresses)
    {
        const auto found = adapterNames.find (address);
        if (found != adapterNames.end())
            addOption (found->second + " (" + address + ")", address, true);
        else
            unnamed.add (address);
    }

    // A second pass keeps bare addresses last: with A unnamed and B named, the options read Auto,
    // B, A.
    for (auto& address : unnamed)
        addOption (address, address, true);
}

void NetworkInterfaceParameter::getAdapterNames (std::map<String, String>& names)
{
    Array<NetworkAdapter> adapters;
    const auto result = NetworkInterfaces::listAdapters (adapters);
    if (result.failed())
    {
        NLOGWARNING ("NetworkInterfaceParameter", result.getErrorMessage() << ", addresses are listed without adapter names");
        return;
    }

    for (auto& adapter : adapters)
        for (auto& address : adapter.getAddressTexts (true))
            if (address.isNotEmpty())
                names[address] = adapter.name;
}

StringArray NetworkInterfaceParameter::getIPv4Addresses()
{
    Array<IPAddress> found;
    IPAddress::findAllAddresses (found, false);

    StringArray addresses;
    for (auto& a : found)
        addresses.addIfNotAlreadyThere (a.toString());

    const String loopback = IPAddress::local().toString();
    // The loopback address is moved to the front where the search found it; it is not added when
    // absent.
    if (addresses.contains (loopback))
        addresses.move (addresses.indexOf (loopback), 0);

    return addresses;
}

} // namespace juce
