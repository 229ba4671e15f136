#include "VirtualFaderCol.h"

const ConsoleItemKind VirtualFaderCol::kind { "VirtualFaderCol" };

VirtualFaderCol::VirtualFaderCol (juce::var params)
    : ConsoleItem (params, kind)
{
}

VirtualFaderCol::~VirtualFaderCol() = default;
