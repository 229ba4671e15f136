#pragma once

#include "Definitions/Actions/ActionKind.h"

/** An action that moves a fader or rotary of a virtual fader column, presses
    its buttons, or turns the fader pages, each value addressing the element
    anew by page, column and number ("Page" 0: the page shown when the value
    arrives). Moves keep the mapping's origin, increment index and relative
    flag; buttons press only for exactly 1; the page turns fire on any value
    above 0. Runs on the delivering thread: the column manager and the page
    turns post to the message thread. */
class VirtualFaderAction : public ActionKind<VirtualFaderAction>
{
public:
    explicit VirtualFaderAction (juce::var params = {}) : ActionKind (params) {}

    static constexpr const char* menu = "VirtualFader";
    static std::vector<std::pair<juce::String, int>> entries();
    static const std::vector<ActionParameters::Spec>& parameterTable();

    void triggerInternal() override {}
    void setValueInternal (const juce::var& value, const juce::String& origin, int incrementIndex, bool isRelative) override;
    /** A move's value: what the fader (or rotary "Number") of "Column" on the
        page the grid shows reads, whatever "Page" names; void for the other
        types and where no element sits. */
    juce::var getValue() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VirtualFaderAction)
};
