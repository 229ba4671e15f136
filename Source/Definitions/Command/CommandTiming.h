#pragma once

#include "CommandTimingFiltered.h"

/** When and how fast a command's values move: "Cue timing" (whatever plays
    the command decides), "Raw Timing" (its own fields), "Preset" (a timing
    preset by "ID") or "Channel filtered" (one raw timing per channel type or
    family). Commands, cuelists and programmers own one. */
class CommandTiming : public juce::ControllableContainer
{
public:
    explicit CommandTiming (juce::var params = juce::var());
    ~CommandTiming() override;

    juce::EnumParameter* timingType = nullptr;
    juce::IntParameter* presetId = nullptr;
    TimingFields fields;
    CommandTimingFilteredManager filteredTimings;

    /** For a cuelist's or a programmer's timing: no "Cue timing", starts raw. */
    void removeCueTimingOption();

    void refreshVisibility();
    void afterLoad() override;
    void onOwnParameterChanged (juce::Parameter* p) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CommandTiming)
};
