/*
 * Makes a named list of VirtualFaderSlider elements by instantiating VirtualFaderElementList,
 * adding no data of its own.
 */
#pragma once

#include "VirtualFaderElementList.h"
#include "VirtualFaderSlider.h"

/** "Rotaries" of a virtual fader column. */
class BaseManagerSlider : public VirtualFaderElementList<VirtualFaderSlider>
{
public:
    explicit BaseManagerSlider (const juce::String& name);
    ~BaseManagerSlider() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BaseManagerSlider)
};
