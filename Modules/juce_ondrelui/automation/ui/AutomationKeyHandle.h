#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

namespace juce
{

/** The round handle of an automation key: pressing it selects the key. Orange
    when the key is selected, light blue while a lasso preselects it, grey
    otherwise; brighter under the mouse. */
class AutomationKeyHandle : public InspectableContentComponent
{
public:
    explicit AutomationKeyHandle (AutomationKey* key);
    ~AutomationKeyHandle() override;

    static constexpr int size = 14;

    /** The fill colour for the key's state, before hover brightening. */
    static Colour stateColour (bool selected, bool preselected);

    void paint (Graphics& g) override;
    void paintOverChildren (Graphics&) override {}
    void mouseEnter (const MouseEvent& e) override;
    void mouseExit (const MouseEvent& e) override;
    void mouseDown (const MouseEvent& e) override;
    void mouseUp (const MouseEvent& e) override;

private:
    JUCE_DECLARE_NON_COPYABLE (AutomationKeyHandle)
};

} // namespace juce
