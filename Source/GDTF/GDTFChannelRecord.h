#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** One DMX channel of a GDTF mode as the import places it. */
struct GDTFChannelRecord
{
    /** Marks a channel whose description names no attribute: it holds its slots only. */
    static constexpr const char* dummyName = "###dummy###";

    juce::String name;
    juce::String initialFunction;
    int subFixtureId = 0;
    /** Bytes the channel covers: 1 for 8 bits, 2 for 16 bits, up to 4. */
    int byteCount = 1;
    float physicalFrom = 0.0f;
    float physicalTo = 0.0f;
};
