#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** The "Virtual buttons grid" panel: shows the grid singleton, which the
    engine owns and which outlives the panel. */
class VirtualButtonGridUI : public juce::ShapeShifterContent
{
public:
    explicit VirtualButtonGridUI (const juce::String& contentName);
    ~VirtualButtonGridUI() override;

    static constexpr const char* panelName = "Virtual buttons grid";

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VirtualButtonGridUI)
};
