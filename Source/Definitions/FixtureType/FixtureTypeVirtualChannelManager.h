#pragma once

#include "Definitions/Common/ConsoleManager.h"
#include "FixtureTypeVirtualChannel.h"

/** The "Virtual Channels" list of a fixture type; also the root of the
    "Virtual Master" targets of the type's channels and logical channels. */
class FixtureTypeVirtualChannelManager : public ConsoleManager<FixtureTypeVirtualChannel>
{
public:
    FixtureTypeVirtualChannelManager();
    ~FixtureTypeVirtualChannelManager() override;

    void onItemAdded (FixtureTypeVirtualChannel*, juce::var) override {}

    /** "Virt Channel n" for the n-th, the name unique naming would reach. */
    FixtureTypeVirtualChannel* createItem() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FixtureTypeVirtualChannelManager)
};
