#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/manager/ui/BaseManagerShapeShifterUI.h>
#include "LVPathPreset.h"

/** The "Path Presets" panel: the project's path presets in ID order, without a search field. */
class LVPathPresetManagerUI : public juce::BaseManagerShapeShifterUI<juce::BaseManager<LVPathPreset>, LVPathPreset, juce::BaseItemUI<LVPathPreset>>
{
public:
    explicit LVPathPresetManagerUI (const juce::String& contentName);
    ~LVPathPresetManagerUI() override;

    static LVPathPresetManagerUI* create (const juce::String& contentName)     { return new LVPathPresetManagerUI (contentName); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LVPathPresetManagerUI)
};
