/*
 * Declares a list panel that takes its behaviour from the base template, instantiated for
 * VirtualButton with the stock item row; only construction and the panel's name are its own.
 */
#pragma once

#include <juce_ondrelui/manager/ui/BaseManagerShapeShifterUI.h>
#include "VirtualButtonManager.h"

/** The "Virtual buttons" list panel: the buttons of the manager singleton. */
class VirtualButtonManagerUI : public juce::BaseManagerShapeShifterUI<juce::BaseManager<VirtualButton>, VirtualButton,
                                                                      juce::BaseItemUI<VirtualButton>>
{
public:
    explicit VirtualButtonManagerUI (const juce::String& contentName);
    ~VirtualButtonManagerUI() override;

    static constexpr const char* panelName = "Virtual buttons";

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VirtualButtonManagerUI)
};
