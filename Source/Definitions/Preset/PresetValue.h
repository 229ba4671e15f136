#pragma once

#include "Definitions/Common/ConsoleItem.h"
#include "Definitions/Common/StructureLockedDestruction.h"

class ChannelType;

/** One stored value of a preset (or of a fixture type's preset): a channel
    type and its value from 0 to 1. The engine reads it under the structure
    lock, which its destruction takes first. */
class PresetValue : private StructureLockedDestruction,
                    public ConsoleItem
{
public:
    explicit PresetValue (juce::var params = juce::var());
    ~PresetValue() override;

    static const ConsoleItemKind kind;

    juce::TargetParameter* channelType;
    juce::FloatParameter* value;

    /** The channel type "Channel type" targets; null when it targets nothing
        (or something that is not a channel type, or one since deleted). */
    ChannelType* getChannelType() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetValue)
};
