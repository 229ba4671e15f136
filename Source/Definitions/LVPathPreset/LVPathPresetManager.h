#pragma once

#include "Definitions/Common/ConsoleManager.h"
#include "LVPathPreset.h"

/** The project's path presets ("LVPathPreset"), in ascending "ID" order. */
class LVPathPresetManager : public ConsoleManager<LVPathPreset>
{
public:
    LVPathPresetManager();
    ~LVPathPresetManager() override;

    void onItemAdded (LVPathPreset* item, juce::var data) override;

    LUMIVAR_DECLARE_SINGLETON (LVPathPresetManager)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LVPathPresetManager)
};
