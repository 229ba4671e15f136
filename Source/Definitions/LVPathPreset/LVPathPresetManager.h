#pragma once

#include "Definitions/Common/ConsoleManager.h"
#include "LVPathPreset.h"

/** The project's list of LVPathPreset items ("LVPathPreset"). */
class LVPathPresetManager : public ConsoleManager<LVPathPreset>
{
public:
    LVPathPresetManager();
    ~LVPathPresetManager() override;

    LUMIVAR_DECLARE_SINGLETON (LVPathPresetManager)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LVPathPresetManager)
};
