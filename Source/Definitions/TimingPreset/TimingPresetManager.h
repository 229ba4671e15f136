#pragma once

#include "Definitions/Common/ConsoleManager.h"
#include "TimingPreset.h"

/** The project's timing presets ("TimingPreset"), in ascending "ID" order. */
class TimingPresetManager : public ConsoleManager<TimingPreset>
{
public:
    TimingPresetManager();
    ~TimingPresetManager() override;

    void onItemAdded (TimingPreset* item, juce::var data) override;

    LUMIVAR_DECLARE_SINGLETON (TimingPresetManager)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimingPresetManager)
};
