#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** The "Virtual faders grid" panel: shows the grid singleton, which the
    engine owns and which outlives the panel. */
class VirtualFaderColGridUI : public juce::ShapeShifterContent
{
public:
    explicit VirtualFaderColGridUI (const juce::String& contentName);
    ~VirtualFaderColGridUI() override;

    static constexpr const char* panelName = "Virtual faders grid";

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VirtualFaderColGridUI)
};
