#pragma once

#include "Definitions/Common/ConsoleManagerUI.h"
#include "ChannelFamily.h"

/** The "Channels config" panel: the project's channel families in the manager's order. */
class ChannelFamilyManagerUI : public ConsoleManagerUI<ChannelFamily>
{
public:
    explicit ChannelFamilyManagerUI (const juce::String& contentName);
    ~ChannelFamilyManagerUI() override;

    static ChannelFamilyManagerUI* create (const juce::String& contentName)     { return new ChannelFamilyManagerUI (contentName); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelFamilyManagerUI)
};
