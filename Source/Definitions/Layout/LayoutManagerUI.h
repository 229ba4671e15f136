#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/manager/ui/BaseManagerShapeShifterUI.h>
#include "Layout.h"

/** The "Layouts" panel: the project's layouts in ID order, without a search field. */
class LayoutManagerUI : public juce::BaseManagerShapeShifterUI<juce::BaseManager<Layout>, Layout, juce::BaseItemUI<Layout>>
{
public:
    explicit LayoutManagerUI (const juce::String& contentName);
    ~LayoutManagerUI() override;

    static LayoutManagerUI* create (const juce::String& contentName)     { return new LayoutManagerUI (contentName); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LayoutManagerUI)
};
