#pragma once

#include "SingletonViewContent.h"

/** The "Color Picker" panel: shows the picker, which outlives every opening. */
class LVColorPickerUI : public SingletonViewContent
{
public:
    explicit LVColorPickerUI (const juce::String& name);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LVColorPickerUI)
};
