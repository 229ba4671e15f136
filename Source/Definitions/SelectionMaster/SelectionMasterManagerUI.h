#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/manager/ui/BaseManagerShapeShifterUI.h>
#include "SelectionMaster.h"

/** The "Selection Masters" panel: the project's selection masters as a list, without a search field. */
class SelectionMasterManagerUI : public juce::BaseManagerShapeShifterUI<juce::BaseManager<SelectionMaster>, SelectionMaster, juce::BaseItemUI<SelectionMaster>>
{
public:
    explicit SelectionMasterManagerUI (const juce::String& contentName);
    ~SelectionMasterManagerUI() override;

    static SelectionMasterManagerUI* create (const juce::String& contentName)     { return new SelectionMasterManagerUI (contentName); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SelectionMasterManagerUI)
};
