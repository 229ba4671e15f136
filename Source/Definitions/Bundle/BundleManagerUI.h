/*
 * Declares the panel that lists bundles; its static create function returns a new heap object, so
 * whoever calls it must take ownership.
 */
#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/manager/ui/BaseManagerShapeShifterUI.h>
#include "Bundle.h"

/** The "Bundles" panel: the project's bundles as a list. */
class BundleManagerUI : public juce::BaseManagerShapeShifterUI<juce::BaseManager<Bundle>, Bundle, juce::BaseItemUI<Bundle>>
{
public:
    explicit BundleManagerUI (const juce::String& contentName);
    ~BundleManagerUI() override;

    static BundleManagerUI* create (const juce::String& contentName)     { return new BundleManagerUI (contentName); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BundleManagerUI)
};
