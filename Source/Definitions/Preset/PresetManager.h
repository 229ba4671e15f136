#pragma once

#include "Definitions/Common/ConsoleManager.h"
#include "Preset.h"

/** The project's list of Preset items ("Preset"). */
class PresetManager : public ConsoleManager<Preset>
{
public:
    PresetManager();
    ~PresetManager() override;

    LUMIVAR_DECLARE_SINGLETON (PresetManager)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};
