#pragma once

#include "VirtualFaderElementList.h"
#include "VirtualFaderButton.h"

/** "Above Buttons" or "Below Buttons" of a virtual fader column. */
class BaseManagerButton : public VirtualFaderElementList<VirtualFaderButton>
{
public:
    explicit BaseManagerButton (const juce::String& name);
    ~BaseManagerButton() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BaseManagerButton)
};
