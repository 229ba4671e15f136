#pragma once

#include "ResolvedTiming.h"
#include "Definitions/Multiplicator/MultiplicatorLinkManager.h"

/** The raw timing that command timings, channel-filtered timings and timing
    presets share: delay and fade from a first to a last value, mirrored or
    random, shaped by repartition curves, scaled by multiplicators, and the
    fade's curve. The owner adds the parameters and the children where they
    stand in its own lists. */
class TimingFields
{
public:
    TimingFields();
    ~TimingFields();

    juce::FloatParameter* delay = nullptr;
    juce::BoolParameter* thruDelay = nullptr;
    juce::FloatParameter* delayTo = nullptr;
    juce::BoolParameter* delaySymmetry = nullptr;
    juce::BoolParameter* delayRandom = nullptr;
    juce::FloatParameter* fade = nullptr;
    juce::BoolParameter* thruFade = nullptr;
    juce::FloatParameter* fadeTo = nullptr;
    juce::BoolParameter* fadeSymmetry = nullptr;
    juce::BoolParameter* fadeRandom = nullptr;

    juce::Automation curve { "Fade curve" };
    juce::Automation delayRepartition { "Delay repartition" };
    juce::Automation fadeRepartition { "Fade repartition" };
    MultiplicatorLinkManager delayMult { "Delay multiplicators" };
    MultiplicatorLinkManager fadeMult { "Fade multiplicators" };

    /** The ten parameters, in order, at the end of the owner's. */
    void addParameters (juce::ControllableContainer& owner);
    /** The three curves and the two multiplicator lists, in order. */
    void addChildren (juce::ControllableContainer& owner);

    /** raw: the owner applies these fields itself (a channel-filtered timing
        always; a command timing when "Raw Timing"). The random switches
        show with their thru switch whatever the type. */
    void refreshVisibility (bool raw);
    bool isVisibilityParameter (juce::Parameter* p) const    { return p == thruDelay || p == thruFade; }

    /** Fills everything but the cue times. */
    void fill (ResolvedTiming& t);

    JUCE_DECLARE_NON_COPYABLE (TimingFields)
};
