#pragma once

#include "SubFixtureChannel.h"

/** One controllable part of a fixture (a cell of a LED bar; the whole
    fixture for number 0), owner of its channels. */
class SubFixture
{
public:
    SubFixture();
    virtual ~SubFixture();

    Fixture* parentFixture = nullptr;
    int subId = 0;
    /** Set by the fixture for lists and views. */
    juce::String name;

    /** In creation order; deleted last first. */
    juce::OwnedArray<SubFixtureChannel> channelsList;
    std::unordered_map<ChannelType*, SubFixtureChannel*> channelsMap;

    SubFixtureChannel* getChannel (ChannelType* type) const;

    /** Its place in the Brain's sub-fixture list (structure lock). */
    int brainSlot = -1;
    /** A cuelist GO's scratch mark while it sorts its sub-fixtures (structure lock). */
    juce::uint64 goMark = 0;

    /** The channel types that name each colour role; null where a role names none. */
    struct ColorRoles
    {
        ChannelType* red = nullptr;
        ChannelType* green = nullptr;
        ChannelType* blue = nullptr;
        ChannelType* white = nullptr;
        ChannelType* amber = nullptr;
        ChannelType* uv = nullptr;
        ChannelType* cyan = nullptr;
        ChannelType* magenta = nullptr;
        ChannelType* yellow = nullptr;
        ChannelType* hue = nullptr;
        ChannelType* saturation = nullptr;
        ChannelType* intensity = nullptr;
    };

    /** The colour the layout viewer paints, from the engine's colour-role settings. */
    juce::Colour getOutputColor();
    /** The same from given roles, and the fixture's fill colour when it has a custom one. */
    juce::Colour getOutputColor (const ColorRoles& roles, const juce::Colour* customFill = nullptr);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SubFixture)
};
