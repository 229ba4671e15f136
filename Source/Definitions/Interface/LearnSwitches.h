#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** The learning switches of mappings and feedbacks: they last for a session and
    are never saved, so a loaded project never starts learning. */
namespace LearnSwitches
{
    /** "Learn": hidden in the parameter list (editors show it as a header button). */
    inline juce::BoolParameter* addLearn (juce::ControllableContainer& item)
    {
        auto* p = item.addBoolParameter ("Learn", "When active, this will automatically set the channel and pitch/number to the next incoming message", false);
        p->savable = false;
        p->hideInEditor = true;
        return p;
    }

    inline juce::BoolParameter* addLearnRange (juce::ControllableContainer& item)
    {
        auto* p = item.addBoolParameter ("Learn range", "enable this and move your fader to adapt your input range", false);
        p->savable = false;
        return p;
    }
}
