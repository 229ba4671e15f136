#pragma once

#include "Definitions/Common/ConsoleManager.h"
#include "CurvePreset.h"

/** The project's list of CurvePreset items ("CurvePreset"). */
class CurvePresetManager : public ConsoleManager<CurvePreset>
{
public:
    CurvePresetManager();
    ~CurvePresetManager() override;

    LUMIVAR_DECLARE_SINGLETON (CurvePresetManager)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurvePresetManager)
};
