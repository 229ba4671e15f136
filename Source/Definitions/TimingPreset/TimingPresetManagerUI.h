#pragma once

#include "Definitions/Common/ConsoleManagerUI.h"
#include "TimingPreset.h"

/** The "Timing Presets" panel: the project's timing presets in the manager's order. */
class TimingPresetManagerUI : public ConsoleManagerUI<TimingPreset>
{
public:
    explicit TimingPresetManagerUI (const juce::String& contentName);
    ~TimingPresetManagerUI() override;

    static TimingPresetManagerUI* create (const juce::String& contentName)     { return new TimingPresetManagerUI (contentName); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimingPresetManagerUI)
};
