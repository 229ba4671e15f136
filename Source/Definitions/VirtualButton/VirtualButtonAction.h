#pragma once

#include "Definitions/Actions/ActionKind.h"

/** An action that presses a virtual button or turns the button pages, each
    value addressing the button anew by page, column and row ("Page" 0: the
    page shown when the value arrives). Only exactly 1 presses or turns a page.
    Runs on the delivering thread: the manager posts the press and the page
    turn runs on the message thread. Gives no feedback. */
class VirtualButtonAction : public ActionKind<VirtualButtonAction>
{
public:
    explicit VirtualButtonAction (juce::var params = {}) : ActionKind (params) {}

    static constexpr const char* menu = "VirtualButton";
    static std::vector<std::pair<juce::String, int>> entries();
    static const std::vector<ActionParameters::Spec>& parameterTable();

    void triggerInternal() override {}
    void setValueInternal (const juce::var& value, const juce::String& origin, int incrementIndex, bool isRelative) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VirtualButtonAction)
};
