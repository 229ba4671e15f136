#pragma once

#include "Definitions/Common/ConsoleManagerUI.h"
#include "CurvePreset.h"

/** The "Curve Presets" panel: the project's curve presets in the manager's order. */
class CurvePresetManagerUI : public ConsoleManagerUI<CurvePreset>
{
public:
    explicit CurvePresetManagerUI (const juce::String& contentName);
    ~CurvePresetManagerUI() override;

    static CurvePresetManagerUI* create (const juce::String& contentName)     { return new CurvePresetManagerUI (contentName); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurvePresetManagerUI)
};
