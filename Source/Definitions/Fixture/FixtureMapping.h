#pragma once

#include "Definitions/Common/ConsoleItem.h"

class ChannelType;

/** One output mapping of a fixture: what it sends of a channel's output
    value to a MIDI or OSC device. It saves and loads like any item and
    sends nothing. */
class FixtureMapping : public ConsoleItem
{
public:
    explicit FixtureMapping (juce::var params = juce::var());
    ~FixtureMapping() override;

    static const ConsoleItemKind kind;

    /** Called from the channel computation (Brain thread or its pool) for
        every new output value of one of the fixture's channels. */
    virtual void processChannelValue (int subFixtureId, ChannelType* type, double value);


    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FixtureMapping)
};
