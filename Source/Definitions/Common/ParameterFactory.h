#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** Parameters made and added to a container in one call, as the console's
    kinds declare them in long lists. "No upper bound" is 2147483647. */
namespace ParameterFactory
{
    constexpr float noUpperBound = 2147483647.0f;

    inline juce::FloatParameter* addFloat (juce::ControllableContainer& cc, const juce::String& name, const juce::String& desc,
                                           float def, float min = -noUpperBound, float max = noUpperBound, bool ranged = true)
    {
        auto* p = ranged ? new juce::FloatParameter (name, desc, def, min, max) : new juce::FloatParameter (name, desc, def);
        cc.addControllable (p);
        return p;
    }

    inline juce::IntParameter* addInteger (juce::ControllableContainer& cc, const juce::String& name, const juce::String& desc,
                                           int def, int min, int max = 2147483647)
    {
        auto* p = new juce::IntParameter (name, desc, def, min, max);
        cc.addControllable (p);
        return p;
    }

    /** The creation data's text under key, or fallback when it has none. */
    inline juce::String textOr (const juce::var& data, const char* key, const juce::String& fallback)
    {
        const juce::String s = data.getProperty (key, juce::var()).toString();
        return s.isNotEmpty() ? s : fallback;
    }

    inline juce::StringParameter* addString (juce::ControllableContainer& cc, const juce::String& name, const juce::String& desc)
    {
        auto* p = new juce::StringParameter (name, desc, "");
        cc.addControllable (p);
        return p;
    }
}
