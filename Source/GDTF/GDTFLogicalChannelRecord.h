#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** One logical channel of a GDTF DMX channel, with the DMX range it covers. */
struct GDTFLogicalChannelRecord
{
    juce::String name;
    /** The GDTF "Attribute" as written in the file. */
    juce::String attribute;
    int dmxFrom = 0;
    int dmxTo = 255;
    float physicalFrom = 0.0f;
    float physicalTo = 0.0f;
    bool snap = false;
};
