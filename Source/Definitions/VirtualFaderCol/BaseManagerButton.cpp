/*
 * Passes the name on to VirtualFaderElementList, which supplies the list's behaviour.
 */
#include "BaseManagerButton.h"

BaseManagerButton::BaseManagerButton (const juce::String& name) : VirtualFaderElementList (name) {}

BaseManagerButton::~BaseManagerButton() = default;
