#pragma once

#include "Definitions/Common/ConsoleManager.h"
#include "CurvePreset.h"

/** The project's curve presets ("CurvePreset"), in ascending "ID" order. */
class CurvePresetManager : public ConsoleManager<CurvePreset>
{
public:
    CurvePresetManager();
    ~CurvePresetManager() override;

    void onItemAdded (CurvePreset* item, juce::var data) override;

    LUMIVAR_DECLARE_SINGLETON (CurvePresetManager)

    /** The sixteen presets of a new project, "1 - Sin" to "16 - Phase 3",
        in their saved form (a list for "curvePreset"). */
    static juce::var getDefaultContent();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurvePresetManager)
};
