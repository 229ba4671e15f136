#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

class LVEngine;
class ChannelType;

/** The encoder bank: a child of the engine that shows the programmer's
    channels on encoders. So far it keeps the channel list the encoders show. */
class Encoders : public juce::ControllableContainer
{
public:
    Encoders();
    ~Encoders() override;

    LUMIVAR_DECLARE_SINGLETON (Encoders)

    /** The engine whose settings the bank reads; set once by the engine. */
    LVEngine* engine = nullptr;

    /** The channel types the encoders show, in the order of the current
        command's values, each once. Message thread. */
    juce::Array<ChannelType*> channels;

    /** Refills channels from the main programmer's current command (empty
        when there is none). Message thread. */
    void updateChannels();

    /** Each encoder shows (and sends as feedback) the current value of its
        channel type in the current command; posted by the engine when a
        channel of that command was recomputed. The bank has no encoder
        widgets yet, so nothing is shown. Message thread. */
    void updateEncodersValues() {}

    /** The channel families chosen as filters on the bank (none: no filter).
        Message thread. */
    juce::Array<juce::WeakReference<juce::ControllableContainer>> channelFamilyFilters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Encoders)
};
