#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

class ChannelFamily;

/** One kind of channel (intensity, red, pan...): how the engine merges its
    channels ("Channel mode") and whether the grand master dims them. Lives in
    the "Channel Types" list of one ChannelFamily. */
class ChannelType : public juce::BaseItem
{
public:
    explicit ChannelType (juce::var data = juce::var());
    ~ChannelType() override;

    juce::String typeName;
    juce::var creationData;

    /** The family whose list holds the type; set by the family, never cleared. */
    ChannelFamily* family = nullptr;

    juce::EnumParameter* channelMode = nullptr;
    juce::BoolParameter* reactToGrandMaster = nullptr;

    /** Every reader uses this test: anything but "HTP" is LTP. */
    bool isHTP();
    bool reactsToGrandMaster();

    juce::String getTypeString() const override     { return "ChannelType"; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelType)
};
