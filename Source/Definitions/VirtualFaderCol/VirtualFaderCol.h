#pragma once

#include "Definitions/Common/ConsoleItem.h"

class VirtualFaderCol : public ConsoleItem
{
public:
    explicit VirtualFaderCol (juce::var params = juce::var());
    ~VirtualFaderCol() override;

    static const ConsoleItemKind kind;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VirtualFaderCol)
};
