#pragma once

#include "DMXMapping.h"

/** A DMX interface's "Mappings", in the user's order. */
class DMXMappingManager : public juce::BaseManager<DMXMapping>
{
public:
    DMXMappingManager() : BaseManager<DMXMapping> ("Mappings") {}

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DMXMappingManager)
};
