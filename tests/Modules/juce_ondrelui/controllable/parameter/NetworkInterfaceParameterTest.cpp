#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/ObjectModelFixtures.h"

using namespace juce;

namespace
{
StringArray dataOf (NetworkInterfaceParameter& p)
{
    StringArray data;
    for (auto& key : p.getAllKeys())
        data.add (p.getEntryForKey (key)->data.toString());
    return data;
}
} // namespace

TEST (NetworkInterfaceParameter, ListsTheMachinesIPv4Addresses)
{
    NetworkInterfaceParameter p;

    EXPECT_EQ (p.niceName, "Network Interface");
    EXPECT_EQ (p.getTypeString(), "Enum");
    EXPECT_EQ (p.description, "Specify on which interface you want to send or receive stuff. Choose Auto to have automatic detection.");

    const auto keys = p.getAllKeys();
    ASSERT_FALSE (keys.isEmpty());
    EXPECT_EQ (keys[0], "Auto");
    EXPECT_EQ (p.getEntryForKey ("Auto")->data.toString(), "");
    EXPECT_EQ (p.getValueKey(), "Auto");
    EXPECT_EQ (p.defaultValue.toString(), "Auto");
    EXPECT_EQ (p.getValueDataAsString(), "");

    // Every IPv4 address of every adapter is offered once, labelled with its adapter.
    Array<NetworkAdapter> adapters;
    ASSERT_TRUE (NetworkInterfaces::listAdapters (adapters).wasOk());

    StringArray expectedKeys;
    for (auto& adapter : adapters)
        for (auto& address : adapter.getAddressTexts (false))
            expectedKeys.addIfNotAlreadyThere (adapter.name + " (" + address + ")");

    StringArray offered (keys);
    offered.remove (0);
    offered.sort (false);
    expectedKeys.sort (false);
    EXPECT_EQ (lumivar::test::joined (offered), lumivar::test::joined (expectedKeys));

    EXPECT_TRUE (keys.contains ("lo (127.0.0.1)")) << lumivar::test::joined (keys);
    EXPECT_EQ (keys[1], "lo (127.0.0.1)") << "the loopback address comes first";

    // The data is the bare address, and choosing it reads it back.
    const auto data = dataOf (p);
    for (int i = 1; i < keys.size(); ++i)
    {
        EXPECT_TRUE (keys[i].endsWith (" (" + data[i] + ")")) << keys[i];
        EXPECT_TRUE (IPAddress (data[i]).toString() == data[i]) << data[i];
    }

    EXPECT_TRUE (p.setValueWithKey ("lo (127.0.0.1)"));
    EXPECT_EQ (p.getValueDataAsString(), "127.0.0.1");
    EXPECT_TRUE (p.setValueWithKey ("Auto"));
    EXPECT_EQ (p.getValueDataAsString(), "");
}

TEST (NetworkInterfaceParameter, NamedAddressesComeBeforeUnnamedOnes)
{
    NetworkInterfaceParameter p;

    struct Case { std::map<String, String> names; const char* keys; const char* data; };
    const Case cases[] = {
        { { { "192.168.1.10", "Ethernet" } },
          "Auto | Ethernet (192.168.1.10) | 127.0.0.1",
          " | 192.168.1.10 | 127.0.0.1" },
        { { { "192.168.1.10", "Ethernet" }, { "127.0.0.1", "Loopback" } },
          "Auto | Loopback (127.0.0.1) | Ethernet (192.168.1.10)",
          " | 127.0.0.1 | 192.168.1.10" },
        { {},   // the adapter list could not be read
          "Auto | 127.0.0.1 | 192.168.1.10",
          " | 127.0.0.1 | 192.168.1.10" },
    };

    for (auto& c : cases)
    {
        p.updateInterfaces ({ "127.0.0.1", "192.168.1.10" }, c.names);
        EXPECT_EQ (lumivar::test::joined (p.getAllKeys()), c.keys);
        EXPECT_EQ (lumivar::test::joined (dataOf (p)), c.data);
        EXPECT_EQ (p.getValueKey(), "Auto");
    }

    p.updateInterfaces ({ "127.0.0.1" }, {});
    EXPECT_EQ (lumivar::test::joined (p.getAllKeys()), "Auto | 127.0.0.1");
}

TEST (NetworkInterfaceParameter, RebuildingFallsBackToAuto)
{
    NetworkInterfaceParameter p;
    const std::map<String, String> names { { "192.168.1.10", "Ethernet" } };
    p.updateInterfaces ({ "127.0.0.1", "192.168.1.10" }, names);

    ASSERT_TRUE (p.setValueWithKey ("Ethernet (192.168.1.10)"));
    EXPECT_EQ (p.getValueDataAsString(), "192.168.1.10");

    // Even though the same option comes back, the choice was removed with it.
    p.updateInterfaces ({ "127.0.0.1", "192.168.1.10" }, names);
    EXPECT_EQ (p.getValueKey(), "Auto");
    EXPECT_EQ (p.getValueDataAsString(), "");

    // The saved value is the label; a label that is gone loads as "Auto".
    ASSERT_TRUE (p.setValueWithKey ("Ethernet (192.168.1.10)"));
    const var saved = p.getJSONData();
    EXPECT_EQ (saved["value"].toString(), "Ethernet (192.168.1.10)");
    EXPECT_FALSE (saved.hasProperty ("enumOptions"));

    NetworkInterfaceParameter same;
    same.updateInterfaces ({ "127.0.0.1", "192.168.1.10" }, names);
    same.loadJSONData (saved);
    EXPECT_EQ (same.getValueDataAsString(), "192.168.1.10");

    NetworkInterfaceParameter renamed;
    renamed.updateInterfaces ({ "127.0.0.1", "192.168.1.10" }, { { "192.168.1.10", "eth0" } });
    renamed.loadJSONData (saved);
    EXPECT_EQ (renamed.getValueKey(), "Auto");
    EXPECT_EQ (renamed.getValueDataAsString(), "");
}

TEST (NetworkInterfaceParameter, AdapterNamesMapEveryUnicastAddress)
{
    std::map<String, String> names;
    NetworkInterfaceParameter::getAdapterNames (names);

    ASSERT_TRUE (names.count ("127.0.0.1") == 1);
    EXPECT_EQ (names["127.0.0.1"], "lo");

    Array<NetworkAdapter> adapters;
    ASSERT_TRUE (NetworkInterfaces::listAdapters (adapters).wasOk());
    for (auto& adapter : adapters)
        for (auto& address : adapter.getAddressTexts (true))
            EXPECT_TRUE (names.count (address) == 1) << address;
}
