#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

namespace juce
{

class AutomationUI;

/** The inspector editor of an automation: its header, and in place of the
    child editors the automation timeline, which lives while the editor is
    expanded. */
class AutomationEditor : public EnablingControllableContainerEditor
{
public:
    AutomationEditor (Automation* automation, bool isRoot);
    ~AutomationEditor() override;

    Automation* automation;
    /** Absent while the editor is collapsed. */
    std::unique_ptr<AutomationUI> automationUI;

    static const Colour timelineBackground;

    void resetAndBuild() override;
    void placeChildEditors (Rectangle<int>& r) override;

private:
    bool showsTimeline() const      { return ! (isCollapsible() && isCollapsed()); }

    JUCE_DECLARE_NON_COPYABLE (AutomationEditor)
};

} // namespace juce
