#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/manager/ui/BaseManagerShapeShifterUI.h>
#include "Multiplicator.h"

/** The "Multiplicators" panel: the project's multiplicators as a list, without a search field. */
class MultiplicatorManagerUI : public juce::BaseManagerShapeShifterUI<juce::BaseManager<Multiplicator>, Multiplicator, juce::BaseItemUI<Multiplicator>>
{
public:
    explicit MultiplicatorManagerUI (const juce::String& contentName);
    ~MultiplicatorManagerUI() override;

    static MultiplicatorManagerUI* create (const juce::String& contentName)     { return new MultiplicatorManagerUI (contentName); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiplicatorManagerUI)
};
