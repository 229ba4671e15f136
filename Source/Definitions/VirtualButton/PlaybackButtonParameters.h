#pragma once

#include "PlaybackButtonTarget.h"

/** The action parameters of a playback button (a virtual button, a button of
    a virtual fader column): what it does to a cuelist, effect, carousel,
    mapper or tracker, and the cue a cuelist loads. */
struct PlaybackButtonParameters
{
    juce::EnumParameter* cuelistAction = nullptr;
    juce::FloatParameter* cueId = nullptr;
    juce::EnumParameter* effectAction = nullptr;
    juce::EnumParameter* carouselAction = nullptr;
    juce::EnumParameter* mapperAction = nullptr;
    juce::EnumParameter* trackerAction = nullptr;

protected:
    /** Adds the parameters to the button, in their saved order. */
    void addPlaybackButtonParameters (juce::ControllableContainer& button);
    /** A target of that type and ID with the parameters' actions and the button's generic actions. */
    PlaybackButtonTarget makeTarget (const juce::String& type, int id, ActionManager* actions) const;
};
