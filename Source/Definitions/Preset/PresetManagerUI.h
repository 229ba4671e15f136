#pragma once

#include "Definitions/Common/ConsoleManagerUI.h"
#include "Preset.h"

/** The "Presets" panel: the project's presets in the manager's order. */
class PresetManagerUI : public ConsoleManagerUI<Preset>
{
public:
    explicit PresetManagerUI (const juce::String& contentName);
    ~PresetManagerUI() override;

    static PresetManagerUI* create (const juce::String& contentName)     { return new PresetManagerUI (contentName); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManagerUI)
};
