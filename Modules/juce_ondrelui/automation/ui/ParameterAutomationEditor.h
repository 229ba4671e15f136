#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

namespace juce
{

/** What a parameter editor shows below a parameter in animation mode: the
    editor of the animation's curve and, in a 14-pixel row below it, the
    "Play Mode" and length widgets. */
class ParameterAutomationEditor : public Component
{
public:
    explicit ParameterAutomationEditor (ParameterAutomation* automation);
    ~ParameterAutomationEditor() override;

    WeakReference<ControllableContainer> parameterAutomation;
    /** The curve's editor: the timeline editor for a number parameter's
        curve, the gradient editor for a colour parameter's. */
    std::unique_ptr<InspectableEditor> automationEditor;
    /** Both present only when the parameter automation has a play mode. */
    std::unique_ptr<ControllableUI> playModeWidget, lengthWidget;

    static constexpr int widgetRowHeight = 14;
    static constexpr int playModeWidth = 80;

    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE (ParameterAutomationEditor)
};

} // namespace juce
