#pragma once

#include <juce_core/juce_core.h>

// The example show (docs/examples/first-show.vesk) as the program tests edit
// it: its cuelist's "Layer", a value any path can set and a save writes.
namespace lumivar::test
{

constexpr const char* exampleLayerAddress = "/cuelist/1_NewCuelist/layer";

/** The layer of the show's cuelist as the file holds it (1, the default, is not written). */
inline int exampleLayerIn (const juce::File& show)
{
    const auto parameters = juce::JSON::parse (show.loadFileAsString())["cuelist"]["items"][0]["parameters"];
    if (auto* list = parameters.getArray())
        for (auto& p : *list)
            if (p["controlAddress"].toString() == "/layer")
                return (int) p["value"];
    return 1;
}

} // namespace lumivar::test
