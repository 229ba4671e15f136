#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

class ChannelType;

/** One output mapping of a fixture: what it sends of a channel's output
    value to a MIDI or OSC device. For now the item exists, saves and loads
    like any item and sends nothing; its destinations come with the mapping
    work. */
class FixtureMapping : public juce::BaseItem
{
public:
    explicit FixtureMapping (juce::var params = juce::var());
    ~FixtureMapping() override;

    juce::String objectType;
    juce::var objectData;

    /** Called from the channel computation (Brain thread or its pool) for
        every new output value of one of the fixture's channels. */
    virtual void processChannelValue (int subFixtureId, ChannelType* type, double value);

    juce::String getTypeString() const override     { return objectType; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FixtureMapping)
};
