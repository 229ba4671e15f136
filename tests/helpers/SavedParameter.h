#pragma once

#include <juce_core/juce_core.h>

namespace lumivar::test
{
    /** The saved "value" of the parameter at address ("/level") in a saved
        container's form, or absent when the form holds none (a parameter at
        its default is not written). */
    inline juce::var savedParameterValue (const juce::var& form, const juce::String& address, const juce::var& absent = {})
    {
        if (auto* parameters = form["parameters"].getArray())
            for (auto& p : *parameters)
                if (p["controlAddress"] == juce::var (address))
                    return p["value"];
        return absent;
    }
}
