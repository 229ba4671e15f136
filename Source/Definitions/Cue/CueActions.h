#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** A cue's "Actions": the buttons that play it and exchange its content
    with the programmer. The cue makes it when first needed (an editor, a
    lookup of a button's address) and answers the buttons itself. */
class CueActions : public juce::ControllableContainer
{
public:
    CueActions();
    ~CueActions() override;

    juce::Trigger* goBtn = nullptr;
    juce::Trigger* cleanUnusedCommandsBtn = nullptr;
    juce::Trigger* regroupCommandsBtn = nullptr;
    juce::Trigger* takeSelectionBtn = nullptr;
    juce::Trigger* loadBtn = nullptr;
    juce::Trigger* replaceBtn = nullptr;
    juce::Trigger* mergeBtn = nullptr;
    juce::Trigger* createBeforeBtn = nullptr;
    juce::Trigger* createAfterBtn = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CueActions)
};
