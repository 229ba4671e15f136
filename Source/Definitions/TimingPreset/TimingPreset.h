#pragma once

#include "Definitions/Common/ConsoleItem.h"

class TimingPreset : public ConsoleItem
{
public:
    explicit TimingPreset (juce::var params = juce::var());
    ~TimingPreset() override;

    static const ConsoleItemKind kind;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimingPreset)
};
