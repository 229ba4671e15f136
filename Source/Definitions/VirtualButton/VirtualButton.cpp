#include "VirtualButton.h"

const ConsoleItemKind VirtualButton::kind { "VirtualButton" };

VirtualButton::VirtualButton (juce::var params)
    : ConsoleItem (params, kind)
{
}

VirtualButton::~VirtualButton() = default;
