#pragma once

#include "Definitions/Common/ConsoleItem.h"

class LVPathPreset : public ConsoleItem
{
public:
    explicit LVPathPreset (juce::var params = juce::var());
    ~LVPathPreset() override;

    static const ConsoleItemKind kind;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LVPathPreset)
};
