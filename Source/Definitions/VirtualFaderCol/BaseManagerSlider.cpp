/*
 * Passes the name on to VirtualFaderElementList, which supplies the list's behaviour.
 */
#include "BaseManagerSlider.h"

BaseManagerSlider::BaseManagerSlider (const juce::String& name) : VirtualFaderElementList (name) {}

BaseManagerSlider::~BaseManagerSlider() = default;
