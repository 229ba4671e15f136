/*
 * Declares the list panel over the columns of the manager singleton. Rows and their handling come
 * from the base templates, so the class adds just a constructor taking the content name and the
 * panel's name.
 */
#pragma once

#include <juce_ondrelui/manager/ui/BaseManagerShapeShifterUI.h>
#include "VirtualFaderColManager.h"

/** The "Virtual faders" list panel: the columns of the manager singleton. */
class VirtualFaderColManagerUI : public juce::BaseManagerShapeShifterUI<juce::BaseManager<VirtualFaderCol>, VirtualFaderCol,
                                                                        juce::BaseItemUI<VirtualFaderCol>>
{
public:
    explicit VirtualFaderColManagerUI (const juce::String& contentName);
    ~VirtualFaderColManagerUI() override;

    static constexpr const char* panelName = "Virtual faders";

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VirtualFaderColManagerUI)
};
