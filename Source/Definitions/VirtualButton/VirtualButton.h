#pragma once

#include "Definitions/Common/ConsoleItem.h"

class VirtualButton : public ConsoleItem
{
public:
    explicit VirtualButton (juce::var params = juce::var());
    ~VirtualButton() override;

    static const ConsoleItemKind kind;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VirtualButton)
};
