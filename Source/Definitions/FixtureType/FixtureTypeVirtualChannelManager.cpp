/*
 * Sets up a fixture type's virtual channel list and names each channel it creates by its position.
 */
#include "FixtureTypeVirtualChannelManager.h"

using namespace juce;

FixtureTypeVirtualChannelManager::FixtureTypeVirtualChannelManager()
    : ConsoleManager<FixtureTypeVirtualChannel> ("Virtual Channels", "FixtureTypeVirtualChannel")
{
    selectItemOnAdd = false;
}

FixtureTypeVirtualChannelManager::~FixtureTypeVirtualChannelManager() = default;

FixtureTypeVirtualChannel* FixtureTypeVirtualChannelManager::createItem()
{
    // Found at once instead of by the unique-naming search from "1".
    auto* data = new DynamicObject();
    // The new channel is not yet in items, so with two present it becomes "Virt Channel 3".
    data->setProperty ("name", "Virt Channel " + String (items.size() + 1));
    return new FixtureTypeVirtualChannel (var (data));
}
