#pragma once

#include "Definitions/Common/ConsolePlaybackItem.h"

class Cuelist : public ConsolePlaybackItem
{
public:
    explicit Cuelist (juce::var params = juce::var());
    ~Cuelist() override;

    static const ConsoleItemKind kind;

    // No state that the cycle advances or that the computation reads.
    void updateFromCycle (double) override      {}
    void lockForCycle() override                {}
    void unlockAfterCycle() override            {}

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Cuelist)
};
