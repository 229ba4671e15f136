#pragma once

#include "Definitions/Common/ConsoleManager.h"
#include "Preset.h"

/** The project's presets ("Preset"), in ascending "ID" order. */
class PresetManager : public ConsoleManager<Preset>
{
public:
    PresetManager();
    ~PresetManager() override;

    LUMIVAR_DECLARE_SINGLETON (PresetManager)

    /** Pasted presets, one or several, end in ID order too (a list added
        at once, as a load, is sorted once at its end). */
    void onItemAdded (Preset*, juce::var) override
    {
        if (! isCurrentlyLoadingData)
            reorderItems();
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};
