#pragma once

#include "SingletonViewContent.h"

/** The "Input Panel" panel: shows the keypad, which outlives every opening. */
class InputPanelUI : public SingletonViewContent
{
public:
    explicit InputPanelUI (const juce::String& name);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputPanelUI)
};
