#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include "Definitions/Actions/ActionManager.h"

/** Ties one OSC address to a list of actions: a message sent to exactly that
    address hands its first argument, mapped from "Input Range" to
    "Output Range", to the actions; a message without arguments presses and
    releases them.

    Runs on the interface's receiver thread; the parameters it reads are the
    parameters' own guarded copies. */
class OSCMapping : public juce::BaseItem
{
public:
    OSCMapping();
    ~OSCMapping() override;

    juce::StringParameter* address = nullptr;
    juce::Point2DParameter* inputRange = nullptr;
    juce::Point2DParameter* outputRange = nullptr;
    juce::BoolParameter* learn = nullptr;
    juce::BoolParameter* learnRange = nullptr;

    std::atomic<bool> learnRangeActive { false };

    ActionManager actionManager { "Actions" };

    /** The matching and value steps for one received message. */
    void processMessage (const juce::OSCMessageData& message);

    /** x mapped from (inLow, inHigh) to (outLow, outHigh), not limited; equal input ends give outLow. */
    static float mapValue (float x, float inLow, float inHigh, float outLow, float outHigh) noexcept;

    void onOwnParameterChangedInternal (juce::Parameter* p) override;

    // Its own type, so a copy pastes back into a mapping list.
    juce::String getTypeString() const override     { return "OSCMapping"; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OSCMapping)
};
